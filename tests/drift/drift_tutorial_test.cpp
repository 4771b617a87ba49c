// The drift tutorial as a new player meets it: the first stage played by mouse and keyboard on
// the generated dock, and the numbering of its messages.
#include <gtest/gtest.h>

#include "car_scene/car_drift_race.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_bonus_point_controller.h"
#include "drift/race/drift_race_environment.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tutorial/drift_tutorial_popup_screen.h"
#include "drift/tutorial/drift_tutorial_race.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "ui/text/localization_extensions.h"
#include "wire/DriftTickData.h"
#include "wire/thrift_extensions.h"

namespace {

using S = TutorialSequence;

TEST(DriftTutorialSteps, MessagesAreNumberedWithinTheirStage) {
  struct Case {
    S step;
    int number, count, stage;
  } cases[] = {
      {S::Stage1_2_MessageAccelerateControl, 1, 3, 1},  {S::Stage1_4_MessageBonusPoint, 3, 3, 1},
      {S::Stage2_1_BigPopupWelcome, 1, 5, 2},  // not a message: 1 of its stage's count
      {S::Stage2_5_MessageRaceLeftTurnFinish, 4, 5, 2}, {S::Stage2_7_BigPopupFinish, 1, 5, 2},
      {S::Stage3_4_MessageFreeRace, 3, 3, 3},           {S::Stage3_6_BigPopupTutorEnd, 1, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SeqExtension::Name(c.step));
    EXPECT_EQ(SeqExtension::NumerateMessages(c.step), std::make_pair(c.number, c.count));
    EXPECT_EQ(SeqExtension::StageOf(c.step), c.stage);
  }
  EXPECT_EQ(SeqExtension::Name(S::Stage1_3_MessageSteeringControl),
            "Stage1_3_MessageSteeringControl");
  // The steering prompt needs more than a quarter of the lock.
  EXPECT_FALSE(DriftTutorialRace::SteeringPasses(0.25f));
  EXPECT_TRUE(DriftTutorialRace::SteeringPasses(0.26f));
  EXPECT_TRUE(DriftTutorialRace::SteeringPasses(-0.26f));
}

// The replay input against a recorded run: a mismatch is reported once a recorded tick with the
// recorded controls in thousandths, a match once after each run of mismatches; steering within a
// full unit of the record passes, the throttle must be the record's exactly; the tick current at
// the start is not reported, and nothing is reported once it is stopped.
TEST(DriftTutorialReplayInput, ReportsAMismatchOnceATickAndAMatchOnceAfterThem) {
  Ptr<wire::DriftTickData> newest;
  auto record = [&](int tick, float accel, float steer) {
    newest = New<wire::DriftTickData>();
    newest->SetTick(static_cast<int16_t>(tick));
    newest->SetAcceleration(ThriftExtensions::ToFixedFloat(accel));
    newest->SetSteering(ThriftExtensions::ToFixedFloat(steer));
  };
  std::pair<float, float> live{0, 0};
  std::vector<std::pair<int, int>> mismatches;
  int matches = 0;
  Object owner;
  HudTutorialReplayInput input;
  record(0, 1, 0);
  input.Init([&] { return newest; }, [&] { return live; }, {{&owner, [&] { ++matches; }}},
             {{&owner, [&](int a, int s) { mismatches.emplace_back(a, s); }}});
  input.Update();  // tick 0 was current at the start
  EXPECT_TRUE(mismatches.empty());
  record(1, 1, 0);
  input.Update();
  input.Update();  // the same tick again
  ASSERT_EQ(mismatches, (std::vector<std::pair<int, int>>{{1000, 0}}));
  live = {1, 0.9f};  // the throttle as recorded, the steering less than a unit off
  input.Update();
  EXPECT_EQ(matches, 1);
  input.Update();
  EXPECT_EQ(matches, 1);
  record(2, 1, -1);
  live = {1, 0};  // a unit off the recorded right turn
  input.Update();
  EXPECT_EQ(mismatches.back(), std::make_pair(1000, -1000));
  record(3, 0.5f, 0);
  live = {0.49f, 0};
  input.Update();
  EXPECT_EQ(mismatches.size(), 3u);
  input.Stop();
  record(4, 1, 1);
  input.Update();
  EXPECT_EQ(mismatches.size(), 3u);
  EXPECT_FALSE(input.Running());
}

class DriftTutorialTest : public drift::testing::DriftRaceSceneTest {
 protected:
  DriftTutorialRace* Race() { return FindInScene<DriftTutorialRace>(); }
  bool AtStep(S step) {
    return Until([&] { return Race() && Race()->CurrentStep() == step; });
  }
  void Hold(SDL_Scancode code, SDL_Keycode sym, bool down) { Frame({Key(code, sym, down)}); }
};

// Stage 1 by mouse and keyboard: the welcome popup's button starts it; the throttle, then the
// steering, move the script on while time stands still; Enter takes the bonus ring's prompt;
// driving through the ring ends the stage, whose popup leads to stage 2.
TEST_F(DriftTutorialTest, TheFirstStageIsPlayedByMouseAndKeysAndLeadsToTheSecond) {
  Ui().LoadDriftRaceTutorial(1);
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<DriftTutorialPopupScreen>();
    return popup && Ui().IsInputEnabled() && popup->GameObject()->Find("Dialog/btn-restart");
  }));
  EXPECT_EQ(Ui().GetScreen<DriftTutorialPopupScreen>()->TextShown(),
            Localize("Stage1_1_BigPopupWelcome"));
  Frames(30);
  Click(Ui().GetScreen<DriftTutorialPopupScreen>()->GameObject()->Find("Dialog/btn-restart"));

  ASSERT_TRUE(AtStep(S::Stage1_2_MessageAccelerateControl));
  HudTutorial* tutor = Race()->Tutor();
  ASSERT_TRUE(tutor);
  EXPECT_EQ(tutor->TextShown(), Localize("Stage1_2_MessageAccelerateControl"));
  EXPECT_FALSE(tutor->CanSkip());
  EXPECT_EQ(Runtime::Current()->TimeScale(), 0);
  Hold(SDL_SCANCODE_W, SDLK_w, true);
  Hold(SDL_SCANCODE_W, SDLK_w, false);
  ASSERT_TRUE(AtStep(S::Stage1_3_MessageSteeringControl));
  Hold(SDL_SCANCODE_D, SDLK_d, true);
  ASSERT_TRUE(AtStep(S::Stage1_4_MessageBonusPoint));
  Hold(SDL_SCANCODE_D, SDLK_d, false);
  EXPECT_TRUE(tutor->CanSkip());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(AtStep(S::Stage1_5_Race));
  EXPECT_EQ(Runtime::Current()->TimeScale(), 1);
  ASSERT_EQ(Race()->BonusPoints().size(), 2u);

  // The tutorial hands the camera its car alone: backing up turns it to the rear shot, and
  // driving on turns it back.
  DriftRaceEnvironment* env = DriftRaceEnvironment::Find();
  ASSERT_TRUE(env && env->CameraController());
  DriftCameraController* camera = env->CameraController();
  EXPECT_FALSE(camera->RearShot());
  Hold(SDL_SCANCODE_S, SDLK_s, true);
  EXPECT_TRUE(Until([&] { return Race()->RaceCar()->Gear() < 0 && camera->RearShot(); }));
  Hold(SDL_SCANCODE_S, SDLK_s, false);

  // Full throttle down the straight until the first ring is taken.
  Hold(SDL_SCANCODE_W, SDLK_w, true);
  EXPECT_TRUE(Until([&] { return Race()->RaceCar()->Gear() > 0 && !camera->RearShot(); }));
  bool ended = false;
  for (int i = 0; i < 4 && !ended; ++i) ended = AtStep(S::Stage1_6_BigPopupStageEnd);
  Hold(SDL_SCANCODE_W, SDLK_w, false);
  ASSERT_TRUE(ended);
  EXPECT_EQ(Race()->BonusPoints().size(), 1u);
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<DriftTutorialPopupScreen>();
    return popup && popup->TextShown() == Localize("Stage1_6_BigPopupStageEnd") &&
           Ui().IsInputEnabled();
  }));
  Frames(30);
  Click(Ui().GetScreen<DriftTutorialPopupScreen>()->GameObject()->Find("Dialog/btn-restart"));
  EXPECT_TRUE(
      Until([&] { return Race() && Race()->CurrentStep() == S::Stage2_1_BigPopupWelcome; }));
}

}  // namespace
