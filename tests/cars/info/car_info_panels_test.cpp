/*
 * Checks the figures shown for a car, from the arithmetic up to the widgets. The first tests call
 * the calculators directly with a made-up maximum; the later ones put a panel on the test canvas,
 * call Init with a car and read back texts, fills, colours and active flags. Power, weight and
 * grip go in as thousandths and times as milliseconds, and they come out as fills from 0 to 1 or
 * as formatted text. The upgrade result cache is static, so the figures fixture clears it after
 * each test.
 */
#include <gtest/gtest.h>

#include "engine/runtime/format.h"

#include <filesystem>

#include "car_scene/physics/standing_start.h"
#include "cars/car_information.h"
#include "cars/info/car_info.h"
#include "cars/info/car_upgrades_calculator.h"
#include "cars/info/shop_car_info.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/ui_test_fixture.h"
#include "upgrades/model/upgrade_fixtures.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarShopStats.h"
#include "wire/Tier.h"
#include "wire/UpgradeBlueprint.h"

namespace {

using Upgrades::UpgradeResult;

// Needs no canvas or profile: the tests build wire records by hand and pass them straight to the
// calculators.
class CarFiguresTest : public PrefsTest {
 protected:
  void TearDown() override {
    // The cache belongs to the class and not to a test, so results left in it could reach the next
    // test in the same process.
    UpgradeResult::ClearCache();
    PrefsTest::TearDown();
  }
  // A fixed ceiling for the bars, chosen apart from any catalogue, so the expected fills can be
  // worked out by hand: 300 of 1200 is 0.25.
  static UpgradeResult Maximum() {
    UpgradeResult max;
    max.Power = 1200;
    max.Weight = 2000;
    max.Grip = 800;
    return max;
  }
  // Category and unit together name the slot; the schema tells apart two blueprints made for the
  // same slot.
  static Ptr<wire::UpgradeBlueprint> Upgrade(wire::UpgradeCategory c, wire::UpgradeUnit u,
                                             int16_t schema) {
    auto b = New<wire::UpgradeBlueprint>();
    b->SetCategory(c);
    b->SetUnit(u);
    b->SetSchema(schema);
    return b;
  }
};

// Fills are value over maximum, held between 0 and 1: power 300 / 1200 and weight 500 / 2000 both
// give 0.25, while grip 900 / 800 would be 1.125 and stops at 1.
TEST_F(CarFiguresTest, BarsFillByTheMetricValueWhateverTheUnitsAndStopFull) {
  auto car = testing_upgrades::TestCar(5, 300);
  auto stats = New<wire::CarShopStats>();
  stats->SetPower(300000);   // 300 kW
  stats->SetWeight(500000);  // 500 kg
  stats->SetGrip(900000);    // above the maximum
  // The same stats run under both unit settings: the fills must not move, while the text has to
  // follow the setting. A fill computed from converted values would fail one of the passes.
  for (bool metric : {true, false}) {
    Options::SetIsMetric(metric);
    ShopCarInfo::BasicStats s = ShopCarInfo::BasicStats::Calc(stats.get(), *car, Maximum());
    EXPECT_FLOAT_EQ(s.Power01, 0.25f) << metric;
    EXPECT_FLOAT_EQ(s.Weight01, 0.25f) << metric;
    EXPECT_FLOAT_EQ(s.Grip01, 1.0f) << metric;
    // ToMU takes the metric 300 and reads the unit option set above, so the expected text changes
    // with each pass.
    const MeasurementUnit power = MeasurementUnit::ToMU(wire::UpgradeAttribute::POWER, 300);
    EXPECT_EQ(s.PowerTxt, power.ToString() + power.Suffix()) << metric;
  }
  // Without shop figures the catalogue car's stock figures count; a custom build's own
  // figures stand in for its car's.
  Options::SetIsMetric(true);
  // A null stats pointer is valid input and selects the car's own figures. The expected value
  // repeats the clamp, so it holds whatever power the test car has.
  ShopCarInfo::BasicStats stock = ShopCarInfo::BasicStats::Calc(nullptr, *car, Maximum());
  EXPECT_FLOAT_EQ(stock.Power01, std::clamp(car->Power() / 1200.0f, 0.0f, 1.0f));
  auto build = New<wire::CarCustomBuild>();
  build->SetShopStats(stats);
  // This goes through the overload that takes an entry, which has to find the build's stats by
  // itself. They are the 300 kW stats from above, hence 0.25 again.
  Cars::CustomBuildOrStock entry(car, build);
  EXPECT_FLOAT_EQ(ShopCarInfo::BasicStats::Calc(entry, Maximum()).Power01, 0.25f);
}

TEST_F(CarFiguresTest, TheCalculatorSumsTheBuildsUpgradesSlotBySlot) {
  auto car = testing_upgrades::TestCar(5, 300);
  // A stock car and a build without a list have nothing installed.
  CarUpgradesCalculator stock(New<Cars::CustomBuildOrStock>(car, nullptr));
  // The entry has a null build here, and below a build whose upgrade list was never set. Both must
  // count as nothing installed, with a zero influence or a null upgrade as the answer.
  EXPECT_EQ(stock.CalculateActiveUpgradesInfluence()->Power, 0);
  auto bare = New<wire::CarCustomBuild>();
  CarUpgradesCalculator noList(New<Cars::CustomBuildOrStock>(car, bare));
  EXPECT_EQ(noList.GetActiveUpgrade(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1),
            nullptr);

  auto build = New<wire::CarCustomBuild>();
  auto list = New<List<Ptr<wire::UpgradeBlueprint>>>();
  auto engine =
      Upgrade(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, Upgrades::Schema_A);
  // List order matters: the first blueprint of a slot is the installed one, so Schema_A has to be
  // added before Schema_D.
  list->Add(engine);
  // A second blueprint for the same slot is not the installed one.
  list->Add(Upgrade(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, Upgrades::Schema_D));
  list->Add(Upgrade(wire::UpgradeCategory::TIRES, wire::UpgradeUnit::UNIT_2, Upgrades::Schema_B));
  build->SetUpgrades(list);
  CarUpgradesCalculator calculator(New<Cars::CustomBuildOrStock>(car, build));
  // Compares pointers, so the answer must be the very blueprint in the list and not an equal one.
  EXPECT_EQ(calculator.GetActiveUpgrade(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1),
            engine);
  EXPECT_EQ(calculator.GetActiveUpgrade(wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_1),
            nullptr);

  // CalculateInfluence adds to the object it is given, so two calls on one object build the sum
  // over both slots. Schema_D is left out because its slot is already taken by Schema_A.
  Upgrades::UpgradeInfluence expected;
  Upgrades::CalculateInfluence(expected, *car->Thrift()->Upgrades(), wire::UpgradeCategory::ENGINE,
                               wire::UpgradeUnit::UNIT_1, Upgrades::Schema_A);
  Upgrades::CalculateInfluence(expected, *car->Thrift()->Upgrades(), wire::UpgradeCategory::TIRES,
                               wire::UpgradeUnit::UNIT_2, Upgrades::Schema_B);
  Ptr<Upgrades::UpgradeInfluence> got = calculator.CalculateActiveUpgradesInfluence();
  // Guards the comparison after it: two influences of nothing but zeros would also print the same
  // text.
  EXPECT_GT(got->Power + got->Grip, 0);
  EXPECT_EQ(got->ToString(), expected.ToString());
}

// Two classes are called CarInfo, and templates name their components by string, as the compact
// panel's test does with "CarInfo:". If the plain name led to the nested type, that template would
// no longer yield the compact panel.
TEST(CarInfoName, TheCompactPanelOwnsItsNameAndTheDealersPanelGoesByItsFullName) {
  const TypeInfo* compact = TypeInfo::Find("CarInfo");
  ASSERT_NE(compact, nullptr);
  EXPECT_EQ(compact, &CarInfo::StaticType());
  EXPECT_EQ(TypeInfo::Find("CarInformation::CarInfo"), &CarInformation::CarInfo::StaticType());
}

// Adds a profile that owns one car with known shop stats, so both panels can be checked against
// the same figures.
class CarInfoPanelsTest : public ui::testing::UiScreensTest {
 protected:
  // The acceleration the panels show for the test car in the units chosen (its record's
  // 0-60 mph time is 3.954 s).
  std::string Acceleration() const {
    return Format("{0:0.00} {1}", CarInformation::AccelerationSeconds(*car_, 3954),
                  Localize("labelSEC"));
  }
  void SetUp() override {
    UiScreensTest::SetUp();
    // Links the real dealer templates into the test's own root, where the dealer panel is loaded
    // from. The root comes from the base fixture, so its SetUp has to run first.
    std::filesystem::create_directory_symlink(ui::testing::SourceDir() + "/assets/dealer",
                                              root_ / "dealer");
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 5, "hash"));
    car_ = testing_upgrades::TestCar(41, 300);
    car_->Thrift()->SetBrandName("Valtoro");
    car_->Thrift()->SetModelShort("GT");
    // Known inputs for the expectations below: 300 kW fills the power bar to 0.25, 1000 kg fills
    // the weight bar to 0.5, and 11500 ms reads as 11.5 seconds.
    auto stats = New<wire::CarShopStats>();
    stats->SetPower(300000);
    stats->SetWeight(1000000);
    stats->SetGrip(400000);
    stats->SetTime60mphInMillis(3954);
    stats->SetTime14mileInMillis(11500);
    car_->Thrift()->SetShopStats(stats);
    settings_->Cars()->AddCar(car_);
  }
  // Returns null when the template does not load or its root lacks the component, so callers
  // assert on the result before using it. The pointer is a plain one; the object hangs under the
  // canvas.
  template <class T>
  T* Make(const char* path) {
    Ptr<Template> t = Resources::LoadTemplate(path);
    Ptr<SceneObject> made = t ? t->Instantiate(Ui().Canvas()->GameObject()) : nullptr;
    return made ? made->GetComponent<T>() : nullptr;
  }
  Ptr<Settings> settings_;
  Ptr<Cars::Car> car_;
};

