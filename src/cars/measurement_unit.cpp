/*
 * Turns a car's metric figures into values for display and lists them in a fixed order. ToMU
 * converts once, by the metric or imperial option of that moment, and keeps the metric value
 * beside the result so that callers can compare independently of the option. The enumerable holds
 * an untyped source and a reader function, and calls ToMU for each attribute as the walk reaches
 * it.
 */
#include "cars/measurement_unit.h"

#include <cmath>
#include <limits>

#include "car_scene/physics/car_calculator.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "player/catalogue/upgrades.h"
#include "ui/text/localization.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/schema.h"

namespace {

// The walk's order. The iterator's end() in the header is a literal 8, the length of this array,
// so a change here needs the same change there.
constexpr wire::UpgradeAttribute kOrder[] = {
    wire::UpgradeAttribute::POWER,          wire::UpgradeAttribute::TORQUE,
    wire::UpgradeAttribute::WEIGHT,         wire::UpgradeAttribute::DURABILITY,
    wire::UpgradeAttribute::GRIP,           wire::UpgradeAttribute::NITRO_TORQUE,
    wire::UpgradeAttribute::NITRO_DURATION, wire::UpgradeAttribute::SHIFT_TIME};

std::string AttributeName(wire::UpgradeAttribute attribute) {
  return std::string(wire::Describe(attribute).NameOf(static_cast<int32_t>(attribute)));
}

}  // namespace

// With the metric option both fields hold the given value. With imperial, 200 kW gives a quantity
// of 271.92 while metric stays 200. Attributes without a case, such as GRIP and SHIFT_TIME, read
// the same under both options.
MeasurementUnit MeasurementUnit::ToMU(wire::UpgradeAttribute attribute, float value) {
  MeasurementUnit unit;
  unit.attribute = attribute;
  unit.metric = value;
  unit.quantity = value;
  if (Options::IsMetric()) return unit;
  switch (attribute) {
    case wire::UpgradeAttribute::POWER:
      unit.quantity = static_cast<float>(static_cast<double>(value) * 1.3596);
      break;
    case wire::UpgradeAttribute::TORQUE:
    case wire::UpgradeAttribute::NITRO_TORQUE:
      unit.quantity = CarCalculator::NMtoLBFT(value);
      break;
    case wire::UpgradeAttribute::WEIGHT:
      unit.quantity = CarCalculator::KGtoLBS(value);
      break;
    default:
      break;
  }
  return unit;
}

std::string MeasurementUnit::Name() const {
  return Localize("UpgradeParam_" + AttributeName(attribute));
}

// The quantity keeps the units it was made with while the suffix follows the current option, so
// make the unit anew after the option changes.
std::string MeasurementUnit::Suffix() const {
  return Upgrade::GetAttributeSuffix(attribute);
}

std::string MeasurementUnit::ToString() const {
  return Upgrade::GetAttributeFormatter(attribute)(quantity);
}

std::string MeasurementUnit::ToString(std::string_view format) const {
  return FormatValue(Value(quantity), format);
}

// Compares bare quantities without looking at the attributes, so both operands should describe the
// same one.
MeasurementUnit MeasurementUnit::Max(const MeasurementUnit& a, const MeasurementUnit& b) {
  return a.quantity > b.quantity ? a : b;
}

MeasurementUnit MeasurementUnit::Min(const MeasurementUnit& a, const MeasurementUnit& b) {
  return a.quantity < b.quantity ? a : b;
}

// The relative term is always smaller than a nonzero q, so in effect only 0 and values within a
// few of the smallest float steps pass. A quantity of 0.001 is not zero here.
bool MeasurementUnit::IsZero(const MeasurementUnit& unit) {
  const float q = std::fabs(unit.quantity);
  return q < std::max(1e-6f * q, 8 * std::numeric_limits<float>::denorm_min());
}

namespace MeasurementUnitExtensions {

// Nothing is stored: dereferencing twice reads the source twice.
MeasurementUnit MeasurementUnitEnumerable::iterator::operator*() const {
  const auto attribute = kOrder[index_];
  return MeasurementUnit::ToMU(attribute, owner_->reader_(owner_->source_, attribute));
}

// The reader casts the pointer back to the type it was stored from, so each source must be paired
// with its own reader.
MeasurementUnitEnumerable MeasurementUnitEnumerable::Units(const Upgrades::UpgradeResult& result) {
  return {&result, [](const void* source, wire::UpgradeAttribute attribute) {
            return static_cast<const Upgrades::UpgradeResult*>(source)->GetValue(attribute);
          }};
}

MeasurementUnitEnumerable MeasurementUnitEnumerable::Units(const Cars::Car& car) {
  return {&car, [](const void* source, wire::UpgradeAttribute attribute) {
            const auto& c = *static_cast<const Cars::Car*>(source);
            if (attribute == wire::UpgradeAttribute::NITRO_TORQUE) return 0.0f;
            // The catalogue car's figures are those of its stock performance; its power and
            // torque are whole numbers, rounded to the nearest with halves to the even one.
            const float value = Upgrades::UpgradeResult::For(c)->GetValue(attribute);
            // With the default rounding mode, 250.5 becomes 250 and 251.5 becomes 252.
            if (attribute == wire::UpgradeAttribute::POWER ||
                attribute == wire::UpgradeAttribute::TORQUE)
              return static_cast<float>(std::nearbyint(static_cast<double>(value)));
            return value;
          }};
}

}  // namespace MeasurementUnitExtensions
