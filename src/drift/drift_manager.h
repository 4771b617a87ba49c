#pragma once
// The drift configuration that the server sends with the sync: the scoring constants, and per
// track the drift scene with its start, respawn and bonus points. Offline mode replaces the
// scene lookups with a built-in configuration.
//
// A track missing from the configuration has no scene: every track-based lookup then answers
// none (or an empty list), and the race cannot be set up on it.

#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class Settings;
class UIManager;

class DriftManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* DRIFT_REPLAYS_DIRECTORY = "Assets/DriftReplays/";

  DriftManager();
  ~DriftManager() override;

  Inject<Settings> settings{this};
  Inject<UIManager> uiManager{this};

  const Ptr<wire::DriftConfig>& DriftConfig() const;
  Ptr<wire::DriftRaceConfig> RaceConfig() const;

  // The scene of the first entry whose key names the track (its version is not compared).
  virtual Ptr<wire::DriftScene> GetScene(wire::RaceTrack track);
  // Copies of the stage's bonus points, each with the bounds the scene gives its id; points the
  // scene does not know are left out. None when the scene has no bonus points.
  Ptr<List<Ptr<wire::DriftRaceBonusPoint>>> CreateBonusPoints(
      const Ptr<wire::DriftScene>& scene,
      const Ptr<List<Ptr<wire::DriftRaceBonusPoint>>>& points) const;
  Ptr<List<Ptr<wire::DriftRaceBonusPoint>>> CreateBonusPoints(
      wire::RaceTrack track, const Ptr<List<Ptr<wire::DriftRaceBonusPoint>>>& points);
  Ptr<wire::DriftRaceCarPoint> GetCarStartPoint(const Ptr<wire::DriftScene>& scene,
                                                wire::DriftRacePointId id) const;
  virtual Ptr<wire::DriftRaceCarPoint> GetCarStartPoint(wire::RaceTrack track,
                                                        wire::DriftRacePointId id);
  // The scene's own list (shared, not copied).
  Ptr<List<Ptr<wire::DriftRaceCarPoint>>> GetCarRespawnPoints(wire::RaceTrack track);

  bool HasValidDriftOffer() const;
  bool HasValidDriftUpgradeOfferForCurrentCar(bool onlyWhenNotShown) const;
  bool ShouldShowDriftRTMUnlockAnimation() const;
  // The offers due after a drift race; then `declined`.
  void ProccessDriftOffers(Callback<> declined);
  // Replays are not saved by the game.
  void SaveDriftReplay(const Ptr<wire::DriftReplayRaceData>&, const std::string&) {}

 protected:
  bool IsDriftTutorsFinished() const;
};
