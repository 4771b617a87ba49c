#include "cars/car_information.h"

#include <gtest/gtest.h>

#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/standing_start.h"
#include "cars/car_info_view.h"
#include "engine/runtime/format.h"

#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/model/upgrade_fixtures.h"
#include "wire/AchievementLevel.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/CarShopStats.h"
#include "wire/Config.h"
#include "wire/Engine.h"
#include "wire/GearType.h"
#include "wire/Price.h"
#include "wire/TuningAtelier.h"

namespace {

using namespace CarInformation;
using Upgrades::UpgradeResult;

class CarInformationTest : public PrefsTest {
 protected:
  void TearDown() override {
    UpgradeResult::ClearCache();
    PrefsTest::TearDown();
  }

  static UpgradeResult Maximum() {
    UpgradeResult max;
    max.Power = 1200;
    max.Weight = 2000;
    max.Grip = 800;
    return max;
  }

  static Ptr<wire::CarShopStats> Stats() {
    auto stats = New<wire::CarShopStats>();
    stats->SetPower(300000);  // 300 kW
    stats->SetWeight(1500000);
    stats->SetGrip(1200000);  // above the maximum: the bar stops full
    stats->SetTime60mphInMillis(3954);
    stats->SetTime14mileInMillis(11840);
    return stats;
  }

