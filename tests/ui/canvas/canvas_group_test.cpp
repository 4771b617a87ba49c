// A canvas group's alpha written in a template is the alpha its branch is drawn with,
// whichever of the group and the rectangle the template names first; fades of a group call
// back once they end, and only the latest fade of a group does.
#include "ui/canvas/canvas_group.h"

#include <gtest/gtest.h>

#include <string>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_rect.h"

namespace {

TEST(CanvasGroupTest, ATemplatesAlphaBecomesTheRectanglesGroupAlpha) {
  Runtime runtime;
  struct Case {
    const char* components;
    float alpha;
  };
  // The third case writes no Alpha at all and expects the default, 1, so a group added without a
  // value leaves its branch fully visible.
  for (Case c : {Case{"{UiRect: {}, CanvasGroup: {Alpha: 0}}", 0},
                 Case{"{CanvasGroup: {Alpha: 0.4}, UiRect: {}}", 0.4f},
                 Case{"{UiRect: {}, CanvasGroup: {}}", 1}}) {
    SCOPED_TRACE(c.components);
    std::string text = std::string("name: Group\ncomponents: ") + c.components + "\n";
    Ptr<Template> t = Template::Compile(ParseYaml(text, "group.yaml"), "group");
    Ptr<SceneObject> o = t->Instantiate(nullptr, true);
    auto* group = o->GetComponent<CanvasGroup>();
    auto* rect = o->GetComponent<UiRect>();
    ASSERT_TRUE(group && rect);
    EXPECT_FLOAT_EQ(rect->Alpha(), c.alpha);
    EXPECT_FLOAT_EQ(group->Alpha(), c.alpha);
    // The link has to outlast loading: a later change through the group must reach the rectangle
    // as well, not only the value the template gave.
    group->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(rect->Alpha(), 0.5f);
    Destroy(o.get());
  }
}

class CanvasFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests below measure time in frames, so the clock has to follow the frames and not real
    // time.
    runtime_.SetVirtualClock(true);
    object_ = SceneObject::Create("Group");
    object_->AddComponent<UiRect>();
    group_ = object_->AddComponent<CanvasGroup>().get();
  }
  void TearDown() override {
    Destroy(object_.get());
    runtime_.Frame();
    DependencyInjector::ClearCache();
  }
  // Fades from the present alpha with no delay. The callback writes through `calls`, usually a
  // local of the test body, so it must not run once that body has returned.
  void Fade(float to, float duration, int* calls) {
    CanvasGroupExtension::CrossFadeAlpha(group_, group_->Alpha(), to, duration, 0,
                                         {{object_.get(), [calls] { ++*calls; }}});
  }
  void FadeAfter(float from, float to, float duration, float delay, int* calls) {
    CanvasGroupExtension::CrossFadeAlpha(group_, from, to, duration, delay,
                                         {{object_.get(), [calls] { ++*calls; }}});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.Frame();
  }
  // Declared before `object_` so that it is destroyed after it, since members go in reverse order.
  Runtime runtime_;
  Ptr<SceneObject> object_;
  CanvasGroup* group_ = nullptr;
};

TEST_F(CanvasFadeTest, OnlyTheLatestFadeOfAGroupCallsBackAndSetsItsAlpha) {
  int first = 0, second = 0;
  Fade(0, 0.5f, &first);
  Frames(10);
  // Starts from wherever ten frames of the first fade left the alpha. The sixty frames that follow
  // outlast both durations, so `first` staying 0 means that fade was dropped, not that it was
  // still running.
  Fade(0.25f, 0.2f, &second);
  Frames(60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FLOAT_EQ(group_->Alpha(), 0.25f);
}

TEST_F(CanvasFadeTest, AnInstantFadeAfterADelayEndsWhenTheDelayHasPassed) {
  int calls = 0;
  // With a duration of 0 the delay alone decides the end: ten frames fall short of 0.5 s and must
  // leave the alpha at 1, forty in all are past it.
  FadeAfter(1, 0.2f, 0, 0.5f, &calls);
  Frames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(group_->Alpha(), 1);
  Frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(group_->Alpha(), 0.2f);
}

// A fade overtaken while it waits for its delay must not write its starting alpha over the
// newer fade's result once the delay is over.
TEST_F(CanvasFadeTest, AFadeOvertakenDuringItsDelayLeavesTheNewerAlpha) {
  int older = 0, newer = 0;
  FadeAfter(1, 0, 0.5f, 0.5f, &older);
  // No delay and no duration, so this fade finishes inside the call and `newer` is already 1
  // before a frame runs. The older one would have ended after 0.5 + 0.5 = 1 s, which the ninety
  // frames cover.
  FadeAfter(1, 0.3f, 0, 0, &newer);
  EXPECT_EQ(newer, 1);
  Frames(90);
  EXPECT_EQ(older, 0);
  EXPECT_FLOAT_EQ(group_->Alpha(), 0.3f);
}

TEST_F(CanvasFadeTest, AGroupDeactivatedMidFadeStaysWhereItWasWithoutTheCallback) {
  int calls = 0;
  FadeAfter(1, 0, 1, 0, &calls);
  Frames(30);
  object_->SetActive(false);
  float stopped = group_->Alpha();
  // The wide band only shows that the fade was under way and that deactivating the object did not
  // snap the alpha to 1 or 0.
  EXPECT_GT(stopped, 0.2f);
  EXPECT_LT(stopped, 0.8f);
  Frames(90);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(group_->Alpha(), stopped);
}

TEST_F(CanvasFadeTest, AFadeAskedForOnceTheRoutineRunnerIsGoneEndsAtOnceAndCallsBack) {
  // Resolved only so that a runner exists for Existing() to return; the result itself is not
  // needed.
  DependencyInjector::Resolve<ApplicationEventDispatcher>();
  ApplicationEventDispatcherBehaviour* runner = ApplicationEventDispatcherBehaviour::Existing();
  ASSERT_TRUE(runner);
  Destroy(runner->GameObject());
  int calls = 0;
  // No frame runs after this call, so the callback and the final alpha must both come from the
  // call itself, despite the 0.5 s duration.
  Fade(0, 0.5f, &calls);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(group_->Alpha(), 0);
}

}  // namespace
