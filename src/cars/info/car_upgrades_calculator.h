#pragma once

// The summed effect of the upgrades a custom build comes with, for the panels that show a car's
// figures with them. A stock car has none. A plain object, made for one entry.

#include "engine/runtime/object.h"
#include "player/catalogue/cars.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

namespace Upgrades {
class UpgradeInfluence;
}

class CarUpgradesCalculator {
 public:
  explicit CarUpgradesCalculator(Ptr<Cars::CustomBuildOrStock> entry);

  // Every installed upgrade, slot by slot (category, then unit, in ascending order), added to an
  // empty influence; empty for a stock car.
  Ptr<Upgrades::UpgradeInfluence> CalculateActiveUpgradesInfluence() const;
  // The build's first upgrade in that slot; null for a stock car, a build without an upgrade
  // list or an empty slot.
  Ptr<wire::UpgradeBlueprint> GetActiveUpgrade(wire::UpgradeCategory category,
                                               wire::UpgradeUnit unit) const;

 private:
  Ptr<Cars::CustomBuildOrStock> customBuildOrStock;
};
