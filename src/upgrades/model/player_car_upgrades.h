// The upgrade side of an owned car: its bought and installed upgrades, their summed influence
// and the performance they give, read from the car's wire record and its catalogue car.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class PlayerCar;
namespace Upgrades {
class UpgradeInfluence;
class UpgradeResult;
}  // namespace Upgrades

namespace PlayerCarUpgrades {

using UnitUpgrades = Map<int32_t, Ptr<wire::PlayerCarUpgrade>>;

// The catalogue car; throws when the catalogue lacks it.
Ptr<Cars::Car> StockCarOf(const PlayerCar& car);
// The bought upgrades of a slot by id (a new empty map when there are none).
Ptr<UnitUpgrades> GetPurchasedUpgrades(const PlayerCar& car, wire::UpgradeCategory category,
                                       wire::UpgradeUnit unit);
Ptr<wire::PlayerCarUpgrade> GetPurchasedUpgrade(const PlayerCar& car,
                                                wire::UpgradeCategory category,
                                                wire::UpgradeUnit unit, int32_t id);
bool IsUpgradePurchased(const PlayerCar& car, wire::UpgradeCategory category,
                        wire::UpgradeUnit unit, int32_t id);
// The first bought upgrade of the slot, in map order, with that schema.
std::optional<int32_t> GetPurchasedUpgradeId(const PlayerCar& car, wire::UpgradeCategory category,
                                             wire::UpgradeUnit unit, int16_t schema);
bool HaveActiveUpgrade(const PlayerCar& car, wire::UpgradeCategory category,
                       wire::UpgradeUnit unit);
int32_t GetActiveUpgradeId(const PlayerCar& car, wire::UpgradeCategory category,
                           wire::UpgradeUnit unit);  // 0 when none
Ptr<wire::PlayerCarUpgrade> GetActiveUpgrade(const PlayerCar& car, wire::UpgradeCategory category,
                                             wire::UpgradeUnit unit);
std::optional<int16_t> GetActiveUpgradeSchema(const PlayerCar& car, wire::UpgradeCategory category,
                                              wire::UpgradeUnit unit);
// Whether the catalogue car's upgrade record has the slot.
bool HasUpgrade(const Cars::Car& car, wire::UpgradeCategory category, wire::UpgradeUnit unit);
// The slot's default schema, 0 when the record names none; none when the slot does not exist.
std::optional<int16_t> GetDefaultUpgradeSchema(const Cars::Car& car, wire::UpgradeCategory category,
                                               wire::UpgradeUnit unit);
int32_t GetTotalUpgradesCount(const PlayerCar& car);
int32_t GetTotalInstalledUpgradesCount(const PlayerCar& car);
int32_t GetPurchasedUpgradesCount(const PlayerCar& car);

// The sum of the installed schemas, in category and then unit order; the slot
// (ignoreCategory, ignoreUnit), when both are given, takes `replaceSchema` (or nothing). Null
// when no slot has a schema.
Ptr<Upgrades::UpgradeInfluence> CalculateActiveUpgradesInfluence(
    const PlayerCar& car, std::optional<wire::UpgradeCategory> ignoreCategory = std::nullopt,
    std::optional<wire::UpgradeUnit> ignoreUnit = std::nullopt,
    std::optional<int16_t> replaceSchema = std::nullopt);
// The car's performance with the slot left out when both are given; the stock result when
// nothing is installed.
Ptr<Upgrades::UpgradeResult> GetActiveUpgradesResult(
    const PlayerCar& car, std::optional<wire::UpgradeCategory> category = std::nullopt,
    std::optional<wire::UpgradeUnit> unit = std::nullopt);
// The performance with the slot's schema replaced (or removed when none is given).
Ptr<Upgrades::UpgradeResult> GetUpgradedResult(const PlayerCar& car, wire::UpgradeCategory category,
                                               wire::UpgradeUnit unit,
                                               std::optional<int16_t> schema);
float Power(const PlayerCar& car);
float Weight(const PlayerCar& car);
float CalculateNitroTorqueBonus(const PlayerCar& car, float nitroShot);
// The rev limiter in effect: the record's value as a percentage (0 to 20) or as an absolute
// limit (from the stock limit up to 1.2 times it); the stock limit otherwise.
int32_t OverRevLimiter(const PlayerCar& car);
// The rank the server stored for the car.
int32_t CarRank(const PlayerCar& car);

}  // namespace PlayerCarUpgrades

namespace PlayerCarUpgrades {
// The catalogue gearbox: its final drive, a copy of its gears and its rev limiter; a car whose
// own details have one gear more gets the extra gear (0.75, or the last stock gear if lower).
Ptr<wire::GearboxTuning> StockTuning(const PlayerCar& car);
}  // namespace PlayerCarUpgrades
