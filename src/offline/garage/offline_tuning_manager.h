// Offline gearbox tuning: the test runs the player drove are recorded on the device and shown as
// they are. With `MakeUpTestRaces` on (the UI automation's upgrade scenarios), a distance and
// surface that the car has no run on gets runs made up on the spot: a race of 1 s against the
// first catalogue car, geared for the test. A player never sees those.
#pragma once

#include "offline/races/offline_race_builders.h"
#include "upgrades/tuning/tuning_manager.h"

class OfflineTuningManager : public TuningManager {
  REFLECTED;

 public:
  Ptr<wire::TuningTestRaceData> GetBestRace(wire::Distance distance,
                                            wire::Surface surface) override;
  // The recorded runs; without any, none, or with `MakeUpTestRaces` one made-up run on
  // asphalt and two on wet asphalt.
  Ptr<List<Ptr<wire::TuningTestRaceData>>> GetTestRaces(
      const Ptr<wire::TuningTestdriveKey>& raceKey) override;
  Ptr<wire::TuningTestRaceData> CreateTestRace();

  Inject<OfflineRaceBuilders> races{this};
  bool MakeUpTestRaces = false;
};
