#pragma once
// Timelines: clips laid out on tracks over time, played, paused, stopped and evaluated by a
// director on a scene object (a race intro flying its cameras past the cars).

#include <string>
#include <vector>

#include "engine/camera/clip_player.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class SceneObject;

enum class TimelineTrackKind { Animation, Activation };
REFLECT_ENUM(TimelineTrackKind, Animation, Activation);

class Timeline : public Object {
  REFLECTED;

 public:
  // One clip on a track, from `start` for `duration` seconds (0: the clip's length at its
  // speed), entering the clip at `clipIn`. Ease times fade the clip's weight in and out.
  struct Slot {
    Ptr<AnimationClip> clip;
    double start = 0;
    double duration = 0;
    double clipIn = 0;
    double speed = 1;
    double easeIn = 0;
    double easeOut = 0;
    double Duration() const;
  };
  // An animation track poses its object from its clips; an activation track keeps its object
  // active exactly while a slot covers the time. `path` names the object from the director's.
  struct Track {
    TimelineTrackKind kind = TimelineTrackKind::Animation;
    std::string path;
    std::vector<Slot> slots;
    bool muted = false;
  };

  std::vector<Track> tracks;
  double duration = 0;  // 0: the end of the last slot

  double Duration() const;
};

enum class DirectorWrapMode { None, Hold, Loop };
REFLECT_ENUM(DirectorWrapMode, None, Hold, Loop);
enum class DirectorState { Stopped, Playing, Paused };
REFLECT_ENUM(DirectorState, Stopped, Playing, Paused);

// Plays a timeline on the objects below its own. At the end: None stops (and fires
// `stopped`), Hold keeps the last pose while still playing, Loop starts over.
class TimelineDirector : public Component {
  REFLECTED;

 public:
  Ptr<Timeline> timeline;
  bool playOnAwake = false;
  DirectorWrapMode wrapMode = DirectorWrapMode::None;
  bool unscaledTime = false;

  Event<> stopped;

  void OnEnable() override;
  void Update() override;

  void Play();
  void Pause();
  void Resume();
  // Back to the start; fires `stopped` when it was playing or paused.
  void Stop();
  // Poses every track's object at the current time, whatever the state.
  void Evaluate();

  double Time() const { return time_; }
  void SetTime(double seconds);
  double Duration() const { return timeline ? timeline->Duration() : 0; }
  DirectorState State() const { return state_; }
  bool IsPlaying() const { return state_ == DirectorState::Playing; }

 private:
  SceneObject* Target(int track) const;

  std::vector<Ref<SceneObject>> bindings_;
  double time_ = 0;
  DirectorState state_ = DirectorState::Stopped;
  bool awoken_ = false;
  ClipPose pose_;
};
