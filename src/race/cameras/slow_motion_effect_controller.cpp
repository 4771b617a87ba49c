/*
 * Steps a one-way state machine, one call per frame: wait for the line to come near, lower the
 * time scale along the curve, hold, then restore it. The first overload only fetches the time to
 * the line and passes it to the second, which does the work. A call moves at most one state on, so
 * the end of the hold is reported one call before the scale returns to 1.
 */
#include "race/cameras/slow_motion_effect_controller.h"

#include <algorithm>
#include <limits>

#include "engine/runtime/runtime.h"
#include "race/rules/finish_checker_on_tick.h"

SlowMotionEffectController::SlowMotionEffectController(
    FinishCheckerOnTick* finishChecker, float freezeTimeOnFinish,
    AnimationCurve closeUpCameraSlowMotionFadeInTimeScale)
    : finishChecker_(finishChecker),
      curve_(std::move(closeUpCameraSlowMotionFadeInTimeScale)),
      freezeTimeOnFinish_(freezeTimeOnFinish),
      timeStamp_(Time::unscaledTime()) {}

void SlowMotionEffectController::Advance(const std::function<void(bool)>& pause) {
  FinishCheckerOnTick* checker = finishChecker_.get();
  Advance(checker ? checker->GetTimeBeforeFinishApproximate(1) : std::numeric_limits<float>::max(),
          pause);
}

void SlowMotionEffectController::Advance(float timeBeforeFinish,
                                         const std::function<void(bool)>& pause) {
  const double now = Time::unscaledTime();
  // A long frame (a hitch, the window dragged) counts as a tenth of a second at most.
  const float deltaTimeReal = static_cast<float>(std::min(now - timeStamp_, 0.1));
  // Stamped in each state, so the first step of the hold counts one frame and not the whole race
  // so far.
  timeStamp_ = now;
  const float t = timeBeforeFinish;
  Runtime* runtime = Runtime::Current();
  switch (state_) {
    case State::TrackCarsAndMove:
      if (t < CLOSE_UP_CAMERA_SLOW_MOTION_FADE_IN_VIRTUAL_TIME) state_ = State::SlowMotionFadeIn;
      break;
    case State::SlowMotionFadeIn:
      // The curve is read from 0 to 1 as the line nears: 0.75 s before it gives Evaluate(0.25).
      if (runtime) runtime->SetTimeScale(curve_.Evaluate(1 - t));
      if (t <= 0.0001f) {
        if (runtime) runtime->SetTimeScale(kHeldTimeScale);
        timer_ = freezeTimeOnFinish_;
        state_ = State::SlowMotionPause;
      }
      break;
    case State::SlowMotionPause:
      timer_ -= deltaTimeReal;
      if (timer_ >= 0) {
        if (pause) pause(false);
      } else {
        if (pause) pause(true);
        state_ = State::SlowMotionFadeOut;
      }
      break;
    case State::SlowMotionFadeOut:
      state_ = State::TrackCars;
      if (runtime) runtime->SetTimeScale(1);
      break;
    case State::TrackCars:
      break;
  }
}
