// A flow of steps that report through callbacks, read top to bottom in one routine.
#include "engine/runtime/awaitable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

// What the flow's steps stand for: a popup that closes later, a request answered or failed
// later, a step that ends the flow by never calling back.
class Steps : public Object {
 public:
  Callback<> pendingClose;
  Callback<int> pendingAnswer;
  Callback<std::string> pendingFailure;
  Event<> closed;

  void ShowNothing(Callback<> next) { next.Fire(); }
  void ShowPopup(Callback<> next) { pendingClose = std::move(next); }
  void EndHere(Callback<>) {}
  void Send(Callback<int> ok, Callback<std::string> failed) {
    pendingAnswer = std::move(ok);
    pendingFailure = std::move(failed);
  }
};

class Flow : public Component {
  REFLECTED;

 public:
  Ptr<Steps> steps = New<Steps>();
  std::vector<std::string> seen;

  Routine Run() {
    if (!co_await Called([this](Callback<> n) { steps->ShowNothing(n); })) co_return;
    seen.push_back("nothing shown");
    if (!co_await Called([this](Callback<> n) { steps->ShowPopup(n); })) co_return;
    seen.push_back("popup closed");
    try {
      int answer = co_await Answered<int, std::string>(
          [this](Callback<int> ok, Callback<std::string> failed) { steps->Send(ok, failed); });
      seen.push_back("answer " + std::to_string(answer));
    } catch (const RequestFailedWith<std::string>& e) {
      seen.push_back("failed: " + std::get<0>(e.Failure));
    }
    co_await Fired(steps->closed);
    seen.push_back("event");
    if (!co_await Called([this](Callback<> n) { steps->EndHere(n); })) {
      seen.push_back("ended");
      co_return;
    }
    seen.push_back("went on");
  }
};
REFLECT(Flow, Component);

class AwaitableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.SetVirtualClock(true);
    flow = SceneObject::Create("Flow")->AddComponent<Flow>().get();
  }
  Runtime runtime;
  Flow* flow = nullptr;
};

TEST_F(AwaitableTest, StepsRunInOrderAndGoOnWhenTheyCallBack) {
  flow->StartRoutine(flow->Run());
  // A step that calls back at once costs no frame; the popup's step waits for its close.
  EXPECT_EQ(flow->seen, (std::vector<std::string>{"nothing shown"}));
  runtime.Frame();
  runtime.Frame();
  EXPECT_EQ(flow->seen.size(), 1u);
  flow->steps->pendingClose.Fire();
  flow->steps->pendingClose.Fire();  // a second call does nothing
  runtime.Frame();
  EXPECT_EQ(flow->seen.back(), "popup closed");
  flow->steps->pendingAnswer.Fire(42);
  flow->steps->pendingFailure.Fire("late");  // the first outcome wins
  runtime.Frame();
  EXPECT_EQ(flow->seen.back(), "answer 42");
  flow->steps->closed.Fire();
  runtime.Frame();
  // The last step drops its callback: the flow ends there instead of waiting for ever.
  EXPECT_EQ(flow->seen, (std::vector<std::string>{"nothing shown", "popup closed", "answer 42",
                                                  "event", "ended"}));
  EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(AwaitableTest, AFailedRequestReachesTheFlowAsAnException) {
  flow->StartRoutine(flow->Run());
  flow->steps->pendingClose.Fire();
  runtime.Frame();
  flow->steps->pendingFailure.Fire("no connection");
  runtime.Frame();
  EXPECT_EQ(flow->seen.back(), "failed: no connection");
}

TEST_F(AwaitableTest, ARequestDroppedWithoutAnAnswerFails) {
  flow->StartRoutine(flow->Run());
  flow->steps->pendingClose.Fire();
  runtime.Frame();
  // Both callbacks gone uncalled, as when the client that held them is cleared.
  flow->steps->pendingAnswer = nullptr;
  flow->steps->pendingFailure = nullptr;
  runtime.Frame();
  ASSERT_EQ(flow->seen.size(), 2u);
  EXPECT_EQ(flow->seen.back(), "popup closed");  // the exception left the routine
  EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(AwaitableTest, AFlowWhoseOwnerIsDestroyedNeverResumes) {
  flow->StartRoutine(flow->Run());
  Ptr<Steps> steps = flow->steps;
  auto seen = flow->seen;
  Destroy(flow->GameObject());
  runtime.Frame();
  // The popup closes after its owner went: nobody is resumed, nothing is touched.
  steps->pendingClose.Fire();
  runtime.Frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"nothing shown"}));
  EXPECT_EQ(runtime.Routines().Count(), 0u);
}

}  // namespace
