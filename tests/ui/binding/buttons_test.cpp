// The toolkit buttons: bound commands and enabled state, code that overrides the binding,
// dimming that restores, one press at a time, releases outside, and press-or-swipe.
#include <gtest/gtest.h>

#include "engine/binding/data_context.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/ui_fixture.h"
#include "ui/binding/ui_button_qor.h"

namespace {

using ui::testing::UiFixture;

class VMBuy : public BindingContext {
 public:
  Property<bool> CanBuy{this, "CanBuy", true};
  int bought = 0;
  Command Buy{this, "Buy", [this] { ++bought; }};
};

class ButtonsTest : public ::testing::Test {
 protected:
  ButtonsTest() {
    screen_ = SceneObject::Create("Screen", f_.root());
    vm_ = New<VMBuy>();
    screen_->AddComponent<DataContext>()->SetContext(vm_);
  }
  // A button with a background and a child label widget.
  SceneObject* MakeButton(const std::string& name) {
    auto o = SceneObject::Create(name, screen_.get());
    o->AddComponent<TkSprite>()->SetDimensions(200, 80);
    auto child = SceneObject::Create("Label", o.get());
    child->AddComponent<TkWidget>()->SetAlpha(0.8f);
    return o.get();
  }
  UIButtonQor* Bound(SceneObject* o) {
    auto* b = o->AddComponent<UIButtonQor>().get();
    b->buttonType = ButtonQorType::BindCommand;
    b->path = "Buy";
    b->enableBinding = true;
    b->enableBindingPath = "CanBuy";
    b->UpdateBinding();
    return b;
  }
  float ChildAlpha(SceneObject* o) { return o->Find("Label")->GetComponent<TkWidget>()->Alpha(); }
  void Click(UIButtonQor* b) {
    b->SimulatePress(true);
    b->SimulatePress(false);
  }

  UiFixture f_;
  Ptr<SceneObject> screen_;
  Ptr<VMBuy> vm_;
};

TEST_F(ButtonsTest, BoundButtonRunsItsCommandAndFollowsItsProperty) {
  SceneObject* o = MakeButton("Button-Buy");
  UIButtonQor* b = Bound(o);
  Click(b);
  EXPECT_EQ(vm_->bought, 1);
  vm_->CanBuy.Set(false);
  EXPECT_FALSE(b->IsEnabled());
  EXPECT_FLOAT_EQ(ChildAlpha(o), 0.2f);
  int disabled_clicks = 0;
  b->onDisabledClick += {b, [&disabled_clicks] { ++disabled_clicks; }};
  Click(b);
  EXPECT_EQ(vm_->bought, 1);
  EXPECT_EQ(disabled_clicks, 2);  // press and release
  vm_->CanBuy.Set(true);
  EXPECT_TRUE(b->IsEnabled());
  EXPECT_FLOAT_EQ(ChildAlpha(o), 0.8f);
  // The pressed look is a gradient while held.
  b->SimulatePress(true);
  EXPECT_TRUE(b->IsHighlighted());
  b->SimulatePress(false);
  EXPECT_FALSE(b->IsHighlighted());
}

TEST_F(ButtonsTest, CodeOverridesTheBindingUntilItChangesItsMind) {
  SceneObject* o = MakeButton("Button-Buy");
  UIButtonQor* b = Bound(o);
  b->SetEnabled(false, "labelNotNow");
  EXPECT_EQ(b->lockMessageLocalizationKey, "labelNotNow");
  b->SetEnabled(false);  // twice: dimmed once
  EXPECT_FLOAT_EQ(ChildAlpha(o), 0.2f);
  vm_->CanBuy.Set(false);
  vm_->CanBuy.Set(true);
  EXPECT_FALSE(b->IsEnabled());
  b->SetEnabled(true);
  EXPECT_TRUE(b->IsEnabled());
  EXPECT_FLOAT_EQ(ChildAlpha(o), 0.8f);
}

TEST_F(ButtonsTest, OnePressAtATime) {
  UIButtonQor* a = Bound(MakeButton("A"));
  UIButtonQor* second = Bound(MakeButton("B"));
  a->SimulatePress(true);
  EXPECT_EQ(UIButtonQor::Current(), a);
  // A second finger within the second is ignored while the first button is visible.
  second->SimulatePress(true);
  second->SimulatePress(false);
  EXPECT_EQ(vm_->bought, 0);
  EXPECT_EQ(UIButtonQor::Current(), a);
  for (int i = 0; i < 61; ++i) f_.runtime().Frame();
  // After a second the other press is accepted.
  a->SetState(true);  // keep the first held through the frames' stuck-press check
  for (int i = 0; i < 61; ++i) f_.runtime().Frame();
  second->SimulatePress(true);
  second->SimulatePress(false);
  EXPECT_EQ(vm_->bought, 1);
  EXPECT_EQ(UIButtonQor::Current(), nullptr);
}

TEST_F(ButtonsTest, UnknownTypeLogsAndDoesNothing) {
  UIButtonQor* b = Bound(MakeButton("Odd"));
  b->buttonType = static_cast<ButtonQorType>(5);
  Click(b);
  EXPECT_EQ(vm_->bought, 0);
}

TEST_F(ButtonsTest, NoBindingButtonLocksAndTellsReleasesOutside) {
  SceneObject* o = MakeButton("Button-Race");
  auto lock = SceneObject::Create("Lock", o);
  auto* lock_sprite = lock->AddComponent<TkSprite>().get();
  auto* b = o->AddComponent<NoBindingButton>().get();
  b->background = o->GetComponent<TkSprite>();
  b->lockSprite = lock_sprite;
  int clicks = 0, outside = 0, presses = 0;
  b->onAfterAnimationClick += {b, [&clicks] { ++clicks; }};
  b->onUnFocusedUnPressDelegates += {b, [&outside] { ++outside; }};
  b->onPressDelegates += {b, [&presses] { ++presses; }};
  b->SimulatePress();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presses, 1);
  b->SetState(true);
  b->SetState(false);  // a release that runs no action
  EXPECT_EQ(outside, 1);
  EXPECT_FALSE(b->IsHighlighted());
  b->DisableAndLock("");
  EXPECT_TRUE(lock->ActiveSelf());
  EXPECT_FLOAT_EQ(lock_sprite->Alpha(), 1);  // the lock itself is not dimmed
  EXPECT_FLOAT_EQ(ChildAlpha(o), 0.2f);
  b->SimulatePress();
  EXPECT_EQ(clicks, 1);
  b->SetEnabled(true);
  EXPECT_FALSE(lock->ActiveSelf());
  EXPECT_FLOAT_EQ(ChildAlpha(o), 0.8f);
}

