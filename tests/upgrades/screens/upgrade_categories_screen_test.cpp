// The upgrade categories as the player meets them in the garage: one entry per category with
// its unit markers and lock, the car's facts, and a press that opens the category's install
// screen, by mouse and by keys.
#include "upgrades/screens/upgrade_categories_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../../ui/virtual_pad.h"
#include "automation/ui_test.h"
#include "car_scene/physics/standing_start.h"
#include "cars/car_info_view.h"
#include "cars/garage/garage_screen.h"
#include "core/input/gamepad_input.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_picture.h"
#include "lobby/lobby_screen.h"
#include "social/tickers/tickers_manager.h"
#include "upgrade_screens_fixture.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "upgrades/tuning/tuning_manager.h"
#include "wire/GearboxTuning.h"
#include "wire/PlayerCar.h"

namespace {

using upgrades_testing::UpgradeScreensTest;

TEST_F(UpgradeScreensTest, TheCategoriesShowEveryEntryTheCarsFactsAndTheLocksOfClosedOnes) {
  OpenOnly({wire::UnlockableContent::UPGRADE, wire::UnlockableContent::UPGRADE_ENGINE});
  UpgradeCategoriesScreen* screen = OpenCategories();
  ASSERT_NE(screen, nullptr);
  for (const char* name : {"ENGINE", "FORCED_INDUCTION", "DRIVETRAIN", "INTAKE", "TIRES", "WEIGHT",
                           "NITRO", "SUSPENSION", "Tuning"}) {
    SceneObject* entry = Find(screen, std::string("Categories/") + name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_TRUE(entry->ActiveInHierarchy()) << name;
    SceneObject* lock = entry->Find("Lock");
    ASSERT_NE(lock, nullptr) << name;
    EXPECT_EQ(lock->ActiveSelf(), std::string(name) != "ENGINE") << name;
  }
  // A marker for each engine unit the catalogue car has.
  Ptr<Cars::Car> stock = TheCar()->StockCar();
  for (int u = 0; u < 5; ++u) {
    SceneObject* node = Find(screen, "Categories/ENGINE/Nodes/Node-" + std::to_string(u + 1));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ActiveSelf(),
              PlayerCarUpgrades::HasUpgrade(*stock, wire::UpgradeCategory::ENGINE,
                                            static_cast<wire::UpgradeUnit>(u)));
  }
  // Suspension tuning has a marker for each of its four parts, and none for a fifth unit.
  for (int i = 1; i <= 5; ++i) {
    SceneObject* node = Find(screen, "Categories/SUSPENSION/Nodes/Node-" + std::to_string(i));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ActiveSelf(), i <= 4) << i;
  }
  EXPECT_EQ(TextOf(Find(screen, "Info/Label-Model")), stock->ModelName());
  EXPECT_NE(TextOf(Find(screen, "Info/Specs/Power/Value")).find("<b>"), std::string::npos);
}

// The car's facts are the car as it stands in the garage: with a saved final drive its time to
// 100 km/h is the one its own physics runs with that gearbox, not the catalogue car's. The
// player has picked metric units, whatever the device's own.
TEST_F(UpgradeScreensTest, TheCarsAccelerationIsTheOneItRunsWithItsSavedGearbox) {
  Options::SetIsMetric(true);
  UnlockEveryCategory();
  auto tuning = DependencyInjector::Resolve<TuningManager>();
  tuning->Init();
  const int32_t finalDrive = tuning->CurrentGearbox()->FinalDrive();
  tuning->CurrentGearbox()->SetFinalDrive(finalDrive * 2);
  bool saved = false;
  tuning->Save({{Keep{tuning}, [&] { saved = true; }}}, {});
  ASSERT_TRUE(Until([&] { return saved; }));
  tuning->Clear();
  const CarCalculator::StandingStartTimes run = CarCalculator::RunStandingStart(*TheCar());
  const float stock = CarCalculator::RunStandingStart(*TheCar()->StockCar()).to100Kmh;
  ASSERT_GT(run.to100Kmh, 0);
  ASSERT_NE(Format("{0:0.00}", run.to100Kmh), Format("{0:0.00}", stock));
  UpgradeCategoriesScreen* screen = OpenCategories();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(
      TextOf(Find(screen, "Info/Specs/Acceleration/Value")),
      CarInfoView::TimeText(static_cast<int32_t>(std::lround(run.to100Kmh * 1000)), "{0:0.00}{1}"));
}

