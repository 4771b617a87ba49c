// Clip-range animations: ranges forward, backward and whole, the wrapper's looping with Stop
// and Cancel, sequences and shots that end once, and a screen animator whose show pre-empts a
// running hide without counting the hide's late triggers.
#include "ui/animation/clip_animations.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime/scene_object.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"

namespace {

// A clip that moves localPosition.x from `from` to `to` over `seconds`.
Ptr<AnimationClip> Slide(std::string name, float from, float to, float seconds = 1) {
  auto clip = New<AnimationClip>();
  clip->name = std::move(name);
  clip->frameRate = 30;
  clip->tracks.push_back(
      {"", "Transform", "localPosition.x", AnimationCurve::Linear(0, from, seconds, to)});
  return clip;
}

// Finishes when Play is called, or when stopped: a stand-in animation with a visible log.
class CountingAnimation : public IAnimation {
  REFLECTED;

 public:
  void Play(Callback<> done) override {
    ++plays;
    done_ = std::move(done);
  }
  void Stop() override {
    ++stops;
    Finish();
  }
  void Finish() {
    Callback<> d = std::exchange(done_, {});
    if (d) d.Fire();
  }
  int plays = 0, stops = 0;

 private:
  Callback<> done_;
};

}  // namespace

REFLECT(CountingAnimation, IAnimation);

namespace {

class ClipAnimationsTest : public ui::testing::UiScreensTest {
 protected:
  SceneObject* Animated(const std::string& name, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create(name, parent ? parent : root_.get());
    o->AddComponent<ClipPlayer>();
    return o.get();
  }
  float X(SceneObject* o) { return o->LocalPosition().x; }

