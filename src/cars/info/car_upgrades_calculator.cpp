/*
 * Sums what the upgrades installed on one custom build do to its car.
 * CalculateActiveUpgradesInfluence walks the slots, asks GetActiveUpgrade for the blueprint in
 * each, and hands its schema to Upgrades::CalculateInfluence with the car's own upgrade catalogue.
 * The entry is held from construction and read again on each call, so no result is cached.
 */
#include "cars/info/car_upgrades_calculator.h"

#include "player/catalogue/upgrades.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/Upgrades.h"

CarUpgradesCalculator::CarUpgradesCalculator(Ptr<Cars::CustomBuildOrStock> entry)
    : customBuildOrStock(std::move(entry)) {}

Ptr<Upgrades::UpgradeInfluence> CarUpgradesCalculator::CalculateActiveUpgradesInfluence() const {
  auto influence = New<Upgrades::UpgradeInfluence>();
  if (!customBuildOrStock || !customBuildOrStock->CustomBuild || !customBuildOrStock->Car)
    return influence;
  // Without a catalogue there is nothing to look a blueprint's schema up in, so the influence goes
  // back empty, as for a stock car.
  const auto& catalogue = customBuildOrStock->Car->Thrift()->Upgrades();
  if (!catalogue) return influence;
  // ENGINE to NITRO, and UNIT_1 to UNIT_5 inside each.
  for (int32_t c = 0; c <= static_cast<int32_t>(wire::UpgradeCategory::NITRO); ++c) {
    for (int32_t u = 0; u <= static_cast<int32_t>(wire::UpgradeUnit::UNIT_5); ++u) {
      const auto category = static_cast<wire::UpgradeCategory>(c);
      const auto unit = static_cast<wire::UpgradeUnit>(u);
      if (Ptr<wire::UpgradeBlueprint> upgrade = GetActiveUpgrade(category, unit))
        Upgrades::CalculateInfluence(*influence, *catalogue, category, unit, upgrade->Schema());
    }
  }
  return influence;
}

Ptr<wire::UpgradeBlueprint> CarUpgradesCalculator::GetActiveUpgrade(wire::UpgradeCategory category,
                                                                    wire::UpgradeUnit unit) const {
  if (!customBuildOrStock || !customBuildOrStock->CustomBuild) return nullptr;
  const auto& upgrades = customBuildOrStock->CustomBuild->Upgrades();
  if (!upgrades) return nullptr;
  // Null elements are passed over. If the list holds two upgrades for one slot, the later one is
  // never returned and so adds nothing to the sum.
  for (const auto& upgrade : *upgrades)
    if (upgrade && upgrade->Category() == category && upgrade->Unit() == unit) return upgrade;
  return nullptr;
}