TEST_F(CarInfoPanelsTest, TheDealerPanelShowsItsRowsAtTheFirstCarAndTheLikeLockHidesThePrices) {
  auto* panel = Make<ShopCarInfo>("dealer/Element-ShopCarInfo");
  ASSERT_NE(panel, nullptr);
  // Until Init gives it a car, the panel keeps its rows hidden; after Init the same loop expects
  // each of them active.
  for (const auto& child : panel->GameObject()->Children()) EXPECT_FALSE(child->ActiveSelf());
  // The diagram is shown at first: asking for it again does nothing.
  panel->ShowDiagram();
  EXPECT_TRUE(panel->IsDiagramShown());
  panel->ShowStats();
  EXPECT_FALSE(panel->IsDiagramShown());

  panel->Init(New<Cars::CustomBuildOrStock>(car_, nullptr));
  for (const auto& child : panel->GameObject()->Children()) EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(panel->brandName->Text(), "Valtoro");
  EXPECT_EQ(panel->carModel->Text(), "GT");
  EXPECT_FLOAT_EQ(panel->powerBar->Amount(), 0.25f);
  EXPECT_EQ(panel->time100kmsTxt->Text(), Acceleration());
  // The quarter mile drops trailing zeros, unlike the acceleration, which is formatted with two
  // decimals.
  EXPECT_EQ(panel->fastestQuarterMileTxt->Text(), "11.5 " + Localize("labelSEC"));
  EXPECT_FALSE(panel->likeUnlockBtn->ActiveSelf());

  // The car a like unlocks, not liked yet, shows the like button in place of the prices.
  auto liked = testing_upgrades::TestCar(CrossSessionData::RocketbunnyCarId, 300);
  liked->Thrift()->SetCls(wire::CarClass::STREET_RACER);
  liked->Thrift()->SetTier(wire::Tier::STREET);
  settings_->Cars()->AddCar(liked);
  // Its class and tier are open: it could be bought but for the like.
  settings_->Profile()->Thrift()->SetUnlockedContent(wire::Bytes(std::vector<uint8_t>{0x80}));
  ASSERT_TRUE(settings_->Profile()->CrossSessionData);
  // The same panel is set up a second time, so Init also has to undo what the first car showed:
  // the like button was hidden then and must appear now.
  panel->Init(New<Cars::CustomBuildOrStock>(liked, nullptr));
  EXPECT_TRUE(panel->likeUnlockBtn->ActiveSelf());
  EXPECT_FALSE(panel->softRoot->ActiveSelf());
  EXPECT_FALSE(panel->hardRoot->ActiveSelf());
  EXPECT_FALSE(panel->openCratesShop->ActiveSelf());
}

