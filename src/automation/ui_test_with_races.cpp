/*
 * Plays a drag race through simulated pointer input and closes the screens that follow it. A
 * scenario gets past the camera intro with StartRaceScene, drives with RunRaceOnPerfects, and then
 * uses the closing routine that fits the screens its race ends on. Objects needed across waits are
 * mostly held as Ref and tested again afterwards, because the race scene can go away in between.
 */
#include "automation/ui_test_with_races.h"

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "core/injector.h"
#include "core/input/input_wrapper.h"
#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "race/cameras/camera_rig_intro.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_screen_controller.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/statistics_utils.h"
#include "rewards/views/super_box_controller.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"

REFLECT(UITestWithRaces, UITest);
UI_TEST_FIXTURE(UITestWithRaces)

Routine UITestWithRaces::RunRaceOnPerfects() {
  auto hudAppeared = New<ComponentAppeared<DragHud>>();
  co_await WaitFor(hudAppeared);
  Ref<DragHud> hud = hudAppeared->Found();
  // With no controller found, the tick waits below hold at once and the driving loop is not
  // entered.
  Ref<DragPlayerController> controller = FindActiveComponent<DragPlayerController>();
  std::string hudPath = ScenePath(hud->GameObject());
  // A tap starts the countdown; the pedal is held from shortly before the green light, so the
  // car leaves on revs, and let go once it is away.
  co_await PressControl(hudPath + "/Button-Accelerator");
  // The condition is tested only every WaitIntervalFrames frames, so it compares with >=: the tick
  // may already be past 185 when it is seen. A controller that is gone ends the wait instead of
  // letting it time out.
  co_await WaitFor(New<Predicate>("DragPlayerController.CurrentFixedTick >= 185", [controller] {
    return !controller || controller->CurrentFixedTick >= 185;
  }));
  Ref<SceneObject> pedal = hud ? hud->GameObject()->Find("Button-Accelerator") : nullptr;
  // A pointer down with no matching up keeps the pedal pressed until the release below, so the two
  // calls have to stay paired.
  if (pedal) SelectableExtensions::SimulatePointerDown(pedal.get());
  co_await WaitFor(New<Predicate>("DragPlayerController.CurrentFixedTick > 250", [controller] {
    return !controller || controller->CurrentFixedTick > 250;
  }));
  if (pedal) SelectableExtensions::SimulatePointerUp(pedal.get());
  bool pictured = false;
  // Stops at the finish, on a blown engine, or when the HUD is destroyed, hidden or disabled,
  // since there is then no gear button left to press.
  while (controller && !controller->IsEnded() && !controller->EngineBlown && hud &&
         hud->GameObject()->ActiveInHierarchy() && hud->Enabled()) {
    // With --screenshots, a picture of the race under way.
    if (TestsRunner* runner = TestsRunner::Running();
        runner && !pictured && controller->CurrentFixedTick >= 400) {
      runner->SavePictureOf("MidRace");
      pictured = true;
    }
    // OVERREV shifts too: PressControl takes at least a frame, and the revs can pass through
    // PERFECT between two readings. Waiting for PERFECT alone could leave the car stuck in its
    // gear.
    Grade grade = hud->RpmGrade();
    if (grade == Grade::PERFECT || grade == Grade::OVERREV)
      co_await PressControl(hudPath + "/Button-Gear");
    // Yields on every pass; without it a pass that does not shift would spin without letting the
    // race advance.
    co_await NextFixedStep{};
  }
}

// Climbs from the object to its root, putting each parent's name in front: "Gear", "Hud/Gear",
// "UI/Hud/Gear". Null gives an empty path.
std::string UITestWithRaces::ScenePath(const SceneObject* object) {
  std::string path;
  for (const SceneObject* o = object; o; o = o->Parent()) {
    path = path.empty() ? o->Name() : o->Name() + "/" + path;
  }
  return path;
}

// Unlike the base class's Press, this sends just a pointer down and up, the down held until the
// end of the frame.
Routine UITestWithRaces::PressControl(std::string path, std::source_location where) {
  auto appeared = New<ObjectAppeared>(path);
  co_await WaitFor(appeared, where);
  Ref<SceneObject> target = appeared->Found();
  // As any press: only once a player's press would reach the control.
  co_await WaitFor(New<ButtonAccessible>(target.get()), where);
  // Both waits span frames, so the object found by the first may be destroyed before the press.
  if (!target) Fail("The control at " + path + " went before it could be pressed", where);
  Log::Info("=== Control " + target->Name() + " (" + path + ")");
  SelectableExtensions::SimulatePointerDown(target.get());
  co_await EndOfFrame{};
  // The pointer down itself may have removed the control, hence another test before the release.
  if (target) SelectableExtensions::SimulatePointerUp(target.get());
  co_await NextFrame{};
}

