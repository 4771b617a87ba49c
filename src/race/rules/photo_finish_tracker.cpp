/*
 * Watches the estimated time to the finish each frame and slows the race when the cars are close
 * enough inside the time window. Enable fetches the environment and its finish checker, Update
 * tests the window and calls Trigger, and after that Update only advances the effect. Disable
 * drops the effect and the flags, so a later Enable can trigger again.
 */
#include "race/rules/photo_finish_tracker.h"

#include "engine/runtime/runtime.h"
#include "race/cameras/slow_motion_effect_controller.h"
#include "race/drag_race_environment.h"
#include "race/rules/finish_checker_on_tick.h"

#include <algorithm>

REFLECT(PhotoFinishTracker, Component, FIELD(timeBeforeFinishBegin), FIELD(timeBeforeFinishEnd),
        FIELD(freezeTimeOnFinish), FIELD(distanceBetweenCarsThreshold),
        FIELD(closeUpCameraSlowMotionFadeInTimeScale));

PhotoFinishTracker::PhotoFinishTracker() = default;
PhotoFinishTracker::~PhotoFinishTracker() = default;

void PhotoFinishTracker::OnEnable() {
  Enable();
}

void PhotoFinishTracker::OnDisable() {
  Disable();
}

void PhotoFinishTracker::Enable() {
  if (!env_) env_ = DragRaceEnvironment::Find();
  if (DragRaceEnvironment* e = env_.get()) finishChecker_ = e->finishChecker;
}

void PhotoFinishTracker::Disable() {
  env_ = nullptr;
  effect_.reset();
  finishChecker_ = nullptr;
  OnTrigger.Clear();
  Force = false;
  triggered_ = false;
  firstPause_ = true;
}

float PhotoFinishTracker::TimeBeforeFinish() const {
  FinishCheckerOnTick* checker = finishChecker_.get();
  return checker ? checker->GetTimeBeforeFinishApproximate(1) : 1e30f;
}

bool PhotoFinishTracker::CheckIfPhotoFinish() const {
  DragRaceEnvironment* e = env_.get();
  RacingCar* player = e ? e->PlayerCar.get() : nullptr;
  RacingCar* opponent = e ? e->OpponentCar.get() : nullptr;
  if (!player || !opponent || player == opponent) return false;
  float lead = player->FrontX() - opponent->FrontX();
  // The lead is signed and both bounds are exclusive: with -1.5 and 1.5, a player 1 m behind gives
  // -1 and passes, one 2 m ahead does not.
  return lead > distanceBetweenCarsThreshold.x && lead < distanceBetweenCarsThreshold.y;
}

void PhotoFinishTracker::Trigger() {
  triggered_ = true;
  OnTrigger.Fire();
  effect_ = std::make_unique<SlowMotionEffectController>(finishChecker_.get(), freezeTimeOnFinish,
                                                         closeUpCameraSlowMotionFadeInTimeScale);
}

void PhotoFinishTracker::Update() {
  DragRaceEnvironment* e = env_.get();
  FinishCheckerOnTick* checker = finishChecker_.get();
  if (!e || !e->PlayerCar || !checker || !checker->Inited()) return;
  if (triggered_) {
    if (effect_) {
      effect_->Advance([this](bool) {
        // However often the effect calls back, OnEffectOver fires once until Disable re-arms it.
        if (!firstPause_) return;
        firstPause_ = false;
        OnEffectOver.Fire();
      });
    }
    return;
  }
  const float t = TimeBeforeFinish();
  bool window = timeBeforeFinishEnd < t && t < timeBeforeFinishBegin;
  // Force skips the distance test but not the time window.
  if (window && (Force || CheckIfPhotoFinish())) Trigger();
}
