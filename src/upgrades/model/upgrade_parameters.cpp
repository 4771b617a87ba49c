/*
 * Works out what an upgrade schema changes on a car, how those changes read as text, and what
 * upgrades and blueprints cost. For an owned car it compares three performance results: the car as
 * it is, the car with the slot bare, and the car with the schema in the slot. The differences fill
 * one Parameter per attribute of the category, and the last result also gives the rank. Parameters
 * hold unconverted values and convert them only when asked for text, sign or a zero test. Prices
 * are found through the catalogue slot's price maps and then the price list in the settings.
 */
#include "upgrades/model/upgrade_parameters.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "cars/measurement_unit.h"
#include "core/extensions/mathf_utils.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/Car.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningAttributes.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradePotential.h"
#include "wire/Upgrades.h"
#include "wire/codec.h"
#include "wire/schema.h"

namespace Upgrade {

namespace {

using wire::UpgradeAttribute;

// Falls back to the number when the value has no described name, so error texts still tell which
// value came in.
template <class E>
std::string NameOf(E value) {
  std::string name(wire::Describe(value).NameOf(static_cast<int32_t>(value)));
  return name.empty() ? std::to_string(static_cast<int32_t>(value)) : name;
}

// |v| below the larger of 1e-6 |v| and 8 times the smallest positive float.
bool Approximately0(float v) {
  const float a = std::fabs(v);
  // The relative part can never exceed |v| itself, so only zero and the very smallest floats pass:
  // 0.0001 is not zero here, although Parameter::IsZero treats it as zero.
  return a < std::max(1e-6f * a, 8 * std::numeric_limits<float>::denorm_min());
}

// Adds only the plus; a minus comes from the formatter. The caller decides about zero.
std::string Signed(float value, bool plus, const Formatter& format) {
  return (plus ? "+" : "") + format(value);
}

}  // namespace

float r2f(double v) {
  return static_cast<float>(Upgrades::r2(v));
}

double r3(double v) {
  return Upgrades::r3(v);
}

// --- Parameter ----------------------------------------------------------------------------

Parameter::Parameter(bool primary, UpgradeAttribute attribute, float baseAffect, float baseValue,
                     float activeAffect, float activeValue)
    : Attribute(attribute),
      BaseAffect(baseAffect),
      BaseValue(baseValue),
      ActiveAffect(activeAffect),
      ActiveValue(activeValue),
      ResultValue(baseValue + baseAffect),
      Visible(primary || baseAffect != 0),
      Format(GetAttributeFormatter(attribute)),
      Suffix(GetAttributeSuffix(attribute)),
      Inverted(IsAttributeInverted(attribute)) {}

// The active change is measured against the car as it is, the base change against the car with the
// slot bare.
float Parameter::Value(bool active, bool useMU) const {
  float v = active ? ActiveAffect : BaseAffect;
  return useMU ? Convert(*this, v) : v;
}

std::string Parameter::GetAffectText(bool active, bool useMU, bool addSuffix) const {
  const float v = Value(active, useMU);
  // Zero is treated differently: a converted zero gets no plus, an unconverted zero does.
  std::string text = Signed(v, useMU ? v > 0 : v >= 0, Format);
  if (addSuffix) text += Suffix;
  return text;
}

bool Parameter::GetSign(bool active, bool useMU) const {
  return Value(active, useMU) >= 0;
}

bool Parameter::GetPositiveness(bool active, bool useMU) const {
  // For inverted attributes less is better, so a shift time change of -0.05 is positive. A zero
  // change counts as positive for normal attributes and as not positive for inverted ones; ask
  // IsZero first where a neutral case matters.
  if (Inverted) return Value(active, useMU) < 0;
  return GetSign(active, useMU);
}

bool Parameter::IsZero(bool active, bool useMU) const {
  // Tested after the optional conversion, so the threshold applies to the number in the unit asked
  // for.
  return IsZero(Value(active, useMU));
}

bool Parameter::IsZero(float v) {
  // 0.0009 and -0.0009 count as zero, 0.002 does not.
  return std::fabs(v) < 0.001f;
}

std::string Parameter::ResultValueText() const {
  return ConvertAndFormat(*this, ResultValue) + Suffix;
}

std::string Parameter::ActiveDifferenceText() const {
  const float d = ActiveDifference();
  // The sign comes from the unconverted difference, and a zero difference gets a plus. No suffix
  // is added, unlike in ResultValueText.
  return Signed(Convert(*this, d), d >= 0, Format);
}

std::string Parameter::ToString() const {
  // Inside the class the plain name Format is the formatter member; the leading colons reach the
  // global function.
  return ::Format(
      "[Upgrade.Parameter: Attribute={0}, BaseAffect={1}, BaseValue={2}, ActiveAffect={3}, "
      "ActiveValue={4}, ResultValue={5}, Visible={6}, Format={7}, Suffix={8}, Inverted={9}]",
      NameOf(Attribute), BaseAffect, BaseValue, ActiveAffect, ActiveValue, ResultValue,
      Visible ? "True" : "False", "Upgrade+Formatter", Suffix, Inverted ? "True" : "False");
}

// --- Attributes and texts -----------------------------------------------------------------

const std::vector<UpgradeAttribute>& GetAttributes(wire::UpgradeCategory category) {
  // The order matters: GetAffections treats the first attribute of a list as the primary one,
  // which stays visible even without a change. The lists are static because callers get a
  // reference to them.
  static const std::vector<UpgradeAttribute> engine{
      UpgradeAttribute::POWER, UpgradeAttribute::TORQUE, UpgradeAttribute::DURABILITY};
  static const std::vector<UpgradeAttribute> drivetrain{UpgradeAttribute::SHIFT_TIME,
                                                        UpgradeAttribute::DURABILITY};
  static const std::vector<UpgradeAttribute> tires{UpgradeAttribute::GRIP,
                                                   UpgradeAttribute::DURABILITY};
  static const std::vector<UpgradeAttribute> weight{UpgradeAttribute::WEIGHT};
  static const std::vector<UpgradeAttribute> nitro{UpgradeAttribute::NITRO_TORQUE,
                                                   UpgradeAttribute::NITRO_DURATION,
                                                   UpgradeAttribute::DURABILITY};
  switch (category) {
    case wire::UpgradeCategory::ENGINE:
    case wire::UpgradeCategory::FORCED_INDUCTION:
    case wire::UpgradeCategory::INTAKE:
      return engine;
    case wire::UpgradeCategory::DRIVETRAIN:
      return drivetrain;
    case wire::UpgradeCategory::TIRES:
      return tires;
    case wire::UpgradeCategory::WEIGHT:
      return weight;
    case wire::UpgradeCategory::NITRO:
      return nitro;
  }
  // A category added to the enum has to be given a list above, or each request for its attributes
  // ends here.
  throw std::runtime_error("Unknown category: " + NameOf(category));
}

std::string DefaultAttributeFormat(float value) {
  return FormatValue(::Value(value), "0.#");
}

std::string DefaultAttributeFormatToRoundInt(float value) {
  return FormatValue(::Value(Upgrades::RoundToInt(value)), "0");
}

Formatter GetAttributeFormatter(UpgradeAttribute attribute) {
  // Nitro duration is the one attribute shown as a whole number; the others keep up to one
  // decimal.
  if (attribute == UpgradeAttribute::NITRO_DURATION) return DefaultAttributeFormatToRoundInt;
  return DefaultAttributeFormat;
}

std::string GetAttributeSuffix(UpgradeAttribute attribute) {
  // Grip has no unit, so it gets neither a suffix nor the leading space, and no text is looked up
  // for it.
  if (attribute == UpgradeAttribute::GRIP) return "";
  // The key contains the attribute's described name, so renaming the enum value also changes which
  // text is looked up. A Parameter stores the suffix when it is built and keeps it if the unit
  // option changes later.
  std::string text = Localize("UpgradeParam_" + NameOf(attribute) + "_suffix_" +
                              (Options::IsMetric() ? "metric" : "imperial"));
  // The durability suffix follows the number directly; the others are set off by a space.
  return attribute == UpgradeAttribute::DURABILITY ? text : " " + text;
}

bool IsAttributeInverted(UpgradeAttribute attribute) {
  return attribute == UpgradeAttribute::SHIFT_TIME || attribute == UpgradeAttribute::WEIGHT;
}

float Convert(const Parameter& parameter, float value) {
  // Only the number is taken from the conversion; the unit's text comes separately from
  // GetAttributeSuffix.
  return MeasurementUnit::ToMU(parameter.Attribute, value).quantity;
}

std::string ConvertAndFormat(const Parameter& parameter, float value) {
  return parameter.Format(Convert(parameter, value));
}

// --- Parameter lists ----------------------------------------------------------------------

void GetAffections(Parameters& affections, wire::UpgradeCategory category,
                   const Upgrades::UpgradeResult& active, const Upgrades::UpgradeResult& base,
                   const Upgrades::UpgradeResult& upgraded) {
  bool primary = true;
  for (UpgradeAttribute attribute : GetAttributes(category)) {
    const float up = upgraded.GetValue(attribute);
    const float b = base.GetValue(attribute);
    const float a = active.GetValue(attribute);
    float baseAffect = 0, activeAffect = 0;
    // Power and torque are shown even when the schema does not move them. Their change then
    // stays 0: a stand-in change would put the result one unit off the car's real value.
    bool alwaysShown = false;
    switch (attribute) {
      case UpgradeAttribute::POWER:
      case UpgradeAttribute::TORQUE:
        baseAffect = r2f(up - b);
        // Snaps a negligible difference to exactly 0, so that ResultValue equals the base value.
        if (MathfUtils::IsZero(baseAffect)) baseAffect = 0;
        alwaysShown = true;
        activeAffect = r2f(up - a);
        break;
      case UpgradeAttribute::WEIGHT:
      case UpgradeAttribute::DURABILITY:
      case UpgradeAttribute::GRIP:
      case UpgradeAttribute::NITRO_TORQUE:
        baseAffect = r2f(up - b);
        activeAffect = r2f(up - a);
        break;
      case UpgradeAttribute::NITRO_DURATION:
      case UpgradeAttribute::SHIFT_TIME:
        // Times skip the rounding used above. With up 0.25, b 0.5 and a 0.375 the base change is
        // -0.25 and the active change -0.125, and ResultValue comes back to 0.25.
        baseAffect = up - b;
        activeAffect = up - a;
        break;
      default:
        // An attribute added to a list in GetAttributes needs a case here too, otherwise building
        // that category's list throws.
        throw std::runtime_error("Unknown attribute: " + NameOf(attribute));
    }
    auto parameter = New<Parameter>(primary, attribute, baseAffect, b, activeAffect, a);
    // The constructor hides a non-primary attribute whose base change is 0, which would hide
    // torque, the second entry of its list.
    if (alwaysShown) parameter->Visible = true;
    affections.Add(parameter);
    primary = false;
  }
}

namespace {

// Keeps a hidden parameter when it differs from the car as it is. Durability with a base change of
// 0 and an active change of -5 stays, because swapping the upgrades would still move it. The new
// list shares the Parameter objects with the old one.
Ptr<Parameters> Filtered(const Ptr<Parameters>& all) {
  auto kept = New<Parameters>();
  for (const auto& p : *all)
    if (p->Visible || !Approximately0(p->ActiveAffect)) kept->Add(p);
  return kept;
}

}  // namespace

Ptr<Parameters> GetAffections(const PlayerCar& playerCar, wire::UpgradeCategory category,
                              wire::UpgradeUnit unit, std::optional<int16_t> schema,
                              int32_t& potentialRank, bool excludeZeroAffections) {
  Ptr<Upgrades::UpgradeResult> active, base, upgraded;
  if (schema) {
    // If the schema is the one already installed, active and upgraded agree and the active changes
    // come out as 0, while the base changes still show what the upgrade gives.
    active = PlayerCarUpgrades::GetActiveUpgradesResult(playerCar);
    base = PlayerCarUpgrades::GetActiveUpgradesResult(playerCar, category, unit);
    upgraded = PlayerCarUpgrades::GetUpgradedResult(playerCar, category, unit, schema);
  } else {
    // Without a schema the list describes what is installed now: the present car is the upgraded
    // side, and the car with the slot bare serves as both active and base. Both changes of a
    // parameter are then equal.
    upgraded = PlayerCarUpgrades::GetActiveUpgradesResult(playerCar);
    active = base = PlayerCarUpgrades::GetActiveUpgradesResult(playerCar, category, unit);
  }
  auto list = New<Parameters>();
  GetAffections(*list, category, *active, *base, *upgraded);
  // This is the rank itself, not a change; RankChange turns it into one.
  potentialRank = GetPotentialRank(*PlayerCarUpgrades::StockCarOf(playerCar), *upgraded);
  return excludeZeroAffections ? Filtered(list) : list;
}

int32_t RankChange(const PlayerCar& playerCar, int32_t potentialRank) {
  // Without a maximum potential for the catalogue car the change is reported as 0 instead of a
  // difference from the stored rank. Otherwise a new rank of 412 against a stored 400 gives 12.
  if (!MaxPotential(*PlayerCarUpgrades::StockCarOf(playerCar))) return 0;
  return potentialRank - PlayerCarUpgrades::CarRank(playerCar);
}

Ptr<Parameters> GetAffectionsRelativeCpr(const PlayerCar& playerCar,
                                         const wire::UpgradeBlueprint& bp,
                                         int32_t& potentialRankDiff, bool excludeZeroAffections) {
  // The overload below answers with a rank, so it goes into a local and the caller's reference
  // receives only the difference.
  int32_t rank = 0;
  auto list =
      GetAffections(playerCar, bp.Category(), bp.Unit(), bp.Schema(), rank, excludeZeroAffections);
  potentialRankDiff = RankChange(playerCar, rank);
  return list;
}

Ptr<Parameters> GetAffections(const Settings& settings, int32_t carId,
                              wire::UpgradeCategory category, wire::UpgradeUnit unit,
                              int16_t schema, int32_t& potentialRankDiff,
                              bool excludeZeroAffections) {
  // Without a profile or its cars (another device took the session over while an answer was on
  // its way) the blueprint is described against the catalogue car.
  Ptr<PlayerCar> car;
  const auto& profile = settings.Profile();
  if (const Ptr<PlayerCars> cars = profile ? profile->PlayerCars : nullptr) {
    // The player may own several cars of one model, so the current car is preferred when it
    // matches; otherwise the lookup by catalogue id decides.
    auto current = cars->CurrentCar();
    car = current && current->CarId() == carId ? current : cars->GetCarByStockId(carId);
  }
  Ptr<Parameters> list;
  if (car) {
    int32_t rank = 0;
    // Not filtered yet, because the last line filters the lists of both branches.
    list = GetAffections(*car, category, unit, schema, rank, false);
    potentialRankDiff = RankChange(*car, rank);
  } else {
    auto stock = settings.Cars()->Item(carId);
    if (!stock) throw std::runtime_error("No catalogue car " + std::to_string(carId));
    list = GetAffections(*stock, category, unit, schema, potentialRankDiff);
  }
  return excludeZeroAffections ? Filtered(list) : list;
}

Ptr<Parameters> GetAffections(const Settings& settings, const wire::UpgradeBlueprint& blueprint,
                              int32_t& potentialRankDiff, bool excludeZeroAffections) {
  return GetAffections(settings, blueprint.CarId(), blueprint.Category(), blueprint.Unit(),
                       blueprint.Schema(), potentialRankDiff, excludeZeroAffections);
}

Ptr<Parameters> GetAffections(const Cars::Car& car, wire::UpgradeCategory category,
                              wire::UpgradeUnit unit, std::optional<int16_t> schema,
                              int32_t& potentialRank) {
  auto list = New<Parameters>();
  potentialRank = 0;
  // No schema gives an empty list and rank 0, where the overload for an owned car would describe
  // the installed upgrade.
  if (!schema) return list;
  auto active = Upgrades::UpgradeResult::For(car);
  auto upgraded = Upgrades::UpgradeResult::For(
      car, *Upgrades::CalculateInfluence(car, category, unit, *schema));
  // The stock result stands for both active and base, so the two changes of each parameter are
  // equal. The list is returned unfiltered.
  GetAffections(*list, category, *active, *active, *upgraded);
  potentialRank = GetPotentialRank(car, *upgraded);
  return list;
}

// --- Prices -------------------------------------------------------------------------------

namespace {

using PriceMap = Map<wire::UpgradeBlueprintType, int32_t>;

// The member pointer selects which price map of the slot is read, so the three kinds of price
// share one lookup. A step that finds nothing ends in a new empty price, never null, so callers
// can use the result unchecked.
Ptr<wire::Price> PriceFrom(const Settings& settings, const Cars::Car& car,
                           wire::UpgradeCategory category, wire::UpgradeUnit unit,
                           const Ptr<PriceMap>& (wire::UpgradeAttributes::*map)() const,
                           int32_t key) {
  const auto& upgrades = car.Thrift()->Upgrades();
  if (!upgrades) return New<wire::Price>();
  auto assembly = Upgrades::GetUpgradeAssembly(*upgrades, category);
  auto attributes = assembly ? Upgrades::GetUpgradeAttributes(*assembly, unit) : nullptr;
  if (!attributes || !((*attributes).*map)()) return New<wire::Price>();
  const auto& prices = ((*attributes).*map)();
  const auto type = static_cast<wire::UpgradeBlueprintType>(key);
  // Tested before At, since a slot need not have a price for each type.
  if (!prices->Contains(type)) return New<wire::Price>();
  auto price = settings.GetCarEntityPrice(prices->At(type));
  // Callers get their own copy, so changing it cannot alter the shared price list.
  return price ? wire::Clone(price) : New<wire::Price>();
}

}  // namespace

Ptr<wire::Price> GetUpgradePrice(const Settings& settings, const Cars::Car& car,
                                 wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                 wire::UpgradeBlueprintType type) {
  return PriceFrom(settings, car, category, unit, &wire::UpgradeAttributes::InstallPriceMap,
                   static_cast<int32_t>(type));
}

// GetUpgradePrice gives an empty price both when the catalogue names none and when the price list
// lacks the named one. Only the second case is false here; a missing record, slot, map or entry
// counts as known.
bool IsUpgradePriceKnown(const Settings& settings, const Cars::Car& car,
                         wire::UpgradeCategory category, wire::UpgradeUnit unit,
                         wire::UpgradeBlueprintType type) {
  const auto& upgrades = car.Thrift()->Upgrades();
  if (!upgrades) return true;
  auto assembly = Upgrades::GetUpgradeAssembly(*upgrades, category);
  auto attributes = assembly ? Upgrades::GetUpgradeAttributes(*assembly, unit) : nullptr;
  // The conditional makes a temporary pointer, and binding it to the const reference keeps it
  // alive to the end of the function.
  const auto& prices = attributes ? attributes->InstallPriceMap() : nullptr;
  if (!prices || !prices->Contains(type)) return true;
  return settings.GetCarEntityPrice(prices->At(type)) != nullptr;
}

Ptr<wire::Price> GetUpgradeSalePrice(const Settings& settings, const Cars::Car& car,
                                     int32_t plusPoints, wire::UpgradeCategory category,
                                     wire::UpgradeUnit unit) {
  // The plus points are the map key: PriceFrom casts them to the blueprint type, so the numeric
  // values of that enum must match the points.
  return PriceFrom(settings, car, category, unit, &wire::UpgradeAttributes::SalePriceMap,
                   plusPoints);
}

Ptr<wire::Price> GetBlueprintSalePrice(const Settings& settings, const Cars::Car& car,
                                       const wire::UpgradeBlueprint& blueprint) {
  // Category and unit come from the blueprint but the car from the caller. The blueprint's own car
  // id is not compared, so the caller must pass the matching catalogue car.
  return PriceFrom(settings, car, blueprint.Category(), blueprint.Unit(),
                   &wire::UpgradeAttributes::BlueprintSalePriceMap, blueprint.PlusPoints());
}

Ptr<wire::SuspensionTuningAttribute> GetSuspensionUpgradeAttribute(
    const Cars::Car& car, const wire::SuspensionTuningUpgrade& upgrade) {
  const auto& tunings = car.Thrift()->SuspensionTunings();
  if (!tunings || !tunings->Attributes()) return nullptr;
  // Two lookups, first by type and then by level; the result is null when the car has no tunings
  // or the type has no levels.
  auto levels = tunings->Attributes()->Get(upgrade.Type());
  return levels ? levels->Get(upgrade.Level()) : nullptr;
}

}  // namespace Upgrade
