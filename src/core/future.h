// A function run on a thread-pool worker, polled from the main thread without blocking.
// The worker stores the result or the failure and then signals; readers look at them only
// after the signal. A future whose result is never taken simply finishes on its worker.
#pragma once

#include <chrono>
#include <future>
#include <utility>

#include "core/application_event_dispatcher.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/routine.h"
#include "platform/thread_pool.h"

template <class T>
class Future;

namespace detail {
template <class T>
Routine WaitUntilDone(Future<T> future, Callback<T> action) {
  // A ready result goes to the action in the first step; otherwise one frame passes, and the
  // second step waits for the worker to end.
  if (!future.IsDone()) co_await NextFrame{};
  action.Fire(future.Get());
}
}  // namespace detail

template <class T>
class Future {
 public:
  Future() = default;
  // Queues `func` on the shared pool at once.
  template <class F>
  explicit Future(F func, platform::ThreadPool& pool = platform::ThreadPool::Shared())
      : future_(pool.Submit(std::move(func)).share()) {}

  bool Valid() const { return future_.valid(); }
  // Whether the function has ended; never waits.
  bool IsDone() const {
    return future_.valid() &&
           future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  // Waits without limit; raises the function's failure (the same object on every call).
  T Get() const { return future_.get(); }
  // Waits at most `millis` (below 1: without limit); the default value when still unset.
  T Get(int millis) const {
    if (millis < 1) return Get();
    if (future_.wait_for(std::chrono::milliseconds(millis)) != std::future_status::ready)
      return T{};
    return Get();
  }

  // Calls `action` with the result on the main thread, in a routine on the dispatcher's hidden
  // component (or on `component`, stopping with it): at once when the function has ended, else
  // on the next frame, which waits in Get() for it (a failure ends the routine and is logged).
  void Then(ApplicationEventDispatcher& dispatcher, Callback<T> action) const;
  void Then(Component& component, Callback<T> action) const;

 private:
  std::shared_future<T> future_;
};

template <class T>
void Future<T>::Then(ApplicationEventDispatcher& dispatcher, Callback<T> action) const {
  dispatcher.StartCoroutine(detail::WaitUntilDone(*this, std::move(action)));
}

template <class T>
void Future<T>::Then(Component& component, Callback<T> action) const {
  component.StartRoutine(detail::WaitUntilDone(*this, std::move(action)));
}
