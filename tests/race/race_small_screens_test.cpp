// The small screens around a race as a player meets them in offline mode: the engine repair
// choice with its accumulated callbacks, the win banner's text and the repair cost breakdown.
#include <gtest/gtest.h>

#include <atomic>
#include <string_view>

#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "race/cameras/camera_rig_trigger.h"
#include "race/cameras/drag_camera_controller.h"
#include "race/cameras/third_person_camera_observer.h"
#include "race/drag_race_environment.h"
#include "race/modes/race_shop_test_drive.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_rewards.h"
#include "race/results/race_statistics.h"
#include "race/results/result_screen_maintenance_controller.h"
#include "race/screens/race_stage_list_controller.h"
#include "race/screens/repair_choice_screen.h"
#include "race/screens/win_race_screen_controller.h"
#include "race_scene_fixture.h"
#include "render/graphics_controller.h"
#include "ui/text/localization.h"
#include "wire/CarCustomBuild.h"
#include "wire/EventType.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCar.h"
#include "wire/SpecialAppearance.h"

namespace {

// Fixture for the screen tests that need a loaded UI. Its helpers put the current car into the
// blown state, open the repair choice with recording callbacks and read a text out of a screen's
// object tree.
class RaceSmallScreensTest : public race::testing::RaceSceneTest {
 protected:
  // Marks the profile's current car as blown at the given cost and returns it, so that a test can
  // check afterwards whether the flag was cleared. Call it before OpenRepair, so that the car's
  // state is in place when the screen opens.
  Ptr<PlayerCar> BlowCurrentEngine(int cost) {
    auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
    car->Thrift()->SetEngineBlown(true);
    car->Thrift()->SetEngineBlownRepairCost(cost);
    return car;
  }
  // Both callbacks hold a reference to the caller's vector and append a name to it, so the vector
  // has to outlive the screen. Comparing the vector later shows which callbacks ran, in what order
  // and how often.
  RepairChoiceScreen* OpenRepair(std::vector<std::string>& calls) {
    auto* screen =
        RepairChoiceScreen::Open(Ui(), {{Keep{&Ui()}, [&calls] { calls.push_back("success1"); }}},
                                 {{Keep{&Ui()}, [&calls] { calls.push_back("cancel1"); }}});
    EXPECT_TRUE(screen);
    // The tests click or press the back key right after this returns, so it waits for the input to
    // be enabled as well as for the screen to be shown.
    EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    return screen;
  }
  // The path must name an existing object that carries a UiText, since neither lookup is checked
  // before it is used.
  static std::string Text(SceneObject* root, const char* path) {
    return root->Find(path)->GetComponent<UiText>()->Text();
  }
};

TEST_F(RaceSmallScreensTest, PaidRepairRunsEverySuccessCallbackOnceClosed) {
  auto car = BlowCurrentEngine(66);
  // The funds cover the cost of 66, so the press on the button can go through as a purchase.
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetFunds(1000);
  std::vector<std::string> calls;
  RepairChoiceScreen* screen = OpenRepair(calls);
  // A second Init keeps the earlier callbacks.
  screen->Init({{Keep{&Ui()}, [&calls] { calls.push_back("success2"); }}},
               {{Keep{&Ui()}, [&calls] { calls.push_back("cancel2"); }}});
  SceneObject* root = screen->GameObject();
  EXPECT_EQ(screen->CarId(), car->Thrift()->Id());
  EXPECT_EQ(Text(root, "LowMenu/Button/Text"), Localize("engineRepairConfirmYes") + " ~66");
  // The cost is drawn with the cash picture, not as a tilde.
  UiText* cost = root->Find("LowMenu/Button/Text")->GetComponent<UiText>();
  // The mesh is read only after this measuring step. The label's string still holds "~66"; the
  // picture list shows what the tilde was turned into for drawing.
  cost->Measure(1000);
  EXPECT_EQ(cost->Mesh().picture_names, std::vector<std::string>{"cash"});
  // The body says what the player can do here; the screen reloads nothing.
  const std::string body = Text(root, "InfoBody/Text");
  // Comparing with Localize proves only that the right key is used. The next two checks look at
  // the words themselves, so they also fail if the text behind the key is changed to something
  // unfitting.
  EXPECT_EQ(body, Localize("CAR_ENGINE_BLOWN"));
  EXPECT_NE(body.find("Repair"), std::string::npos) << body;
  EXPECT_EQ(body.find("load your data"), std::string::npos) << body;
  // The offline configuration turns every video offer on: the free repair is offered.
  EXPECT_TRUE(root->Find("LowMenu/ButtonVideo")->ActiveSelf());
  // The picture is only written to disk for a person to look at. Nothing compares it, so a changed
  // layout does not fail here.
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/race_repair_choice.png");
  Click(root->Find("LowMenu/Button"));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<RepairChoiceScreen>(); }));
  // The extra frames leave room for callbacks that run after the screen has gone from the UI.
  Frames(2);
  // The exact comparison covers three things: both success callbacks ran once, they ran in the
  // order they were added, and neither cancel callback ran.
  EXPECT_EQ(calls, (std::vector<std::string>{"success1", "success2"}));
  EXPECT_FALSE(car->Thrift()->EngineBlown());
  // The price is taken once, leaving 934, although two success callbacks were registered.
  EXPECT_EQ(DependencyInjector::Resolve<Settings>()->Profile()->Funds(), 1000 - 66);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// A repair the server prices below zero is not for sale: the button says so, and a press
