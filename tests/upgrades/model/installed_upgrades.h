#pragma once

// Upgrades put straight into a player's car, bought and installed, for tests of what a car
// wears.

#include <cstdint>

#include "player/player_cars.h"
#include "upgrades/model/upgrades_helper.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace testing_upgrades {

// Puts engine upgrade `id` of `schema` with `plusPoints` into `unit` of `car`, bought and
// installed there.
inline void InstallEngineUpgrade(PlayerCar& car, wire::UpgradeUnit unit, int32_t id,
                                 int16_t plusPoints, int16_t schema = 0) {
  using wire::UpgradeCategory;
  auto& r = *car.Thrift();
  if (!r.PurchasedUpgrades())
    r.SetPurchasedUpgrades(New<Map<UpgradeCategory, Ptr<UpgradesHelper::BoughtMap>>>());
  if (!r.ActiveUpgrades())
    r.SetActiveUpgrades(New<Map<UpgradeCategory, Ptr<UpgradesHelper::ActiveMap>>>());
  if (!r.PurchasedUpgrades()->Contains(UpgradeCategory::ENGINE))
    r.PurchasedUpgrades()->Set(UpgradeCategory::ENGINE, New<UpgradesHelper::BoughtMap>());
  if (!r.ActiveUpgrades()->Contains(UpgradeCategory::ENGINE))
    r.ActiveUpgrades()->Set(UpgradeCategory::ENGINE, New<UpgradesHelper::ActiveMap>());
  auto upgrade = New<wire::PlayerCarUpgrade>();
  upgrade->SetSchema(schema);
  upgrade->SetPlusPoints(plusPoints);
  auto byId = New<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>();
  byId->Set(id, upgrade);
  r.PurchasedUpgrades()->Get(UpgradeCategory::ENGINE)->Set(unit, byId);
  r.ActiveUpgrades()->Get(UpgradeCategory::ENGINE)->Set(unit, id);
}

}  // namespace testing_upgrades