TEST_F(UpgradeScreensTest, ALockedCategorySaysWhenItOpensAndTheScreenStays) {
  OpenOnly({wire::UnlockableContent::UPGRADE});
  UpgradeCategoriesScreen* screen = OpenCategories();
  ASSERT_NE(screen, nullptr);
  Click(Find(screen, "Categories/NITRO"));
  Frames(20);
  EXPECT_EQ(Ui().GetScreen<UpgradesScreenController>(), nullptr);
  EXPECT_EQ(Ui().GetScreen<UpgradeCategoriesScreen>(), screen);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(UpgradeScreensTest, AClickOnAnOpenCategoryOpensItsInstallScreenAndBackReturns) {
  UnlockEveryCategory();
  UpgradeCategoriesScreen* screen = OpenCategories();
  ASSERT_NE(screen, nullptr);
  Click(Find(screen, "Categories/WEIGHT"));
  UpgradesScreenController* install = UntilInstallScreen();
  ASSERT_NE(install, nullptr);
  EXPECT_EQ(install->Category(), wire::UpgradeCategory::WEIGHT);
  Escape();
  ASSERT_TRUE(Until([&] {
    auto* back = Ui().GetScreen<UpgradeCategoriesScreen>();
    return back && back->Shown() && !Ui().GetScreen<UpgradesScreenController>();
  }));
}

// Opened from the garage, back returns there: to a new garage screen when none is below this
// one, else to the garage screen it covers.
TEST_F(UpgradeScreensTest, BackAfterAnOpeningFromTheGarageReturnsToTheGarage) {
  UnlockEveryCategory();
  UpgradeCategoriesScreen* screen = OpenCategories();
  ASSERT_NE(screen, nullptr);
  screen->Init(true);
  Escape();
  GarageScreen* garage = nullptr;
  ASSERT_TRUE(Until([&] {
    garage = Ui().GetScreen<GarageScreen>();
    return garage && garage->Shown() && !Ui().GetScreen<UpgradeCategoriesScreen>() &&
           Ui().IsInputEnabled();
  }));
  screen = UpgradeCategoriesScreen::OpenFromGarage();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(screen->IsLastScreenGarage());
  Escape();
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<UpgradeCategoriesScreen>() && Ui().GetScreen<GarageScreen>() == garage &&
           garage->Shown();
  }));
  EXPECT_EQ(Ui().GetScreen<LobbyScreen>(), nullptr);
}

// Back works by the pad and by the mouse too: the pad's B leaves an install screen for the
// categories, the top bar's back button leaves those for the lobby.
TEST_F(UpgradeScreensTest, BackByPadAndTopBarLeadsFromACategoryToTheLobby) {
  UnlockEveryCategory();
  UpgradeCategoriesScreen* screen = OpenCategories();
  ASSERT_NE(screen, nullptr);
  ui::testing::VirtualPad pad(*input_, runtime_);
  Click(Find(screen, "Categories/NITRO"));
  ASSERT_NE(UntilInstallScreen(), nullptr);
  Frames(20);
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  // The pad goes again, and with it what the game found of it, before the mouse takes over.
  pad.Detach();
  GamepadInput::ResetForTests();
  ASSERT_TRUE(Until([&] {
    auto* back = Ui().GetScreen<UpgradeCategoriesScreen>();
    return back && back->Shown() && Ui().IsInputEnabled() &&
           !Ui().GetScreen<UpgradesScreenController>();
  }));
  Frames(20);
  SceneObject* topBack = UITest::FindUIElement(UITest::TopPanelButtonBack);
  ASSERT_NE(topBack, nullptr);
  Click(topBack);
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown();
  }));
}

TEST_F(UpgradeScreensTest, KeysAloneReachACategoryAndBackLeavesForTheLobby) {
  UnlockEveryCategory();
  ASSERT_NE(OpenCategories(), nullptr);
  // The first Return shows the chosen entry, the engine; Right moves to forced induction.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  UpgradesScreenController* install = UntilInstallScreen();
  ASSERT_NE(install, nullptr);
  EXPECT_EQ(install->Category(), wire::UpgradeCategory::FORCED_INDUCTION);
  Escape();
  UpgradeCategoriesScreen* back = nullptr;
  ASSERT_TRUE(Until([&] {
    back = Ui().GetScreen<UpgradeCategoriesScreen>();
    return back && back->Shown() && Ui().IsInputEnabled();
  }));
  // The keys are back on the entry they left by.
  Frames(30);
  EXPECT_EQ(Ui().InputModule()->Selected(), Find(back, "Categories/FORCED_INDUCTION"));
  Escape();
  ASSERT_TRUE(Until([&] {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby && lobby->Shown();
  }));
}

TEST_F(UpgradeScreensTest, AFreshUnlockIsTakenFromTheListOnceTheScreenShowsIt) {
  UnlockEveryCategory();
  ThePlayer()->UpgradesUnlocks->Add(static_cast<int32_t>(wire::UnlockableContent::UPGRADE_NITRO));
  ASSERT_NE(OpenCategories(), nullptr);
  EXPECT_FALSE(ThePlayer()->UpgradesUnlocks->Contains(
      static_cast<int32_t>(wire::UnlockableContent::UPGRADE_NITRO)));
}

// The older suspension tutorial: the screen holds the input and frames the suspension entry
// alone; another entry takes no press, and the framed one, by mouse or by Return, opens the
// suspension tuning and lets the frame go.
class CategoriesSuspensionTutorialTest : public UpgradeScreensTest,
                                         public testing::WithParamInterface<bool> {};

