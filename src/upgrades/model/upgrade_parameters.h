// What putting a schema into a slot of a car changes, attribute by attribute, against the car
// as it is and as it would be without the slot's upgrade; how each change is written; and
// what installing or selling costs. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "player/catalogue/cars.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

class PlayerCar;
class Settings;
namespace Upgrades {
class UpgradeResult;
}

namespace Upgrade {

using Formatter = std::function<std::string(float)>;

// One changed attribute. Base: the car without this slot's upgrade; active: the car now.
class Parameter : public Object {
 public:
  Parameter(bool primary, wire::UpgradeAttribute attribute, float baseAffect, float baseValue,
            float activeAffect, float activeValue);

  wire::UpgradeAttribute Attribute;
  float BaseAffect;
  float BaseValue;
  float ActiveAffect;
  float ActiveValue;
  float ResultValue;  // BaseValue + BaseAffect
  bool Visible;       // the primary attribute, power, torque, or any whose base change is not 0
  Formatter Format;
  std::string Suffix;
  bool Inverted;  // a fall is an improvement

  // The change (active or base), converted to the player's units with useMU.
  std::string GetAffectText(bool active, bool useMU, bool addSuffix) const;
  bool GetSign(bool active, bool useMU) const;
  bool GetPositiveness(bool active, bool useMU) const;
  bool IsZero(bool active, bool useMU) const;
  static bool IsZero(float v);
  std::string ResultValueText() const;
  float ActiveDifference() const { return ResultValue - ActiveValue; }
  std::string ActiveDifferenceText() const;
  std::string ToString() const;

 private:
  float Value(bool active, bool useMU) const;
};

using Parameters = List<Ptr<Parameter>>;

// The attributes a category shows, the primary first; throws "Unknown category: ...".
const std::vector<wire::UpgradeAttribute>& GetAttributes(wire::UpgradeCategory category);
Formatter GetAttributeFormatter(wire::UpgradeAttribute attribute);
std::string GetAttributeSuffix(wire::UpgradeAttribute attribute);
std::string DefaultAttributeFormat(float value);
std::string DefaultAttributeFormatToRoundInt(float value);
bool IsAttributeInverted(wire::UpgradeAttribute attribute);
float Convert(const Parameter& parameter, float value);
std::string ConvertAndFormat(const Parameter& parameter, float value);
float r2f(double v);
double r3(double v);

// Adds one parameter per displayed attribute of the category.
void GetAffections(Parameters& affections, wire::UpgradeCategory category,
                   const Upgrades::UpgradeResult& activeResult,
                   const Upgrades::UpgradeResult& baseResult,
                   const Upgrades::UpgradeResult& upgradedResult);
// The slot of an owned car with the schema (or, without one, its installed upgrade described).
Ptr<Parameters> GetAffections(const PlayerCar& playerCar, wire::UpgradeCategory category,
                              wire::UpgradeUnit unit, std::optional<int16_t> schema,
                              int32_t& potentialRank, bool excludeZeroAffections);
// The rank a part would give the car less the rank the car has now. A catalogue that names no
// maximum for the car (one kept from before the server sent it) ranks every build 0, so no
// change can be told: that is 0, and never a fall from the rank the server stored.
int32_t RankChange(const PlayerCar& playerCar, int32_t potentialRank);
Ptr<Parameters> GetAffectionsRelativeCpr(const PlayerCar& playerCar,
                                         const wire::UpgradeBlueprint& bp,
                                         int32_t& potentialRankDiff, bool excludeZeroAffections);
// Against the player's car of that catalogue id, or the stock car when the player has none.
Ptr<Parameters> GetAffections(const Settings& settings, int32_t carId,
                              wire::UpgradeCategory category, wire::UpgradeUnit unit,
                              int16_t schema, int32_t& potentialRankDiff,
                              bool excludeZeroAffections);
Ptr<Parameters> GetAffections(const Settings& settings, const wire::UpgradeBlueprint& blueprint,
                              int32_t& potentialRankDiff, bool excludeZeroAffections);
// Against the stock car; empty and rank 0 without a schema.
Ptr<Parameters> GetAffections(const Cars::Car& car, wire::UpgradeCategory category,
                              wire::UpgradeUnit unit, std::optional<int16_t> schema,
                              int32_t& potentialRank);

// Prices from the unit's price maps; an empty price when anything is missing.
Ptr<wire::Price> GetUpgradePrice(const Settings& settings, const Cars::Car& car,
                                 wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                 wire::UpgradeBlueprintType type);
// False when the unit's install price map names a price for the colour that the car price list
// does not hold: such a part's price is unknown, and it is not for sale (GetUpgradePrice gives an
// empty price for it, which is no price to send).
bool IsUpgradePriceKnown(const Settings& settings, const Cars::Car& car,
                         wire::UpgradeCategory category, wire::UpgradeUnit unit,
                         wire::UpgradeBlueprintType type);
Ptr<wire::Price> GetUpgradeSalePrice(const Settings& settings, const Cars::Car& car,
                                     int32_t plusPoints, wire::UpgradeCategory category,
                                     wire::UpgradeUnit unit);
Ptr<wire::Price> GetBlueprintSalePrice(const Settings& settings, const Cars::Car& car,
                                       const wire::UpgradeBlueprint& blueprint);
Ptr<wire::SuspensionTuningAttribute> GetSuspensionUpgradeAttribute(
    const Cars::Car& car, const wire::SuspensionTuningUpgrade& upgrade);

}  // namespace Upgrade