  void SetUp() override {
    UiScreensTest::SetUp();
    root_ = SceneObject::Create("Root");
  }
  Ptr<SceneObject> root_;
};

TEST_F(ClipAnimationsTest, RangesPlayForwardBackwardAndWhole) {
  SceneObject* o = Animated("Gauge");
  auto frame = New<AnimationFrame>();
  frame->animation = o->GetComponent<ClipPlayer>();
  frame->clip = Slide("slide", 0, 10, 2);

  // No range: the whole clip from 0 to its length at speed 1.
  EXPECT_FALSE(frame->HasRange());
  EXPECT_FLOAT_EQ(frame->Start(), 0);
  EXPECT_FLOAT_EQ(frame->End(), 2);
  EXPECT_FLOAT_EQ(frame->Speed(), 1);
  frame->Play();
  EXPECT_TRUE(frame->IsPlaying());
  Frames(60);
  EXPECT_NEAR(X(o), 5, 0.3f);
  Frames(70);
  EXPECT_FALSE(frame->IsPlaying());
  EXPECT_FLOAT_EQ(X(o), 10);

  // Frames 30 to 0 over one second at 30 frames a second: backwards from 1 s at speed -1.
  frame->startSample = 30;
  frame->endSample = 0;
  frame->length = 1;
  EXPECT_FLOAT_EQ(frame->Start(), 1);
  EXPECT_FLOAT_EQ(frame->End(), 0);
  EXPECT_FLOAT_EQ(frame->Speed(), -1);
  EXPECT_FLOAT_EQ(frame->Evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(frame->Evaluate(3), 0);
  frame->Play();
  EXPECT_EQ(frame->State()->speed, -1);
  Frames(15);
  EXPECT_NEAR(X(o), 3.75f, 0.2f);  // a quarter second back from 1 s of a 0..10 over 2 s clip
  Frames(50);
  EXPECT_FALSE(frame->IsPlaying());
  EXPECT_FLOAT_EQ(X(o), 0);

  // Cancel leaves the pose where it was; Stop takes the end pose.
  frame->Play();
  Frames(6);
  const float mid = X(o);
  frame->Cancel();
  Frames(3);
  EXPECT_FLOAT_EQ(X(o), mid);
  frame->Play();
  Frames(3);
  frame->Stop();
  EXPECT_FLOAT_EQ(X(o), 0);
  EXPECT_FALSE(frame->IsPlaying());

  // The setters store seconds as frames.
  frame->SetEnd(0.5f);
  EXPECT_FLOAT_EQ(frame->endSample, 15);
}

TEST_F(ClipAnimationsTest, AFrameWithoutClipFailsAndOneWhosePlayerGoesStops) {
  SceneObject* o = Animated("Gauge");
  auto frame = New<AnimationFrame>();
  frame->animation = o->GetComponent<ClipPlayer>();
  try {
    frame->SampleStart();
    FAIL() << "sampled without a clip";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Frame has no clip assigned");
  }
  EXPECT_THROW(frame->Play(), std::runtime_error);

  frame->clip = Slide("slide", 0, 10, 1);
  frame->Play();
  Frames(2);
  Destroy(o->GetComponent<ClipPlayer>());
  Frames(2);
  EXPECT_FALSE(frame->IsPlaying());
}

TEST_F(ClipAnimationsTest, TheWrapperLoopsWithoutCallbackUntilStopOrCancel) {
  SceneObject* o = Animated("Ticker");
  auto* a = o->AddComponent<UIAnimationLegacy>().get();
  a->frame->clip = Slide("tick", 0, 10, 0.25f);
  a->loop = true;
  int calls = 0;
  a->Play({{a, [&calls] { ++calls; }}});
  Frames(20);
  EXPECT_EQ(calls, 1);  // after the first run only
  EXPECT_TRUE(a->IsPlaying());
  Frames(40);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(a->IsPlaying());  // still looping

  // Stop ends the loop after one more callback.
  a->Play({{a, [&calls] { ++calls; }}});
  Frames(3);
  a->Stop();
  EXPECT_FLOAT_EQ(X(o), 10);
  Frames(30);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(a->loop);

  // Cancel ends it with no callback and switches looping off.
  a->Play({{a, [&calls] { ++calls; }}});
  Frames(3);
  a->Cancel();
  Frames(30);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_FALSE(a->loop);
}

TEST_F(ClipAnimationsTest, SequencesAndShotsEndOnce) {
  SceneObject* o = Animated("Compose");
  std::vector<CountingAnimation*> items;
  auto* seq = o->AddComponent<UIAnimationSequence>().get();
  for (int i = 0; i < 3; ++i) {
    items.push_back(SceneObject::Create("Item", o)->AddComponent<CountingAnimation>().get());
    seq->Sequence.emplace_back(items.back());
  }
  EXPECT_EQ(seq->AnimationName(), "Compose");

  int ends = 0;
  seq->Play({{seq, [&ends] { ++ends; }}});
  seq->Play({{seq, [&ends] { ends += 100; }}});  // ignored while running
  EXPECT_EQ(items[0]->plays, 1);
  items[0]->Finish();
  EXPECT_EQ(items[1]->plays, 1);
  seq->Stop();  // during the second: it is stopped, and its late callback starts nothing
  EXPECT_EQ(items[1]->stops, 1);
  EXPECT_EQ(items[2]->plays, 0);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(seq->Index(), -1);

  seq->Play({{seq, [&ends] { ++ends; }}});
  for (CountingAnimation* item : items) item->Finish();
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(items[2]->plays, 1);

  auto* shot = SceneObject::Create("Shot", o)->AddComponent<UIAnimationShot>().get();
  for (CountingAnimation* item : items) shot->Shot.emplace_back(item);
  int shotEnds = 0;
  shot->Play({{shot, [&shotEnds] { ++shotEnds; }}});
  EXPECT_EQ(items[2]->plays, 2);
  items[0]->Finish();
  items[2]->Finish();
  EXPECT_EQ(shotEnds, 0);
  items[1]->Finish();
  EXPECT_EQ(shotEnds, 1);

  // Stop mid-play: the items' callbacks and the stop together end the shot once.
  shot->Play({{shot, [&shotEnds] { ++shotEnds; }}});
  items[0]->Finish();
  shot->Stop();
  EXPECT_EQ(shotEnds, 2);

  // With no items the callers still hear the end.
  auto* empty = SceneObject::Create("Empty", o)->AddComponent<UIAnimationShot>().get();
  empty->Play({{empty, [&shotEnds] { ++shotEnds; }}});
  EXPECT_EQ(shotEnds, 3);
}

TEST_F(ClipAnimationsTest, AScreenShowsAndHidesThroughItsTriggers) {
  SceneObject* screen = root_.get();
  auto* animator = screen->AddComponent<ScreenAnimator>().get();
  SceneObject* a = Animated("A", screen);
  SceneObject* b = Animated("B", a);
  b->SetActive(false);  // inactive triggers are collected too
  for (SceneObject* o : {a, b}) {
    auto* t = o->AddComponent<UIAppearanceAnimation>().get();
    t->show->clip = Slide("in", -100, 0, 0.2f);
    t->hide->clip = Slide("out", 0, 100, 0.2f);
  }
  a->GetComponent<UIAppearanceAnimation>()->show->delay = 0.3f;
  animator->Initialize();
  ASSERT_EQ(animator->triggers.size(), 2u);

  animator->SampleShowStart();
  EXPECT_FLOAT_EQ(X(a), -100);
  EXPECT_FLOAT_EQ(X(b), -100);

  int shown = 0, hidden = 0;
  animator->Show({{animator, [&shown] { ++shown; }}});
  EXPECT_TRUE(animator->Playing());
  Frames(12);
  EXPECT_FLOAT_EQ(X(a), -100);  // still waiting for its delay
  Frames(40);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(animator->Playing());
  EXPECT_FLOAT_EQ(X(a), 0);

  // A show while the hide runs: the hide's callback first, then the show, which the hide's
  // late triggers do not finish early.
  animator->Hide({{animator, [&hidden, &shown] {
                     EXPECT_EQ(shown, 1);
                     ++hidden;
                   }}});
  Frames(3);
  animator->Show({{animator, [&shown] { ++shown; }}});
  EXPECT_EQ(hidden, 1);
  Frames(10);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(animator->Playing());
  Frames(40);
  EXPECT_EQ(shown, 2);
  EXPECT_FLOAT_EQ(X(a), 0);

  // Stop while showing ends it and calls back; with no triggers the callback comes at once.
  animator->Hide({{animator, [&hidden] { ++hidden; }}});
  animator->Stop();
  EXPECT_EQ(hidden, 2);
  EXPECT_FALSE(animator->Playing());
  animator->Stop();
  EXPECT_EQ(hidden, 2);
  animator->triggers.clear();
  animator->Show({{animator, [&shown] { ++shown; }}});
  EXPECT_EQ(shown, 3);
}

}  // namespace

namespace {

class AnimatedScreen : public ScreenController {
  REFLECTED;
};

}  // namespace

REFLECT(AnimatedScreen, ScreenController);

namespace {

// A screen with a clip animator shows and hides through its triggers rather than fading.
TEST_F(ClipAnimationsTest, AScreenWithAnAnimatorUsesItToShowAndHide) {
  Write("test/Screen-Animated.yaml",
        "components:\n"
        "  UiRect: {anchor: stretch}\n"
        "  ScreenAnimator: {}\n"
        "  AnimatedScreen: {}\n"
        "children:\n"
        "  - name: Panel\n"
        "    components:\n"
        "      UiRect: {}\n"
        "      ClipPlayer: {}\n"
        "      UIAppearanceAnimation: {}\n");
  AnimatedScreen* s = Ui().Open<AnimatedScreen>();
  ASSERT_TRUE(s);
  auto* panel = s->GameObject()->Find("Panel");
  auto* trigger = panel->GetComponent<UIAppearanceAnimation>();
  ASSERT_EQ(s->GetComponent<ScreenAnimator>()->triggers.size(), 1u);
  trigger->show->clip = Slide("in", -300, 0, 0.3f);
  trigger->hide->clip = Slide("out", 0, 300, 0.3f);
  Frame();
  EXPECT_LT(X(panel), -100);  // posed at the show's start, not faded out
  EXPECT_FLOAT_EQ(s->GetComponent<CanvasGroup>()->Alpha(), 1);
  ASSERT_TRUE(Until([&] { return s->Shown(); }));
  EXPECT_FLOAT_EQ(X(panel), 0);
  s->CloseScreen();
  Frames(10);
  EXPECT_GT(X(panel), 50);
}

}  // namespace
