#pragma once

// Detects, in the race's ticks, when each car crosses the finish and works out its finish
// time to the millisecond from the speed and acceleration of the last step; also tells when
// a car that has started has come to rest. A component of the race environment, placed at
// the finish line.

#include "car_scene/racing_car.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class FinishCheckerOnTick : public Component {
  REFLECTED;

 public:
  void Init(RacingCar* car1, RacingCar* car2, Callback<RacingCar*, float> finishCallback,
            Callback<RacingCar*> stoppedCallback);
  void SetEndRace(bool value) { endRace1_ = endRace2_ = value; }
  // One check after the physics step of race tick `raceTick` (ticks since the green light).
  void FixedTick(int raceTick);
  // Finish time of car 1 or 2 in seconds, whole milliseconds.
  float GetTime(int car) const;
  // Seconds until that car reaches the finish at its stored speed.
  float GetTimeBeforeFinishApproximate(int car) const;

  bool Inited() const { return inited_; }
  bool PlayerCarFinished() const { return endRace1_; }
  bool OpponentCarFinished() const { return endRace2_; }
  bool BothCarsStopped() const { return car1Stopped_ && car2Stopped_; }
  bool AllCarsFinished() const { return endRace1_ && (!car2_ || endRace2_); }
  float Car1Position() const;
  float Car2Position() const;

  float distance = 0;  // m

  // What the checker has seen so far, for the race's state hash.
  uint64_t StateHash() const;

 private:
  bool inited_ = false;
  Callback<RacingCar*> onCarStopped_;
  Callback<RacingCar*, float> finishCallback_;
  RacingCarRef car1_, car2_;
  int currFixedTick_ = 0;
  bool endRace1_ = false, endRace2_ = false;
  float speed1_ = 0, speed2_ = 0;
  float accelDt1_ = 0, accelDt2_ = 0;
  bool raceStarted_ = false;
  bool car1Stopped_ = false, car2Stopped_ = false;
};
