// Widget animations: one play's finish events, fades both ways with delays, the pop, the
// booster's direction, and animated buttons that block their siblings only while they play.
#include <gtest/gtest.h>

#include "engine/binding/data_context.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_fixture.h"
#include "ui/animation/qor_animations.h"

namespace {

using ui::testing::UiFixture;

// Tests step time by hand through Frames. The engine runs 60 frames a second here, so a 0.2 s play
// takes 12 frames, and the counts below are chosen to land before or well after such an end.
class QorAnimationsTest : public ::testing::Test {
 protected:
  // Without a parent the widget hangs under the fixture's root. The local handle ends with this
  // call, so the returned raw pointer relies on the parent keeping the object, and it is dead once
  // the object is destroyed.
  SceneObject* Widget(const std::string& name, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create(name, parent ? parent : f_.root());
    o->AddComponent<TkWidget>();
    return o.get();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) f_.runtime().Frame();
  }
  float Alpha(SceneObject* o) { return o->GetComponent<TkWidget>()->Alpha(); }

  UiFixture f_;
};

TEST_F(QorAnimationsTest, APlayOwnsItsFinishEvents) {
  SceneObject* o = Widget("Fade");
  auto* a = o->AddComponent<QorAnimationAlpha>().get();
  a->Duration = 0.2f;
  int first = 0, second = 0;
  a->Play(true, Event<>::Handler{a, [&first] { ++first; }});
  // Three frames are 0.05 s of the 0.2 s fade, so the second Play interrupts a run that is still
  // going.
  Frames(3);
  a->Play(true, Event<>::Handler{a, [&second] { ++second; }});  // the first play is dropped
  Frames(30);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(a->Playing());
  EXPECT_FLOAT_EQ(Alpha(o), 1);
  a->Play(true, Event<>::Handler{a, [&first] { ++first; }});
  // Stop drops the handler without calling it; the 30 frames that follow show that no late call
  // comes either.
  a->Stop();
  Frames(30);
  EXPECT_EQ(first, 0);
}

TEST_F(QorAnimationsTest, FadesBackwardAndAfterADelay) {
  SceneObject* o = Widget("Fade");
  auto* a = o->AddComponent<QorAnimationAlpha>().get();
  a->ValueStart = 0.2f;
  a->ValueEnd = 0.8f;
  a->Duration = 0.1f;
  // Backward runs from ValueEnd to ValueStart, and Play itself applies the first value: alpha is
  // 0.8 before any frame has run.
  a->Play(false);
  EXPECT_FLOAT_EQ(Alpha(o), 0.8f);
  Frames(20);
  EXPECT_NEAR(Alpha(o), 0.2f, 1e-4);
  // A Delay of -1 holds the start for one second. After 50 frames (0.83 s) the fade is still
  // waiting; after 80 (1.33 s) it is past 1 + 0.1 s and has ended.
  a->Delay = -1;
  a->Play(true);
  Frames(50);  // within the second: still at the start
  EXPECT_NEAR(Alpha(o), 0.2f, 1e-4);
  Frames(30);
  EXPECT_NEAR(Alpha(o), 0.8f, 1e-4);
}

TEST_F(QorAnimationsTest, ParentFadesInThenPlaysItsChild) {
  SceneObject* parent = Widget("Parent");
  SceneObject* child = Widget("Child", parent);
  auto* pa = parent->AddComponent<QorAnimationAlpha>().get();
  pa->Duration = 0.1f;
  pa->PlayChildAnimations = true;
  auto* ca = child->AddComponent<QorAnimationAlpha>().get();
  ca->Duration = 0.1f;
  int done = 0;
  pa->Play(true, Event<>::Handler{pa, [&done] { ++done; }});
  // Eight frames are 0.13 s: the parent's own 0.1 s fade is over and the child's is under way. The
  // parent's finish event waits for the child, so `done` is still 0.
  Frames(8);
  EXPECT_TRUE(ca->Playing());
  EXPECT_EQ(done, 0);
  Frames(20);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(Alpha(child), 1);
}

