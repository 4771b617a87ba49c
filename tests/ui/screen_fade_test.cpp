// The screen fade on a camera darkens the camera's own picture, and the races fade their scene
// through the fade on the scene's main camera.
#include <gtest/gtest.h>

#include "../race/race_scene_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_fixture.h"
#include "engine/render/render_fixture.h"
#include "engine/runtime/runtime.h"
#include "race/drag_race_environment.h"
#include "race/drivers/race_tuning.h"
#include "race/results/race_result_screen.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/screen_helpers.h"
#include "upgrades/tuning/tuning_manager.h"

namespace {

using render_testing::Near;

class ScreenFadeDrawTest : public render_testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    runtime.SetVirtualClock(true, 1'000'000);
    target = Target(32);
    auto object = SceneObject::Create("Camera");
    camera = object->AddComponent<Camera>();
    camera->targetTexture = target;
    camera->backgroundColor = {1, 0, 0, 1};
    fade = object->AddComponent<ScreenFade>();
  }
  void TearDown() override {
    runtime.NewScene("empty");
    runtime.Frame();
    RenderTest::TearDown();
  }
  Color32 Drawn() {
    camera->Render();
    return ReadBack(*target)->GetPixel(16, 16);
  }

  Runtime runtime;
  Ptr<RenderTexture> target;
  Ptr<Camera> camera;
  Ptr<ScreenFade> fade;
};

TEST_F(ScreenFadeDrawTest, TheFadeCoversTheCamerasPictureByTheShareReached) {
  EXPECT_TRUE(Near(Drawn(), {255, 0, 0, 255})) << "an idle fade draws nothing";
  fade->fadeInTime = 1;
  fade->SetFadeColor({0, 0, 1, 1});
  fade->StartEffect(true);
  for (int i = 0; i < 30; ++i) runtime.Frame();
  // Half way to blue.
  EXPECT_TRUE(Near(Drawn(), {128, 0, 128, 255}, 8));
  for (int i = 0; i < 40; ++i) runtime.Frame();
  ASSERT_EQ(fade->state(), ScreenFade::State::FadeWait);
  EXPECT_TRUE(Near(Drawn(), {0, 0, 255, 255}));
  // A translucent colour covers only its own share even when reached.
  fade->SetFadeColor({0, 0, 1, 0.5f});
  fade->StartEffect(true);
  for (int i = 0; i < 70; ++i) runtime.Frame();
  EXPECT_TRUE(Near(Drawn(), {128, 0, 128, 255}, 4));
  // Switched off, the camera no longer draws it.
  fade->SetEnabled(false);
  EXPECT_TRUE(Near(Drawn(), {255, 0, 0, 255}));
}

class RaceFadeTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    OfflineRaceSceneTest::SetUp();
    Ui().Init();
    tuning_ = New<TuningManager>();
    DependencyInjector::ReplaceComponent<TuningManager>(tuning_);
    tuning_->SetSelectedDistance(wire::Distance::DISTANCE_1_8);
    tuning_->SelectedSurface = wire::Surface::ASPHALT;
  }
  Ptr<TuningManager> tuning_;
};

TEST_F(RaceFadeTest, TheRaceRevealsItsSceneAndGreysItAtTheFinish) {
  tuning_->LoadTuningRace();
  RaceTuningAlone* race = nullptr;
  ASSERT_TRUE(Until([&] {
    Scene* scene = runtime_.ActiveScene();
    SceneObject* root =
        scene ? scene->Find(std::string(RaceTuningAlone::StaticType().FullName())) : nullptr;
    race = root ? root->GetComponent<RaceTuningAlone>() : nullptr;
    return race && race->env;
  }));
  ScreenFade* fade = race->env->ScreenFade.get();
  ASSERT_NE(fade, nullptr) << "the main camera carries the scene's fade";
  EXPECT_EQ(fade->GameObject(), race->env->mainCamera->GameObject());
  // The scene is never covered on its way to the player's control: its first frames are drawn.
  bool covered = false;
  ASSERT_TRUE(Until([&] {
    covered = covered || fade->isActive();
    DragPlayerController* c = race->PlayerController.get();
    return race->PlayerRaceCar() && c && c->FirstAccelCallback;
  }));
  EXPECT_FALSE(covered);
  DriveByKeys(race, [&] { return race->ResultShown(); });
  // The finish greys the scene over a second and holds it under the result.
  ASSERT_TRUE(Until([&] { return fade->state() == ScreenFade::State::FadeWait; }));
  EXPECT_FLOAT_EQ(fade->fadeInTime, 1);
  EXPECT_EQ(fade->fadeColor.rgba, 0x4D4D4D4Du);
  Frames(120);
  EXPECT_EQ(fade->state(), ScreenFade::State::FadeWait);
  race->CloseFadeScreen();
  ASSERT_TRUE(Until([&] { return !fade->isActive(); }));
}

}  // namespace
