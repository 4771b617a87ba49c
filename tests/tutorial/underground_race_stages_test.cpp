// The underground tutorial's stages inside its first race: the semaphore framed with the
// accelerator off, then the launch button, then the race slowed from the green light until the
// player launches, when it runs at normal speed again.
#include <gtest/gtest.h>

#include <optional>

#include "../race/race_scene_fixture.h"
#include "core/application_event_dispatcher.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/modes/reaction_race_career.h"
#include "tutorial/dynamic_elements.h"
#include "tutorial/tutorial_element.h"
#include "ui/screens/scene_initializer.h"

namespace {

class UndergroundRaceStagesTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    // These two flags are static, so they outlive the fixture; TearDown puts them back to false,
    // or later tests in the same process would inherit them.
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
  }
  void TearDown() override {
    // A failed ASSERT can leave the test while the race is still slowed, so normal speed is
    // restored here and not only at the end of the test.
    runtime_.SetTimeScale(1);
    RaceSceneTest::TearDown();
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
  void Ask(DynamicElements& finder, int32_t stage) {
    // Clearing the last answer first means that answered_ can only become true through a callback
    // that arrives after this point, whether inside GetElements or some frames later.
    answer_.reset();
    answered_ = false;
    auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
    finder.GetElements(nullptr, stage, {{dispatcher.get(), [this](const TutorialElementsAnswer& a) {
                                           answered_ = true;
                                           answer_ = a;
                                         }}});
  }
  SceneObject* Answered() const {
    // Anything but exactly one non-null element gives null, so an empty answer or one with extra
    // elements fails the comparison with the HUD control.
    return answered_ && answer_ && answer_->size() == 1 && (*answer_)[0]
               ? (*answer_)[0]->GameObject()
               : nullptr;
  }

  bool answered_ = false;
  TutorialElementsAnswer answer_;
};

TEST_F(UndergroundRaceStagesTest, TheFirstRaceWaitsForTheGreenLightInSlowMotionUntilTheLaunch) {
  using U = DynamicUndergroundElements;
  auto finder = New<U>(DependencyInjector::Resolve<ApplicationEventDispatcher>(), nullptr);
  ReactionRaceCareer* race = LoadRace<ReactionRaceCareer>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  DragHud* hud = race->PlayerController->GetDragHud();
  ASSERT_NE(hud, nullptr);

  Ask(*finder, U::StageForStartRace);
  ASSERT_TRUE(Until([&] { return answered_; }));
  EXPECT_EQ(Answered(), hud->semaphore.get());
  EXPECT_FALSE(hud->AcceleratorUsable());

  Ask(*finder, U::StageForShowLaunchButton);
  // No frame runs between the request and this check, so this stage has to answer within the call
  // itself.
  ASSERT_TRUE(answered_);
  EXPECT_EQ(Answered(), hud->launchButton.get());

  Ask(*finder, U::StageForPressLaunchButton);
  EXPECT_TRUE(hud->AcceleratorUsable());
  Frames(3);
  EXPECT_FALSE(answered_) << "the launch button waits for the green light";
  // The accelerator goes down here and stays down through the launch, until the key-up event sent
  // after the race has started.
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  ASSERT_TRUE(Until([&] { return answered_; }));
  EXPECT_EQ(Answered(), hud->launchButton.get());
  EXPECT_DOUBLE_EQ(runtime_.TimeScale(), U::LaunchTimeScale);
  // The player launches with the launch key.
  Tap(SDL_SCANCODE_L, SDLK_l);
  // The limit of 3600 frames makes a launch that never happens fail at the assertion below instead
  // of hanging the test.
  for (int frame = 0; frame < 60 * 60 && !race->PlayerController->RaceStarted; ++frame) Frame();
  ASSERT_TRUE(race->PlayerController->RaceStarted);
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  EXPECT_DOUBLE_EQ(runtime_.TimeScale(), 1.0);
}

}  // namespace
