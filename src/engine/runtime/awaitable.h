// Waiting in a routine for what reports through a callback, so that a flow of several steps
// reads top to bottom instead of being built backwards out of callbacks.
//
//   Routine Lobby::Greet(Ptr<Answer> answer) {
//     // A step that takes a callback: runs now; goes on once the step calls it.
//     if (!co_await Called([this](Callback<> next) { vip->ShowVipProgressPopup(next); }))
//       co_return;                                   // the step ended the flow
//     co_await Fired(popup->OnClosed);               // the next firing of an event
//     Boards boards = co_await Answered<Boards>(     // throws RequestFailed on failure
//         [this](Callback<Boards> ok, Callback<> failed) { teams->Check(ok, failed); });
//   }
//
// Each awaitable hands out callbacks bound to one small signal object. The first call wins;
// later calls do nothing. When the step calls back before it returns, the routine goes on at
// once, without waiting for a frame; otherwise it is resumed on the first frame after the
// call. When every copy of the callbacks is gone without a call (the step dropped it, or the
// screen that held it was freed), `Called` and `Fired` give false and `Answered` throws
// RequestFailed, so a flow never waits for ever. A routine stopped while it waits (its owner
// destroyed) is never resumed: a later call finds nobody waiting and is ignored.
// Main thread only, inside a routine.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"

// The failure of an awaited request; `Failure` holds what the failure callback was given.
class RequestFailed : public std::runtime_error {
 public:
  explicit RequestFailed(std::string what) : std::runtime_error(std::move(what)) {}
};
template <class... F>
class RequestFailedWith : public RequestFailed {
 public:
  explicit RequestFailedWith(std::tuple<F...> failure)
      : RequestFailed("the request failed"), Failure(std::move(failure)) {}
  std::tuple<F...> Failure;
};

namespace awaitable {

// What one await is waiting for: the first call's values, a failure, or that nobody can call
// any more.
template <class... A>
class Signal : public Object {
 public:
  void Set(A... values) {
    if (Settled()) return;
    values_.emplace(std::move(values)...);
  }
  void Fail(std::exception_ptr error) {
    if (Settled()) return;
    error_ = std::move(error);
  }
  void Drop() { dropped_ = true; }
  bool Settled() const noexcept { return values_.has_value() || error_ || dropped_; }
  bool HasValues() const noexcept { return values_.has_value(); }
  std::exception_ptr Error() const noexcept { return error_; }
  std::tuple<A...>& Values() { return *values_; }

 private:
  std::optional<std::tuple<A...>> values_;
  std::exception_ptr error_;
  bool dropped_ = false;
};

// Held by every callback handed out for one signal: once the last copy goes, the signal
// learns that no call can come.
template <class... A>
class Holder : public Object {
 public:
  explicit Holder(Ptr<Signal<A...>> signal) : signal_(std::move(signal)) {}
  ~Holder() override {
    if (!signal_->Settled()) signal_->Drop();
  }
  Signal<A...>& Target() const { return *signal_; }

 private:
  Ptr<Signal<A...>> signal_;
};

// What `co_await` gives: nothing extra for no values, the value for one, a tuple for more.
template <class... A>
struct ResultOf {
  using Type = std::optional<std::tuple<A...>>;
  static Type From(Signal<A...>& s) {
    if (!s.HasValues()) return std::nullopt;
    return std::move(s.Values());
  }
};
template <>
struct ResultOf<> {
  using Type = bool;
  static bool From(Signal<>& s) { return s.HasValues(); }
};
template <class T>
struct ResultOf<T> {
  using Type = std::optional<T>;
  static Type From(Signal<T>& s) {
    if (!s.HasValues()) return std::nullopt;
    return std::move(std::get<0>(s.Values()));
  }
};

template <class... A>
struct Awaiter {
  Ptr<Signal<A...>> signal;
  bool await_ready() const noexcept { return signal->Settled(); }
  void await_suspend(std::coroutine_handle<> h) {
    detail::WaitAwaiter{RoutineScheduler::WaitKind::Until, 0, [s = signal] { return s->Settled(); }}
        .await_suspend(h);
  }
  typename ResultOf<A...>::Type await_resume() {
    if (signal->Error()) std::rethrow_exception(signal->Error());
    return ResultOf<A...>::From(*signal);
  }
};

// The value an awaited request answers with.
template <class T>
struct AnswerAwaiter {
  Ptr<Signal<T>> signal;
  bool await_ready() const noexcept { return signal->Settled(); }
  void await_suspend(std::coroutine_handle<> h) {
    detail::WaitAwaiter{RoutineScheduler::WaitKind::Until, 0, [s = signal] { return s->Settled(); }}
        .await_suspend(h);
  }
  T await_resume() {
    if (signal->Error()) std::rethrow_exception(signal->Error());
    if (!signal->HasValues()) throw RequestFailed("the request was dropped without an answer");
    return std::move(std::get<0>(signal->Values()));
  }
};

// A handler that sets `holder`'s signal.
template <class... A>
typename Callback<A...>::Handler SetterOf(const Ptr<Holder<A...>>& holder) {
  auto set = [h = holder.get()](A... values) { h->Target().Set(std::move(values)...); };
  return typename Callback<A...>::Handler(Keep{holder}, std::move(set));
}

}  // namespace awaitable

// Runs `step` with a callback and waits until the step calls it: true (or the values it was
// called with) then, false (or nothing) when the step dropped the callback uncalled.
template <class... A, class Step>
  requires std::is_invocable_v<Step&, Callback<A...>>
awaitable::Awaiter<A...> Called(Step step) {
  auto signal = New<awaitable::Signal<A...>>();
  {
    auto holder = New<awaitable::Holder<A...>>(signal);
    step(Callback<A...>(awaitable::SetterOf(holder)));
  }
  return {std::move(signal)};
}

// Waits for the next firing of `event`. The handler stays until the event fires or clears.
template <class... A>
awaitable::Awaiter<A...> Fired(Event<A...>& event) {
  auto signal = New<awaitable::Signal<A...>>();
  event += awaitable::SetterOf(New<awaitable::Holder<A...>>(signal));
  return {std::move(signal)};
}

// Runs `send` with a success and a failure callback and gives the answer; the failure
// callback's call throws RequestFailedWith<F...> holding what it was given.
template <class T, class... F, class Send>
  requires std::is_invocable_v<Send&, Callback<T>, Callback<F...>>
awaitable::AnswerAwaiter<T> Answered(Send send) {
  auto signal = New<awaitable::Signal<T>>();
  {
    auto holder = New<awaitable::Holder<T>>(signal);
    auto fail = [h = holder.get()](F... failure) {
      h->Target().Fail(
          std::make_exception_ptr(RequestFailedWith<F...>(std::make_tuple(std::move(failure)...))));
    };
    Callback<F...> failed(typename Callback<F...>::Handler(Keep{holder}, std::move(fail)));
    send(Callback<T>(awaitable::SetterOf(holder)), std::move(failed));
  }
  return {std::move(signal)};
}
