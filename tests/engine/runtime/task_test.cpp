/*
 * Runs three routines that each co_await a Task<int> and checks that a value, an exception and a
 * cancellation all resume them. Waiter turns each outcome into a line of text, and after a few
 * hand-run frames the test compares the whole list, order included.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/runtime/component.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/task.h"

namespace {

class Waiter : public Component {
  REFLECTED;

 public:
  std::vector<std::string> seen;
  Routine WaitFor(Ptr<Task<int>> task) {
    // TaskCanceled is caught ahead of std::exception, so a cancellation is not recorded as a
    // failure.
    try {
      int v = co_await Await(task);
      seen.push_back("value " + std::to_string(v));
    } catch (const TaskCanceled&) {
      seen.push_back("cancelled");
    } catch (const std::exception& e) {
      seen.push_back(std::string("failed ") + e.what());
    }
  }
};
REFLECT(Waiter, Component);

TEST(Task, RoutinesWaitForResultsFailuresAndCancellation) {
  Runtime runtime;
  runtime.SetVirtualClock(true);
  auto* waiter = SceneObject::Create("W")->AddComponent<Waiter>().get();

  std::promise<int> promise;
  auto fromThread = Task<int>::FromFuture(promise.get_future());
  waiter->StartRoutine(waiter->WaitFor(fromThread));
  // The join guarantees the value is set before any frame runs, whatever the thread timing.
  std::thread([&] { promise.set_value(7); }).join();

  auto failing = New<Task<int>>();
  waiter->StartRoutine(waiter->WaitFor(failing));
  failing->SetException(std::make_exception_ptr(std::runtime_error("no answer")));

  CancellationSource source;
  // Gets no value, so only source.Cancel() settles this task during the frames.
  std::promise<int> never;
  auto cancelled = Task<int>::FromFuture(never.get_future(), source.GetToken());
  waiter->StartRoutine(waiter->WaitFor(cancelled));
  source.Cancel();

  for (int i = 0; i < 3; ++i) runtime.Frame();
  EXPECT_EQ(waiter->seen, (std::vector<std::string>{"value 7", "failed no answer", "cancelled"}));
  EXPECT_FALSE(cancelled->SetResult(1));  // the first outcome wins
}

}  // namespace