TEST_P(CategoriesSuspensionTutorialTest, TheFramedSuspensionEntryAloneTakesThePress) {
  const bool byKeys = GetParam();
  UnlockEveryCategory();
  Unlock({wire::UnlockableContent::SUSPENSION_TUNING});
  DependencyInjector::Resolve<SuspensionManager>()->SuspensionTutorialInProgress = true;
  UpgradeCategoriesScreen* screen = OpenCategoriesFramingSuspension();
  ASSERT_NE(screen, nullptr);
  Ref<TutorialElement> framed =
      Find(screen, "Categories/SUSPENSION")->GetComponent<TutorialElement>();
  Frames(30);
  EXPECT_FALSE(Ui().IsInputEnabled());
  EXPECT_TRUE(Find(screen, "TutorialBlock")->ActiveInHierarchy());
  Click(Find(screen, "Categories/WEIGHT"));
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<UpgradesScreenController>(), nullptr);
  EXPECT_FALSE(Ui().IsInputEnabled());
  // Return goes to the framed entry at once, whatever the keys were on.
  if (byKeys) {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  } else {
    Click(Find(screen, "Categories/SUSPENSION"));
  }
  ASSERT_TRUE(Until([&] {
    auto* tuning = Ui().GetScreen<SuspensionTuningScreen>();
    return tuning && tuning->Shown();
  }));
  EXPECT_FALSE(framed && framed->IsActive());
  EXPECT_EQ(Ui().GetScreen<UpgradeCategoriesScreen>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(MouseAndKeys, CategoriesSuspensionTutorialTest, testing::Bool());

}  // namespace

namespace {

// The card's drive and engine stand apart even when the engine's name fills its box, as a
// turbocharged four does.
TEST_F(UpgradeScreensTest, TheCardKeepsTheDriveClearOfALongEngineName) {
  OpenOnly({wire::UnlockableContent::UPGRADE, wire::UnlockableContent::UPGRADE_ENGINE});
  UpgradeCategoriesScreen* screen = OpenCategories();
  ASSERT_NE(screen, nullptr);
  SceneObject* drive = Find(screen, "Info/Header/Label-Drive");
  SceneObject* engine = Find(screen, "Info/Header/Label-Engine");
  ASSERT_NE(drive, nullptr);
  ASSERT_NE(engine, nullptr);
  drive->GetComponent<UiText>()->SetText("FWD");
  engine->GetComponent<UiText>()->SetText("2.0 I4 TURBO");
  Ui().Canvas()->Rebuild();
  const ui::Rect driveBox = drive->GetComponent<UiRect>()->WorldRect();
  const ui::Rect engineBox = engine->GetComponent<UiRect>()->WorldRect();
  // Both are right-aligned: each text ends at its box's right edge.
  const float driveEnd = driveBox.x1;
  const float engineStart = engineBox.x1 - engine->GetComponent<UiText>()->Mesh().size.x;
  EXPECT_GE(engineStart - driveEnd, 12.0f) << "the drive runs into the engine's name";
  EXPECT_FALSE(drive->GetComponent<UiText>()->Mesh().truncated);
}

// The card's drive type and acceleration stand beside their icons from the main atlas, the
// drive's icon just before its name.
TEST_F(UpgradeScreensTest, TheCardShowsTheDriveTypesAndTheAccelerationsIcons) {
  OpenOnly({wire::UnlockableContent::UPGRADE, wire::UnlockableContent::UPGRADE_ENGINE});
  UpgradeCategoriesScreen* screen = OpenCategories();
  ASSERT_NE(screen, nullptr);
  SceneObject* driveIcon = Find(screen, "Info/Header/Icon-Drive");
  SceneObject* accelerationIcon = Find(screen, "Info/Specs/Acceleration/Icon");
  ASSERT_NE(driveIcon, nullptr);
  ASSERT_NE(accelerationIcon, nullptr);
  SceneObject* drive = Find(screen, "Info/Header/Label-Drive");
  const std::string expected =
      CarInfoView::MainAtlasPicture("GEAR_" + drive->GetComponent<UiText>()->Text());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(driveIcon->GetComponent<UiPicture>()->Picture(), expected);
  const std::string acceleration =
      CarInfoView::MainAtlasPicture(Options::IsMetric() ? "100kmh" : "60mph");
  ASSERT_FALSE(acceleration.empty());
  EXPECT_EQ(accelerationIcon->GetComponent<UiPicture>()->Picture(), acceleration);
  Ui().Canvas()->Rebuild();
  const ui::Rect iconBox = driveIcon->GetComponent<UiRect>()->WorldRect();
  const ui::Rect driveBox = drive->GetComponent<UiRect>()->WorldRect();
  const float driveStart = driveBox.x1 - drive->GetComponent<UiText>()->Mesh().size.x;
  EXPECT_LE(iconBox.x1, driveStart);
  EXPECT_GE(iconBox.x1, driveStart - 24.0f) << "the icon stands away from the drive's name";
}

}  // namespace
