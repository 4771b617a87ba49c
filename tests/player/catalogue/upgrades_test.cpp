/*
 * Checks the arithmetic behind car upgrades, from the rounding helpers up to grip and torque
 * curves. A schema, either a preset or packed points, is turned into points per attribute; the
 * points scale a unit's share of the quota, and the results land in an UpgradeInfluence. That
 * influence then raises a torque curve sample by sample. Expected values are worked out by hand,
 * so a changed rounding step anywhere along this path shows up as a wrong number. Inputs that
 * break a rule must throw and leave the target untouched.
 */
#include "player/catalogue/upgrades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "upgrades/model/upgrade_fixtures.h"
#include "wire/CarDetails.h"
#include "wire/GearType.h"
#include "wire/TorqueCurveSample.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeQuota.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"

namespace {

using namespace Upgrades;
using wire::UpgradeCategory;
using wire::UpgradeUnit;

TEST(UpgradesRounding, HalvesAwayFromZeroAndBounds) {
  struct Case {
    double v, r2, r3, r4;
  } cases[] = {
      {0.0005, 0, 0.001, 0.0005}, {-0.0005, 0, -0.001, -0.0005},
      {1.005, 1.0, 1.005, 1.005}, {2.345, 2.35, 2.345, 2.345},
      {1e17, 1e17, 1e17, 1e17},   {12.34567, 12.35, 12.346, 12.3457},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(r2(c.v), c.r2) << c.v;
    EXPECT_DOUBLE_EQ(r3(c.v), c.r3) << c.v;
    EXPECT_DOUBLE_EQ(r4(c.v), c.r4) << c.v;
  }
  // Halves go away from zero here, unlike the displayed power of a car, where 152.5 becomes 152.
  EXPECT_EQ(RoundToInt(2.5), 3);
  EXPECT_EQ(RoundToInt(-2.5), -3);
  EXPECT_EQ(RoundToInt(2.49), 2);
  // Positive infinity gives the lowest int, whereas a finite value that is too large, such as
  // 1e12, stops at the highest. The two cases must not be merged into one clamp.
  EXPECT_EQ(RoundToInt(std::numeric_limits<double>::infinity()), INT32_MIN);
  EXPECT_EQ(RoundToInt(std::nan("")), 0);
  EXPECT_EQ(RoundToInt(1e12), INT32_MAX);
  EXPECT_EQ(RoundToInt(-1e12), INT32_MIN);
  // Fixed values are thousandths, so 1250 is 1.25; the high precision form counts
  // hundred-thousandths, so 150000 is 1.5.
  EXPECT_FLOAT_EQ(FromFixedFloat(1250), 1.25f);
  EXPECT_EQ(ToFixedFloat(1.2345f), 1235);
  EXPECT_DOUBLE_EQ(FromFixedFloatHighPrecision(150000), 1.5);
  // Divides by 100 and then keeps three places: 0.123456 becomes 0.123.
  EXPECT_DOUBLE_EQ(Percent(12.3456), 0.123);
}

TEST(UpgradeSchemas, PresetsPointsAndDefaults) {
  // Points are packed one hex digit per attribute, the first attribute lowest: 40 is 0x028,
  // meaning 8, 2 and 0 points. With three attributes the four presets each spend 10 points.
  EXPECT_EQ(ConvertUpgradeSchema(Schema_A, 3), 40);
  EXPECT_EQ(ConvertUpgradeSchema(Schema_B, 3), 1090);
  EXPECT_EQ(ConvertUpgradeSchema(Schema_C, 3), 70);
  EXPECT_EQ(ConvertUpgradeSchema(Schema_D, 3), 1030);
  EXPECT_EQ(ConvertUpgradeSchema(Schema_A, 2), 8);
  EXPECT_EQ(ConvertUpgradeSchema(Schema_B, 2), 68);
  EXPECT_EQ(ConvertUpgradeSchema(Schema_A, 1), 8);
  EXPECT_EQ(ConvertUpgradeSchema(0x0123, 1), 0x0123);  // point form passes whatever the count
  // 1090 is 0x442, so the digits read from the low end are 2, 4 and 4.
  Points p = ToPoints(1090);
  EXPECT_EQ(p[0], 2);
  EXPECT_EQ(p[1], 4);
  EXPECT_EQ(p[2], 4);
  // The message is compared word for word, which a plain throw check cannot do. FAIL catches the
  // case where nothing is thrown.
  try {
    ConvertUpgradeSchema(Schema_C, 2);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid upgrade schema 12288 for this number of attributes (2)");
  }
  // Schema_A works for one, two or three attributes, but Schema_B needs at least two.
  EXPECT_THROW(ConvertUpgradeSchema(Schema_B, 1), std::runtime_error);
  EXPECT_THROW(ConvertUpgradeSchema(0x5000, 3), std::runtime_error);
  for (int16_t s : {Schema_A, Schema_B, Schema_C, Schema_D}) EXPECT_TRUE(IsSchemaDefault(s));
  EXPECT_FALSE(IsSchemaDefault(0));
  EXPECT_FALSE(IsSchemaDefault(0x5000));
  // A preset must match exactly; a preset-like value with extra low bits does not count.
  EXPECT_FALSE(IsSchemaDefault(0x1001));
}

TEST(UpgradeSchemas, AttributeCountChecks) {
  auto unit = [](int8_t power, int8_t torque, int8_t durability, int8_t grip) {
    auto a = New<wire::UpgradeAttributes>();
    a->SetPower(power);
    a->SetTorque(torque);
    a->SetDurability(durability);
    a->SetGrip(grip);
    return a;
  };
  // No unit at all counts as zero attributes, but a unit that exists and gives nothing is an
  // error, as the all-zero case below shows.
  EXPECT_EQ(GetAttributesCount(nullptr), 0);
  EXPECT_EQ(GetAttributesCount(unit(10, 0, 0, 0).get()), 1);
  EXPECT_EQ(GetAttributesCount(unit(10, 5, 20, 0).get()), 3);
  EXPECT_THROW(GetAttributesCount(unit(10, 5, 0, 3).get()), InvalidOperation);  // 3 w/o durability
  EXPECT_THROW(GetAttributesCount(unit(0, 0, 0, 0).get()), InvalidOperation);
  EXPECT_THROW(GetAttributesCount(unit(1, 1, 1, 1).get()), InvalidOperation);
}

TEST(UpgradeSchemas, PointEffects) {
  const double v = 7.123456789;
  // Eight points are 100 % of a primary value, 12.5 % each. At exactly 8 the value is returned
  // unrounded, while other counts go through r3.
  EXPECT_EQ(CalculatePrimary(v, 8), v);  // bit for bit
  EXPECT_DOUBLE_EQ(CalculatePrimary(v, 4), r3(v * 12.5 * 4 / 100));
  EXPECT_DOUBLE_EQ(CalculatePrimary(v, 15), r3(v * 1.875));
  // A value this small is taken as zero, even at the full 8 points.
  EXPECT_EQ(CalculatePrimary(0.00009, 8), 0);
  EXPECT_EQ(CalculatePrimary(v, 0), 0);
  EXPECT_THROW(CalculatePrimary(v, 17), InvalidOperation);
  // A secondary attribute is full at 4 points, 25 % each, and is likewise returned unrounded
  // there.
  EXPECT_EQ(CalculateSecondary(v, 4), v);
  EXPECT_DOUBLE_EQ(CalculateSecondary(v, 1), r3(v * 25 / 100));
  // Nitro duration: quota 2000 ms, share 50 %, unit 20 %.
  wire::UpgradeQuota q;
  q.SetNitroDurationInMillis(2000);
  wire::UpgradeAttributes share, unit;
  share.SetNitroDuration(50);
  unit.SetNitroDuration(20);
  EXPECT_DOUBLE_EQ(MaxNitroDuration(q, share, unit), 200);
}

TEST(UpgradeInfluence, SlotRowsAndDurability) {
  auto upgrades = testing_upgrades::StandardUpgrades();
  // Engine unit 1: power 40 %, torque 30 %, durability 30 % of shares 50/50/40 of quotas
  // 20 % power, 20 % torque, 10 durability.
  struct Case {
    int16_t schema;
    double power, torque, durability;
  } cases[] = {
      // Max power r3(0.5 * 20 * 0.4) = 4, torque r3(0.5 * 20 * 0.3) = 3, durability 1.2.
      {0x0048, 4, 3, 1.2},     // 8 power, 4 torque, 0 durability points: the full D off
      {0x0448, 4, 3, 0},       // 4 durability points: none off
      {0x0848, 4, 3, -1.2},    // 8 points: D given back
      {0x0014, 2, 0.75, 1.2},  // 4 power points (12.5 % each), 1 torque point
  };
  for (const auto& c : cases) {
    // A new target for each case, so the values read belong to that schema alone.
    UpgradeInfluence i;
    // For 0x0014 the low digit 4 gives 50 % of the maximum power 4, so 2, and the next digit 1
    // gives 25 % of torque 3, so 0.75.
    CalculateInfluence(i, *upgrades, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, c.schema);
    EXPECT_DOUBLE_EQ(i.Power, c.power) << c.schema;
    EXPECT_DOUBLE_EQ(i.Torque, c.torque) << c.schema;
    EXPECT_DOUBLE_EQ(i.Durability, c.durability) << c.schema;
  }
  // The weight unit feeds one attribute and no durability.
  UpgradeInfluence w;
  CalculateInfluence(w, *upgrades, UpgradeCategory::WEIGHT, UpgradeUnit::UNIT_1, Schema_A);
  EXPECT_DOUBLE_EQ(w.Weight, r3(0.5 * 10 * 0.2));
  EXPECT_DOUBLE_EQ(w.Durability, 0);
  // A missing unit changes nothing; a failing check leaves the target as it was.
  UpgradeInfluence kept;
  kept.Power = 1;
  CalculateInfluence(kept, *upgrades, UpgradeCategory::NITRO, UpgradeUnit::UNIT_5, 0x48);
  EXPECT_EQ(kept.Power, 1);
  // This changes the shared upgrades object, so it has to come after the cases that need a valid
  // first engine unit.
  upgrades->Engine()->Unit_1()->SetGrip(5);  // a fourth attribute
  EXPECT_THROW(
      CalculateInfluence(kept, *upgrades, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, 0x48),
      InvalidOperation);
  EXPECT_EQ(kept.Power, 1);
  EXPECT_EQ(kept.Torque, 0);
  // An unknown category throws, unlike a known category whose unit is missing.
  EXPECT_THROW(CalculateInfluence(kept, *upgrades, static_cast<UpgradeCategory>(9),
                                  UpgradeUnit::UNIT_1, 0x48),
               InvalidOperation);
}

TEST(UpgradeInfluence, AddAndText) {
  UpgradeInfluence a, b;
  a.Power = 1.5;
  b.Power = 2.25;
  b.ShiftTime = 3;
  a.Add(b);
  EXPECT_EQ(a.ToString(),
            "[UpgradeInfluence: Power=3.75, Torque=0, Weight=0, Durability=0, Grip=0, "
            "NitroTorqueRating=0, NitroDuration=0, ShiftTime=3]");
}

Ptr<Curve> MakeCurve(std::initializer_list<std::pair<int, int>> samples) {
  auto c = New<Curve>();
  for (auto [rpm, torque] : samples) {
    auto s = New<wire::TorqueCurveSample>();
    s->SetRpm(static_cast<int16_t>(rpm));
    s->SetTorque(static_cast<int16_t>(torque));
    c->Add(s);
  }
  return c;
}

std::vector<int> Torques(const Curve& c) {
  std::vector<int> out;
  for (const auto& s : c) out.push_back(s->Torque());
  return out;
}

TEST(UpgradeCurves, RaisingTheWorkedCurve) {
  auto curve = MakeCurve({{1000, 200},
                          {2000, 260},
                          {3000, 300},
                          {4000, 320},
                          {5000, 310},
                          {6000, 290},
                          {7000, 260},
                          {8000, 220}});
  // 0.9 x 7500 is 6750 rpm, which lies between samples; the index is that of the next one, 7000
  // rpm.
  auto power = GetRelativeCurvePoint(0.9, 7500, *curve);
  EXPECT_EQ(power.Rpm, 6750);
  EXPECT_EQ(power.Index, 6);
  auto torque = GetRelativeCurvePoint(0.6, 7500, *curve);
  EXPECT_EQ(torque.Rpm, 4500);
  EXPECT_EQ(torque.Index, 4);
  // The coefficient climbs in proportion to rpm, 0.1 x 1000 / 6750 = 0.0148 at the first sample,
  // reaches 0.1 at the index found above and then falls again.
  auto coefs = CalculateCoefficients(0.1, 1000, power, *curve);
  std::vector<double> expected{0.0148, 0.0296, 0.0444, 0.0593, 0.0741, 0.0889, 0.1, 0.0852};
  ASSERT_EQ(coefs.size(), expected.size());
  for (size_t i = 0; i < coefs.size(); ++i) EXPECT_DOUBLE_EQ(coefs[i], expected[i]) << i;

  struct Case {
    double power, torque;
    std::vector<int> torques;
  } cases[] = {
      {10, 0, {203, 268, 314, 339, 333, 316, 286, 239}},
      {0, 10, {205, 272, 321, 349, 341, 319, 281, 233}},
      {10, 10, {208, 280, 334, 368, 364, 345, 307, 252}},
  };
  for (const auto& c : cases) {
    UpgradeInfluence i;
    i.Power = c.power;
    i.Torque = c.torque;
    // Every case starts from the same curve, so applying an influence must not alter the samples
    // passed in.
    EXPECT_EQ(Torques(*ApplyTorqueAndPowerUpgrades(curve, 7500, i)), c.torques);
  }
  UpgradeInfluence none;
  // With nothing to apply, the very same curve object comes back, not a copy.
  EXPECT_EQ(ApplyTorqueAndPowerUpgrades(curve, 7500, none).get(), curve.get());
}

TEST(UpgradeCurves, DefaultCurveGripAndNitro) {
  wire::CarDetails d;
  d.SetMaxTorque(400);
  d.SetMaxTorqueRPM(4500);
  auto def = CreateDefaultTorqueCurve(d);
  // The shape is built from the peak: 35 %, 60 %, 100 % and 70 % of 400, then 1 at the end.
  EXPECT_EQ(Torques(*def), (std::vector<int>{140, 240, 400, 280, 1}));
  EXPECT_EQ((*def)[2]->Rpm(), 4500);
  EXPECT_EQ((*def)[4]->Rpm(), 12000);

  EXPECT_NEAR(MIN_GRIP(), 102.063f, 1e-4f);
  EXPECT_NEAR(MAX_GRIP(), 735.218f, 1e-4f);
  EXPECT_EQ(CalculateGrip(195, 30, 16, TyreType::SPORT, wire::GearType::GEAR_RWD, 1.0), 124);
  EXPECT_EQ(CalculateGrip(425, 80, 36, TyreType::DRAG, wire::GearType::GEAR_AWD, 1.0), 1456);
  EXPECT_EQ(AbsoluteGrip(225, 45, 17, TyreType::ALL_SEASON), 0);
  EXPECT_EQ(CalculateGrip(225, 45, 17, TyreType::SNOW, wire::GearType::GEAR_RWD, 1.0), 1);
  // A stored grip value, in thousandths, is used directly in place of a calculation from tyres.
  d.SetGrip(1250);
  EXPECT_FLOAT_EQ(CalculateGrip(d), 1.25f);
  // Without a grip value: a front-driven car is rated on its front tyres.
  wire::CarDetails fwd;
  fwd.SetGearType(wire::GearType::GEAR_FWD);
  fwd.SetTyresFrontWidth(195);
  fwd.SetTyresFrontProfile(30);
  fwd.SetTyresFrontDiam(16);
  fwd.SetTyresFrontFrictionMultiplier(1000);
  // The wide rear tyre is there to be ignored; if it counted, the result would change.
  fwd.SetTyresRearWidth(425);
  // The product is 93.6, and the fraction is dropped.
  EXPECT_FLOAT_EQ(CalculateGrip(fwd), 93);  // (0 + 12) x 13 x 0.6
  EXPECT_FLOAT_EQ(CalculateNitroTorqueBonus(10, 3.0f), 19);
}

}  // namespace
