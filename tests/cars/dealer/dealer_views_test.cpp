// The pieces of the dealer's screens that are worked out from data: the class filter's list,
// the comparison chart's points and the price of a test drive.
#include <gtest/gtest.h>

#include <stdexcept>

#include "cars/dealer/car_compare_view.h"
#include "cars/dealer/car_shop_preview_screen.h"
#include "cars/dealer/vm_filter_screen.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_rect.h"
#include "upgrades/garage_fixture.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/Distance.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/RaceTimes.h"
#include "wire/SyncResponse.h"

namespace {

// Sets class and tier only, which is all the class list is worked out from in these cases.
Ptr<Cars::Car> Car(wire::CarClass c, wire::Tier t) {
  auto record = New<wire::Car>();
  record->SetCls(c);
  record->SetTier(t);
  return New<Cars::Car>(record);
}

using Pairs = std::vector<ClassTier>;
using wire::CarClass;
using wire::Tier;

TEST(DealerClassListTest, PairsComeOnceInTheDealersOrder) {
  // One input and the exact list expected from it. With allTiers a car counts for further tiers
  // than its own; fun says whether fun cars may appear. The vectors are compared whole, so order
  // and duplicates matter as much as content.
  struct Case {
    const char* what;
    std::vector<Ptr<Cars::Car>> cars;
    bool allTiers, fun;
    Pairs expected;
  };
  // In the last case two equal muscle cars give one pair, and the compact race car, though first
  // in the input, comes out last. The second case shows that spreading over tiers does not bring
  // back the street supercar.
  const Case cases[] = {
      {"street supercars are never offered",
       {Car(CarClass::SUPERCAR, Tier::STREET), Car(CarClass::SUPERCAR, Tier::RACE)},
       false,
       true,
       {{CarClass::SUPERCAR, Tier::RACE}}},
      {"the same with every tier",
       {Car(CarClass::SUPERCAR, Tier::STREET), Car(CarClass::SUPERCAR, Tier::RACE)},
       true,
       true,
       {{CarClass::SUPERCAR, Tier::RACE}}},
      {"every tier spreads a street car to race",
       {Car(CarClass::MODERN_SPORTS, Tier::STREET)},
       true,
       true,
       {{CarClass::MODERN_SPORTS, Tier::STREET}, {CarClass::MODERN_SPORTS, Tier::RACE}}},
      {"a pro compact car gives nothing",
       {Car(CarClass::COMPACT_SPORTS, Tier::PRO)},
       false,
       true,
       {}},
      {"fun left out", {Car(CarClass::FUN, Tier::STREET)}, false, false, {}},
      {"fun after the street classes, before every race pair",
       {Car(CarClass::COMPACT_SPORTS, Tier::RACE), Car(CarClass::FUN, Tier::STREET),
        Car(CarClass::MODERN_MUSCLE, Tier::STREET), Car(CarClass::MODERN_MUSCLE, Tier::STREET)},
       false,
       true,
       {{CarClass::MODERN_MUSCLE, Tier::STREET},
        {CarClass::FUN, Tier::STREET},
        {CarClass::COMPACT_SPORTS, Tier::RACE}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VMFilterScreenContext::GetClassesList(c.cars, c.allTiers, c.fun), c.expected)
        << c.what;
}

TEST(CarsStatsDiagramTest, TimesLandBetweenTheSlowAndFastEnds) {
  // Quarter-mile ends 15 s (slowest stock) and 10 s (fastest upgraded): 12.5 s lands at 60.
  EXPECT_FLOAT_EQ(CarsStatsDiagram::Coordinate(12.5f, 15, 10), 60);
  // Times beyond an end are held at that end: slower than 15 s stays at 25, faster than 10 s at
  // 95. Halfway between these is the 60 above: 25 + 70 * (15 - 12.5) / 5.
  EXPECT_FLOAT_EQ(CarsStatsDiagram::Coordinate(20, 15, 10), 25);
  EXPECT_FLOAT_EQ(CarsStatsDiagram::Coordinate(5, 15, 10), 95);
}

// Race times in milliseconds. Only the quarter mile varies between callers; the other three
// distances stay at 20000 stock and 10000 upgraded.
Ptr<wire::RaceTimes> Times(int32_t quarterStock, int32_t quarterBest) {
  auto times = New<wire::RaceTimes>();
  auto stock = New<Map<wire::Distance, int32_t>>();
  auto best = New<Map<wire::Distance, int32_t>>();
  for (wire::Distance d :
       {wire::Distance::DISTANCE_1, wire::Distance::DISTANCE_1_2, wire::Distance::DISTANCE_1_8}) {
    stock->Set(d, 20000);
    best->Set(d, 10000);
  }
  stock->Set(wire::Distance::DISTANCE_1_4, quarterStock);
  best->Set(wire::Distance::DISTANCE_1_4, quarterBest);
  times->SetStockTime(stock);
  times->SetFullUpgradedTime(best);
  return times;
}

TEST(CarsStatsDiagramTest, TheChosenCarsShapeGlidesToItsTimesAndUnknownGraphsFail) {
  Runtime runtime;
  // With a virtual clock the glide advances by frames, so the result does not depend on how fast
  // the test runs.
  runtime.SetVirtualClock(true, 1'800'000'000'000);
  Ptr<SceneObject> root = SceneObject::Create("Chart");
  root->AddComponent<UiRect>();
  auto diagram = root->AddComponent<CarsStatsDiagram>();
  // The child's name has to match the entry in lineList below, through which graph 0 finds its
  // line.
  Ptr<SceneObject> line = SceneObject::Create("Current", root.get());
  line->AddComponent<UiRect>();
  line->AddComponent<UiLine>();
  diagram->lineList = {"Current"};
  // The slow ends come first, then the fast ones. The third value is the quarter mile, so its ends
  // are 15000 and 10000, as in the test above.
  diagram->SetRaceTimes(MileTime{20000, 20000, 15000, 20000}, MileTime{10000, 10000, 10000, 10000});
  // Upgraded times are not switched on yet, so the stock 12500 counts and should land at 60. The
  // upgraded 11000 would land at 81.
  diagram->SetRaceTimes(0, Times(12500, 11000));
  // Four distances, plus the first point again at the end.
  ASSERT_EQ(diagram->Points(0).size(), 5u);
  // The points move over several frames; 200 are enough for them to arrive within the 0.05
  // tolerance.
  for (int i = 0; i < 200; ++i) runtime.Frame();
  const glm::vec2 quarter = diagram->Points(0)[CarsStatsDiagram::Mile1_4Index];
  // The quarter-mile corner lies on a diagonal, so its coordinate of 60 appears in both x and y,
  // with y pointing down.
  EXPECT_NEAR(quarter.x, 60, 0.05f);
  EXPECT_NEAR(quarter.y, -60, 0.05f);
  EXPECT_EQ(diagram->Points(0)[0], diagram->Points(0)[4]);  // the shape closes
  // Upgraded times of a car without them clear and hide its line.
  diagram->UseUpgradedTimes = true;
  // The switch is set before the times are handed over again, as SetRaceTimes picks stock or
  // upgraded when it builds the shape.
  auto stockOnly = Times(12500, 11000);
  stockOnly->SetFullUpgradedTime(nullptr);
  diagram->SetRaceTimes(0, stockOnly);
  EXPECT_TRUE(diagram->Points(0).empty());
  EXPECT_FALSE(line->ActiveSelf());
  // lineList holds one name, so 0 is the only valid index; 1 and -1 fall outside on either side.
  EXPECT_THROW(diagram->SetRaceTimes(1, stockOnly), std::out_of_range);
  EXPECT_THROW(diagram->SetGraphEnable(-1, true), std::out_of_range);
}

class TestDrivePriceTest : public testing_garage::GarageTest {};

TEST_F(TestDrivePriceTest, FreeForTheFirstDriveOrForAPlayerWhoCouldNearlyBuyTheCar) {
  auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
  auto carPrice = New<wire::Price>();
  carPrice->SetAmount(100000);
  carPrice->SetPremiumAmount(500);
  prices->Set(900, carPrice);
  auto fee = New<wire::Price>();
  fee->SetPremiumAmount(7);
  {
    auto items = New<Map<int32_t, Ptr<wire::Price>>>();
    // The fee of 7 premium lies in the general price list under its own key, apart from the car's
    // price, which is under 900 in the car price list.
    items->Set(2216, fee);
    auto list = New<wire::Pricelist>();
    list->SetItems(items);
    auto sync = New<wire::SyncResponse>();
    sync->SetPricelist(list);
    settings_->Update(sync);
  }
  settings_->UpdateCarPriceList(prices);
  stock_->Thrift()->SetPriceId(900);
  // Asks anew on each call, so changes to the profile between calls take effect.
  auto price = [&] {
    return CarShopPreviewScreen::TestDrivePriceFor(*settings_, *stock_, nullptr);
  };
  EXPECT_EQ(price()->PremiumAmount(), 0);  // never test-drove a car
  // Ends the free first drive; from here on only the player's funds decide.
  profile_->Thrift()->SetSomeCarTestDriven(true);
  struct Case {
    int32_t funds, premium, expectedFee;
  };
  // The limit is 80% of the price in either currency: 80000 of 100000 funds, or 400 of 500
  // premium. One of them is enough. The last case is one short in both, so it pays the fee.
  for (const Case& c : {Case{80000, 0, 0}, Case{79999, 400, 0}, Case{79999, 399, 7}}) {
    profile_->Thrift()->SetFunds(c.funds);
    profile_->Thrift()->SetPremiumFunds(c.premium);
    EXPECT_EQ(price()->PremiumAmount(), c.expectedFee) << c.funds << " " << c.premium;
  }
}

}  // namespace
