#pragma once

// The photo finish: when the player's car is about to cross the line with the opponent close
// beside it, the race slows to a near stop at the line, holds the picture for a moment in real
// time and then runs on. The race hides the HUD once the picture has been held.

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/delegate.h"

#include <glm/vec2.hpp>
#include <memory>

class DragRaceEnvironment;
class FinishCheckerOnTick;
class SlowMotionEffectController;

class PhotoFinishTracker : public Component {
  REFLECTED;

 public:
  // Set in the scene.
  float timeBeforeFinishBegin = 1.2f;  // s before the player's car reaches the line
  float timeBeforeFinishEnd = 0.05f;
  float freezeTimeOnFinish = 1.7f;                      // s of real time the picture holds
  glm::vec2 distanceBetweenCarsThreshold{-1.5f, 1.5f};  // the player's lead, m: lowest, highest
  AnimationCurve closeUpCameraSlowMotionFadeInTimeScale = AnimationCurve::Linear(0, 1, 1, 0.05f);

  Event<> OnTrigger;
  Event<> OnEffectOver;
  bool Force = false;

  bool IsTriggered() const { return triggered_; }
  void Enable();
  void Disable();
  // The cars are close enough for a photo finish.
  bool CheckIfPhotoFinish() const;
  void Trigger();

  PhotoFinishTracker();
  ~PhotoFinishTracker() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float TimeBeforeFinish() const;

  Ref<DragRaceEnvironment> env_;
  Ref<FinishCheckerOnTick> finishChecker_;
  std::unique_ptr<SlowMotionEffectController> effect_;
  bool triggered_ = false;
  bool firstPause_ = true;
};
