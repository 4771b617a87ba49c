// Routines: coroutines that run over frames.
//
//   Routine Hud::Intro(std::string text) {     // parameters by value: checked at compile time
//     co_await NextFrame{};
//     co_await Seconds{1};                     // scaled time; RealSeconds for unscaled
//     co_await WaitUntil{[this] { return ready_; }};
//     co_await Fade(1);                        // another routine, run to its end
//   }
//   StartRoutine(Intro("go"));                 // on a component; stops with it
//
// A member routine's promise keeps `this` alive, so `co_await other->Slow()` cannot outlive
// `other`. A routine stops when the object it was started on is destroyed or freed; the
// frame and all its locals are destroyed then. Reference parameters and lambdas cannot be
// routines (they would dangle after the first suspension): that fails to compile.
// An exception in a routine ends it and reaches the routine that awaits it; at the top it
// is logged.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/runtime/object.h"

class RoutineScheduler;

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    promise_type() = default;
    template <class First, class... Rest>
    promise_type(First& first, Rest&...) {
      if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<First>>) {
        owner = Ptr<Object>(const_cast<Object*>(static_cast<const Object*>(&first)));
      }
    }

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    Ptr<Object> owner;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const noexcept { return static_cast<bool>(h_); }
  bool Done() const noexcept { return !h_ || h_.done(); }

  // Awaiting a routine runs it to its end inside the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
    h_.promise().continuation = caller;
    return h_;
  }
  void await_resume() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
  }

  Handle handle() const noexcept { return h_; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() noexcept {
    if (h_) h_.destroy();
    h_ = nullptr;
  }
  Handle h_;
};

namespace detail {
template <class T>
constexpr bool kIsObjectRef =
    std::is_lvalue_reference_v<T> && std::is_base_of_v<Object, std::remove_cvref_t<T>>;

template <class... A>
constexpr bool RoutineParamsOk() {
  return (!std::is_reference_v<A> && ...);
}
template <class First, class... Rest>
constexpr bool RoutineSignatureOk() {
  if constexpr (kIsObjectRef<First>) {
    return RoutineParamsOk<Rest...>();  // a member routine of an object
  } else {
    return RoutineParamsOk<First, Rest...>();
  }
}
}  // namespace detail

template <class... A>
struct std::coroutine_traits<Routine, A...> {
  static_assert(sizeof...(A) == 0 || detail::RoutineSignatureOk<A...>(),
                "a routine takes its parameters by value and is a member of an Object or a "
                "free function; lambdas and reference parameters would dangle");
  using promise_type = Routine::promise_type;
};

// What a routine can wait for.
struct NextFrame {};
struct NextFixedStep {};
struct EndOfFrame {};
struct Seconds {
  double seconds = 0;
};
struct RealSeconds {
  double seconds = 0;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

// Runs the routines of one runtime. Routines are resumed in the order they started.
class RoutineScheduler {
 public:
  enum class WaitKind { None, Frame, FixedStep, EndOfFrame, Scaled, Real, Until, While };

  // Starts a routine on behalf of `owner` (may be null): it runs at once up to its first
  // wait, and is stopped when `owner` is destroyed or freed.
  void Start(Routine routine, Object* owner);
  // Stops every routine started for `owner`.
  void StopAll(const Object* owner);
  void StopEverything();
  size_t Count() const noexcept { return tasks_.size(); }

  // The runtime's phases. `scaled_now` and `real_now` are the clocks in seconds.
  void RunFrame(double scaled_now, double real_now);
  void RunFixedStep();
  void RunEndOfFrame();

  // Used by the awaiters: the task being resumed now waits.
  void Wait(WaitKind kind, std::coroutine_handle<> resume_at, double until = 0,
            std::function<bool()> condition = {});
  static RoutineScheduler* Current() noexcept;
  double ScaledNow() const noexcept { return scaled_now_; }
  double RealNow() const noexcept { return real_now_; }

 private:
  struct Task {
    Routine root;
    Ref<Object> owner;
    bool has_owner = false;
    WaitKind wait = WaitKind::None;
    std::coroutine_handle<> resume_at;
    double until = 0;
    std::function<bool()> condition;
    bool stopped = false;
    uint64_t id = 0;
  };
  void Resume(Task& task);
  void RunKind(WaitKind kind);
  bool OwnerGone(const Task& task) const;
  void Compact();

  std::vector<std::unique_ptr<Task>> tasks_;
  Task* current_ = nullptr;
  double scaled_now_ = 0;
  double real_now_ = 0;
  uint64_t next_id_ = 1;
  int running_ = 0;
};

namespace detail {
struct WaitAwaiter {
  RoutineScheduler::WaitKind kind;
  double until = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
}  // namespace detail

detail::WaitAwaiter operator co_await(NextFrame);
detail::WaitAwaiter operator co_await(NextFixedStep);
detail::WaitAwaiter operator co_await(EndOfFrame);
detail::WaitAwaiter operator co_await(Seconds s);
detail::WaitAwaiter operator co_await(RealSeconds s);
detail::WaitAwaiter operator co_await(WaitUntil w);
detail::WaitAwaiter operator co_await(WaitWhile w);