// Handles any number of popups in a row, including none, and returns once a result screen exists
// and no popup is shown.
Routine UITestWithRaces::CloseRewardBoxes() {
  UIManager* ui = DependencyInjector::Resolve<UIManager>().get();
  while (true) {
    co_await WaitFor(New<Predicate>("a prize popup or the result screen", [ui] {
      auto* box = ui->GetScreen<SuperBoxController>();
      return (box && box->Shown() && ui->IsInputEnabled()) ||
             ui->DoesScreenExist<RaceResultScreen>() ||
             ui->DoesScreenExist<RaceResultScreenController>();
    }));
    auto* box = ui->GetScreen<SuperBoxController>();
    // A shown popup is closed first even when a result screen already exists.
    if (!box || !box->Shown()) co_return;
    Ref<SuperBoxController> shown = box;
    co_await Press(box->GameObject()->Path() + "/Content");
    // Without this wait the next pass could find the same popup still shown and press it again. A
    // destroyed popup counts as gone.
    co_await WaitFor(
        New<Predicate>("the prize popup gone", [shown] { return !shown || !shown->Shown(); }));
  }
}

// Needs a win that brings at least one prize popup: the first wait times out without one. It also
// needs the RaceResultScreen kind of result; for RaceResultScreenController there is CloseResults.
Routine UITestWithRaces::CheckWinRaceResultScreen() {
  co_await WaitFor(New<ScreenAppeared<SuperBoxController>>());
  co_await CloseRewardBoxes();
  co_await WaitFor(New<ScreenAppeared<RaceResultScreen>>());
  auto* result = DependencyInjector::Resolve<UIManager>()->GetScreen<RaceResultScreen>();
  // The race was won: the player's card wears the winner's badge and the rival's does not.
  RaceResultPlayersView* cards = result->raceResultPlayersView.get();
  // Has to come before the badge wait, which reads playerResultInfo.
  Check(cards && cards->playerResultInfo, "the result shows the player's card");
  co_await WaitFor(
      New<ObjectAppeared>(ScenePath(cards->playerResultInfo->GameObject()) + "/Face/Badge"));
  // A race without a rival, or with the rival's card inactive, skips this check.
  if (RaceResultOpponentInfo* rival = cards->opponentResultInfo.get();
      rival && rival->GameObject()->ActiveInHierarchy())
    co_await WaitFor(New<ObjectDisappeared>(ScenePath(rival->GameObject()) + "/Chequer"));
  co_await Press(result->GameObject()->Path() + "/Footer/" + ResultButtonContinue);
}

Routine UITestWithRaces::CloseResults() {
  co_await WaitFor(New<ScreenAppeared<RaceResultScreenController>>());
  auto* result = DependencyInjector::Resolve<UIManager>()->GetScreen<RaceResultScreenController>();
  co_await Press(result->GameObject()->Path() + "/Footer/" + ResultButtonContinue);
}

// RewardsButtonContinue carries its own parent, so the path ends in
// "/Footer/CommonButtons/Label-BtnContinue", one level deeper than on the result screens.
Routine UITestWithRaces::CloseRewards() {
  co_await WaitFor(New<ScreenAppeared<RaceRewardsScreenController>>());
  auto* rewards =
      DependencyInjector::Resolve<UIManager>()->GetScreen<RaceRewardsScreenController>();
  co_await Press(rewards->GameObject()->Path() + "/Footer/" + RewardsButtonContinue);
}

// Loads nothing itself; the caller has to have the race scene on its way, or the wait for the
// intro times out.
Routine UITestWithRaces::StartRaceScene() {
  co_await SkipIntro();
}

Routine UITestWithRaces::SkipIntro() {
  auto appeared = New<ComponentAppeared<CameraRigIntro>>();
  co_await WaitFor(appeared);
  Ref<CameraRigIntro> intro = appeared->Found();
  // The tap is given only once the intro plays. An intro destroyed in the meantime also ends the
  // wait.
  co_await WaitFor(
      New<Predicate>("CameraRigIntro.Playing", [intro] { return !intro || intro->Playing(); }));
  // The intro takes this frame's input as the player's tap.
  InputWrapper::SetAnyInput(true);
  // Gives the intro a frame in which to see the input before the scenario goes on.
  co_await NextFrame{};
}
