#pragma once
// Offline drift configuration: the scenes of the drift tracks (or one given scene for every
// track), and the offline scoring constants.

#include "drift/drift_manager.h"

// The offline scoring constants in human units, and their wire form (milliseconds, metres per
// second and multipliers as fixed point x 1000).
namespace OfflineDriftRaceConfig {
struct Data {
  float scorePenaltyCollisionCooldown = 1;   // s
  float totalScoreAccumulationCooldown = 2;  // s
  int driftMaxCarWheelsAboveRoad = 1;
  float driftMinCarSpeed = 54;  // km/h
  int driftMinAngle = 15;       // degrees
  float driftScoreCarSpeedMultiplier = 0.003f;
  float driftScoreAngleMultiplier = 5;
  float driftScoreProximityMultiplier = 30;
  float driftMinScoreMultiplierTime = 0.5f;     // s
  float driftDeltaScoreMultiplierCooldown = 2;  // s
  float driftDeltaScoreMultiplier = 0.1f;
  float driftMaxScoreMultiplier = 2;
  float driftHighSpeed = 140;  // km/h
  int driftSlipAngle = 89;     // degrees
  float driftProximityClippingPoint = 0.01f;
  float flightMinTime = 0.5f;    // s
  float flightMinCarSpeed = 36;  // km/h
  float flightScoreMultiplier = 0.8f;
};
int32_t ToMillisec(float seconds);
float ToMetrePerSecond(float kmh);
Ptr<wire::DriftRaceConfig> Create(const Data& data = {});
}  // namespace OfflineDriftRaceConfig

class OfflineDriftManager : public DriftManager {
  REFLECTED;

 public:
  static constexpr int32_t DRIFT_TUTORIAL_PLAYER_CAR_STOCK_ID = -1;
  static constexpr int32_t DRIFT_TUTORIAL_OPPONENT_CAR_STOCK_ID = -2;

  // The track's scene, or the first scene of the configuration for any other track.
  Ptr<wire::DriftScene> GetScene(wire::RaceTrack track) override;
  // The first start point of the first scene, whatever the track and id.
  Ptr<wire::DriftRaceCarPoint> GetCarStartPoint(wire::RaceTrack track,
                                                wire::DriftRacePointId id) override;

  // The built-in configuration: the scene of every drift track, or the given scene under the
  // day and night dock.
  static Ptr<wire::DriftConfig> CreateDriftConfig();
  static Ptr<wire::DriftConfig> CreateDriftConfig(const Ptr<wire::DriftScene>& scene);
  // A score point of 1 for every bonus point of the scene.
  static Ptr<List<Ptr<wire::DriftRaceBonusPoint>>> PrepareBonusPoints(
      const Ptr<wire::DriftScene>& scene);
  static Ptr<wire::DriftRaceCarPoint> CreateCarPoint(wire::DriftRacePointId id, float x, float y,
                                                     float z);

 private:
  void EnsureConfig();
};
