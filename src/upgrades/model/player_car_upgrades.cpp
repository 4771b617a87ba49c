/*
 * Reads a car's bought and installed upgrades from its wire record and turns them into counts, a
 * summed influence and performance figures. A slot is a category plus a unit: the active map gives
 * the slot's upgrade id, the purchased map turns that id into an upgrade, and its schema is looked
 * up in the catalogue car. The slot counts and the sum walk the two tables below, while the
 * purchased count walks the record itself. No result is kept between calls, so a changed record
 * shows in the next call.
 */
#include "upgrades/model/player_car_upgrades.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/GearboxTuning.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/TorqueCurveSample.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradePotential.h"
#include "wire/UpgradeResultData.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"
#include "wire/network_upgrade_constants.h"

namespace PlayerCarUpgrades {

namespace {

// Influences are accumulated in this order. A category left out here is missing from the slot
// counts and from the performance figures.
constexpr wire::UpgradeCategory kCategories[] = {
    wire::UpgradeCategory::ENGINE,     wire::UpgradeCategory::FORCED_INDUCTION,
    wire::UpgradeCategory::DRIVETRAIN, wire::UpgradeCategory::INTAKE,
    wire::UpgradeCategory::TIRES,      wire::UpgradeCategory::WEIGHT,
    wire::UpgradeCategory::NITRO};
constexpr wire::UpgradeUnit kUnits[] = {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2,
                                        wire::UpgradeUnit::UNIT_3, wire::UpgradeUnit::UNIT_4,
                                        wire::UpgradeUnit::UNIT_5};

}  // namespace

Ptr<Cars::Car> StockCarOf(const PlayerCar& car) {
  auto stock = car.StockCar();
  if (!stock)
    throw std::runtime_error("No catalogue car " + std::to_string(car.CarId()) +
                             " for player car " + std::to_string(car.Id()));
  return stock;
}

Ptr<UnitUpgrades> GetPurchasedUpgrades(const PlayerCar& car, wire::UpgradeCategory category,
                                       wire::UpgradeUnit unit) {
  const auto& all = car.Thrift()->PurchasedUpgrades();
  if (all)
    if (auto units = all->Get(category))
      if (auto found = units->Get(unit)) return found;
  // The fallback spares callers a null check, but it does not belong to the car: an entry added to
  // it never reaches the record.
  return New<UnitUpgrades>();
}

Ptr<wire::PlayerCarUpgrade> GetPurchasedUpgrade(const PlayerCar& car,
                                                wire::UpgradeCategory category,
                                                wire::UpgradeUnit unit, int32_t id) {
  return GetPurchasedUpgrades(car, category, unit)->Get(id);
}

bool IsUpgradePurchased(const PlayerCar& car, wire::UpgradeCategory category,
                        wire::UpgradeUnit unit, int32_t id) {
  return GetPurchasedUpgrades(car, category, unit)->Contains(id);
}

std::optional<int32_t> GetPurchasedUpgradeId(const PlayerCar& car, wire::UpgradeCategory category,
                                             wire::UpgradeUnit unit, int16_t schema) {
  // The local keeps the map alive for the loop; a fallback map held only by a temporary would be
  // gone before the first step.
  auto bought = GetPurchasedUpgrades(car, category, unit);
  for (const auto& [id, upgrade] : *bought)
    if (upgrade && upgrade->Schema() == schema) return id;
  return std::nullopt;
}

bool HaveActiveUpgrade(const PlayerCar& car, wire::UpgradeCategory category,
                       wire::UpgradeUnit unit) {
  const auto& active = car.Thrift()->ActiveUpgrades();
  if (!active) return false;
  auto units = active->Get(category);
  // Tests the key, not the id, so a slot that stores id 0 still counts as active.
  return units && units->Contains(unit);
}

int32_t GetActiveUpgradeId(const PlayerCar& car, wire::UpgradeCategory category,
                           wire::UpgradeUnit unit) {
  const auto& active = car.Thrift()->ActiveUpgrades();
  if (!active) return 0;
  auto units = active->Get(category);
  return units ? units->Get(unit, 0) : 0;
}

Ptr<wire::PlayerCarUpgrade> GetActiveUpgrade(const PlayerCar& car, wire::UpgradeCategory category,
                                             wire::UpgradeUnit unit) {
  // GetActiveUpgradeId answers 0 both for an empty slot and for a stored id 0, so the slot is
  // tested first. Without this, an upgrade bought under id 0 would pass for installed.
  if (!HaveActiveUpgrade(car, category, unit)) return nullptr;
  return GetPurchasedUpgrade(car, category, unit, GetActiveUpgradeId(car, category, unit));
}

std::optional<int16_t> GetActiveUpgradeSchema(const PlayerCar& car, wire::UpgradeCategory category,
                                              wire::UpgradeUnit unit) {
  auto upgrade = GetActiveUpgrade(car, category, unit);
  if (!upgrade) return std::nullopt;
  return upgrade->Schema();
}

bool HasUpgrade(const Cars::Car& car, wire::UpgradeCategory category, wire::UpgradeUnit unit) {
  return car.HasUpgrade(category, unit);
}

std::optional<int16_t> GetDefaultUpgradeSchema(const Cars::Car& car, wire::UpgradeCategory category,
                                               wire::UpgradeUnit unit) {
  return car.GetDefaultUpgradeSchema(category, unit);
}

int32_t GetTotalUpgradesCount(const PlayerCar& car) {
  auto stock = StockCarOf(car);
  int32_t n = 0;
  // Seven categories by five units, so the count is at most 35.
  for (auto c : kCategories)
    for (auto u : kUnits)
      if (HasUpgrade(*stock, c, u)) ++n;
  return n;
}

int32_t GetTotalInstalledUpgradesCount(const PlayerCar& car) {
  auto stock = StockCarOf(car);
  int32_t n = 0;
  // A slot counts only when the catalogue has it and its active id leads to a bought upgrade, so
  // the result cannot exceed GetTotalUpgradesCount for the same car.
  for (auto c : kCategories)
    for (auto u : kUnits)
      if (HasUpgrade(*stock, c, u) && GetActiveUpgradeSchema(car, c, u)) ++n;
  return n;
}

int32_t GetPurchasedUpgradesCount(const PlayerCar& car) {
  const auto& all = car.Thrift()->PurchasedUpgrades();
  if (!all) return 0;
  int32_t n = 0;
  // Counts upgrades, not slots: three upgrades bought for one slot add 3, whether or not one of
  // them is installed.
  for (const auto& [category, units] : *all)
    if (units)
      for (const auto& [unit, upgrades] : *units)
        if (upgrades) n += upgrades->Count();
  return n;
}

Ptr<Upgrades::UpgradeInfluence> CalculateActiveUpgradesInfluence(
    const PlayerCar& car, std::optional<wire::UpgradeCategory> ignoreCategory,
    std::optional<wire::UpgradeUnit> ignoreUnit, std::optional<int16_t> replaceSchema) {
  Ptr<Upgrades::UpgradeInfluence> influence;
  Ptr<Cars::Car> stock;
  for (auto c : kCategories) {
    for (auto u : kUnits) {
      std::optional<int16_t> schema;
      // Both halves of the slot must be given; with only one of them nothing is replaced and the
      // installed schemas are used throughout.
      if (ignoreCategory && ignoreUnit && *ignoreCategory == c && *ignoreUnit == u)
        schema = replaceSchema;
      else
        schema = GetActiveUpgradeSchema(car, c, u);
      if (!schema) continue;
      // Created at the first schema found, so null tells ResultUnder that no slot has one.
      if (!influence) influence = New<Upgrades::UpgradeInfluence>();
      // Looked up once and only when needed: a car without installed schemas gets through this
      // loop without the catalogue lookup, which can throw.
      if (!stock) stock = StockCarOf(car);
      if (const auto& upgrades = stock->Thrift()->Upgrades())
        Upgrades::CalculateInfluence(*influence, *upgrades, c, u, *schema);
    }
  }
  return influence;
}

namespace {

Ptr<Upgrades::UpgradeResult> ResultUnder(const PlayerCar& car,
                                         const Ptr<Upgrades::UpgradeInfluence>& influence) {
  // A null influence means nothing is installed, and the result then comes from the catalogue car
  // alone.
  if (influence) return Upgrades::UpgradeResult::For(car, *influence);
  return Upgrades::UpgradeResult::For(*StockCarOf(car));
}

}  // namespace

Ptr<Upgrades::UpgradeResult> GetActiveUpgradesResult(const PlayerCar& car,
                                                     std::optional<wire::UpgradeCategory> category,
                                                     std::optional<wire::UpgradeUnit> unit) {
  // The empty replacement schema takes the slot out, which gives the car as it would be with that
  // slot bare.
  if (category && unit)
    return ResultUnder(car, CalculateActiveUpgradesInfluence(car, category, unit, std::nullopt));
  return ResultUnder(car, CalculateActiveUpgradesInfluence(car));
}

Ptr<Upgrades::UpgradeResult> GetUpgradedResult(const PlayerCar& car, wire::UpgradeCategory category,
                                               wire::UpgradeUnit unit,
                                               std::optional<int16_t> schema) {
  return ResultUnder(car, CalculateActiveUpgradesInfluence(car, category, unit, schema));
}

float Power(const PlayerCar& car) {
  // Each call sums all slots again; a caller that needs several figures can take one result from
  // GetActiveUpgradesResult and read them from it.
  return GetActiveUpgradesResult(car)->Power;
}

float Weight(const PlayerCar& car) {
  return GetActiveUpgradesResult(car)->Weight;
}

float CalculateNitroTorqueBonus(const PlayerCar& car, float nitroShot) {
  return Upgrades::CalculateNitroTorqueBonus(nitroShot, StockCarOf(car)->Displacement());
}

int32_t OverRevLimiter(const PlayerCar& car) {
  const int32_t v = car.Thrift()->OverRevLimiter();
  const auto& details = StockCarOf(car)->Thrift()->Details();
  // Without catalogue details the limit is 0, and each branch below then gives 0.
  const int32_t limit = details ? details->RevLimiter() : 0;
  // The percentage reading is tried first. With a stock limit of 7000, a stored 10 gives 1.1 *
  // 7000 = 7700, and 0 gives the stock limit itself. The cast drops any fraction.
  if (v >= 0 && v <= 20)
    return static_cast<int32_t>((static_cast<float>(v) / 100.0f + 1.0f) *
                                static_cast<float>(limit));
  // Both ends are included. With a stock limit of 7000 the top is 8400: a stored 8000 is returned
  // as it is, while 5000 and 9000 fall back to 7000.
  if (v >= limit && v <= static_cast<int32_t>(std::nearbyint(limit * 1.2))) return v;
  return limit;
}

int32_t CarRank(const PlayerCar& car) {
  return car.Thrift()->PotentialRank();
}

}  // namespace PlayerCarUpgrades