// (by mouse or by keyboard) mends nothing and pays the player nothing.
TEST_F(RaceSmallScreensTest, RepairPricedBelowZeroIsNotForSaleAndChangesNothing) {
  // Plain subtraction of this price would raise the funds to 1000 - (-66) = 1066, which is why the
  // test checks that they stay at exactly 1000.
  auto car = BlowCurrentEngine(-66);
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetFunds(1000);
  std::vector<std::string> calls;
  RepairChoiceScreen* screen = OpenRepair(calls);
  SceneObject* root = screen->GameObject();
  EXPECT_EQ(Text(root, "LowMenu/Button/Text"), Localize("labelShopNotForSale"));
  Click(root->Find("LowMenu/Button"));
  // Nothing is expected to happen, so there is no condition to wait for; a fixed number of frames
  // gives a wrong reaction the time to show up.
  Frames(10);
  // Calls the handler directly, without going through the button. The refusal therefore has to
  // hold in the handler too, and not just in how the button looks or reacts.
  screen->RepairMoneyPressed();
  Frames(10);
  EXPECT_EQ(Ui().GetScreen<RepairChoiceScreen>(), screen);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(car->Thrift()->EngineBlown());
  EXPECT_EQ(DependencyInjector::Resolve<Settings>()->Profile()->Funds(), 1000);
  // The way back still works.
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<RepairChoiceScreen>(); }));
  Frames(2);
  // The two refused presses must leave no success callback waiting to run at closing, so the
  // cancel callback is the sole entry.
  EXPECT_EQ(calls, std::vector<std::string>{"cancel1"});
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(RaceSmallScreensTest, TheBackKeyAndTheTopBarsBackRunOnlyTheCancelCallbacks) {
  auto car = BlowCurrentEngine(400);
  // The first pass leaves with the back key, the second with the top bar's button. One blown car
  // serves both passes because cancelling must not repair it.
  for (bool back : {true, false}) {
    // Each pass starts with an empty list, and the wait for the screen to close comes before the
    // list goes out of scope.
    std::vector<std::string> calls;
    OpenRepair(calls);
    Frames(20);
    if (back)
      Escape();
    else
      Click(Ui().GetTopPanel()->GameObject()->Find("Button-Back"));
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<RepairChoiceScreen>(); }));
    Frames(2);
    EXPECT_EQ(calls, std::vector<std::string>{"cancel1"}) << back;
    EXPECT_TRUE(car->Thrift()->EngineBlown());
    EXPECT_TRUE(Ui().IsInputEnabled());
  }
}