  static Ptr<wire::Price> Price(int32_t soft, int32_t hard) {
    auto p = New<wire::Price>();
    p->SetAmount(soft);
    p->SetPremiumAmount(hard);
    return p;
  }
};

TEST_F(CarInformationTest, BarsFromShopStatisticsElseFromTheStockCar) {
  Options::SetIsMetric(true);
  auto car = testing_upgrades::TestCar(7, 300);
  auto stats = Stats();
  auto bars = CarConfigurationData::Calculate(*car, stats.get(), Maximum());
  EXPECT_FLOAT_EQ(bars.PowerValue, 0.25f);
  EXPECT_FLOAT_EQ(bars.WeightValue, 0.75f);
  EXPECT_FLOAT_EQ(bars.GripValue, 1.0f);
  EXPECT_EQ(bars.PowerLabel, "300 kW");
  EXPECT_EQ(bars.WeightLabel, "1500 kg");
  EXPECT_EQ(bars.GripLabel, "1200");  // grip has no suffix

  // Imperial: the label converts, the fill compares metric values and stays the same.
  Options::SetIsMetric(false);
  auto imperial = CarConfigurationData::Calculate(*car, stats.get(), Maximum());
  EXPECT_FLOAT_EQ(imperial.PowerValue, 0.25f);
  EXPECT_NE(imperial.PowerLabel, bars.PowerLabel);

  // No statistics: the catalogue car's own figures (power rounded to whole kW).
  auto fallback = CarConfigurationData::Calculate(*car, nullptr, Maximum());
  EXPECT_FLOAT_EQ(fallback.PowerValue, std::min(static_cast<float>(car->Power()) / 1200.0f, 1.0f));
  EXPECT_FLOAT_EQ(fallback.WeightValue,
                  std::min(static_cast<float>(car->Weight()) / 2000.0f, 1.0f));
  EXPECT_GT(fallback.PowerValue, 0);

  // A maximum of 0 never divides by it.
  auto none = CarConfigurationData::Calculate(*car, stats.get(), UpgradeResult());
  EXPECT_EQ(none.PowerValue, 0);
}

// A card in metric units shows the record's time stretched by how much later the car's own
// physics reaches 100 km/h than 60 mph (97 km/h), so that two records of one car (a custom
// build's and the stock car's) keep apart; in imperial units, and for a car without physics,
// the record's 60 mph time as it stands. The card keeps each description's run for the
// process, so the car is one of this test's own: a run another test made where the game's car
// table was reachable (it places the wheels) would stand for it.
TEST_F(CarInformationTest, TheMetricAccelerationStretchesTheRecordTo100Kmh) {
  auto car = testing_upgrades::TestCar(7, 310);
  const CarCalculator::StandingStartTimes run = CarCalculator::RunStandingStart(*car);
  ASSERT_GT(run.to60Mph, 0);
  ASSERT_GT(run.quarterMile, run.to100Kmh);
  EXPECT_GT(run.to100Kmh, run.to60Mph);
  Options::SetIsMetric(true);
  EXPECT_FLOAT_EQ(AccelerationSeconds(*car, 3954), 3.954f * run.to100Kmh / run.to60Mph);
  EXPECT_FLOAT_EQ(AccelerationSeconds(*car, 7908), 2 * AccelerationSeconds(*car, 3954));
  EXPECT_FLOAT_EQ(AccelerationSeconds(*car, 0), 0);
  Options::SetIsMetric(false);
  EXPECT_FLOAT_EQ(AccelerationSeconds(*car, 3954), 3.954f);
  Options::SetIsMetric(true);
  car->Thrift()->SetDetails(nullptr);
  EXPECT_FLOAT_EQ(AccelerationSeconds(*car, 3954), 3.954f);
  Options::SetIsMetric(false);
}

TEST_F(CarInformationTest, DrivingFacts) {
  auto car = testing_upgrades::TestCar();
  auto stats = Stats();
  struct Case {
    wire::GearType gear;
    const char* icon;
    const char* label;
  } cases[] = {{wire::GearType::GEAR_4WD, "GEAR_AWD", "AWD"},
               {wire::GearType::GEAR_0WD, "GEAR_0WD", "0WD"},
               {wire::GearType::GEAR_FWD, "GEAR_FWD", "FWD"}};
  for (const auto& c : cases) {
    car->Thrift()->Details()->SetGearType(c.gear);
    auto data = CarDrivingData::Calculate(*car, stats.get());
    EXPECT_EQ(data.driveTypeIcon, c.icon);
    EXPECT_EQ(data.driveTypeLabel, c.label);
  }
  Options::SetIsMetric(true);
  auto metric = CarDrivingData::Calculate(*car, stats.get());
  EXPECT_EQ(metric.accelerationIcon, "100kmh");
  // Under the 100 km/h icon the time to 100 km/h, not the record's to 60 mph.
  EXPECT_EQ(metric.accelerationLabel,
            Format("{0:0.00} s", AccelerationSeconds(*car, stats->Time60mphInMillis())));
  EXPECT_NE(metric.accelerationLabel, "3.95 s");
  EXPECT_EQ(metric.quarterMileLabel, "11.8 s");
  Options::SetIsMetric(false);
  auto imperial = CarDrivingData::Calculate(*car, stats.get());
  EXPECT_EQ(imperial.accelerationIcon, "60mph");
  EXPECT_EQ(imperial.accelerationLabel, "3.95 s");

  EXPECT_FALSE(metric.powerRatingShown);
  car->Thrift()->SetPowerRating(512);
  auto rated = CarDrivingData::Calculate(*car, nullptr);
  EXPECT_TRUE(rated.powerRatingShown);
  EXPECT_EQ(rated.powerRatingLabel, "512");
  // A car without dealer figures reads zero times, in the form of any other time.
  EXPECT_EQ(rated.accelerationLabel, "0.00 s");
  EXPECT_EQ(rated.quarterMileLabel, "0.0 s");
  stats->SetTime60mphInMillis(0);
  EXPECT_EQ(CarDrivingData::Calculate(*car, stats.get()).accelerationLabel, "0.00 s");
  // So does the compact view of the showroom and the offers.
  EXPECT_EQ(CarInfoView::TimeText(0, "{0:0.00} {1}"), "0.00 s");
  EXPECT_EQ(CarInfoView::TimeText(3950, "{0:0.00} {1}"), "3.95 s");
  car->Thrift()->SetEngineName("2.0 I4 Turbo");
  EXPECT_EQ(CarDrivingData::Calculate(*car, nullptr).engineLabel, "2.0 I4 Turbo");
  car->Thrift()->UnsetField("engineName");
  car->Thrift()->SetEngine(wire::Engine::V8);
  EXPECT_EQ(CarDrivingData::Calculate(*car, nullptr).engineLabel, "V8");
  // The dealer shows the catalogue's facts as they stand: a car without an engine name reads
  // none, and one without physics details the record's default drive.
  car->Thrift()->UnsetField("engine");
  EXPECT_EQ(CarDrivingData::Calculate(*car, nullptr).engineLabel, "");
  car->Thrift()->SetDetails(nullptr);
  EXPECT_EQ(CarDrivingData::Calculate(*car, nullptr).driveTypeLabel, "RWD");
  EXPECT_EQ(CarDrivingData::Calculate(*car, nullptr).driveTypeIcon, "GEAR_RWD");
}

TEST_F(CarInformationTest, MessagesByKindOfCar) {
  using In = CarMessagesData::Input;
  // Rare cars: out of stock or in stock says so, over an achievement lock.
  In rare;
  rare.outOfStock = true;
  rare.achievementLock = "locked by level";
  CarMessagesData out = CarMessagesData::UpdateMessages(rare);
  EXPECT_EQ(out.lockMessage, Localize("labelCarDealerRareCarsTip"));
  EXPECT_TRUE(out.lockShown);
  In stocked;
  stocked.inStock = true;
  EXPECT_EQ(CarMessagesData::UpdateMessages(stocked).lockMessage, Localize("labelDescrRareCarsIn"));
  In locked;
  locked.achievementLock = "locked by level";
  EXPECT_EQ(CarMessagesData::UpdateMessages(locked).lockMessage, "locked by level");
  EXPECT_FALSE(CarMessagesData::UpdateMessages(In{}).lockShown);  // an empty message shows nothing

  // A custom build never shows the lock message; an atelier car never the custom build's.
  In build;
  build.hasCustomBuild = true;
  build.customBuildName = "Street Edition";
  build.outOfStock = true;
  out = CarMessagesData::UpdateMessages(build);
  EXPECT_TRUE(out.customBuildShown);
  EXPECT_EQ(out.customBuildText,
            LocalizationExtensions::Localize("labelDesignedBy", std::string("Street Edition")));
  EXPECT_FALSE(out.lockShown);
  In atelier = build;
  atelier.atelier = wire::TuningAtelier::ABT;
  out = CarMessagesData::UpdateMessages(atelier);
  EXPECT_FALSE(out.customBuildShown);
  EXPECT_TRUE(out.atelierShown);
  EXPECT_EQ(out.atelierText, Localize("labelDesignedByABT"));
  EXPECT_FALSE(out.atelierLogoShown);  // out of stock hides the logo
  atelier.outOfStock = false;
  EXPECT_TRUE(CarMessagesData::UpdateMessages(atelier).atelierLogoShown);

  // An ML car: no lock message; its badge while the offer runs without a car offer's discount.
  In ml;
  ml.mlCar = true;
  ml.mlOfferRuns = true;
  ml.achievementLock = "locked by level";
  out = CarMessagesData::UpdateMessages(ml);
  EXPECT_TRUE(out.mlBadgeShown);
  EXPECT_FALSE(out.lockShown);
  ml.discounted = true;
  EXPECT_FALSE(CarMessagesData::UpdateMessages(ml).mlBadgeShown);
}

TEST_F(CarInformationTest, PricesAndOldPrices) {
  auto both = Price(20000, 50);
  auto standard = Price(25000, 60);
  auto cashOnly = Price(20000, 0);
  auto goldOnly = Price(0, 60);

  CarPricesData::Input in;
  in.current = both.get();
  in.defaultPrice = standard.get();
  auto discount = Price(20000, 60);  // the cash part below the default, gold equal
  in.discount = discount.get();
  in.purchasableSoft = true;
  auto p = CarPricesData::Calculate(in);
  EXPECT_TRUE(p.softShown);
  EXPECT_TRUE(p.hardShown);
  EXPECT_FALSE(p.softDisabled);
  EXPECT_TRUE(p.hardDisabled);
  EXPECT_TRUE(p.softOldShown);
  EXPECT_EQ(p.softOld, 25000);
  EXPECT_FALSE(p.hardOldShown);  // a discount equal to the default is no discount
  EXPECT_FALSE(p.cratesShown);

  in.current = goldOnly.get();
  EXPECT_FALSE(CarPricesData::Calculate(in).softShown);
  in.current = cashOnly.get();
  EXPECT_FALSE(CarPricesData::Calculate(in).hardShown);
  in.current = both.get();
  in.catalogPremiumOnly = true;
  EXPECT_FALSE(CarPricesData::Calculate(in).softShown);
  in.catalogPremiumOnly = false;

  in.outOfStock = true;
  auto rare = CarPricesData::Calculate(in);
  EXPECT_FALSE(rare.softShown);
  EXPECT_FALSE(rare.hardShown);
  EXPECT_TRUE(rare.cratesShown);
  in.mlCar = true;
  EXPECT_FALSE(CarPricesData::Calculate(in).cratesShown);
  in.mlCar = false;
  in.outOfStock = false;

  // A price the game does not know (no price list came) or one that can never be paid: the
  // car is not for sale, its button shown but disabled, and no amount offered.
  auto impossible = Price(-1, 0);
  for (const wire::Price* unknown : {static_cast<const wire::Price*>(nullptr),
                                     static_cast<const wire::Price*>(impossible.get())}) {
    in.current = unknown;
    auto off = CarPricesData::Calculate(in);
    EXPECT_TRUE(off.notForSale);
    EXPECT_TRUE(off.softShown);
    EXPECT_TRUE(off.softDisabled);
    EXPECT_FALSE(off.hardShown);
  }

  EXPECT_FALSE(IsSoftDiscountExist(nullptr, standard.get()));
  auto zero = Price(0, 0);
  EXPECT_FALSE(IsSoftDiscountExist(zero.get(), standard.get()));
  EXPECT_FALSE(IsHardDiscountExist(zero.get(), standard.get()));
  auto lower = Price(1, 59);
  EXPECT_TRUE(IsHardDiscountExist(lower.get(), standard.get()));
  EXPECT_FALSE(IsHardDiscountExist(lower.get(), nullptr));
}

TEST_F(CarInformationTest, TheRacePassAndTheLikeButtonsTakeThePlaceOfThePrices) {
  auto both = Price(20000, 50);
  CarPricesData::Input in;
  in.current = both.get();
  in.defaultPrice = both.get();
  in.purchasableSoft = true;
  in.racePassCar = true;
  in.lockedUntilLiked = true;
  auto pass = CarPricesData::Calculate(in);
  EXPECT_TRUE(pass.racePassShown);
  EXPECT_FALSE(pass.lockedByLikeShown || pass.softShown || pass.hardShown || pass.cratesShown);

  in.racePassCar = false;
  auto like = CarPricesData::Calculate(in);
  EXPECT_TRUE(like.lockedByLikeShown);
  EXPECT_FALSE(like.softShown || like.hardShown);
  // Neither purchasable nor in stock: the like would buy nothing, so the usual look stays.
  in.purchasableSoft = false;
  EXPECT_FALSE(CarPricesData::Calculate(in).lockedByLikeShown);
  in.purchasableSoft = true;
  in.outOfStock = true;
  auto rare = CarPricesData::Calculate(in);
  EXPECT_FALSE(rare.lockedByLikeShown);
  EXPECT_TRUE(rare.cratesShown);
}

TEST_F(CarInformationTest, BestForMarkersAndStatsToggle) {
  auto both = BestForMarkers::For(true, true);
  EXPECT_TRUE(both.drag && both.drift && both.dragAndDrift);
  auto drag = BestForMarkers::For(true, false);
  EXPECT_TRUE(drag.drag);
  EXPECT_FALSE(drag.drift || drag.dragAndDrift);

  CarInfo panel;
  EXPECT_TRUE(panel.IsDiagramShown());
  panel.ShowDiagram();  // already shown: nothing plays
  EXPECT_EQ(panel.LastAnimation(), "");
  panel.ShowStats();
  EXPECT_EQ(panel.LastAnimation(), CarInfo::ShowStatsAnimation);
  EXPECT_FALSE(panel.IsDiagramShown());
  panel.ShowDiagram();
  EXPECT_EQ(panel.LastAnimation(), "HideStats");
}

TEST_F(CarInformationTest, ParameterBarWidth) {
  Options::SetIsMetric(true);
  auto max = MeasurementUnit::ToMU(wire::UpgradeAttribute::POWER, 400);
  EXPECT_EQ(CarParameter::SliderWidth(MeasurementUnit::ToMU(wire::UpgradeAttribute::POWER, 100),
                                      max, 301),
            75);
  EXPECT_EQ(CarParameter::SliderWidth(MeasurementUnit::ToMU(wire::UpgradeAttribute::POWER, 900),
                                      max, 300),
            300);
  EXPECT_EQ(
      CarParameter::SliderWidth(max, MeasurementUnit::ToMU(wire::UpgradeAttribute::POWER, 0), 300),
      0);
}

}  // namespace

