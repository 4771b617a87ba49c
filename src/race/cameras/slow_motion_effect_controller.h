#pragma once

// The slow motion of a photo finish: as the player's car comes within a second of the line
// the game's time scale follows the close-up camera's curve down to a near stop at the line,
// holds there for the freeze time, then returns to 1. All its timing is in real time; race
// ticks are untouched, so the result does not change.
//
//   auto effect = std::make_unique<SlowMotionEffectController>(checker, freezeTime, curve);
//   effect->Advance([](bool held) { ... });   // once a frame
//
// Lifetime: a plain object owned by the photo-finish tracker while it is triggered.

#include <functional>

#include "engine/runtime/curve.h"
#include "engine/runtime/object.h"

class FinishCheckerOnTick;

class SlowMotionEffectController {
 public:
  // Seconds before the line at which the slow motion begins.
  static constexpr float CLOSE_UP_CAMERA_SLOW_MOTION_FADE_IN_VIRTUAL_TIME = 1.0f;
  // The time scale while the picture holds.
  static constexpr double kHeldTimeScale = 0.0001;

  enum class State {
    TrackCarsAndMove,
    SlowMotionFadeIn,
    SlowMotionPause,
    SlowMotionFadeOut,
    TrackCars
  };

  SlowMotionEffectController(FinishCheckerOnTick* finishChecker, float freezeTimeOnFinish,
                             AnimationCurve closeUpCameraSlowMotionFadeInTimeScale);

  // One step with the player's time before the line from the finish checker. `pause` hears,
  // while the picture holds, false each frame and then true once when the hold ends.
  void Advance(const std::function<void(bool)>& pause);
  // The same with the player's time before the line given, seconds.
  void Advance(float timeBeforeFinish, const std::function<void(bool)>& pause);

  State CurrentState() const { return state_; }

 private:
  Ref<FinishCheckerOnTick> finishChecker_;
  AnimationCurve curve_;
  float freezeTimeOnFinish_;
  State state_ = State::TrackCarsAndMove;
  float timer_ = 0;
  double timeStamp_;
};
