/*
 * Works out what installed upgrades do to a car's figures, and derives its torque curve, grip
 * rating and nitro bonus. CalculateInfluence turns an upgrade schema into craft points, scales the
 * car's quota by the assembly's share and the unit's percentage into a full effect, and adds the
 * part the points earn to an UpgradeInfluence. The Power and Torque of such an influence are
 * percentages that ApplyTorqueAndPowerUpgrades spreads over the curve by rpm. Intermediate results
 * are rounded at fixed steps, so reordering the arithmetic or dropping a rounding changes the
 * final figures. The grip and nitro functions at the end depend on tyre, drive and engine data
 * alone, not on an influence.
 */
#include "player/catalogue/upgrades.h"

#include <cmath>
#include <limits>

#include "engine/runtime/format.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/GearType.h"
#include "wire/TorqueCurveSample.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeQuota.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"
#include "wire/network_cardetails_constants.h"
#include "wire/network_common_constants.h"

namespace Upgrades {

// Plain field-by-field sums without rounding, unlike CalculateInfluence, which rounds to three
// decimals after each addition.
UpgradeInfluence& UpgradeInfluence::Add(const UpgradeInfluence& o) {
  Power += o.Power;
  Torque += o.Torque;
  Weight += o.Weight;
  Durability += o.Durability;
  Grip += o.Grip;
  NitroTorqueRating += o.NitroTorqueRating;
  NitroDuration += o.NitroDuration;
  ShiftTime += o.ShiftTime;
  return *this;
}

std::string UpgradeInfluence::ToString() const {
  return Format(
      "[UpgradeInfluence: Power={0:0.####}, Torque={1:0.####}, Weight={2:0.####}, "
      "Durability={3:0.####}, Grip={4:0.####}, NitroTorqueRating={5:0.####}, "
      "NitroDuration={6:0.####}, ShiftTime={7:0.####}]",
      Power, Torque, Weight, Durability, Grip, NitroTorqueRating, NitroDuration, ShiftTime);
}

// --- Rounding and fixed point -------------------------------------------------------------

void CheckState(bool condition) {
  // Stays active in every build, unlike assert, so inconsistent upgrade data ends in an exception
  // and not in a wrong figure.
  if (!condition) throw InvalidOperation();
}

namespace {

// Halves away from zero, as the server rounds: the product is split into its integer part
// and its fraction, both with the product's sign.
double RoundAt(double v, double power) {
  // The negated comparison also catches NaN, which is returned unchanged along with infinities.
  // Doubles of 1e16 and more have no fractional part left to round.
  if (!(std::fabs(v) < 1e16)) return v;
  double product = v * power;
  double whole = std::trunc(product);
  double fraction = product - whole;
  // The fraction carries the sign of the product, so the step goes away from zero on both sides:
  // at power 1, 2.5 becomes 3 and -2.5 becomes -3.
  if (std::fabs(fraction) >= 0.5) whole += fraction < 0 ? -1.0 : 1.0;
  return whole / power;
}

}  // namespace

double r2(double v) {
  return RoundAt(v, 100.0);
}
double r3(double v) {
  return RoundAt(v, 1000.0);
}
double r4(double v) {
  return RoundAt(v, 10000.0);
}

// Rounds halves away from zero, then saturates to the int32 range, because casting an out-of-range
// double to an integer is undefined. NaN gives 0.
int32_t RoundToInt(double v) {
  double r = RoundAt(v, 1.0);
  if (std::isnan(r)) return 0;
  // Must precede the upper-bound check: positive infinity gives the smallest int32, while a finite
  // value that is too large gives the largest.
  if (r == std::numeric_limits<double>::infinity()) return std::numeric_limits<int32_t>::min();
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// Rounds the fraction to three decimals, so anything finer than a tenth of a percent is lost: 35
// gives 0.35, 12.34 gives 0.123.
double Percent(double value) {
  return r3(value / 100.0);
}

float FromFixedFloat(int32_t value) {
  return static_cast<float>(value / wire::network_commonConstants::FIXED_FLOAT_PRECISION);
}

// Widens to double before scaling and rounds instead of truncating: 1.5 becomes 1500.
int32_t ToFixedFloat(float value) {
  return RoundToInt(1000.0 * static_cast<double>(value));
}

double FromFixedFloatHighPrecision(int32_t value) {
  return value / wire::network_commonConstants::FIXED_FLOAT_HIGH_PRECISION;
}

// --- Schemas and influence ----------------------------------------------------------------

Ptr<wire::UpgradeAssembly> GetUpgradeAssembly(const wire::Upgrades& upgrades,
                                              wire::UpgradeCategory category) {
  // A null result means the car has no such assembly, and callers must check for it. There is no
  // default case, so a number outside the enum reaches the throw.
  switch (category) {
    case wire::UpgradeCategory::ENGINE:
      return upgrades.Engine();
    case wire::UpgradeCategory::FORCED_INDUCTION:
      return upgrades.ForcedInduction();
    case wire::UpgradeCategory::DRIVETRAIN:
      return upgrades.Drivetrain();
    case wire::UpgradeCategory::INTAKE:
      return upgrades.Intake();
    case wire::UpgradeCategory::TIRES:
      return upgrades.Tires();
    case wire::UpgradeCategory::WEIGHT:
      return upgrades.Weight();
    case wire::UpgradeCategory::NITRO:
      return upgrades.Nitro();
  }
  throw InvalidOperation();
}

Ptr<wire::UpgradeAttributes> GetUpgradeAttributes(const wire::UpgradeAssembly& assembly,
                                                  wire::UpgradeUnit unit) {
  switch (unit) {
    case wire::UpgradeUnit::UNIT_1:
      return assembly.Unit_1();
    case wire::UpgradeUnit::UNIT_2:
      return assembly.Unit_2();
    case wire::UpgradeUnit::UNIT_3:
      return assembly.Unit_3();
    case wire::UpgradeUnit::UNIT_4:
      return assembly.Unit_4();
    case wire::UpgradeUnit::UNIT_5:
      return assembly.Unit_5();
  }
  throw InvalidOperation();
}

// Counts the attributes with a positive percentage; the count later picks the preset row in
// ConvertUpgradeSchema. Null gives 0, but a record that is present must have one to three, or
// InvalidOperation is thrown.
int32_t GetAttributesCount(const wire::UpgradeAttributes* a) {
  if (!a) return 0;
  const int8_t values[] = {a->Power(), a->Torque(),      a->Weight(),        a->Durability(),
                           a->Grip(),  a->NitroTorque(), a->NitroDuration(), a->ShiftTime()};
  int32_t count = 0;
  for (int8_t v : values)
    if (v > 0) ++count;
  // Three attributes are accepted only when durability is one of them.
  CheckState(a->Durability() > 0 || count < 3);
  CheckState(count >= 1 && count <= 3);
  return count;
}

// Turns a preset into packed craft points. A schema with its top four bits clear already holds
// points and is returned as it is, whatever the count.
int16_t ConvertUpgradeSchema(int16_t schema, int32_t count) {
  if ((schema & 0xF000) == 0) return schema;
  // Rows: three, two and one attributes; columns: the four presets. 0 is not allowed.
  static constexpr int16_t kTable[3][4] = {{40, 1090, 70, 1030}, {8, 68, 0, 0}, {8, 0, 0, 0}};
  int preset = -1;
  switch (schema) {
    case Schema_A:
      preset = 0;
      break;
    case Schema_B:
      preset = 1;
      break;
    case Schema_C:
      preset = 2;
      break;
    case Schema_D:
      preset = 3;
      break;
    default:
      break;
  }
  int16_t converted = 0;
  // Row 0 serves three attributes, hence 3 - count. Schema_B with three attributes gives 1090,
  // which is 0x442, so points 2, 4 and 4; with two it gives 68, which is 0x44, so 4 and 4.
  if (preset >= 0 && count >= 1 && count <= 3) converted = kTable[3 - count][preset];
  // Zero covers both an unknown preset and one the table does not offer for this count, such as
  // Schema_C with two attributes.
  if (converted == 0)
    throw std::runtime_error("Invalid upgrade schema " + std::to_string(schema) +
                             " for this number of attributes (" + std::to_string(count) + ")");
  return converted;
}

// Reads one point value from 0 to 15 out of each 4-bit group, lowest group first: 40 is 0x28 and
// gives 8, 2 and 0. The top group is ignored, so presets must go through ConvertUpgradeSchema
// first.
Points ToPoints(int16_t schema) {
  Points p;
  p.p[0] = schema & 0xF;
  p.p[1] = (schema >> 4) & 0xF;
  p.p[2] = (schema >> 8) & 0xF;
  return p;
}

bool IsSchemaDefault(int16_t schema) {
  // After the subtraction only bits 12 and 13 may be set, so exactly 0x1000, 0x2000, 0x3000 and
  // 0x4000 pass. Packed points, zero and negative schemas fail.
  return ((static_cast<int32_t>(schema) - 0x1000) & 0xCFFF) == 0;
}

namespace {

// Gives the share of a full effect that the points earn. Points above the full mark go beyond the
// full effect: 10 points at 12.5 percent each give 125 percent.
double CalculatePoints(double value, int32_t points, int32_t fullMark, double perPoint) {
  if (points == 0 || std::fabs(value) < 1e-4) return 0;
  // The full mark returns the value itself, without the multiplication and rounding below.
  if (points == fullMark) return value;
  CheckState(points < 17);
  return r3(((value * perPoint) * points) / 100.0);
}

// r3((Percent(share) x Q) x Percent(unit)), multiplied in that order.
double MaxOf(double quota, int8_t share, int8_t unit) {
  // For a quota of 100, a share of 40 percent and a unit of 25 percent: 0.4 x 100 x 0.25 = 10.
  return r3((Percent(share) * quota) * Percent(unit));
}

}  // namespace

// Eight points earn the full effect at 12.5 percent each: a value of 20 with 6 points gives 15.
double CalculatePrimary(double value, int32_t craftPoints) {
  return CalculatePoints(value, craftPoints, 8, 12.5);
}

// Four points earn the full effect at 25 percent each: a value of 20 with 2 points gives 10.
double CalculateSecondary(double value, int32_t craftPoints) {
  return CalculatePoints(value, craftPoints, 4, 25.0);
}

double MaxPower(const wire::UpgradeQuota& q, const wire::UpgradeAttributes& s,
                const wire::UpgradeAttributes& u) {
  return MaxOf(FromFixedFloat(q.Power()), s.Power(), u.Power());
}
double MaxTorque(const wire::UpgradeQuota& q, const wire::UpgradeAttributes& s,
                 const wire::UpgradeAttributes& u) {
  return MaxOf(FromFixedFloat(q.Torque()), s.Torque(), u.Torque());
}
double MaxWeight(const wire::UpgradeQuota& q, const wire::UpgradeAttributes& s,
                 const wire::UpgradeAttributes& u) {
  return MaxOf(FromFixedFloat(q.Weight()), s.Weight(), u.Weight());
}
double MaxGrip(const wire::UpgradeQuota& q, const wire::UpgradeAttributes& s,
               const wire::UpgradeAttributes& u) {
  return MaxOf(FromFixedFloat(q.Grip()), s.Grip(), u.Grip());
}
double MaxDurability(const wire::UpgradeQuota& q, const wire::UpgradeAttributes& s,
                     const wire::UpgradeAttributes& u) {
  // A unit without a positive durability percentage contributes none, so a negative one cannot
  // turn the result around.
  if (u.Durability() < 1) return 0;
  return MaxOf(FromFixedFloat(q.Durability()), s.Durability(), u.Durability());
}
double MaxShiftTime(const wire::UpgradeQuota& q, const wire::UpgradeAttributes& s,
                    const wire::UpgradeAttributes& u) {
  return MaxOf(FromFixedFloat(q.ShiftTime()), s.ShiftTime(), u.ShiftTime());
}
double MaxNitroTorque(const wire::UpgradeQuota& q, const wire::UpgradeAttributes& s,
                      const wire::UpgradeAttributes& u) {
  // Both nitro quotas are used as they stand; the other quotas are fixed-point and go through
  // FromFixedFloat first.
  return MaxOf(q.NitroTorqueRating(), s.NitroTorque(), u.NitroTorque());
}
double MaxNitroDuration(const wire::UpgradeQuota& q, const wire::UpgradeAttributes& s,
                        const wire::UpgradeAttributes& u) {
  return MaxOf(q.NitroDurationInMillis(), s.NitroDuration(), u.NitroDuration());
}

// Adds one unit's effect to the target. A missing assembly or unit leaves the target unchanged,
// while inconsistent attributes or an invalid schema throw. For an engine unit with three
// attributes, Schema_A gives points 8, 2 and 0: full power, half the torque and the whole
// durability effect.
void CalculateInfluence(UpgradeInfluence& target, const wire::Upgrades& upgrades,
                        wire::UpgradeCategory category, wire::UpgradeUnit unit,
                        int32_t upgradeSchema) {
  auto assembly = GetUpgradeAssembly(upgrades, category);
  if (!assembly) return;
  auto attributes = GetUpgradeAttributes(*assembly, unit);
  if (!attributes) return;
  int32_t count = GetAttributesCount(attributes.get());
  Points points = ToPoints(ConvertUpgradeSchema(static_cast<int16_t>(upgradeSchema), count));

  static const wire::UpgradeQuota kNoQuota;
  static const wire::UpgradeAttributes kNoShare;
  const wire::UpgradeQuota& q = upgrades.Quota() ? *upgrades.Quota() : kNoQuota;
  const wire::UpgradeAttributes& s = assembly->Share() ? *assembly->Share() : kNoShare;
  const wire::UpgradeAttributes& u = *attributes;

  // Worked on a copy, so a failed check leaves the target as it was.
  UpgradeInfluence r = target;
  // Rounds the running sum after every addition, so it stays on three decimals however many units
  // are added up.
  auto gain = [](double& field, double effect) { field = r3(field + effect); };
  // Index of the points that act on durability: it follows the slots the category's own effects
  // use. It stays -1 for weight, which has no durability effect.
  int durabilitySlot = -1;
  switch (category) {
    case wire::UpgradeCategory::ENGINE:
      // Slot 0 holds the points of the category's main effect, with a full mark of 8; where there
      // is a second effect, slot 1 holds its points, with a full mark of 4.
      gain(r.Power, CalculatePrimary(MaxPower(q, s, u), points[0]));
      gain(r.Torque, CalculateSecondary(MaxTorque(q, s, u), points[1]));
      durabilitySlot = 2;
      break;
    case wire::UpgradeCategory::FORCED_INDUCTION:
      gain(r.Torque, CalculatePrimary(MaxTorque(q, s, u), points[0]));
      gain(r.Power, CalculateSecondary(MaxPower(q, s, u), points[1]));
      durabilitySlot = 2;
      break;
    case wire::UpgradeCategory::DRIVETRAIN:
      gain(r.ShiftTime, CalculatePrimary(MaxShiftTime(q, s, u), points[0]));
      durabilitySlot = 1;
      break;
    case wire::UpgradeCategory::INTAKE:
      gain(r.Power, CalculatePrimary(MaxPower(q, s, u), points[0]));
      durabilitySlot = 1;
      break;
    case wire::UpgradeCategory::TIRES:
      gain(r.Grip, CalculatePrimary(MaxGrip(q, s, u), points[0]));
      durabilitySlot = 1;
      break;
    case wire::UpgradeCategory::WEIGHT:
      // A weight unit may carry a single attribute; anything else throws before the target is
      // touched.
      CheckState(count == 1);
      gain(r.Weight, CalculatePrimary(MaxWeight(q, s, u), points[0]));
      break;
    case wire::UpgradeCategory::NITRO:
      gain(r.NitroTorqueRating, CalculatePrimary(MaxNitroTorque(q, s, u), points[0]));
      gain(r.NitroDuration, CalculateSecondary(MaxNitroDuration(q, s, u), points[1]));
      durabilitySlot = 2;
      break;
  }
  if (durabilitySlot >= 0) {
    double d = MaxDurability(q, s, u);
    double p = static_cast<double>(points[static_cast<size_t>(durabilitySlot)]);
    // Durability works the other way round: the full effect is added at 0 points and each point
    // takes a quarter of it away. With d = 8, 2 points add 4 and 4 points add nothing.
    r.Durability = r3(r.Durability + r3(d - CalculateSecondary(d, static_cast<int32_t>(p))));
  }
  target = r;
}

Ptr<UpgradeInfluence> CalculateInfluence(const Cars::Car& car, wire::UpgradeCategory category,
                                         wire::UpgradeUnit unit, int32_t upgradeSchema) {
  auto influence = New<UpgradeInfluence>();
  // A car without an upgrade catalogue yields the newly made influence untouched, never null.
  if (const auto& upgrades = car.Thrift()->Upgrades())
    CalculateInfluence(*influence, *upgrades, category, unit, upgradeSchema);
  return influence;
}

// --- Torque curve -------------------------------------------------------------------------

namespace {

// Both values are narrowed to 16 bits, so callers must keep them within that range.
Ptr<wire::TorqueCurveSample> Sample(int32_t rpm, int32_t torque) {
  auto s = New<wire::TorqueCurveSample>();
  s->SetRpm(static_cast<int16_t>(rpm));
  s->SetTorque(static_cast<int16_t>(torque));
  return s;
}

int16_t RpmAt(const Curve& curve, size_t i) {
  const auto& s = curve[i];
  // An empty entry in the list reads as 0 rpm instead of being dereferenced.
  return s ? s->Rpm() : int16_t{0};
}

}  // namespace

// Builds a five-point curve from the peak alone: a maximum torque of 400 gives 140, 240, 400, 280
// and 1. The samples ascend by rpm, as the functions below expect, while the peak rpm lies between
// 2000 and 8000.
Ptr<Curve> CreateDefaultTorqueCurve(const wire::CarDetails& details) {
  const double t = details.MaxTorque();
  auto curve = New<Curve>();
  curve->Add(Sample(1000, static_cast<int32_t>(t * 0.35)));
  curve->Add(Sample(2000, static_cast<int32_t>(t * 0.6)));
  curve->Add(Sample(details.MaxTorqueRPM(), static_cast<int32_t>(t)));
  curve->Add(Sample(8000, static_cast<int32_t>(t * 0.7)));
  curve->Add(Sample(12000, 1));
  return curve;
}

// Finds the rpm at a fraction of the rev limiter and the first sample, from index 1 on, that
// reaches it. With a limiter of 8000, position 0.5 and samples at 1000, 2000, 4500 and 8000, the
// rpm is 4000 and the index 2.
RelativeCurvePoint GetRelativeCurvePoint(double relativePosition, int16_t revLimiter,
                                         const Curve& curve) {
  double product = revLimiter * relativePosition;
  int32_t target = 0;
  // A product that is not finite or does not fit an int32 leaves the target at 0, which avoids an
  // undefined cast.
  if (std::isfinite(product) && std::fabs(product) < 2147483648.0)
    target = static_cast<int32_t>(product);
  RelativeCurvePoint point;
  point.Rpm = static_cast<int16_t>(target);
  const size_t n = curve.size();
  // Used when no sample reaches the rpm: the index is then one past the end, so the whole curve
  // counts as lying before the point. It is at least 1 even for an empty curve.
  point.Index = n <= 1 ? 1 : static_cast<int32_t>(n);
  for (size_t i = 1; i < n; ++i) {
    if (RpmAt(curve, i) >= point.Rpm) {
      point.Index = static_cast<int32_t>(i);
      break;
    }
  }
  return point;
}

// Gives each sample its part of the factor: rising in proportion to rpm before the point, full up
// to rpmRange beyond it, then falling. With factor 0.1, point rpm 4000 at index 2, range 1000 and
// samples at 1000, 2000, 4500 and 8000, the results are 0.025, 0.05, 0.1 and 0.0125. The samples
// must ascend by rpm.
std::vector<double> CalculateCoefficients(double factor, int16_t rpmRange,
                                          const RelativeCurvePoint& point, const Curve& curve) {
  const size_t n = curve.size();
  std::vector<double> out(n, 0.0);
  const double p = point.Rpm;
  size_t i = 0;
  for (; i < n && i < static_cast<size_t>(std::max(point.Index, 0)); ++i)
    out[i] = r4(r3(RpmAt(curve, i) / p) * factor);
  for (; i < n && RpmAt(curve, i) <= static_cast<int32_t>(point.Rpm) + rpmRange; ++i)
    out[i] = r4(factor);
  if (i < n) {
    // The fall is measured from the last sample before it, fixed for the whole tail: in the
    // example 4500, so (4500 + 4000 - 8000) / 4000 = 0.125 of the factor.
    const double before = i > 0 ? RpmAt(curve, i - 1) : 0;
    for (; i < n; ++i) out[i] = r4(r3((before + p - RpmAt(curve, i)) / p) * factor);
  }
  return out;
}

Ptr<Curve> ApplyTorqueAndPowerUpgrades(const Ptr<Curve>& torqueCurve, int16_t revLimiter,
                                       const UpgradeInfluence& summary) {
  // Without a gain in torque or power the caller gets the very same curve object back, not a copy,
  // so the result must not be edited in place. Otherwise a new curve is built and the input is
  // left alone.
  if (!(summary.Torque > 0) && !(summary.Power > 0)) return torqueCurve;
  const Curve& curve = *torqueCurve;
  auto power = CalculateCoefficients(
      Percent(summary.Power), wire::network_cardetailsConstants::POWER_RPM_RANGE,
      GetRelativeCurvePoint(wire::network_cardetailsConstants::POWER_GROW_POINT, revLimiter, curve),
      curve);
  auto torque = CalculateCoefficients(
      Percent(summary.Torque), wire::network_cardetailsConstants::TORQUE_RPM_RANGE,
      GetRelativeCurvePoint(wire::network_cardetailsConstants::TORQUE_GROW_POINT, revLimiter,
                            curve),
      curve);
  auto raised = New<Curve>();
  for (size_t i = 0; i < curve.size(); ++i) {
    const auto& s = curve[i];
    double old = s ? s->Torque() : 0;
    // Both coefficients are added to 1 and applied together: 0.05 for power and 0.1 for torque
    // raise 300 to 345. Rounding to three decimals before the ceiling keeps floating-point noise
    // from pushing a whole number up by one.
    double value = std::ceil(r3(r3(power[i] + 1 + torque[i]) * old));
    raised->Add(Sample(s ? s->Rpm() : 0, static_cast<int32_t>(value)));
  }
  return raised;
}

Ptr<Curve> ApplyTorqueAndPowerUpgrades(const wire::CarDetails& details, int16_t revLimiter,
                                       const UpgradeInfluence& summary) {
  Ptr<Curve> curve = details.TorqueCurveSamples();
  // One sample is not enough to describe a curve, so it is replaced just as a missing list is.
  if (!curve || curve->size() < 2) curve = CreateDefaultTorqueCurve(details);
  return ApplyTorqueAndPowerUpgrades(curve, revLimiter, summary);
}

// --- Grip and nitro -----------------------------------------------------------------------

namespace {

// What each tyre type adds to the grip; all-season and snow tyres add none.
float TYRE_TYPE_COEF(TyreType type) {
  switch (type) {
    case TyreType::SPORT:
      return 1.0f;
    case TyreType::RACING:
      return 1.045f;
    case TyreType::ALL_SEASON:
      return 0.0f;
    case TyreType::DRAG:
      return 1.085f;
    case TyreType::SNOW:
      return 0.0f;
  }
  // Reached by numbers outside the enum, which can occur because CalculateGrip casts the record's
  // tyre type directly.
  return 0.0f;
}

// What each drive adds to the rating; a car driving no wheels has no entry and rates none.
float GEAR_TYPE_COEF(wire::GearType type) {
  switch (type) {
    case wire::GearType::GEAR_FWD:
      return 0.6f;
    case wire::GearType::GEAR_RWD:
      return 0.8f;
    case wire::GearType::GEAR_4WD:
      return 1.0f;
    case wire::GearType::GEAR_AWD:
      return 1.0f;
    default:
      return 0.0f;
  }
}

}  // namespace

// Overall wheel diameter in metres from a tyre size: rim in inches, width in millimetres and
// sidewall as a percentage of the width, counted twice. 195/30 on 16 gives 0.4064 + 0.117 =
// 0.5234.
float WheelDiam(float width, float profile, float diam) {
  float d = diam * 0.0254f + (width * 0.001f) * ((profile + profile) * 0.01f);
  return static_cast<float>(r4(d));
}

// Diameter times width times the tyre coefficient: 195/30 on 16 with sport tyres gives 0.5234 x
// 195 = 102.063.
float AbsoluteGrip(float width, float profile, float diam, TyreType type) {
  float a = (WheelDiam(width, profile, diam) * width) * TYRE_TYPE_COEF(type);
  return static_cast<float>(r3(a));
}

// Lower end of the scale CalculateGrip measures against, computed once on first use. Neither end
// is a limit: a tyre outside them gives a relative grip below 0 or above 1.
float MIN_GRIP() {
  static const float value = AbsoluteGrip(195, 30, 16, TyreType::SPORT);
  return value;
}

float MAX_GRIP() {
  static const float value = AbsoluteGrip(425, 80, 36, TyreType::DRAG);
  return value;
}

// Places the tyre on the scale between MIN_GRIP and MAX_GRIP, rounds up to whole percent and
// weights the result by drive and friction. The smallest reference tyre on rear drive with
// friction 1 gives 12 x 13 x 0.8 = 124.8, so 124; the largest on four-wheel drive gives 112 x 13 =
// 1456.
int32_t CalculateGrip(float width, float profile, float diam, TyreType type,
                      wire::GearType gearType, double frictionMultiplier) {
  float a = AbsoluteGrip(width, profile, diam, type);
  float relative = (a - MIN_GRIP()) / (MAX_GRIP() - MIN_GRIP());
  double c = std::ceil(static_cast<double>(relative) * 100.0);
  double v = (c + 12) * 13 * static_cast<double>(GEAR_TYPE_COEF(gearType)) * frictionMultiplier;
  if (!std::isfinite(v)) return 1;
  double whole = std::trunc(v);
  if (whole >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  // The rating is at least 1, also for a drive with coefficient 0. Raising the double to -1 first
  // keeps a hugely negative value from overflowing the cast.
  return std::max<int32_t>(1, static_cast<int32_t>(std::max(whole, -1.0)));
}

float CalculateGrip(const wire::CarDetails& d) {
  // A grip stored in the record wins, and the tyres are then not looked at.
  if (d.HasGrip()) return FromFixedFloat(d.Grip());
  // Front-wheel drive is rated by the front tyres; every other drive, including four-wheel, by the
  // rear ones.
  if (d.GearType() == wire::GearType::GEAR_FWD)
    return static_cast<float>(
        CalculateGrip(d.TyresFrontWidth(), d.TyresFrontProfile(), d.TyresFrontDiam(),
                      static_cast<TyreType>(d.TyresFrontType()), wire::GearType::GEAR_FWD,
                      FromFixedFloat(d.TyresFrontFrictionMultiplier())));
  return static_cast<float>(CalculateGrip(d.TyresRearWidth(), d.TyresRearProfile(),
                                          d.TyresRearDiam(),
                                          static_cast<TyreType>(d.TyresRearType()), d.GearType(),
                                          FromFixedFloat(d.TyresRearFrictionMultiplier())));
}

float CalculateNitroTorqueBonus(float nitroShot, float displacementLitres) {
  // Larger engines gain more from the same shot, and the result is rounded up: 3 litres and a shot
  // of 25 give (0.5 + 1.4) x 25 = 47.5, so 48.
  return std::ceil((displacementLitres / 6.0f + 1.4f) * nitroShot);
}

}  // namespace Upgrades