namespace {

// The lock texts are localized, and the language is a preference.
class CarLockTest : public PrefsTest {};

TEST_F(CarLockTest, AchievementLevelLocksOnlyCarsNotForCredits) {
  using CarInformation::CarLockData;
  std::map<int32_t, int32_t> unlocks{{5, 10}, {6, 3}};
  struct Case {
    int32_t car;
    wire::Tier tier;
    bool purchasable;
    int32_t level;
    bool locked;
    std::string key;
  } cases[] = {
      {5, wire::Tier::RACE, false, 4, true, "labelAchlevelBuyForCredits"},
      {5, wire::Tier::STREET, false, 4, true, "labelCarNeedAL"},
      {5, wire::Tier::STREET, true, 4, false, ""},   // purchasable for credits
      {6, wire::Tier::STREET, false, 3, false, ""},  // level reached
      {7, wire::Tier::STREET, false, 0, false, ""},  // not in the table
  };
  for (const auto& c : cases) {
    auto lock = CarLockData::For(c.car, c.tier, c.purchasable, unlocks, c.level);
    EXPECT_EQ(lock.achievementPurchasable, !c.locked) << c.car;
    EXPECT_EQ(lock.lockMessage.empty(), !c.locked) << c.car;
  }
  // The required level goes into the text.
  EXPECT_NE(CarLockData::For(5, wire::Tier::STREET, false, unlocks, 0).lockMessage.find("10"),
            std::string::npos);
}

TEST(ConfigCarTablesTest, LowestUnlockLevelOfTheVersionAndRareNameColour) {
  auto record = New<wire::Config>();
  auto levels = New<List<Ptr<wire::AchievementLevel>>>();
  auto level = [&](int32_t version, int32_t number, std::initializer_list<int32_t> cars) {
    auto l = New<wire::AchievementLevel>();
    l->SetVersion(version);
    l->SetLevel(number);
    auto ids = New<Set<int32_t>>();
    for (int32_t id : cars) ids->Add(id);
    l->SetUnlockCars(ids);
    levels->Add(l);
  };
  level(1, 8, {5, 6});
  level(1, 4, {5});
  level(2, 1, {6});
  auto noCars = New<wire::AchievementLevel>();
  noCars->SetVersion(1);
  levels->Add(noCars);
  record->SetAchievementLevels(levels);
  auto outOfStock = New<List<int32_t>>();
  outOfStock->Add(9);
  record->SetOutOfStockCars(outOfStock);
  Config config(record);

  auto table = config.CarsUnlocksByAchievementLevels(1);
  EXPECT_EQ(table, (std::map<int32_t, int32_t>{{5, 4}, {6, 8}}));
  EXPECT_EQ(config.CarsUnlocksByAchievementLevels(2), (std::map<int32_t, int32_t>{{6, 1}}));
  EXPECT_TRUE(config.CarsUnlocksByAchievementLevels(3).empty());

  EXPECT_EQ(config.GetCarNameColor(9, false), Config::RareCarNameColor);
  EXPECT_EQ(config.GetCarNameColor(4, true), Config::RareCarNameColor);
  EXPECT_EQ(config.GetCarNameColor(4, false), glm::vec4(1, 1, 1, 1));
}

}  // namespace

