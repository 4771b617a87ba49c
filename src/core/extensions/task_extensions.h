// Running tasks without waiting for them, scene loads as tasks, callbacks whose failures are
// logged rather than passed on, and durations that designers write as short texts.
//
// A task that a cancellation token must abandon is given the token (`Task::SetToken`): the
// first of result, failure and cancellation wins, which is all a completion source with a
// cancellation registration does.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "core/log.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/task.h"

namespace TaskExtensions {

namespace detail {
template <class T>
void Report(Task<T>& task) {
  if (task.GetState() != Task<T>::State::Faulted) return;
  try {
    task.Result();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}
template <class T>
Routine Watch(Ptr<Task<T>> task) {
  co_await WaitUntil{[task] { return task->IsDone(); }};
  Report(*task);
}
}  // namespace detail

// Returns at once. A failure is logged as an exception once the task ends (checked every frame
// of the current runtime); success and cancellation say nothing.
template <class T>
void Forget(Ptr<Task<T>> task) {
  if (!task) return;
  if (task->IsDone()) {
    detail::Report(*task);
    return;
  }
  if (Runtime* runtime = Runtime::Current())
    runtime->Routines().Start(detail::Watch(task), nullptr);
}

// Completes when the load is done (the done test first), cancelled when `token` fires first.
Ptr<Task<bool>> ToTask(Ptr<SceneLoad> load, CancellationToken token = {});

}  // namespace TaskExtensions

namespace DelegateExtensions {

// Calls the callback's handlers; the first that throws is logged and stops the rest.
template <class T>
void SafeInvoke(const Callback<T>& callback, T argument) {
  if (!callback) return;
  try {
    callback.Fire(std::move(argument));
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

}  // namespace DelegateExtensions

namespace VectorExtensions {
inline bool HasZeros(glm::vec2 v) {
  return v.x == 0.0f || v.y == 0.0f;
}
}  // namespace VectorExtensions

// A duration written as "30s", "1.5h", "2d", "10m" or "[-][d.]hh:mm[:ss[.fffffff]]" (or whole
// days); kept as text and parsed once loaded.
struct SerializableTimeSpan {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

  // Blank or empty text is zero; unit forms round to whole milliseconds, halves away from
  // zero. std::invalid_argument for any other text, std::overflow_error when too large.
  static Ticks Parse(const std::string& text);

  std::string _timeSpanText;
  Ticks _timeSpan{0};
  void OnAfterDeserialize() { _timeSpan = Parse(_timeSpanText); }
};

// A token cancelled when this component is destroyed; asking for it afterwards throws
// std::logic_error ("disposed").
class OnDestroyCancellationToken : public Component {
  REFLECTED;

 public:
  CancellationToken Token() const;
  void OnDestroy() override;

 private:
  CancellationSource source_;
  bool disposed_ = false;
};
