/*
 * Supplies the drift game with its configuration when no server sends one. Scenes are looked up
 * through settings->DriftConfig, which is built on the first lookup and shared from then on, so a
 * configuration already stored there is used as it is. The configuration joins the scoring
 * constants, converted from human units to wire units, with a map of scenes keyed by track. The
 * start point lookup goes through the scene lookup, and the static builders can also be called
 * alone, as they touch no settings.
 */
#include "offline/races/offline_drift_manager.h"

#include "drift/track/drift_tracks.h"
#include "player/catalogue/upgrades.h"
#include "player/settings.h"
#include "wire/DriftConfig.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceBonusPointType.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceConfig.h"
#include "wire/DriftRacePointId.h"
#include "wire/DriftScene.h"
#include "wire/DriftSceneKey.h"
#include "wire/RaceTrack.h"
#include "wire/Tuple4Q.h"
#include "wire/fint.h"

REFLECT(OfflineDriftManager, DriftManager);

// The cast drops any fraction of a millisecond: 0.5 s gives 500, and 0.0019 s gives 1.
int32_t OfflineDriftRaceConfig::ToMillisec(float seconds) {
  return static_cast<int32_t>(seconds * 1000.0f);
}

// The factor is 1000 / 3600, so 54 km/h becomes about 15 m/s.
float OfflineDriftRaceConfig::ToMetrePerSecond(float kmh) {
  return kmh * 0.2777778f;
}

// Speeds are converted twice, first to metres per second and then to fixed point, so the minimum
// drift speed of 54 km/h goes out as about 15000. Angles and the wheel count are whole numbers on
// the wire and are passed on unscaled.
Ptr<wire::DriftRaceConfig> OfflineDriftRaceConfig::Create(const Data& d) {
  using Upgrades::ToFixedFloat;
  auto c = New<wire::DriftRaceConfig>();
  c->SetScorePenaltyCollisionCooldown(ToMillisec(d.scorePenaltyCollisionCooldown));
  c->SetTotalScoreAccumulationCooldown(ToMillisec(d.totalScoreAccumulationCooldown));
  c->SetDriftMaxCarWheelsAboveRoad(d.driftMaxCarWheelsAboveRoad);
  c->SetDriftMinCarSpeed(ToFixedFloat(ToMetrePerSecond(d.driftMinCarSpeed)));
  c->SetDriftMinAngle(d.driftMinAngle);
  c->SetDriftScoreCarSpeedMultiplier(ToFixedFloat(d.driftScoreCarSpeedMultiplier));
  c->SetDriftScoreAngleMultiplier(ToFixedFloat(d.driftScoreAngleMultiplier));
  c->SetDriftScoreProximityMultiplier(ToFixedFloat(d.driftScoreProximityMultiplier));
  c->SetDriftMinScoreMultiplierTime(ToMillisec(d.driftMinScoreMultiplierTime));
  c->SetDriftDeltaScoreMultiplierCooldown(ToMillisec(d.driftDeltaScoreMultiplierCooldown));
  c->SetDriftDeltaScoreMultiplier(ToFixedFloat(d.driftDeltaScoreMultiplier));
  c->SetDriftMaxScoreMultiplier(ToFixedFloat(d.driftMaxScoreMultiplier));
  c->SetDriftHighSpeed(ToFixedFloat(ToMetrePerSecond(d.driftHighSpeed)));
  c->SetDriftSlipAngle(d.driftSlipAngle);
  c->SetDriftProximityClippingPoint(ToFixedFloat(d.driftProximityClippingPoint));
  c->SetFlightMinTime(ToMillisec(d.flightMinTime));
  c->SetFlightMinCarSpeed(ToFixedFloat(ToMetrePerSecond(d.flightMinCarSpeed)));
  c->SetFlightScoreMultiplier(ToFixedFloat(d.flightScoreMultiplier));
  return c;
}

void OfflineDriftManager::EnsureConfig() {
  // Only a null configuration is filled in; one that is already set is never rebuilt.
  if (!settings->DriftConfig) settings->DriftConfig = CreateDriftConfig();
}

