// Awaitable tasks with cancellation: a result that arrives later, from a worker thread, a
// callback or a future, and that routines can wait for on the main thread.
//
//   auto task = Task<int>::FromFuture(pool.Submit([] { return Work(); }), token);
//   int value = co_await Await(task);     // in a routine; throws TaskCanceled when cancelled
//
// Completing, failing and cancelling are safe from any thread; the first one wins.
#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"

class TaskCanceled : public std::runtime_error {
 public:
  TaskCanceled() : std::runtime_error("the task was cancelled") {}
};

// Asks for cancellation; tokens made from it see the request.
class CancellationSource {
 public:
  void Cancel() noexcept { state_->store(true); }
  bool IsCancellationRequested() const noexcept { return state_->load(); }
  class Token {
   public:
    Token() = default;
    bool IsCancellationRequested() const noexcept { return state_ && state_->load(); }

   private:
    friend class CancellationSource;
    explicit Token(std::shared_ptr<std::atomic<bool>> s) : state_(std::move(s)) {}
    std::shared_ptr<std::atomic<bool>> state_;
  };
  Token GetToken() const { return Token(state_); }

 private:
  std::shared_ptr<std::atomic<bool>> state_ = std::make_shared<std::atomic<bool>>(false);
};
using CancellationToken = CancellationSource::Token;

template <class T>
class Task : public Object {
 public:
  enum class State { Running, Completed, Faulted, Canceled };

  // A task that a future completes; polled whenever someone asks.
  static Ptr<Task> FromFuture(std::future<T> future, CancellationToken token = {}) {
    auto task = New<Task>();
    task->future_ = std::move(future);
    task->token_ = token;
    return task;
  }
  static Ptr<Task> FromResult(T value) {
    auto task = New<Task>();
    task->SetResult(std::move(value));
    return task;
  }

  bool SetResult(T value) {
    std::lock_guard lock(mutex_);
    if (state_ != State::Running) return false;
    value_ = std::move(value);
    state_ = State::Completed;
    return true;
  }
  bool SetException(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    if (state_ != State::Running) return false;
    error_ = error;
    state_ = State::Faulted;
    return true;
  }
  bool Cancel() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Running) return false;
    state_ = State::Canceled;
    return true;
  }
  void SetToken(CancellationToken token) { token_ = token; }

  State GetState() {
    Poll();
    std::lock_guard lock(mutex_);
    return state_;
  }
  bool IsDone() { return GetState() != State::Running; }

  // The result; rethrows the failure, or throws TaskCanceled. Only once done.
  T Result() {
    State s = GetState();
    std::lock_guard lock(mutex_);
    if (s == State::Faulted) std::rethrow_exception(error_);
    if (s == State::Canceled) throw TaskCanceled();
    if (s == State::Running) throw std::logic_error("the task has not finished");
    return *value_;
  }

 private:
  void Poll() {
    if (token_.IsCancellationRequested()) Cancel();
    if (!future_.valid()) return;
    if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    try {
      SetResult(future_.get());
    } catch (...) {
      SetException(std::current_exception());
    }
  }

  std::mutex mutex_;
  State state_ = State::Running;
  std::optional<T> value_;
  std::exception_ptr error_;
  std::future<T> future_;
  CancellationToken token_;
};

namespace detail {
template <class T>
struct TaskAwaiter {
  Ptr<Task<T>> task;
  bool await_ready() { return task->IsDone(); }
  void await_suspend(std::coroutine_handle<> h) {
    WaitAwaiter{RoutineScheduler::WaitKind::Until, 0, [t = task] { return t->IsDone(); }}
        .await_suspend(h);
  }
  T await_resume() { return task->Result(); }
};
}  // namespace detail

// `co_await Await(task)` in a routine: checked once a frame until the task is done.
template <class T>
detail::TaskAwaiter<T> Await(Ptr<Task<T>> task) {
  return {std::move(task)};
}
