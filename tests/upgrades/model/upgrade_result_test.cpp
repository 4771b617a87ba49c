/*
 * Checks the performance model from end to end: a car and an influence go in, and a result with
 * peaks, weight, grip, nitro and durability comes out. Results are held in a static cache, which
 * several tests see through by comparing pointers. Later tests turn a result into a rank, into a
 * stored form and into the details a car races with, and run the drag simulation on those. Changes
 * to a test car must be made before its first result is requested.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "car_scene/physics/car_details_extension.h"
#include "engine/vehicle/drag_driver.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "upgrade_fixtures.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/TorqueCurveSample.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradePotential.h"
#include "wire/UpgradeResultData.h"
#include "wire/UpgradeUnit.h"

namespace {

using namespace Upgrades;
using testing_upgrades::TestCar;
using wire::UpgradeCategory;
using wire::UpgradeUnit;

// The cache outlives a test, and the tests reuse car id 7. The key checked further down holds the
// car id, rev limit and influence values but none of the car's details, so without clearing, a
// test that alters the details could receive another test's result.
class UpgradeResultTest : public ::testing::Test {
 protected:
  void SetUp() override { UpgradeResult::ClearCache(); }
  void TearDown() override { UpgradeResult::ClearCache(); }
};

TEST_F(UpgradeResultTest, StockResultFollowsTheDetails) {
  auto car = TestCar();
  auto stock = UpgradeResult::For(*car);
  const auto& d = *car->Thrift()->Details();
  EXPECT_EQ(stock->Weight, d.Mass());
  EXPECT_EQ(stock->ShiftTimeInMillis, d.GearShiftingDelay());
  // The fixture stores 100000, which is 100 in fixed point with three decimals.
  EXPECT_EQ(stock->Durability, 100);
  EXPECT_EQ(stock->NitroTorqueBonus, 0);
  EXPECT_EQ(stock->NitroDurationInMillis, 3000);
  EXPECT_EQ(stock->Grip, stock->OriginalGrip);
  EXPECT_EQ(stock->StockRevLimiter(), d.RevLimiter());
  // The peaks come from the simulation's re-sampled curve, at or below the rev limiter.
  ASSERT_EQ(stock->TorqueCurve()->size(), d.TorqueCurveSamples()->size());
  // Recomputes the peak from the result's own curve, leaving out samples above the rev limiter,
  // which must not count.
  int best = 0;
  for (const auto& s : *stock->TorqueCurve())
    if (s->Rpm() <= d.RevLimiter()) best = std::max<int>(best, s->Torque());
  EXPECT_EQ(stock->Torque, best);
  // 300 hp is about 223.7 kW. The peak is read from sampled points, so 5 percent, about 11 kW, is
  // allowed either way.
  EXPECT_NEAR(stock->Power, 300 * 0.7457f, 300 * 0.7457f * 0.05f);
  EXPECT_EQ(UpgradeResult::For(*car).get(), stock.get());  // cached
  EXPECT_EQ(Upgrade::GetPotentialRank(*car, *stock), 0);
}

TEST_F(UpgradeResultTest, UpgradedResultAppliesTheInfluence) {
  auto car = TestCar();
  auto stock = UpgradeResult::For(*car);
  // Power, weight, shift time and grip are percentages, nitro duration is milliseconds, and
  // durability is points taken off the car's 100.
  UpgradeInfluence i;
  i.Power = 10;
  i.Weight = 5;
  i.ShiftTime = 20;
  i.Grip = 10;
  i.NitroTorqueRating = 10;
  i.NitroDuration = 500;
  i.Durability = 150;  // more than the car has: clamped at 0
  auto up = UpgradeResult::For(*car, i);
  const double w = car->Weight();
  EXPECT_FLOAT_EQ(up->Weight, static_cast<float>(r2(w - 0.05 * w)));
  // The rank's weight is cut to a whole number, unlike the weight itself.
  EXPECT_EQ(up->WeightRank(), static_cast<int>(w - 0.05 * w));
  EXPECT_FLOAT_EQ(up->ShiftTimeInMillis, static_cast<float>(r2(stock->ShiftTimeInMillis * 0.8)));
  EXPECT_FLOAT_EQ(up->Grip,
                  static_cast<float>(r2(0.1 * stock->OriginalGrip + stock->OriginalGrip)));
  // The bonus is rounded up to a whole number: (0.5 + 1.4) x 10 gives 19.
  EXPECT_EQ(up->NitroTorqueBonus, std::ceil((3.0f / 6.0f + 1.4f) * 10.0f));
  EXPECT_EQ(up->NitroDurationInMillis, 3500);
  EXPECT_EQ(up->Durability, 0);
  EXPECT_GT(up->Power, stock->Power);
  EXPECT_EQ(UpgradeResult::For(*car, i).get(), up.get());
  // The stock rev limiter bounds the peaks even when a tuned limit is given.
  auto tuned = UpgradeResult::For(*car, i, 7500);
  EXPECT_NE(tuned.get(), up.get());
  EXPECT_EQ(tuned->StockRevLimiter(), stock->StockRevLimiter());
}

// A kit on a car without nitro of its own: the car has no time for a boost-only kit to add
// to, nor a boost for a time-only one, so the shot is at least the fixed kit's.
TEST_F(UpgradeResultTest, AKitOnACarWithoutNitroGivesAtLeastTheFixedShot) {
  auto car = TestCar();
  car->Thrift()->SetNitroDurationInMillis(0);
  struct Case {
    double rating, duration;
    float torque, millis;
  };
  const float kitTorque = std::ceil((3.0f / 6.0f + 1.4f) * 10.0f);  // 19 N·m for rating 10
  // A kit that lacks one half gets the fixed value for it: rating 10 without time lasts
  // FixedKitMillis, and 6000 ms without a rating gives FixedKitTorque. With neither there is no
  // kit, and both stay 0.
  for (const Case& c : {Case{10, 0, kitTorque, UpgradeResult::FixedKitMillis},
                        Case{0, 6000, UpgradeResult::FixedKitTorque, 6000},
                        Case{10, 6000, kitTorque, 6000}, Case{0, 0, 0, 0}}) {
    UpgradeInfluence i;
    i.NitroTorqueRating = c.rating;
    i.NitroDuration = c.duration;
    auto up = UpgradeResult::For(*car, i);
    EXPECT_EQ(up->NitroTorqueBonus, c.torque) << c.rating << " " << c.duration;
    EXPECT_EQ(up->NitroDurationInMillis, c.millis) << c.rating << " " << c.duration;
  }
}

TEST_F(UpgradeResultTest, BestResultIsNeitherClampedNorFloored) {
  auto car = TestCar();
  car->Thrift()->Details()->SetDurability(5000);  // 5: less than 1.4 x the 10 quota
  auto best = UpgradeResult::BestOf(*car);
  // The best result takes 1.4 times the quota, so durability becomes 5 - 14 = -9 and must stay
  // negative, where an ordinary upgraded result would stop at 0.
  EXPECT_FLOAT_EQ(best->Durability, static_cast<float>(r2(5.0 - 10.0f * 1.4f)));
  const double w = car->Weight();
  EXPECT_EQ(best->Weight, std::floor(w - Percent(10.0f * 1.4f) * w));
  // 2000 x 1.4 + 3000 gives 5800 ms.
  EXPECT_EQ(best->NitroDurationInMillis, std::floor(2000 * 1.4f + 3000.0f));
  auto stock = UpgradeResult::For(*car);
  // The pair is ordered by value, not by quality: the best result is the lighter one, so it
  // supplies the low end and the stock car the high end.
  auto [low, high] = Upgrade::GetMaxMinAttributeValues(*car, wire::UpgradeAttribute::WEIGHT);
  EXPECT_EQ(low, best->Weight);
  EXPECT_EQ(high, stock->Weight);
  EXPECT_THROW(best->GetValue(static_cast<wire::UpgradeAttribute>(42)), std::runtime_error);
}

TEST_F(UpgradeResultTest, ShortCurvesTakeTheRaisedDefault) {
  auto car = TestCar();
  auto& d = *car->Thrift()->Details();
  auto one = New<Curve>();
  one->Add(New<wire::TorqueCurveSample>());
  (*one)[0]->SetRpm(3000);
  (*one)[0]->SetTorque(300);
  // A single sample is too short a curve to raise. It is kept as it is while power is untouched,
  // but a power influence or the best result replaces it with a default of five samples.
  d.SetTorqueCurveSamples(one);
  EXPECT_EQ(UpgradeResult::For(*car)->TorqueCurveOriginal()->size(), 1u);
  UpgradeInfluence weightOnly;
  weightOnly.Weight = 3;
  EXPECT_EQ(UpgradeResult::For(*car, weightOnly)->TorqueCurveOriginal()->size(), 1u);
  UpgradeInfluence power;
  power.Power = 5;
  EXPECT_EQ(UpgradeResult::For(*car, power)->TorqueCurveOriginal()->size(), 5u);
  EXPECT_EQ(UpgradeResult::BestOf(*car)->TorqueCurveOriginal()->size(), 5u);
}

TEST_F(UpgradeResultTest, CacheKeysAndFirstInFirstOut) {
  // Building the car leaves the cache empty, which the counts below depend on.
  auto car = TestCar();
  UpgradeInfluence a, b;
  a.Power = 12.34561;
  b.Power = 12.34569;
  // Values are keyed as ten-thousandths, rounded up: 123456.1 and 123456.9 both become 123457, so
  // influences that differ only beyond the fourth decimal share one entry.
  EXPECT_EQ(UpgradeResult::CacheKeyValue(12.34561), 123457);
  EXPECT_EQ(UpgradeResult::CacheKeyValue(*car, a, std::nullopt),
            UpgradeResult::CacheKeyValue(*car, b, std::nullopt));
  EXPECT_EQ(UpgradeResult::CacheKeyValue(*car, a, 7000),
            "upgraded-car-7-7000-123457:0:0:0:0:0:0:0");
  // Infinity has no integer form, so the key uses a fixed value for it.
  EXPECT_EQ(UpgradeResult::CacheKeyValue(std::numeric_limits<double>::infinity()), INT64_MIN);
  UpgradeResult::PutIntoCache("", UpgradeResult::Empty());
  EXPECT_EQ(UpgradeResult::CachedCount(), 0);
  auto first = UpgradeResult::Empty();
  UpgradeResult::PutIntoCache("k0", first);
  // Together with k0 this stores CacheSize + 1 entries, 2049 in all, and nothing has been dropped
  // yet. The next insertion removes one, so the count stays there.
  for (int k = 1; k <= UpgradeResult::CacheSize; ++k)
    UpgradeResult::PutIntoCache("k" + std::to_string(k), UpgradeResult::Empty());
  EXPECT_EQ(UpgradeResult::CachedCount(), 2049);
  EXPECT_EQ(UpgradeResult::GetCached("k0").get(), first.get());  // a hit does not refresh
  UpgradeResult::PutIntoCache("new", UpgradeResult::Empty());
  EXPECT_EQ(UpgradeResult::CachedCount(), 2049);
  // k0 was read just before the insertion and is still the one dropped, because age counts from
  // insertion and not from last use.
  EXPECT_EQ(UpgradeResult::GetCached("k0"), nullptr);
  EXPECT_NE(UpgradeResult::GetCached("k1"), nullptr);
}

TEST_F(UpgradeResultTest, StoredFormRoundTrips) {
  auto car = TestCar();
  UpgradeInfluence i;
  i.Torque = 7;
  i.Grip = 3;
  auto r = UpgradeResult::For(*car, i, 7200);
  // Built only from the stored data, so any field the stored form loses shows up as a difference
  // below.
  UpgradeResult back(*r->GetThriftData());
  EXPECT_EQ(back.ToString(), r->ToString());
  EXPECT_EQ(back.StockRevLimiter(), r->StockRevLimiter());
  EXPECT_EQ(back.WeightRank(), r->WeightRank());
  EXPECT_EQ(back.ShiftTimeInMillisRank(), r->ShiftTimeInMillisRank());
  // Fatal, because the loop indexes both curves by the same position.
  ASSERT_EQ(back.TorqueCurve()->size(), r->TorqueCurve()->size());
  for (size_t k = 0; k < back.TorqueCurve()->size(); ++k)
    EXPECT_EQ((*back.TorqueCurve())[k]->Torque(), (*r->TorqueCurve())[k]->Torque());
}

TEST(UpgradeRank, TermsAndBounds) {
  wire::UpgradePotential base, max, p;
  // Weight and shift time improve downwards, so their maximum is smaller than their base; the
  // other three improve upwards.
  auto set = [](wire::UpgradePotential& x, int power, int nitro, int grip, int weight, int shift) {
    x.SetPower(power);
    x.SetNitro(nitro);
    x.SetGrip(grip);
    x.SetWeight(weight);
    x.SetShiftTime(shift);
  };
  set(base, 100, 0, 120, 1400, 300);
  set(max, 200, 1000, 240, 1000, 200);
  set(p, 200, 1000, 240, 1000, 200);
  EXPECT_EQ(Upgrade::CalculatePotentialRank(&base, &max, &p), 1000);
  set(p, 150, 0, 120, 1400, 300);
  // Only power has moved, and by half of its range from 100 to 200. Half of its share is 225, so
  // power is worth 450 of the 1000 points.
  EXPECT_EQ(Upgrade::CalculatePotentialRank(&base, &max, &p), 225);
  set(p, 50, 0, 100, 1500, 400);  // worse everywhere: every term raised to 0
  EXPECT_EQ(Upgrade::CalculatePotentialRank(&base, &max, &p), 0);
  set(max, 100, 1000, 240, 1000, 200);  // power's maximum is its base: counts 0
  set(p, 300, 1000, 240, 1000, 200);
  // Power has no range to measure against and adds nothing, even at 300. The other terms are full
  // and give 1000 - 450 = 550.
  EXPECT_EQ(Upgrade::CalculatePotentialRank(&base, &max, &p), 550);
  EXPECT_EQ(Upgrade::CalculatePotentialRank(nullptr, &max, &p), 0);
}

// The player's car with every slot of the standard record installed at full points.
Ptr<PlayerCar> FullyUpgraded(const Ptr<Cars>& cars, const Ptr<Cars::Car>& stock) {
  // An installed upgrade is recorded twice: the purchased map holds the upgrade under an id, and
  // the active map names that id for the slot. The two must agree for a slot to count.
  auto record = New<wire::PlayerCar>();
  record->SetId(11);
  record->SetCarId(stock->Id());
  auto active = New<Map<UpgradeCategory, Ptr<Map<UpgradeUnit, int32_t>>>>();
  auto bought = New<Map<UpgradeCategory,
                        Ptr<Map<UpgradeUnit, Ptr<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>>>>>();
  for (int c = 0; c <= 6; ++c) {
    auto category = static_cast<UpgradeCategory>(c);
    auto units = New<Map<UpgradeUnit, int32_t>>();
    auto boughtUnits = New<Map<UpgradeUnit, Ptr<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>>>();
    for (int u = 0; u <= 4; ++u) {
      auto unit = static_cast<UpgradeUnit>(u);
      // Forced induction and nitro have four units in the standard record, so their fifth slot is
      // skipped here.
      if (!PlayerCarUpgrades::HasUpgrade(*stock, category, unit)) continue;
      auto upgrade = New<wire::PlayerCarUpgrade>();
      upgrade->SetSchema(0x0488);  // 8 and 8 points, durability kept
      auto byId = New<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>();
      // Id 1 can repeat in every slot because each unit has a map of its own.
      byId->Set(1, upgrade);
      boughtUnits->Set(unit, byId);
      units->Set(unit, 1);
    }
    active->Set(category, units);
    bought->Set(category, boughtUnits);
  }
  record->SetActiveUpgrades(active);
  record->SetPurchasedUpgrades(bought);
  return New<PlayerCar>(record, cars);
}

TEST_F(UpgradeResultTest, AnUpgradedCarRunsAQuickerQuarterMile) {
  auto stock = TestCar();
  auto cars = New<Cars>();
  cars->AddCar(stock);
  auto car = FullyUpgraded(cars, stock);
  // Five categories with five units and two with four: 25 + 8 = 33.
  EXPECT_EQ(PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*car), 33);
  auto influence = PlayerCarUpgrades::CalculateActiveUpgradesInfluence(*car);
  ASSERT_TRUE(influence);
  EXPECT_GT(influence->Power, 0);
  EXPECT_GT(influence->Weight, 0);
  auto stockResult = UpgradeResult::For(*stock);
  auto upgraded = PlayerCarUpgrades::GetActiveUpgradesResult(*car);
  EXPECT_GT(upgraded->Power, stockResult->Power);
  EXPECT_GT(upgraded->Torque, stockResult->Torque);
  EXPECT_LT(upgraded->Weight, stockResult->Weight);
  EXPECT_LT(upgraded->ShiftTimeInMillis, stockResult->ShiftTimeInMillis);
  EXPECT_GT(upgraded->Grip, stockResult->Grip);
  // The slot left out gives back the performance without it.
  auto noEngine = PlayerCarUpgrades::GetActiveUpgradesResult(*car, UpgradeCategory::ENGINE,
                                                             UpgradeUnit::UNIT_1);
  EXPECT_LT(noEngine->Power, upgraded->Power);

  auto details = UpgradedDetails(*stock, *upgraded);
  EXPECT_EQ(details->Mass(), RoundToInt(upgraded->Weight));
  // The upgraded details must be a separate object; otherwise the stock run below would be made
  // with the upgraded car.
  EXPECT_NE(details.get(), stock->Thrift()->Details().get());
  auto before =
      vehicle::testing::RunDrag(CarDetailsExtension::ToCarDesc(*stock->Thrift()->Details()));
  auto after = vehicle::testing::RunDrag(CarDetailsExtension::ToCarDesc(*details));
  // A time means something only for a run that reached the end, so both must finish before they
  // are compared.
  ASSERT_TRUE(before.finished);
  ASSERT_TRUE(after.finished);
  // The upgraded car has to win by more than a tenth of a second, so a tiny numerical difference
  // is not enough.
  EXPECT_LT(after.time, before.time - 0.1f) << before.time << " -> " << after.time;
}

// The details a car races with carry its own nitro with a kit's on top: the kit's torque added
// to the car's and the model's time (the car's own and the kit's), held at what 16 bits carry.
TEST_F(UpgradeResultTest, UpgradedDetailsCarryTheCarsOwnNitroWithTheKitsOnTop) {
  auto car = TestCar();
  // The car's own nitro is set before any result is requested, so the cached stock result is made
  // from a car that already has it.
  car->Thrift()->Details()->SetNitroTorqueBonus(180);
  car->Thrift()->Details()->SetNitroDurationInMillis(4000);
  struct Case {
    float kitTorque, modelMillis;
    int16_t torque, millis;
  };
  const Case cases[] = {
      {0, 4000, 180, 4000},     // no kit: the car's own
      {4, 11200, 184, 11200},   // a kit: its torque added, the model's time
      {14, 32800, 194, 32767},  // past 16 bits: held at the largest time
      {0.4f, 9000, 180, 4000},  // a bonus under a whole newton-metre is no kit
  };
  for (const Case& c : cases) {
    // A copy, because For hands out the cached object and writing to that would change it for
    // later cases.
    UpgradeResult result = *UpgradeResult::For(*car);
    result.NitroTorqueBonus = c.kitTorque;
    result.NitroDurationInMillis = c.modelMillis;
    auto details = UpgradedDetails(*car, result);
    EXPECT_EQ(details->NitroTorqueBonus(), c.torque) << c.kitTorque;
    EXPECT_EQ(details->NitroDurationInMillis(), c.millis) << c.modelMillis;
    // Applied again to its own result, nothing adds up twice.
    EXPECT_EQ(UpgradedDetails(*car, result, details.get())->NitroTorqueBonus(), c.torque);
  }
}

}  // namespace

namespace {

// Power follows from torque and speed: 100 N·m at 1000 rpm is about 10.47 kW, printed as 10.5.
// Values carry at most one decimal, and a whole one loses it, as in 57.
TEST(UpgradeDebug, CurveDump) {
  auto curve = New<Upgrades::Curve>();
  for (auto [rpm, torque] : {std::pair{1000, 100}, std::pair{2000, 200}}) {
    auto s = New<wire::TorqueCurveSample>();
    s->SetRpm(static_cast<int16_t>(rpm));
    s->SetTorque(static_cast<int16_t>(torque));
    curve->Add(s);
  }
  EXPECT_EQ(Upgrades::DebugCurve("- Original curve", 7000, *curve),
            "- Original curve (RL=7000)\nRPM\t1000\t2000\nTQ\t100\t200\nPWR\t10.5\t41.9\n"
            "HP\t14.2\t57\nPEAK TQ=200@2000, PWR=41.9@2000, HP=57@2000\n");
  // An empty curve still prints its row labels but no peak line, since there is no sample to take
  // a peak from.
  EXPECT_EQ(Upgrades::DebugCurve("x", 7000, *New<Upgrades::Curve>()),
            "x (RL=7000)\nRPM\t\nTQ\t\nPWR\t\nHP\t\n");
}

}  // namespace
