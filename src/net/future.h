// A function run on a thread-pool worker, polled from the main thread without blocking.
// The worker stores the result or the failure and then signals; readers look at them only
// after the signal. A future whose result is never taken simply finishes on its worker.
#pragma once

#include <chrono>
#include <future>
#include <utility>

#include "platform/thread_pool.h"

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

  // TODO(ApplicationEventDispatcher): Then(dispatcher, action) and Then(component, action):
  // a routine that checks IsDone, waits one frame, then takes Get() and calls the action.

 private:
  std::shared_future<T> future_;
};
