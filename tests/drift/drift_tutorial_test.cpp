// The drift tutorial as a new player meets it: the first stage played by mouse and keyboard on
// the generated dock, and the numbering of its messages.
#include <gtest/gtest.h>

#include "car_scene/car_drift_race.h"
#include "drift/drift_manager.h"
#include "drift/drift_race_scene_fixture.h"
#include "drift/hud/drift_hud.h"
#include "drift/hud/hud_tutorial.h"
#include "drift/race/drift_bonus_point_controller.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tutorial/drift_tutorial_popup_screen.h"
#include "drift/tutorial/drift_tutorial_race.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "ui/text/localization_extensions.h"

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

  // Full throttle down the straight until the first ring is taken.
  Hold(SDL_SCANCODE_W, SDLK_w, true);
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
