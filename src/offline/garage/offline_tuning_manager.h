// Offline gearbox tuning: test runs are made up on the spot (a race of 1 s against the first
// catalogue car, geared for the test), since no server has recorded any.
#pragma once

#include "upgrades/tuning/tuning_manager.h"

class OfflineModeManager;

class OfflineTuningManager : public TuningManager {
  REFLECTED;

 public:
  Ptr<wire::TuningTestRaceData> GetBestRace(wire::Distance distance,
                                            wire::Surface surface) override;
  // One run on asphalt, two on wet asphalt.
  Ptr<List<Ptr<wire::TuningTestRaceData>>> GetTestRaces(
      const Ptr<wire::TuningTestdriveKey>& raceKey) override;
  Ptr<wire::TuningTestRaceData> CreateTestRace();

  Inject<OfflineModeManager> offlineModeManager{this};
};