TEST_F(ButtonsTest, PressOrSwipeByShareOfTheScreen) {
  auto o = SceneObject::Create("Swipe", f_.root());
  auto* s = o->AddComponent<PressOrSwipeButton>().get();
  int press = 0, left = 0, right = 0;
  s->OnPressEventDelegates += {s, [&press] { ++press; }};
  s->OnSwipeLeftEventDelegates += {s, [&left] { ++left; }};
  s->OnSwipeRightEventDelegates += {s, [&right] { ++right; }};
  // The canvas is 1920 units wide: a quarter is 480.
  const float cases[] = {479, 480, -480, 0};
  for (float d : cases) {
    s->OnPress(true);
    s->OnDrag({d, 0});
    s->OnPress(false);
  }
  EXPECT_EQ(press, 2);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 1);
}

}  // namespace

#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_rect.h"

namespace {

// A real click through the event system: pointer down and up on the button's collider; a
// release away from the button runs nothing.
TEST_F(ButtonsTest, InjectedClicksReachTheBoundCommand) {
  auto es = SceneObject::Create("EventSystem");
  auto* events = es->AddComponent<UiEventSystem>().get();
  screen_->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
  SceneObject* o = MakeButton("Button-Buy");
  o->AddComponent<TkCollider>();
  UIButtonQor* b = Bound(o);
  f_.canvas().Rebuild();
  // The button sits at the canvas centre: (960, 540) units, 2/3 of a pixel each.
  const glm::vec2 centre = glm::vec2(960, 540) * f_.canvas().Scale();
  // Down and up within one frame: the frame's check for a press left behind by a lost release
  // reads the real mouse, which these injected events do not move.
  events->InjectPointerDown(-1, centre);
  events->InjectPointerUp(-1, centre);
  f_.runtime().Frame();
  EXPECT_EQ(vm_->bought, 1);
  events->InjectPointerDown(-1, centre);
  events->InjectPointerUp(-1, centre + glm::vec2(400, 300));
  f_.runtime().Frame();
  EXPECT_EQ(vm_->bought, 1);
  EXPECT_FALSE(b->IsHighlighted());
}

}  // namespace

#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_scroll_view.h"

namespace {

// A button inside a scroll view, held by its controller: the drag component's scroll view is
// left to be found above, as the screens set it up. A press shows the pressed look, a drag of
// the view takes it back and runs nothing, and a still press clicks once the simulated press
// has run over the frames.
TEST_F(ButtonsTest, ButtonInAScrollViewShowsItsPressAndClicksOnlyWhenNotDragged) {
  auto scroll = SceneObject::Create("Scroll", screen_.get());
  scroll->AddComponent<TkPanel>();
  auto* view = scroll->AddComponent<TkScrollView>().get();
  auto o = SceneObject::Create("Button-Item", scroll.get());
  o->AddComponent<TkSprite>()->SetDimensions(200, 80);
  auto* b = o->AddComponent<UIButtonQor>().get();
  int clicks = 0;
  b->onAfterAnimationClick += {b, [&clicks] { ++clicks; }};
  o->AddComponent<TkDragScrollView>();
  auto* c = o->AddComponent<DraggableUIButtonQorController>().get();
  f_.runtime().Frame();
  ASSERT_TRUE(c->Initialized());
  EXPECT_FALSE(b->Enabled());

  c->OnPress(true);
  EXPECT_TRUE(b->IsHighlighted());
  view->OnPress(true);
  f_.runtime().Frame();
  EXPECT_FALSE(b->IsHighlighted());
  view->OnPress(false);
  c->OnPress(false);
  for (int i = 0; i < 20; ++i) f_.runtime().Frame();
  EXPECT_EQ(clicks, 0);

  c->OnPress(true);
  c->OnPress(false);
  EXPECT_FALSE(b->IsHighlighted());
  for (int i = 0; i < 20; ++i) f_.runtime().Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->Enabled());
}

}  // namespace
