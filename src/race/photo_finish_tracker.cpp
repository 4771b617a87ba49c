/*
 * Watches the gap between the two cars as the player nears the finish and, when it is close
 * enough, runs a one-off slow motion through the global time scale. Update polls the remaining
 * time, and Trigger fires OnTrigger and builds the effect. From then on each Update only advances
 * that effect, until Disable resets the tracker.
 */
#include "race/photo_finish_tracker.h"

#include "engine/runtime/runtime.h"
#include "race/drag_race_environment.h"
#include "race/finish_checker_on_tick.h"

#include <algorithm>

REFLECT(PhotoFinishTracker, Component, FIELD(timeBeforeFinishBegin), FIELD(timeBeforeFinishEnd),
        FIELD(freezeTimeOnFinish), FIELD(distanceBetweenCarsThreshold),
        FIELD(closeUpCameraSlowMotionFadeInTimeScale));

// Slows the race into the line, holds it, and lets it run again; timed in real time.
class PhotoFinishTracker::SlowMotionEffect {
 public:
  enum class State {
    TrackCarsAndMove,
    SlowMotionFadeIn,
    SlowMotionPause,
    SlowMotionFadeOut,
    TrackCars
  };

  SlowMotionEffect(const AnimationCurve& curve, float freeze)
      : curve_(curve), freeze_(freeze), timeStamp_(Time::unscaledTime()) {}

  // `t` is the player's time before the finish; `pause` hears whether the hold has ended.
  template <class Pause>
  void Advance(float t, Pause&& pause) {
    double now = Time::unscaledTime();
    // A long frame counts as at most 0.1 s, so a hitch cannot swallow the hold: a freeze of 0.5 s
    // lasts at least five calls.
    float dt = static_cast<float>(std::min(now - timeStamp_, 0.1));
    timeStamp_ = now;
    Runtime* runtime = Runtime::Current();
    switch (state_) {
      case State::TrackCarsAndMove:
        if (t < 1.0f) state_ = State::SlowMotionFadeIn;
        break;
      case State::SlowMotionFadeIn:
        // The curve is read from 0 to 1 over the last second: t = 0.25 samples it at 0.75.
        if (runtime) runtime->SetTimeScale(curve_.Evaluate(1 - t));
        if (t <= 0.0001f) {
          if (runtime) runtime->SetTimeScale(0.0001);
          timer_ = freeze_;
          state_ = State::SlowMotionPause;
        }
        break;
      case State::SlowMotionPause:
        // The hold counts unscaled time, since scaled time barely moves at 0.0001.
        timer_ -= dt;
        if (timer_ >= 0) {
          pause(false);
        } else {
          pause(true);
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

 private:
  AnimationCurve curve_;
  float freeze_;
  double timeStamp_;
  float timer_ = 0;
  State state_ = State::TrackCarsAndMove;
};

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
  // Listeners are dropped here, so they must subscribe again after the tracker is re-enabled.
  OnTrigger.Clear();
  Force = false;
  triggered_ = false;
  firstPause_ = true;
}

float PhotoFinishTracker::TimeBeforeFinish() const {
  FinishCheckerOnTick* checker = finishChecker_.get();
  // Without a checker the finish counts as immensely far away.
  return checker ? checker->GetTimeBeforeFinishApproximate(1) : 1e30f;
}

bool PhotoFinishTracker::CheckIfPhotoFinish() const {
  DragRaceEnvironment* e = env_.get();
  RacingCar* player = e ? e->PlayerCar.get() : nullptr;
  RacingCar* opponent = e ? e->OpponentCar.get() : nullptr;
  if (!player || !opponent || player == opponent) return false;
  float lead = player->FrontX() - opponent->FrontX();
  // Both bounds are exclusive and the lead is signed: with x = -1 and y = 2, a lead of -0.5
  // (player behind) passes and 2 does not.
  return lead > distanceBetweenCarsThreshold.x && lead < distanceBetweenCarsThreshold.y;
}

void PhotoFinishTracker::Trigger() {
  triggered_ = true;
  OnTrigger.Fire();
  effect_ = std::make_shared<SlowMotionEffect>(closeUpCameraSlowMotionFadeInTimeScale,
                                               freezeTimeOnFinish);
}

void PhotoFinishTracker::Update() {
  DragRaceEnvironment* e = env_.get();
  FinishCheckerOnTick* checker = finishChecker_.get();
  if (!e || !e->PlayerCar || !checker || !checker->Inited()) return;
  float t = TimeBeforeFinish();
  if (triggered_) {
    if (effect_) {
      effect_->Advance(t, [this](bool) {
        // Fires on the first held frame, not at the end of the hold; the flag mutes later frames.
        if (!firstPause_) return;
        firstPause_ = false;
        OnEffectOver.Fire();
      });
    }
    return;
  }
  bool window = timeBeforeFinishEnd < t && t < timeBeforeFinishBegin;
  // Force skips the gap check but still waits for the time window.
  if (window && (Force || CheckIfPhotoFinish())) Trigger();
}
