// Tooltips beside a widget: where each side puts them, a tooltip kept until hidden, one
// that goes with its screen and calls back once, the click-to-show widget and the tutorial
// hint that a touch sends away.
#include "ui/screens/tooltips.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "ui/animation/tweens.h"
#include "ui/canvas/canvas_group.h"
#include "ui/ui_test_fixture.h"

namespace {

using Side = TooltipSubcontroller::TooltipSide;

// Exercises tooltips and the tutorial hint on a real UI root, stepping frames and feeding in
// clicks and touches. The tooltip tests share one lazily made button, which serves as the anchor,
// the owner of the finish callbacks and the thing clicked. Placement is read from rectangles after
// a canvas rebuild, while lifetime is read from references that turn false once the tooltip's
// object is gone. The hint test builds its own object and watches whether it is active.
class TooltipsTest : public ui::testing::UiScreensTest {
 protected:
  // Creates the button on the first call and returns the same one afterwards, so a test that
  // deactivates it must activate it again before using it for another tooltip.
  UiRect* Target() {
    if (!target_) {
      SceneObject* layer = Ui().Root()->Find("Canvas/Content/Screens");
      target_ = SceneObject::Create("Button-Test", layer);
      auto* r = target_->AddComponent<UiRect>().get();
      r->SetAnchor(Anchor::center);
      r->SetSize({200, 100});
      r->blocks_pointer = true;
      target_->AddComponent<UiButton>();
    }
    return target_->GetComponent<UiRect>();
  }
  ui::Rect RectOf(TooltipSubcontroller* t) {
    // The rebuild brings the layout up to date first; without it the rectangle could predate the
    // tooltip just shown.
    Ui().Canvas()->Rebuild();
    return t->GetComponent<UiRect>()->WorldRect();
  }
  Ptr<SceneObject> target_;
};

TEST_F(TooltipsTest, SidesPlaceTheBoxAgainstTheTarget) {
  UiRect* target = Target();
  Frame();
  Ui().Canvas()->Rebuild();
  ui::Rect t = target->WorldRect();
  auto* top = TooltipSubcontroller::ShowTooltip(Target(), Side::Top, "Top speed", -1, {}, -1, 301);
  ui::Rect r = RectOf(top);
  // The box is 300 wide and centred on the 200-wide target, so it sticks out by 50 on both sides.
  EXPECT_NEAR(r.x0, t.Center().x - 150, 0.5f);
  EXPECT_NEAR(r.x1, t.Center().x + 150, 0.5f);
  EXPECT_NEAR(r.y1, t.y0 + 15, 0.5f);  // overlaps the target by 15 above it
  EXPECT_NEAR(r.Height(), 301 - 10, 0.5f);
  EXPECT_TRUE(top->GameObject()->Find("Top")->ActiveSelf());
  EXPECT_FALSE(top->GameObject()->Find("Bottom")->ActiveSelf());
  auto* bottom = TooltipSubcontroller::ShowTooltip(Target(), Side::Bottom, "Grip", -1, {}, -1, -5);
  r = RectOf(bottom);
  // Here the box is not centred: it runs from 25 left of the target's centre to 275 right of it.
  EXPECT_NEAR(r.x0, t.Center().x - 25, 0.5f);
  EXPECT_NEAR(r.Width(), 300, 0.5f);
  EXPECT_NEAR(r.y0, t.y1 - 15, 0.5f);
  auto* exact = TooltipSubcontroller::ShowTooltip(Target(), Side::ExactArrowDown, "Here", -1, {});
  r = RectOf(exact);
  // The exact side shares the target's left and bottom edges, with no 15-unit overlap.
  EXPECT_NEAR(r.x0, t.x0, 0.5f);
  EXPECT_NEAR(r.y1, t.y1, 0.5f);
  EXPECT_TRUE(exact->GameObject()->Find("Exact/Arrow")->ActiveSelf());
}

TEST_F(TooltipsTest, KeptUntilHiddenOrGoneWithItsScreenCallingBackOnce) {
  int finished = 0;
  auto* kept = TooltipSubcontroller::ShowTooltip(Target(), Side::TopRight, "Test drive", -1,
                                                 {{Target(), [&] { ++finished; }}});
  Ref<SceneObject> keptObject = kept->GameObject();
  // A duration of -1 sets no time limit, so two seconds of frames at 60 a second leave it fully
  // opaque.
  Frames(120);
  EXPECT_TRUE(keptObject);
  EXPECT_FLOAT_EQ(kept->GetComponent<CanvasGroup>()->Alpha(), 1);
  kept->HideTooltip();
  ASSERT_TRUE(Until([&] { return !keptObject; }));
  EXPECT_EQ(finished, 1);
  // Timed, it goes by itself; its screen closing first ends it once as well.
  auto* timed = TooltipSubcontroller::ShowTooltip(Target(), Side::Left, "New mode", 2,
                                                  {{Target(), [&] { ++finished; }}});
  Ref<SceneObject> timedObject = timed->GameObject();
  Frames(60);
  // One second into its two, the target goes inactive. The 200 frames that follow run well past
  // the original end, so a second callback from the timer would make the count 3.
  Target()->GameObject()->SetActive(false);
  Frames(200);
  EXPECT_FALSE(timedObject);
  EXPECT_EQ(finished, 2);
  Target()->GameObject()->SetActive(true);
  auto* self = TooltipSubcontroller::ShowTooltip(Target(), Side::Right, "Grip", 0.5f,
                                                 {{Target(), [&] { ++finished; }}});
  Ref<SceneObject> selfObject = self->GameObject();
  ASSERT_TRUE(Until([&] { return !selfObject; }));
  // Extra frames after the object is gone give a repeated callback time to show up in the count.
  Frames(10);
  EXPECT_EQ(finished, 3);
}

TEST_F(TooltipsTest, AClickShowsOneTooltipAtATime) {
  // Called only to create the button; the test then works through target_.
  Target();
  auto shower = target_->AddComponent<TooltipOnClickShower>();
  shower->messageLocKey = "loadingHoldToRead";
  shower->showDuration = 1;
  Frames(2);
  Click(target_.get());
  ASSERT_NE(shower->Shown(), nullptr);
  TooltipSubcontroller* first = shower->Shown();
  Frames(15);
  // This click lands about a quarter of a second into the one-second tooltip, and must leave the
  // same one showing.
  Click(target_.get());
  EXPECT_EQ(shower->Shown(), first);
  ASSERT_TRUE(Until([&] { return shower->Shown() == nullptr; }));
  Frames(15);
  Click(target_.get());
  EXPECT_NE(shower->Shown(), nullptr);
}

TEST_F(TooltipsTest, ATouchSendsTheTutorialHintAway) {
  SceneObject* layer = Ui().Root()->Find("Canvas/Content/Screens");
  Ptr<SceneObject> hint = SceneObject::Create("Hint", layer);
  hint->AddComponent<UiRect>();
  hint->AddComponent<CanvasGroup>();
  auto tween = hint->AddComponent<AutoAlphaCanvas>();
  tween->from = 1;
  tween->to = 0;
  tween->time = 0.2f;
  hint->SetActive(false);
  auto controller = hint->AddComponent<TutorialTooltipController>();
  controller->Show();
  // Three seconds untouched, well short of the hint's own time limit, so the hiding below comes
  // from the touch.
  Frames(180);
  EXPECT_TRUE(hint->ActiveSelf());
  Frame({Finger(SDL_FINGERDOWN, {100, 100})});
  Frame({Finger(SDL_FINGERUP, {100, 100})});
  ASSERT_TRUE(Until([&] { return !hint->ActiveSelf(); }));
  // Left alone, it goes after ten seconds.
  controller->Show();
  Frames(9 * 60);
  EXPECT_TRUE(hint->ActiveSelf());
  EXPECT_TRUE(Until([&] { return !hint->ActiveSelf(); }));
}

}  // namespace
