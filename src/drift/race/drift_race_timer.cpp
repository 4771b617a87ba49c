/*
 * Counts a race's fixed ticks and pairs each with one late call. FixedTick raises wasFixedTick_,
 * and the routine lowers it and fires the callback when it resumes.
 */
#include "drift/race/drift_race_timer.h"

#include "core/log.h"
#include "engine/runtime/runtime.h"

REFLECT(DriftRaceTimer, Component);

using namespace network_driftConstants;

void DriftRaceTimer::Awake() {
  // Stays off until StartTicking, since Update asserts that the timer is ticking.
  SetEnabled(false);
}

void DriftRaceTimer::Update() {
  // A tick whose late call did not come before the frame is dropped.
  Log::Assert(IsTicking());
  wasFixedTick_ = false;
}

float DriftRaceTimer::SecondsLeft() const {
  return static_cast<float>(Runtime::kFixedDeltaTime) *
         static_cast<float>(maxFixedTicksCount_ - fixedTicksCount_);
}

void DriftRaceTimer::ClearLateFixedTick() {
  lateFixedTick_.Clear();
  wasFixedTick_ = false;
  ++routineGeneration_;  // a running routine ends at its next resumption
  routineRunning_ = false;
  SetEnabled(false);
}

void DriftRaceTimer::StartTicking(int seconds, Callback<> lateFixedTick) {
  ClearLateFixedTick();
  const int milliseconds = seconds * 1000;
  Log::Assert(milliseconds % TRACKING_TICK_DELTA_TIME == 0);
  state_ = TimerState::Ticking;
  fixedTicksCount_ = 0;
  // The divisor is one fixed tick in milliseconds: at 50 ticks a second, 60 seconds give 60000 /
  // 20 = 3000.
  maxFixedTicksCount_ = milliseconds / (TRACKING_TICK_DELTA_TIME / TRACKING_TICK_INTERVAL);
  lateFixedTick_ = std::move(lateFixedTick);
  wasFixedTick_ = false;
  routineRunning_ = true;
  StartRoutine(LateFixedTickRoutine());
  SetEnabled(true);
}

void DriftRaceTimer::FixedTick() {
  // Two counts without a late call, a frame or DropLateFixedTick between them trip this.
  Log::Assert(!wasFixedTick_);
  if (!IsTicking()) return;
  Log::Assert(fixedTicksCount_ < maxFixedTicksCount_);
  wasFixedTick_ = true;
  fixedTicksCount_ += 1;
}

void DriftRaceTimer::InterruptTicking() {
  // Finishing drops the callback, so an interrupted race gets no last late call.
  if (IsTicking()) Finish();
}

void DriftRaceTimer::Finish() {
  ClearLateFixedTick();
  state_ = TimerState::Finished;
}

Routine DriftRaceTimer::LateFixedTickRoutine() {
  // After a restart IsTicking() is true again, so only the generation tells an old routine to end.
  const int generation = routineGeneration_;
  while (IsTicking() && generation == routineGeneration_) {
    co_await NextFixedStep{};
    if (!IsTicking() || generation != routineGeneration_) co_return;
    if (!wasFixedTick_) continue;
    wasFixedTick_ = false;
    // The action of the last tick runs after the timer has finished.
    Callback<> action = lateFixedTick_;
    // Finish clears lateFixedTick_, hence the copy above.
    if (fixedTicksCount_ >= maxFixedTicksCount_) Finish();
    action.Fire();
  }
}
