// Self-running motions: the pulse's peak and rest, a pulse played once, the slide with its
// delay and its reset when disabled; a toggle's two sets of objects.
#include "ui/animation/ui_motions.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"

namespace {

// The virtual clock makes each Frame a fixed step, so Seconds turns a time into a count of frames,
// 60 to the second.
class UiMotionsTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime_.SetVirtualClock(true); }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame; a bare cast would lose one whenever the float
    // product falls just under a whole number.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) runtime_.Frame();
  }
  Ptr<SceneObject> Element() {
    Ptr<SceneObject> o = SceneObject::Create("Element");
    o->AddComponent<UiRect>();
    return o;
  }
  Runtime runtime_;
};

TEST_F(UiMotionsTest, APulsePeaksAndRestsOrPlaysOnce) {
  Ptr<SceneObject> o = Element();
  auto pulse = o->AddComponent<PulseAnimation>();
  auto* r = o->GetComponent<UiRect>();
  Seconds(0.2f);
  EXPECT_NEAR(r->scale.x, 1.1f, 0.01f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(r->scale.x, 1.0f);
  Ptr<SceneObject> once = Element();
  auto single = once->AddComponent<PulseAnimation>();
  single->playOnce = true;
  Seconds(0.5f);
  // A single pulse disables itself when it is over, with the scale back at 1.
  EXPECT_FALSE(single->Enabled());
  EXPECT_FLOAT_EQ(once->GetComponent<UiRect>()->scale.x, 1.0f);
  (void)pulse;
}

TEST_F(UiMotionsTest, TheSlideWaitsSlidesAndGoesBackWhenDisabled) {
  Ptr<SceneObject> o = Element();
  auto* r = o->GetComponent<UiRect>();
  auto move = o->AddComponent<MoveXRepeat>();
  move->loopDelay = 0.5f;
  move->SetEnabled(false);
  // Set while the motion is disabled, and after disabling it, because disabling puts x back to 0.
  r->SetPos({-40, 7});
  move->SetEnabled(true);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(r->pos.x, -40);  // still waiting where it was
  // One second in all: 0.5 s of waiting, then half a second of sliding, which has left -40 for the
  // range between 0 and 100.
  Seconds(0.6f);
  EXPECT_GT(r->pos.x, 0);
  EXPECT_LT(r->pos.x, 100);
  EXPECT_FLOAT_EQ(r->pos.y, 7);
  move->SetEnabled(false);
  // The reset is immediate and goes to 0, not to the -40 it was enabled at.
  EXPECT_FLOAT_EQ(r->pos.x, 0);
  EXPECT_FALSE(move->Moving());
}

TEST_F(UiMotionsTest, AnAutoScrollWaitsItsDelayThenScrolls) {
  Ptr<SceneObject> o = Element();
  auto* view = o->AddComponent<UiScrollRect>().get();
  auto* scroll = o->AddComponent<AutoScroll>().get();
  scroll->delay = 1;
  Seconds(0.9f);
  EXPECT_EQ(view->Velocity(), glm::vec2(0));
  Seconds(0.2f);
  EXPECT_EQ(view->Velocity(), glm::vec2(35, 35));
  // Enabled again, it waits again.
  scroll->SetEnabled(false);
  // Cleared by hand, so any speed seen later comes from the scroll itself.
  view->SetVelocity({0, 0});
  scroll->SetEnabled(true);
  // Half a second is inside the new 1 s delay; had the earlier wait still counted, the view would
  // be moving.
  Seconds(0.5f);
  EXPECT_EQ(view->Velocity(), glm::vec2(0));
}

TEST_F(UiMotionsTest, AToggleShowsItsSets) {
  Ptr<SceneObject> o = Element();
  auto toggle = o->AddComponent<UiToggle>();
  Ptr<SceneObject> a = Element(), b = Element();
  auto objects = o->AddComponent<CanvasToggledObjects>();
  objects->on = {a.get()};
  objects->off = {b.get()};
  // The first frame applies the toggle's initial off state; after that, SetIsOn switches both sets
  // at once, without a frame.
  runtime_.Frame();
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_TRUE(b->ActiveSelf());
  toggle->SetIsOn(true);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
}

}  // namespace
