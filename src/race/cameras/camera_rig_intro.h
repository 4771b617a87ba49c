#pragma once

// The fly-over before a race: plays the intro timeline once and calls back when it has run
// its length or the player skipped it with any input. Until it is played it holds the
// timeline's first pose.
//
// Lifetime: a scene component of the race scene, on the intro's own object.

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class TimelineDirector;

class CameraRigIntro : public Component {
  REFLECTED;

 public:
  Ref<TimelineDirector> playableDirector;  // the object's own director when unset

  void Awake() override;
  void Update() override;
  void Play(Callback<> onCompleted);
  void Stop();
  bool Playing() const { return playing_; }

 private:
  TimelineDirector* Director() const;
  [[nodiscard]] Routine StopAfterTimeline(double seconds);

  Callback<> onCompleted_;
  bool playing_ = false;
  bool running_ = false;
  int64_t playFrame_ = 0;
};