TEST_F(RaceSmallScreensTest, WinBannerNamesTheOpponentsSpecialAppearanceWhenItHasAText) {
  FullStatistics plain;
  // Missing statistics are accepted and give the plain banner, just like statistics without a
  // special appearance.
  EXPECT_EQ(WinRaceScreenController::WinLabelKey(nullptr), "labelYouWin");
  EXPECT_EQ(WinRaceScreenController::WinLabelKey(&plain), "labelYouWin");
  FullStatistics halloween;
  halloween.SpecialAppearance = static_cast<int>(wire::SpecialAppearance::HALLOWEEN_2019);
  // The key is a fixed prefix plus the appearance's name with only its first letter in upper case:
  // HALLOWEEN_2019 becomes Halloween_2019.
  EXPECT_EQ(WinRaceScreenController::WinLabelKey(&halloween),
            "labelSpecialAppearanceYouWinHalloween_2019");
  // An appearance without its own text falls back to the plain banner.
  FullStatistics police;
  police.SpecialAppearance = static_cast<int>(wire::SpecialAppearance::POLICE_EVENT_2019);
  // Guards the premise of the next check. If this text were ever added, the fallback would no
  // longer be exercised, so the test stops here and another appearance without a text has to be
  // chosen.
  ASSERT_FALSE(Localization::Exists("labelSpecialAppearanceYouWinPolice_event_2019"));
  EXPECT_EQ(WinRaceScreenController::WinLabelKey(&police), "labelYouWin");
  // The banner plays its show and hide animations once and closes itself; its animation is
  // ready by the time the screen samples the first frame of the show.
  std::atomic<int> unready{0};
  // Counts only warnings that contain this phrase, so unrelated log lines during the opening do
  // not matter.
  int observer = LogSink::AddObserver([&unready](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning && text.find("is not yet enabled") != std::string_view::npos)
      ++unready;
  });
  auto* banner = Ui().Open<WinRaceScreenController>();
  // The observer refers to a local counter, so it is removed before the assertion below could
  // leave the test early and keep it registered.
  LogSink::RemoveObserver(observer);
  EXPECT_EQ(unready, 0);
  ASSERT_TRUE(banner);
  banner->SetWinLabel(&halloween);
  EXPECT_EQ(banner->raceWinLabel->Text(), Localize("labelSpecialAppearanceYouWinHalloween_2019"));
  Frames(30);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/race_win_banner.png");
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<WinRaceScreenController>(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(RaceSmallScreensTest, MaintenanceBreakdownListsThePartsAndTheTotal) {
  auto* screen = Ui().Open<ResultScreenMaintenanceController>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  // An assertion rather than an expectation, because the checks below index into this list.
  ASSERT_EQ(screen->maintenanceParts.size(), 7u);
  auto table = New<MaintenanceCalculator>();
  // Only the total: every part block hidden.
  table->Maintenances->Set(MaintenanceCalculator::TOTAL_MAINTENANCE_KEY, 120);
  screen->Init(table.get());
  EXPECT_EQ(screen->totalMoney->Text(), "120");
  for (auto& part : screen->maintenanceParts) EXPECT_FALSE(part->GameObject()->ActiveSelf());
  // A total of 0 keeps "n/a"; the parts follow the table's order.
  table->Maintenances->clear();
  // Number 3 goes in before number 1 on purpose: a screen that sorted by name would show them the
  // other way round and fail below.
  table->Maintenances->Set("maintenance3", 40);
  table->Maintenances->Set("maintenance1", 25);
  // The parts add up to 65 while the stored total is 0. The screen must show "n/a", so it neither
  // sums the parts itself nor prints a zero.
  table->Maintenances->Set(MaintenanceCalculator::TOTAL_MAINTENANCE_KEY, 0);
  // The same screen is filled a second time, so blocks hidden by the first Init have to be
  // switched on again.
  screen->Init(table.get());
  EXPECT_EQ(screen->totalMoney->Text(), Localize("labelNA"));
  EXPECT_TRUE(screen->maintenanceParts[0]->GameObject()->ActiveSelf());
  EXPECT_EQ(screen->maintenanceParts[0]->name->Text(), Localize("maintenance3"));
  EXPECT_EQ(screen->maintenanceParts[0]->money->Text(), "40");
  EXPECT_EQ(screen->maintenanceParts[1]->name->Text(), Localize("maintenance1"));
  // Two parts use blocks 0 and 1; the total's entry must not appear as a third.
  EXPECT_FALSE(screen->maintenanceParts[2]->GameObject()->ActiveSelf());
  EXPECT_NE(screen->title->Text().find("Durability"), std::string::npos);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/race_maintenance.png");
}

TEST_F(RaceSmallScreensTest, TheLightProbesOfEachLaneTakeTheirCarsUnderglow) {
  auto* race = LoadRace<RaceShopTestDrive>();
  ASSERT_TRUE(race);
  ASSERT_TRUE(UntilInControl(race));
  DragRaceEnvironment* env = DragRaceEnvironment::Find();
  ASSERT_TRUE(env);
  CarUnderglowLightProbesApplier* applier = env->carUnderglowLightProbesApplier.get();
  ASSERT_TRUE(applier);
  LightProbeGroup* group = applier->GameObject()->GetComponent<LightProbeGroup>();
  ASSERT_TRUE(group);
  EXPECT_FALSE(applier->playerIndexes.empty());
  EXPECT_FALSE(applier->opponentIndexes.empty());
  // Together with the sign checks below, which keep the two lanes apart, the matching count ties
  // the two index lists to the whole probe group.
  EXPECT_EQ(applier->playerIndexes.size() + applier->opponentIndexes.size(),
            group->positions.size());
  // The player's lane lies at negative z and the opponent's at positive z. Both comparisons are
  // strict, so a probe at exactly 0 fails in either list.
  for (int i : applier->playerIndexes) EXPECT_LT(group->positions[static_cast<size_t>(i)].z, 0);
  for (int i : applier->opponentIndexes) EXPECT_GT(group->positions[static_cast<size_t>(i)].z, 0);

  // The third-person camera's switch reaches the scene's observer, its two events and the
  // triggers: the nitro camera that was on gives the picture up, a trigger volume stops while
  // the camera is taken and counts again once it is released.
  auto* observer = env->GameObject()->GetComponent<ThirdPersonCameraObserver>();
  ASSERT_TRUE(observer);
  int on = 0, off = 0;
  observer->OnThirdpersonCameraEnabled += {observer, [&on] { ++on; }};
  observer->OnThirdpersonCameraDisabled += {observer, [&off] { ++off; }};
  ASSERT_TRUE(env->cameraController);
  CameraRigTrigger* nitro = env->cameraController->nitroCameraTrigger.get();
  ASSERT_TRUE(nitro);
  // Switched on first, so that finding it inactive after the toggle means something. The volume is
  // checked as enabled below for the same reason.
  nitro->OnActivate();
  SceneObject* launch = env->GameObject()->Find("Triggers/Launch");
  ASSERT_TRUE(launch);
  Collider* volume = launch->GetComponent<Collider>();
  ASSERT_TRUE(volume && volume->Enabled());
  // The same call works both ways: this first one takes the camera, the second one further down
  // releases it.
  env->cameraController->ToggleThirdCameraController();
  EXPECT_EQ(on, 1);
  EXPECT_FALSE(nitro->IsActive());
  EXPECT_FALSE(volume->Enabled());
  env->cameraController->ToggleThirdCameraController();
  EXPECT_EQ(off, 1);
  EXPECT_TRUE(volume->Enabled());
}

TEST(RaceResultScreenRules, TheUpgradeButtonWaitsForItsTutorialAndAWorkingEngine) {
  using E = wire::EventType;
  // Each row lists the event type, the two tutorials, the two engine states and the expected
  // answer. Career needs only the upgrade tutorial, while the underground challenge needs both.
  // Training and drivers battle stay hidden even with both done, and a blown or stalled engine
  // alone hides the button.
  struct Case {
    E type;
    bool upgradeTutorial, undergroundTutorial, blown, stalled, shown;
  } cases[] = {
      {E::CAREER, true, false, false, false, true},
      {E::TRAINING, true, true, false, false, false},
      {E::DRIVERS_BATTLE, true, true, false, false, false},
      {E::CAREER, false, true, false, false, false},
      {E::UNDERGROUND_CHALLENGE, true, false, false, false, false},
      {E::UNDERGROUND_CHALLENGE, true, true, false, false, true},
      {E::CAREER, true, true, true, false, false},
      {E::CAREER, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaceResultScreen::UpgradeButtonShown(c.type, c.upgradeTutorial, c.undergroundTutorial,
                                                   c.blown, c.stalled),
              c.shown)
        << static_cast<int>(c.type);
  }
}

TEST(RaceStageListControllerTest, StagesBeforeTheCurrentRaceAreFinished) {
  auto object = SceneObject::Create("Stages");
  auto list = object->AddComponent<RaceStageListController>();
  EXPECT_FALSE(list->Ready());
  // Race 7 lies past the stages at 3 and 6, which are finished, and before the one at 9, which is
  // current.
  list->ApplyRaceStages({3, 6, 9}, 7);
  EXPECT_TRUE(list->Ready());
  ASSERT_EQ(list->Count(), 3);
  EXPECT_TRUE(list->Items()[0]->IsFinished);
  EXPECT_TRUE(list->Items()[1]->IsFinished);
  EXPECT_TRUE(list->Items()[2]->IsCurrent);
  EXPECT_FALSE(list->Items()[2]->IsFinished);
  EXPECT_TRUE(list->Items()[2]->IsLast);
  EXPECT_FALSE(list->Items()[1]->IsLast);
  // Past the last stage's race every stage is finished and none is current.
  list->ApplyRaceStages({3, 6, 9}, 10);
  // The result 3 is one past the last index, 2, so it matches no item.
  EXPECT_EQ(RaceStageListController::GetCurrentStage({3, 6, 9}, 10), 3);
  for (const auto& item : list->Items()) {
    EXPECT_TRUE(item->IsFinished);
    EXPECT_FALSE(item->IsCurrent);
  }
  // With no current stage to focus, the list falls back to its first item.
  EXPECT_EQ(list->FocusIndex(), 0);
}

}  // namespace