#include "cars/car_condition_manager.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "shop/service_fixture.h"
#include "ui/widgets/timer.h"
#include "wire/CarCustomBuild.h"
#include "wire/MLCarDiscounts.h"
#include "wire/MLCarsDiscounts.h"

namespace {

class CarInfoPanelTest : public shop_testing::ServiceTest {
 protected:
  template <class T>
  Ref<T> Child(const char* name) {
    auto o = SceneObject::Create(name);
    o->SetParent(root_.get(), false);
    o->AddComponent<UiRect>();
    return o->AddComponent<T>();
  }
  Ref<SceneObject> Marker(const char* name) {
    auto o = SceneObject::Create(name);
    o->SetParent(root_.get(), false);
    return o;
  }
  // The panel with its four parts on its own object, as the dealer's template puts them.
  Ref<CarInformation::CarInfo> Panel() {
    auto panel = root_->AddComponent<CarInformation::CarInfo>();
    panel->carConfiguration = root_->AddComponent<CarInformation::CarConfiguration>();
    panel->carDrivingInfo = root_->AddComponent<CarInformation::CarDrivingInfo>();
    panel->carPricesInfo = root_->AddComponent<CarInformation::CarPricesInfo>();
    panel->carMarkers = root_->AddComponent<CarInformation::CarMarkers>();
    return panel;
  }
  void TearDown() override {
    root_ = nullptr;
    ServiceTest::TearDown();
  }
  Ptr<SceneObject> root_ = SceneObject::Create("CarInfo");
};

TEST_F(CarInfoPanelTest, FillsTheLabelsAndShowsEveryBestForMarkerOfACarInBothLists) {
  auto settings = settings_;
  ASSERT_TRUE(settings->Config());
  auto car = testing_upgrades::TestCar(41, 300);
  car->Thrift()->SetBrandName("Valtoro");
  car->Thrift()->Details()->SetGearType(wire::GearType::GEAR_4WD);
  auto drag = New<List<int32_t>>();
  drag->Add(41);
  auto drift = New<List<int32_t>>();
  drift->Add(41);
  settings->Config()->GetThriftData()->SetDragBestCars(drag);
  settings->Config()->GetThriftData()->SetDriftBestCars(drift);
  settings->Config()->GetThriftData()->SetInStockCars(drift);
  if (!DependencyInjector::Resolve<CarConditionManager>())
    DependencyInjector::ReplaceComponent<CarConditionManager>(New<CarConditionManager>());

  auto panel = Panel();
  panel->brandLabel = Child<UiText>("Brand");
  panel->modelLabel = Child<UiText>("Model");
  auto& driving = *panel->carDrivingInfo;
  driving.driveTypeLabel = Child<UiText>("Drive");
  driving.driveTypeIcon = Child<UiPicture>("DriveIcon");
  auto& markers = *panel->carMarkers;
  markers.bestForDrag = Marker("Drag");
  markers.bestForDrift = Marker("Drift");
  markers.bestForDragAndDrift = Marker("Both");
  panel->Awake();
  EXPECT_FALSE(markers.bestForDrag->ActiveSelf());

  panel->UpdateInfo(car);
  EXPECT_EQ(panel->brandLabel->Text(), "Valtoro");
  EXPECT_EQ(driving.driveTypeLabel->Text(), "AWD");
  EXPECT_EQ(driving.driveTypeIcon->Picture(), CarInfoView::MainAtlasPicture("GEAR_AWD"));
  EXPECT_FALSE(driving.driveTypeIcon->Picture().empty());
  EXPECT_TRUE(markers.bestForDrag->ActiveSelf());
  EXPECT_TRUE(markers.bestForDrift->ActiveSelf());
  EXPECT_TRUE(markers.bestForDragAndDrift->ActiveSelf());
  // An in-stock car is rare: its name is orange.
  EXPECT_EQ(panel->modelLabel->color.rgba, 0xF78F00FFu);
}

TEST_F(CarInfoPanelTest, MLBadgeWhileTheOfferRunsAndTheCountdownsEndRedrawsTheCar) {
  auto car = testing_upgrades::TestCar(42, 300);
  car->Thrift()->SetMlCar(true);
  auto offer = New<wire::MLCarsDiscounts>();
  auto entry = New<wire::MLCarDiscounts>();
  entry->SetCarId(42);
  entry->SetActive(true);
  auto discounts = New<Map<int32_t, Ptr<wire::MLCarDiscounts>>>();
  discounts->Set(42, entry);
  offer->SetCarsDiscounts(discounts);
  int32_t now = static_cast<int32_t>(settings_->CurrentServerTimestamp());
  offer->SetExpiredAt(now + 3600);
  settings_->Config()->MLCars = offer;
  auto gone = New<List<int32_t>>();
  gone->Add(42);
  settings_->Config()->GetThriftData()->SetOutOfStockCars(gone);
  if (!DependencyInjector::Resolve<CarConditionManager>())
    DependencyInjector::ReplaceComponent<CarConditionManager>(New<CarConditionManager>());

  auto panel = Panel();
  panel->mlTimer = panel->carPricesInfo->mlTimer = Child<Timer>("MLTimer");
  panel->carMarkers->mlBadge = Marker("MLBadge");
  panel->carPricesInfo->cratesButton = Marker("Crates");
  panel->Awake();
  panel->UpdateInfo(car);
  EXPECT_TRUE(panel->carMarkers->mlBadge->ActiveSelf());
  EXPECT_TRUE(panel->mlTimer->Ticking());
  // An ML car is never out of stock, even when the dealer has none left.
  EXPECT_FALSE(panel->carPricesInfo->cratesButton->ActiveSelf());
  EXPECT_FALSE(panel->carPricesInfo->PriceData().OutOfStock());
  EXPECT_FALSE(CarInformation::CarInfo::IsOutOfStock(*car, nullptr));
  ASSERT_TRUE(panel->carPricesInfo->PriceData().Car());
  EXPECT_EQ(panel->carPricesInfo->PriceData().Car()->Car, car);

  // The offer ends: the countdown's end redraws the last car without the badge.
  offer->SetExpiredAt(now - 1);
  panel->mlTimer->OnTimerEnded.Fire();
  EXPECT_FALSE(panel->carMarkers->mlBadge->ActiveSelf());
  panel->OnDestroy();
}

}  // namespace
