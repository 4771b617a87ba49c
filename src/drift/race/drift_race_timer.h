#pragma once

// The fixed-tick clock of a drift race: 50 ticks a second, counted by the race at the start of
// each fixed step, and a call back into the race once per counted tick after the physics of
// that step, which is where the race does its end-of-tick work and sees the race time run out.
//
//   timer->StartTicking(60, {this, &DriftRace::LateFixedRaceTick});
//   each fixed step:   timer->FixedTick();   ... physics ...   -> LateFixedRaceTick()
//   timer->IsFinished() on the late call of the 3,000th tick
//
// A component on the race's object, enabled only while it ticks. Main thread only.

#include "drift/tracking/drift_race_tracker.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class DriftRaceTimer : public Component, public DriftTickCounter {
  REFLECTED;

 public:
  enum class TimerState { Initializing = 0, Ticking = 1, Finished = 2 };

  void Awake() override;
  void Update() override;

  void StartTicking(int seconds, Callback<> lateFixedTick);
  // Counts one tick while ticking.
  void FixedTick();
  // Drops the late call of the tick just counted: for a tick that the race runs by itself,
  // outside the engine's fixed steps, after which no physics step follows.
  void DropLateFixedTick() { wasFixedTick_ = false; }
  // Finishes at once when ticking.
  void InterruptTicking();

  bool IsTicking() const { return state_ == TimerState::Ticking; }
  bool IsFinished() const { return state_ == TimerState::Finished; }
  int FixedTicksCount() const override { return fixedTicksCount_; }
  int MaxFixedTicksCount() const override { return maxFixedTicksCount_; }
  // Seconds of race left: 0 before the start.
  float SecondsLeft() const;

 private:
  void ClearLateFixedTick();
  void Finish();
  [[nodiscard]] Routine LateFixedTickRoutine();

  TimerState state_ = TimerState::Initializing;
  bool wasFixedTick_ = false;
  bool routineRunning_ = false;
  int routineGeneration_ = 0;
  Callback<> lateFixedTick_;
  int fixedTicksCount_ = 0;
  int maxFixedTicksCount_ = 0;
};
