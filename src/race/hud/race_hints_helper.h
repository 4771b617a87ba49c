#pragma once

// The debrief after a lost career race of the first stage: tips to launch better, to shift
// more precisely and to upgrade the car, each with its priority (the lowest is shown).

#include <cstdint>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class MarketManager;
class PlayerCar;
class RaceDebriefPopupConfig;
class Settings;
class UIManager;

class RaceHintsHelper : public Object {
  REFLECTED;

 public:
  // The car-rank gap from which the upgrade tip is given.
  static constexpr int32_t UpgradeTipRankGap = 50;

  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};
  Inject<MarketManager> marketManager{this};

  // Every tip that applies to the run, in the order launch, shifting, upgrade; empty when the
  // run leaves nothing to say. `playerCar` is the car that raced (for its upgrade state).
  std::vector<Ptr<RaceDebriefPopupConfig>> CreateDebriefConfig(wire::OpponentComplexity complexity,
                                                               const wire::RaceDetails* raceDetails,
                                                               const Ptr<PlayerCar>& playerCar,
                                                               int32_t playerCarRank,
                                                               int32_t opponentCarRank);
  // The tip of the lowest priority, the first of equals; none for an empty list.
  static Ptr<RaceDebriefPopupConfig> Pick(const std::vector<Ptr<RaceDebriefPopupConfig>>& tips);
  // 3, 1 or 0 for a perfect, good or poor start, plus 2, 1 or 0 for each shift.
  static int32_t GetShiftUserPoints(const wire::RaceDetails& raceDetails);
};
