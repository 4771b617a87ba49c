#pragma once

// The real-time drift race of offline mode: the opponent replays the recorded run of the
// offline drift service's replay data, one record per fixed tick, and no peer link is opened
// (so the opponent counts as gone from the start and no start or tick message is sent, though
// the HUD says nothing of a loss: the recorded rival never left).

#include "drift/race/drift_realtime_race.h"

class OfflineDriftRealtimeRace : public DriftRealtimeRace {
  REFLECTED;

 public:
  std::unique_ptr<DriftCarController> CreateOpponentRaceCarController() override;

 protected:
  std::unique_ptr<DriftTicksModel> CreateOpponentTickModel() override;
  void PreFixedRaceTick() override;
  // The recorded rival never left: nothing is said of a loss.
  bool ShowsOpponentLoss() const override { return false; }
};