TEST_F(QorAnimationsTest, ScalePopAndBoosterDirection) {
  SceneObject* o = Widget("Pop");
  auto* s = o->AddComponent<QorAnimationScale>().get();
  s->ResetToStart();
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1.5f);
  EXPECT_FLOAT_EQ(Alpha(o), 0);
  int done = 0;
  // Backward does not reverse the pop: it still ends at scale 1 and alpha 1, and calls its handler
  // once.
  s->Play(false, Event<>::Handler{s, [&done] { ++done; }});
  Frames(70);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(o->LocalScale().x, 1);
  EXPECT_FLOAT_EQ(Alpha(o), 1);

  class VMBoost : public BindingContext {
   public:
    Property<int> State{this, "State", 2};
  };
  auto vm = New<VMBoost>();
  SceneObject* b = Widget("Booster");
  b->AddComponent<DataContext>()->SetContext(vm);
  SceneObject* fill = Widget("Fill", b);
  auto* sprite = fill->AddComponent<TkSprite>().get();
  auto* binding = b->AddComponent<ForwardBackwardUCBoosterAnimationBinding>().get();
  // The path names the property to read, so it is set, like the context above, before
  // UpdateBinding is called.
  binding->path = "State";
  binding->UpdateBinding();
  auto* booster = b->AddComponent<QorAnimationUCBooster>().get();
  booster->ProgressSprite = sprite;
  booster->Awake();
  int finished = 0;
  booster->Play(true, Event<>::Handler{booster, [&finished] { ++finished; }});
  EXPECT_EQ(finished, 1);  // bit 2 set: at once, nothing shown
  EXPECT_FALSE(fill->ActiveSelf());
  // State 1 is binary 01, so the bit that ended the first play at once is clear. This play shows
  // the fill inside Play, before a frame runs, and needs frames to finish.
  vm->State.Set(1);
  booster->Play(true, Event<>::Handler{booster, [&finished] { ++finished; }});
  EXPECT_TRUE(fill->ActiveSelf());
  Frames(20);
  EXPECT_EQ(finished, 2);
  // A forward play empties the sprite: it ends at a fill amount of 0.
  EXPECT_FLOAT_EQ(sprite->FillAmount(), 0);
}

TEST_F(QorAnimationsTest, AnimatedButtonsBlockSiblingsOnlyWhilePlaying) {
  SceneObject* group = Widget("Group");
  SceneObject* a = Widget("A", group);
  SceneObject* b = Widget("B", group);
  // Only A gets an animation; B has none, which is what lets its click finish without a frame
  // later on.
  auto* fade = a->AddComponent<QorAnimationAlpha>().get();
  fade->Duration = 0.2f;
  auto* ba = a->AddComponent<UIButtonAnimated>().get();
  auto* bb = b->AddComponent<UIButtonAnimated>().get();
  int before = 0, after = 0, other = 0;
  ba->ActionsBeforeAnimation += {ba, [&before] { ++before; }};
  ba->ActionsAfterAnimation += {ba, [&after] { ++after; }};
  bb->ActionsBeforeAnimation += {bb, [&other] { ++other; }};
  bb->ActionsAfterAnimation += {bb, [&other] { ++other; }};
  // The click runs the first list immediately; the second waits for the 0.2 s fade to end.
  ba->OnClick();
  EXPECT_EQ(before, 1);
  EXPECT_TRUE(ba->InProgress());
  bb->OnClick();  // the sibling plays: nothing
  EXPECT_EQ(other, 0);
  Frames(30);
  EXPECT_EQ(after, 1);
  bb->OnClick();  // without an animation both lists run at once
  EXPECT_EQ(other, 2);
  // A stopped animation leaves no click in progress behind it.
  ba->OnClick();
  // Stopping the fade must also release the group. If A still counted as in progress, B's click
  // would be ignored and `other` would stay at 2 instead of rising by one for each list.
  fade->Stop();
  bb->OnClick();
  EXPECT_EQ(other, 4);
}

// A prize box whose moving parts are destroyed while it opens still finishes its opening.
TEST_F(QorAnimationsTest, PrizeBoxOpensToTheEndWhenItsPartsGoAway) {
  SceneObject* box = Widget("PrizeBox");
  auto* open = box->AddComponent<QorAnimationUCPrizeBox>().get();
  open->shadowGO = Widget("Shadow", box);
  open->mainGO = Widget("Main", box);
  open->labelGO = Widget("Label", box);
  open->boxCenterGO = Widget("Center", box);
  open->grayBoxGO = Widget("Gray", box);
  open->whitePartLeftGO = Widget("WhiteLeft", box);
  open->whitePartRightGO = Widget("WhiteRight", box);
  open->whitePartTopGO = Widget("WhiteTop", box);
  SceneObject* hex = Widget("FillHex", box);
  hex->AddComponent<TkSprite>();
  open->fillHexGO = hex;
  // Awake is called by hand once all the parts are assigned.
  open->Awake();
  int finished = 0;
  open->Play(true, Event<>::Handler{open, [&finished] { ++finished; }});
  Frames(2);  // the shadow and the box are moving
  Destroy(open->shadowGO.get());
  Destroy(open->mainGO.get());
  Frames(4);
  Destroy(hex);  // while it fills
  // With the six frames before, this makes 3.1 s. The finish must come exactly once: a step
  // waiting for a destroyed part would never end, and one that ended twice would count twice.
  Frames(180);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(open->Playing());
}

}  // namespace