Ptr<wire::DriftScene> OfflineDriftManager::GetScene(wire::RaceTrack track) {
  EnsureConfig();
  // The map is walked and the track inside each key compared, because the keys are pointers and a
  // newly made key would be a different object from the stored one.
  const auto& scenes = settings->DriftConfig->Scenes();
  if (!scenes) return nullptr;
  // The track's own scene where the configuration has one, else the first.
  for (const auto& [key, scene] : *scenes)
    if (key && key->RaceTrack() == track) return scene;
  // Returns on its first pass; an empty map falls through to null.
  for (const auto& [key, scene] : *scenes) return scene;
  return nullptr;
}

// The point id is ignored. The result is null when the scene is missing or has no start points, so
// callers must check it.
Ptr<wire::DriftRaceCarPoint> OfflineDriftManager::GetCarStartPoint(wire::RaceTrack track,
                                                                   wire::DriftRacePointId) {
  Ptr<wire::DriftScene> scene = GetScene(track);
  if (!scene || !scene->CarStartPoints() || scene->CarStartPoints()->empty()) return nullptr;
  return (*scene->CarStartPoints())[0];
}

Ptr<wire::DriftConfig> OfflineDriftManager::CreateDriftConfig() {
  return CreateDriftConfig(nullptr);
}

Ptr<wire::DriftConfig> OfflineDriftManager::CreateDriftConfig(const Ptr<wire::DriftScene>& given) {
  auto config = New<wire::DriftConfig>();
  config->SetDriftRaceConfig(OfflineDriftRaceConfig::Create());
  auto scenes = New<Map<Ptr<wire::DriftSceneKey>, Ptr<wire::DriftScene>>>();
  const auto key = [](wire::RaceTrack track) {
    auto k = New<wire::DriftSceneKey>();
    k->SetRaceTrack(track);
    return k;
  };
  // A given scene is stored under both dock keys as one shared object, so a change made through
  // one track shows on the other. Without one, every track listed must have a layout, since the
  // result of LayoutOf is dereferenced unchecked.
  if (given) {
    scenes->Set(key(wire::RaceTrack::DockDay), given);
    scenes->Set(key(wire::RaceTrack::DockNight), given);
  } else {
    // Every drift track's scene, made from the same plan as the track itself.
    for (wire::RaceTrack track : DriftTracks::DRIFT_RACE_TRACKS())
      scenes->Set(key(track), DriftTracks::CreateScene(*DriftTracks::LayoutOf(track)));
  }
  config->SetScenes(scenes);
  config->SetTutorialCarStockId(DRIFT_TUTORIAL_PLAYER_CAR_STOCK_ID);
  config->SetTutorialOpponentCarStockId(DRIFT_TUTORIAL_OPPONENT_CAR_STOCK_ID);
  return config;
}

// Builds new points and leaves the scene's own untouched. Only the id is carried over, null
// entries are skipped, and a missing scene or list gives an empty list, not null.
Ptr<List<Ptr<wire::DriftRaceBonusPoint>>> OfflineDriftManager::PrepareBonusPoints(
    const Ptr<wire::DriftScene>& scene) {
  auto out = New<List<Ptr<wire::DriftRaceBonusPoint>>>();
  if (!scene || !scene->BonusPoints()) return out;
  for (const auto& own : *scene->BonusPoints()) {
    if (!own) continue;
    auto point = New<wire::DriftRaceBonusPoint>();
    point->SetId(own->Id());
    point->SetBonusType(wire::DriftRaceBonusPointType::SCORE);
    point->SetBonusScore(1);
    out->Add(point);
  }
  return out;
}

// The point is given no rotation: all three Euler angles are zero.
Ptr<wire::DriftRaceCarPoint> OfflineDriftManager::CreateCarPoint(wire::DriftRacePointId id, float x,
                                                                 float y, float z) {
  auto point = New<wire::DriftRaceCarPoint>();
  point->SetId(id);
  point->SetPosition(Vec3Fint(x, y, z).ToTuple4Q());
  point->SetEulerAngles(Vec3Fint(0.0f, 0.0f, 0.0f).ToTuple4Q());
  return point;
}