namespace PlayerCarUpgrades {

Ptr<wire::GearboxTuning> StockTuning(const PlayerCar& car) {
  const auto& stock = StockCarOf(car)->Thrift()->Details();
  auto tuning = New<wire::GearboxTuning>();
  auto gears = New<List<int32_t>>();
  // Copied gear by gear, so that adding a gear below leaves the catalogue's list unchanged.
  if (stock && stock->Gears())
    for (int32_t g : *stock->Gears()) gears->Add(g);
  tuning->SetFinalDrive(stock ? stock->FinalDrive() : 0);
  tuning->SetOverRevLimiter(stock ? stock->RevLimiter() : 0);
  const auto& own = car.Thrift()->Details();
  // Missing details or gears count as 0, which can never equal the stock count plus one, so no
  // gear is added then.
  const int ownGears = own && own->Gears() ? own->Gears()->Count() : 0;
  // Only a difference of exactly one adds a gear: 6 own gears against 5 stock ones do, 7 against 5
  // do not.
  if (ownGears == gears->Count() + 1) {
    const int32_t extra = wire::network_upgradeConstants::UPGRADE_DRIVETRAIN_ADDITIONAL_GEAR;
    // The empty test must come first, because an empty list has no last gear to compare with. The
    // minimum keeps the added gear from being higher than the one before it.
    gears->Add(gears->empty() ? extra : std::min(extra, gears->Items().back()));
  }
  tuning->SetGears(gears);
  return tuning;
}

}  // namespace PlayerCarUpgrades
