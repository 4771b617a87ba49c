/*
 * Runs coroutines in steps, one task per started routine. `Start` resumes a routine at once; when
 * it awaits something, `WaitAwaiter` finds the scheduler through a thread-local pointer and
 * records in the current task what it waits for. `RunFrame`, `RunFixedStep` and `RunEndOfFrame`
 * then resume the tasks whose wait has ended. Stopping only marks a task; `Compact` destroys it
 * when no routine is running.
 */
#include "engine/runtime/routine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/runtime/log_sink.h"
#include "engine/runtime/type_name.h"

namespace {
// Set only while `Resume` runs a routine, and null otherwise, which is how a wait outside a
// scheduler is noticed.
thread_local RoutineScheduler* t_current = nullptr;

void LogRoutineError(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogSink::Write(LogLevel::Exception, "Routine failed: " + ExceptionText(e));
  } catch (...) {
    LogSink::Write(LogLevel::Exception, "Routine failed with an unknown exception");
  }
}
}  // namespace

RoutineScheduler* RoutineScheduler::Current() noexcept {
  return t_current;
}

void RoutineScheduler::Start(Routine routine, Object* owner) {
  if (!routine.Valid() || routine.Done()) return;
  auto task = std::make_unique<Task>();
  task->root = std::move(routine);
  task->resume_at = task->root.handle();
  // Kept apart from `owner`, because that reference becomes null when the object goes, and a
  // routine started without an owner must not look abandoned.
  task->has_owner = owner != nullptr;
  task->owner = owner;
  task->id = next_id_++;
  Task* raw = task.get();
  tasks_.push_back(std::move(task));
  Resume(*raw);
}

// `resume_at` is the coroutine that waits, which may be one awaited deep inside the task's root.
// Resuming it directly continues the chain where it stopped.
void RoutineScheduler::Wait(WaitKind kind, std::coroutine_handle<> resume_at, double until,
                            std::function<bool()> condition) {
  if (!current_) throw std::logic_error("a routine waited outside its scheduler");
  current_->wait = kind;
  current_->resume_at = resume_at;
  current_->until = until;
  current_->condition = std::move(condition);
}

bool RoutineScheduler::OwnerGone(const Task& task) const {
  return task.has_owner && !task.owner;
}

// The previous scheduler and task are restored afterwards because calls nest: a routine may call
// `Start`, which resumes the new one before the first goes on.
void RoutineScheduler::Resume(Task& task) {
  if (task.stopped) return;
  if (OwnerGone(task)) {
    task.stopped = true;
    return;
  }
  RoutineScheduler* previous = t_current;
  Task* previous_task = current_;
  t_current = this;
  current_ = &task;
  ++running_;
  // Cleared before resuming, since the routine sets its next wait during `resume`. Clearing it
  // later would erase that wait and the task would never run again.
  task.wait = WaitKind::None;
  auto at = std::exchange(task.resume_at, nullptr);
  at.resume();
  --running_;
  current_ = previous_task;
  t_current = previous;
  // Only the root's error is logged here; that of an awaited routine is rethrown into the one
  // awaiting it.
  if (task.root.Done()) {
    task.stopped = true;
    auto h = task.root.handle();
    if (h && h.promise().error) LogRoutineError(h.promise().error);
  }
}

void RoutineScheduler::RunKind(WaitKind kind) {
  // Tasks started while this runs wait for the next pass.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
    // Tasks are allocated one by one, so this reference stays valid when a resumed routine starts
    // others and the vector grows.
    Task& task = *tasks_[i];
    if (task.stopped) continue;
    if (OwnerGone(task)) {
      task.stopped = true;
      continue;
    }
    bool ready = false;
    switch (task.wait) {
      case WaitKind::Frame:
        ready = kind == WaitKind::Frame;
        break;
      case WaitKind::Scaled:
        ready = kind == WaitKind::Frame && scaled_now_ >= task.until;
        break;
      case WaitKind::Real:
        ready = kind == WaitKind::Frame && real_now_ >= task.until;
        break;
      case WaitKind::Until:
      case WaitKind::While:
        if (kind == WaitKind::Frame) {
          bool value = false;
          try {
            value = task.condition();
          } catch (...) {
            // The exception is not passed into the routine: it is logged and the task ends without
            // being resumed.
            LogRoutineError(std::current_exception());
            task.stopped = true;
            continue;
          }
          ready = task.wait == WaitKind::Until ? value : !value;
        }
        break;
      case WaitKind::FixedStep:
        ready = kind == WaitKind::FixedStep;
        break;
      case WaitKind::EndOfFrame:
        ready = kind == WaitKind::EndOfFrame;
        break;
      case WaitKind::None:
        break;
    }
    if (ready) Resume(task);
  }
  Compact();
}

// Destroying a task destroys its coroutine frame, which must not happen while that coroutine is
// still executing, as when a routine stops its own owner's routines.
void RoutineScheduler::Compact() {
  if (running_ > 0) return;
  std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return t->stopped; });
}

// The clocks are set first, as both the ready tests and new `Seconds` waits use them.
void RoutineScheduler::RunFrame(double scaled_now, double real_now) {
  scaled_now_ = scaled_now;
  real_now_ = real_now;
  RunKind(WaitKind::Frame);
}

void RoutineScheduler::RunFixedStep() {
  RunKind(WaitKind::FixedStep);
}
void RoutineScheduler::RunEndOfFrame() {
  RunKind(WaitKind::EndOfFrame);
}

// A routine that stops itself this way still runs on to its next wait, and is then not resumed.
// Routines started without an owner are not matched, even for a null `owner`.
void RoutineScheduler::StopAll(const Object* owner) {
  for (auto& task : tasks_) {
    if (task->has_owner && task->owner.get() == owner) task->stopped = true;
  }
  if (running_ == 0) Compact();
}

void RoutineScheduler::StopEverything() {
  for (auto& task : tasks_) task->stopped = true;
  if (running_ == 0) Compact();
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
  RoutineScheduler* s = RoutineScheduler::Current();
  if (!s) throw std::logic_error("a routine waited outside its scheduler");
  // Turns a duration into a point in time: `Seconds{1}` awaited when the scaled clock reads 10.0
  // gives 11.0, and the first frame at or past 11.0 resumes the routine.
  double at = until;
  if (kind == RoutineScheduler::WaitKind::Scaled) at += s->ScaledNow();
  if (kind == RoutineScheduler::WaitKind::Real) at += s->RealNow();
  s->Wait(kind, h, at, std::move(condition));
}

using WK = RoutineScheduler::WaitKind;
detail::WaitAwaiter operator co_await(NextFrame) {
  return {WK::Frame};
}
detail::WaitAwaiter operator co_await(NextFixedStep) {
  return {WK::FixedStep};
}
detail::WaitAwaiter operator co_await(EndOfFrame) {
  return {WK::EndOfFrame};
}
detail::WaitAwaiter operator co_await(Seconds s) {
  return {WK::Scaled, s.seconds};
}
detail::WaitAwaiter operator co_await(RealSeconds s) {
  return {WK::Real, s.seconds};
}
detail::WaitAwaiter operator co_await(WaitUntil w) {
  return {WK::Until, 0, std::move(w.condition)};
}
detail::WaitAwaiter operator co_await(WaitWhile w) {
  return {WK::While, 0, std::move(w.condition)};
}
