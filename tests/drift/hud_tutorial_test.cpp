// The drift tutorial's message window over a race whose time stands still while it talks: the
// window fades in when a step shows its message and fades out when the step hides it, and the
// overlay goes only once the window is gone, unless the next message came in the meantime.
#include "drift/hud/hud_tutorial.h"

#include <gtest/gtest.h>

#include "../ui/ui_test_fixture.h"
#include "../ui/virtual_pad.h"
#include "core/input/gamepad_input.h"
#include "drift/tutorial/drift_tutorial_steps.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "ui/canvas/canvas_group.h"

namespace {

class HudTutorialTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("HUD");
    Ui();
    overlay = Resources::LoadTemplate("HUD/Element-DriftTutorialHud")
                  ->Instantiate(Ui().Canvas()->GameObject());
    tutor = overlay->GetComponent<HudTutorial>();
    ASSERT_NE(tutor, nullptr);
    Runtime::Current()->SetTimeScale(0);
  }
  void TearDown() override {
    Runtime::Current()->SetTimeScale(1);
    DestroyImmediate(overlay.get());
    UiScreensTest::TearDown();
  }
  float WindowAlpha() {
    CanvasGroup* g = tutor->messagePanel->GameObject()->GetComponent<CanvasGroup>();
    return g ? g->Alpha() : 1;
  }
  bool OverlayUp() { return tutor->root->ActiveSelf(); }

  Ptr<SceneObject> overlay;
  HudTutorial* tutor = nullptr;
};

TEST_F(HudTutorialTest, TheMessageWindowFadesInAndOutWhileTheRaceStandsStill) {
  tutor->Message(TutorialSequence::Stage1_2_MessageAccelerateControl, {}, true);
  ASSERT_TRUE(OverlayUp());
  Frame();
  EXPECT_LT(WindowAlpha(), 0.5f);
  Frames(30);
  EXPECT_EQ(WindowAlpha(), 1);

  tutor->HideMessage();
  EXPECT_FALSE(tutor->MessageShown());
  Frame();
  EXPECT_TRUE(OverlayUp());
  EXPECT_LT(WindowAlpha(), 1);
  Frames(30);
  EXPECT_FALSE(OverlayUp());

  // A message that follows before the fade-out ends keeps the overlay up and fades in again.
  tutor->Message(TutorialSequence::Stage1_3_MessageSteeringControl, {}, true);
  Frames(30);
  tutor->HideMessage();
  Frame();
  tutor->Message(TutorialSequence::Stage1_4_MessageBonusPoint, {}, true);
  Frames(30);
  EXPECT_TRUE(OverlayUp());
  EXPECT_TRUE(tutor->MessageShown());
  EXPECT_EQ(WindowAlpha(), 1);
}

// The ring that the bonus step points at sits in the middle of its window, also when the race is
// drawn into a smaller picture than the screen (the lower qualities scale the scene up).
TEST_F(HudTutorialTest, TheHighlightedRingSitsInTheMiddleOfItsWindowWhateverTheDrawnSize) {
  UiCanvas* canvas = Ui().Canvas();
  const glm::vec2 screen = canvas->ScreenPixels();
  ASSERT_GT(screen.x, 0);
  const int wasWidth = RenderTexture::ScreenWidth(), wasHeight = RenderTexture::ScreenHeight();
  RenderTexture::SetScreen(0, static_cast<int>(screen.x), static_cast<int>(screen.y));
  Ptr<SceneObject> eye = SceneObject::Create("RaceCamera");
  eye->SetTag("MainCamera");
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  RenderTextureDescriptor smaller;
  smaller.width = static_cast<int>(screen.x * 0.75f);
  smaller.height = static_cast<int>(screen.y * 0.75f);
  // Ahead of the camera, right of the middle and above it.
  Ptr<SceneObject> ring = SceneObject::Create("TubeCircle");
  ring->SetPosition({2, 1, 10});
  auto centreOnCanvas = [&] {
    const glm::vec3 v = camera->WorldToViewportPoint(ring->Position());
    return glm::vec2(v.x * screen.x, (1 - v.y) * screen.y) / canvas->Scale();
  };
  for (Ptr<RenderTexture> target : {Ptr<RenderTexture>(), New<RenderTexture>(smaller)}) {
    camera->targetTexture = target;
    tutor->Message(TutorialSequence::Stage1_4_MessageBonusPoint, {}, true);
    tutor->HighlightSceneObject(ring.get(), 400, 400, 0, 0);
    Frames(2);
    const ui::Rect window = tutor->cutoutSceneObject->Rect()->WorldRect();
    const glm::vec2 want = centreOnCanvas();
    EXPECT_NEAR(window.Center().x, want.x, 1) << (target ? "smaller picture" : "screen");
    EXPECT_NEAR(window.Center().y, want.y, 1) << (target ? "smaller picture" : "screen");
    EXPECT_NEAR(window.Size().x, 400, 1);
  }
  DestroyImmediate(ring.get());
  DestroyImmediate(eye.get());
  RenderTexture::SetScreen(0, wasWidth, wasHeight);
}

}  // namespace

namespace {

// A message with a skip button is skipped by the back key the way every screen takes it: by
// Escape or by the pad's B, once a press.
TEST_F(HudTutorialTest, EscapeOrThePadsBSkipsAMessageOnce) {
  ui::testing::VirtualPad pad(*input_, runtime_);
  int skipped = 0;
  tutor->Message(TutorialSequence::Stage1_2_MessageAccelerateControl, {{tutor, [&] { ++skipped; }}},
                 false);
  Frames(30);
  Escape();
  EXPECT_EQ(skipped, 1) << "Escape";
  Escape();
  EXPECT_EQ(skipped, 1) << "a second Escape with no message";
  tutor->Message(TutorialSequence::Stage1_3_MessageSteeringControl, {{tutor, [&] { ++skipped; }}},
                 false);
  Frames(30);
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(skipped, 2) << "the pad's B";
  pad.Detach();
  GamepadInput::ResetForTests();
}

}  // namespace
