/*
 * Checks how a raw attribute value turns into a measurement unit with a number, text and suffix,
 * how two units compare, and which units an upgrade result or a catalogue car yields. The metric
 * option is global and ToMU reads it when a unit is made, while Suffix reads it again on each
 * call, so the order of option changes and conversions matters. Upgrade results are cached across
 * calls, and the fixture empties that cache after each test.
 */
#include "cars/measurement_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "player/catalogue/upgrades.h"
#include "upgrades/model/upgrade_fixtures.h"

namespace {

using wire::UpgradeAttribute;

class MeasurementUnitTest : public PrefsTest {
 protected:
  void TearDown() override {
    Upgrades::UpgradeResult::ClearCache();
    PrefsTest::TearDown();
  }
};

TEST_F(MeasurementUnitTest, ConversionAndTexts) {
  // Power 100 becomes 135.96 and reads "136" with no decimals, while weight and torque keep one.
  // Halves go up, not to the even number: 2500.5 reads "2501" where rounding to even would give
  // "2500".
  struct Case {
    UpgradeAttribute attribute;
    float value;
    const char* imperial;
    const char* metric;
  } cases[] = {
      {UpgradeAttribute::POWER, 100, "136", "100"},
      {UpgradeAttribute::TORQUE, 500, "368.8", "500"},
      {UpgradeAttribute::WEIGHT, 1500, "3306.9", "1500"},
      {UpgradeAttribute::NITRO_DURATION, 2500.5f, "2501", "2501"},
      {UpgradeAttribute::NITRO_DURATION, 2499.5f, "2500", "2500"},
      {UpgradeAttribute::GRIP, 12.34f, "12.3", "12.3"},
  };
  for (const auto& c : cases) {
    Options::SetIsMetric(false);
    auto imperial = MeasurementUnit::ToMU(c.attribute, c.value);
    EXPECT_EQ(imperial.ToString(), c.imperial) << c.value;
    // The metric field holds the value passed in, even when the option is imperial.
    EXPECT_EQ(imperial.metric, c.value);
    Options::SetIsMetric(true);
    EXPECT_EQ(MeasurementUnit::ToMU(c.attribute, c.value).ToString(), c.metric) << c.value;
  }
  Options::SetIsMetric(false);
  auto power = MeasurementUnit::ToMU(UpgradeAttribute::POWER, 100);
  EXPECT_FLOAT_EQ(power.quantity, 135.96f);
  EXPECT_EQ(power.Suffix(), " hp");
  Options::SetIsMetric(true);
  EXPECT_FLOAT_EQ(power.quantity, 135.96f);  // the unit keeps its quantity...
  EXPECT_EQ(power.Suffix(), " kW");          // ...while the suffix follows the option
  EXPECT_EQ(MeasurementUnit::ToMU(UpgradeAttribute::GRIP, 1).Suffix(), "");
  EXPECT_EQ(MeasurementUnit::ToMU(UpgradeAttribute::DURABILITY, 1).Suffix(), "%");
  EXPECT_EQ(power.Name(), "Power");
  EXPECT_EQ(power.ToString("0.00"), "135.96");
}

TEST_F(MeasurementUnitTest, ComparisonsAndZero) {
  // Both units are made from the same 10, so the attribute alone tells which operand came back.
  auto a = MeasurementUnit::ToMU(UpgradeAttribute::WEIGHT, 10);
  auto b = MeasurementUnit::ToMU(UpgradeAttribute::POWER, 10);
  EXPECT_EQ(MeasurementUnit::Max(a, b).attribute, UpgradeAttribute::POWER);  // ties: the right
  EXPECT_EQ(MeasurementUnit::Min(a, b).attribute, UpgradeAttribute::POWER);
  auto c = MeasurementUnit::ToMU(UpgradeAttribute::WEIGHT, 12);
  EXPECT_EQ(MeasurementUnit::Max(c, a).metric, 12);
  EXPECT_TRUE(c > a);
  EXPECT_FLOAT_EQ(c - a, 2);
  EXPECT_TRUE(MeasurementUnit::IsZero(MeasurementUnit::ToMU(UpgradeAttribute::GRIP, 0)));
  // The zero test is exact, without a tolerance that would swallow tiny values.
  EXPECT_FALSE(MeasurementUnit::IsZero(MeasurementUnit::ToMU(UpgradeAttribute::GRIP, 1e-30f)));
}

TEST_F(MeasurementUnitTest, UnitsOfAResultAndOfACatalogueCar) {
  Options::SetIsMetric(true);
  auto car = testing_upgrades::TestCar();
  Upgrades::UpgradeInfluence influence;
  influence.NitroTorqueRating = 10;
  influence.Grip = 10;
  auto result = Upgrades::UpgradeResult::For(*car, influence);
  std::vector<MeasurementUnit> units;
  // The order of units is fixed, which lets the checks below address them by index.
  for (auto u : MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*result))
    units.push_back(u);
  ASSERT_EQ(units.size(), 8u);
  EXPECT_EQ(units[0].attribute, UpgradeAttribute::POWER);
  EXPECT_EQ(units[4].metric, result->Grip);  // the upgraded grip
  EXPECT_EQ(units[5].metric, result->NitroTorqueBonus);
  EXPECT_EQ(units[7].attribute, UpgradeAttribute::SHIFT_TIME);
  int n = 0;
  // No influence is passed, so this is the unmodified car. With the default rounding mode
  // nearbyint turns 250.5 into 250 and 251.5 into 252.
  auto stock = Upgrades::UpgradeResult::For(*car);
  for (auto u : MeasurementUnitExtensions::MeasurementUnitEnumerable::Units(*car)) {
    if (u.attribute == UpgradeAttribute::NITRO_TORQUE) EXPECT_EQ(u.metric, 0);
    // A catalogue car's power and torque are whole numbers, halves to the even one.
    if (u.attribute == UpgradeAttribute::POWER)
      EXPECT_EQ(u.metric, std::nearbyint(static_cast<double>(stock->Power)));
    if (u.attribute == UpgradeAttribute::TORQUE)
      EXPECT_EQ(u.metric, std::nearbyint(static_cast<double>(stock->Torque)));
    ++n;
  }
  // The checks in the loop are conditional, so the count catches an empty or short list.
  EXPECT_EQ(n, 8);
}

}  // namespace