TEST_F(CarInfoPanelsTest, TheCompactPanelShowsUpgradesAsOverlaysAndGreenTimes) {
  // A minimal template: each field of CarInfo names the child it binds to. The overlays PowerInc,
  // WeightOld and GripInc start inactive, so seeing one active later proves that Init switched it
  // on.
  Write("test/car_info.yaml", R"(components:
  UiRect: {size: [600, 400]}
  CarInfo:
    _greenColor: gain
    _logo: Logo
    _brand: Brand
    _model: Model
    _powerBar: Power
    _powerBarInc: PowerInc
    _powerTxt: PowerText
    _weightBar: Weight
    _weightBarOld: WeightOld
    _weightTxt: WeightText
    _gripBar: Grip
    _gripBarInc: GripInc
    _gripTxt: GripText
    driveType: Drive
    driveTypeText: DriveText
    engine: Engine
    time100kmsImg: Speedo
    time100kmsTxt: Acceleration
    fastestQuarterMileTxt: QuarterMile
children:
  - {name: Logo, components: {UiRect: {}, UiPicture: {}}}
  - {name: Brand, components: {UiRect: {}, UiText: {}}}
  - {name: Model, components: {UiRect: {}, UiText: {}}}
  - {name: Power, components: {UiRect: {}, UiPicture: {fill: horizontal}}}
  - {name: PowerInc, active: false, components: {UiRect: {}, UiPicture: {fill: horizontal}}}
  - {name: PowerText, components: {UiRect: {}, UiText: {}}}
  - {name: Weight, components: {UiRect: {}, UiPicture: {fill: horizontal}}}
  - {name: WeightOld, active: false, components: {UiRect: {}, UiPicture: {fill: horizontal}}}
  - {name: WeightText, components: {UiRect: {}, UiText: {}}}
  - {name: Grip, components: {UiRect: {}, UiPicture: {fill: horizontal}}}
  - {name: GripInc, active: false, components: {UiRect: {}, UiPicture: {fill: horizontal}}}
  - {name: GripText, components: {UiRect: {}, UiText: {}}}
  - {name: Drive, components: {UiRect: {}, UiPicture: {}}}
  - {name: DriveText, components: {UiRect: {}, UiText: {}}}
  - {name: Engine, components: {UiRect: {}, UiText: {}}}
  - {name: Speedo, components: {UiRect: {}, UiPicture: {}}}
  - {name: Acceleration, components: {UiRect: {}, UiText: {}}}
  - {name: QuarterMile, components: {UiRect: {}, UiText: {}}}
)");
  auto* panel = Make<CarInfo>("test/car_info");
  ASSERT_NE(panel, nullptr);
  auto entry = New<Cars::CustomBuildOrStock>(car_, nullptr);
  // Without upgrades the overlays stay off, the acceleration comes from the shop stats and the
  // quarter mile is white.
  panel->Init(entry, false);
  EXPECT_FALSE(panel->_powerBarInc->GameObject()->ActiveSelf());
  EXPECT_EQ(panel->time100kmsTxt->Text(), Acceleration());
  EXPECT_EQ(panel->fastestQuarterMileTxt->Color(), UiColor(0xFFFFFFFF));
  EXPECT_EQ(panel->driveTypeText->Text(), "RWD");

  // Same panel and same entry, with only the flag changed, so the differences checked below come
  // from the flag.
  panel->Init(entry, true);
  EXPECT_TRUE(panel->_powerBarInc->GameObject()->ActiveSelf());
  EXPECT_TRUE(panel->_weightBarOld->GameObject()->ActiveSelf());
  // The weight bar under upgrades, its stock fill as the overlay beneath.
  EXPECT_FLOAT_EQ(panel->_weightBarOld->Amount(), 0.5f);
  // The times its upgraded physics runs: with no part installed, the car's own run, in green.
  const CarCalculator::StandingStartTimes run = CarCalculator::RunStandingStart(*car_);
  // The simulated run gives both times, and the unit option picks between 100 km/h and 60 mph, as
  // the panel must.
  EXPECT_EQ(panel->time100kmsTxt->Text(),
            Format("{0:0.00} {1}", Options::IsMetric() ? run.to100Kmh : run.to60Mph,
                   Localize("labelSEC")));
  EXPECT_NE(panel->time100kmsTxt->Text(), "4.00 " + Localize("labelSEC"));
  // Compared with the panel's own field, which the template fills from the theme name "gain", so a
  // change of theme colour does not break the test.
  EXPECT_EQ(panel->time100kmsTxt->Color(), panel->_greenColor);
  EXPECT_EQ(panel->fastestQuarterMileTxt->Color(), panel->_greenColor);
}

}  // namespace
