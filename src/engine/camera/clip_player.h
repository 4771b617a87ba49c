#pragma once
// Playing designer clips on scene objects: a clip with a frame rate, the values of several
// clips mixed by weight, a player that keeps one play state per clip and samples on demand,
// and a mixer of weighted clip inputs that poses its object every frame while it plays.
//
// Besides the members of components, a clip's tracks may animate an object's transform and
// activity: component "Transform" with members "localPosition.x" (.y, .z), "localEuler.x"
// (degrees), "localScale.x", and component "SceneObject" with member "active" (on above 0.5).
// A component's vector member is animated one axis at a time: member "pos.y" (.x, .z, .w).

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class SceneObject;

class AnimationClip : public KeyframeClip {
  REFLECTED;

 public:
  std::string name;
  float frameRate = 30;  // frames per second of the designer's timeline
  CurveWrap wrapMode = CurveWrap::Clamp;
  // Frames rounded up, and the time of a (fractional) frame.
  int FrameCount() const;
  float FrameTime(float frame) const { return frameRate > 0 ? frame / frameRate : 0; }
};

// Accumulates clip values by weight and writes their weighted means. Members that no clip with
// weight animates are left as they are.
//
// A clip's tracks are bound to their objects, components and members the first time the clip
// poses a root, and that binding serves every later frame. It is made again when a bound object
// or component is destroyed, when the clip or its list of tracks is replaced, and a track whose
// object or component was missing is looked for again on every frame until it is found. An
// object renamed or moved under another parent after its clip was bound keeps being posed.
class ClipPose {
 public:
  void Clear();
  void Add(const KeyframeClip& clip, SceneObject& root, float time, float weight);
  void Apply();

 private:
  // What a channel writes.
  enum class Target : uint8_t { Active, Position, Euler, Scale, Field, Property, Nothing };
  struct Channel {
    Ref<SceneObject> object;
    Ref<Component> component;  // null for transform and activity channels
    bool onComponent = false;
    std::string member;
    Target target = Target::Nothing;
    int axis = 0;
    const FieldInfo* field = nullptr;
    const PropertyInfo* property = nullptr;
    double sum = 0;
    double weight = 0;
    bool touched = false;  // added to this frame's order
  };
  // One clip's tracks on one root: each track's channel, -1 while its object or component is
  // missing.
  struct Binding {
    Ref<KeyframeClip> clip;
    Ref<SceneObject> root;
    const KeyframeClip::Track* tracks = nullptr;
    size_t trackCount = 0;
    std::vector<int> channels;
  };
  Binding& BindingOf(const KeyframeClip& clip, SceneObject& root);
  bool Alive(const Binding& binding) const;
  int Resolve(const KeyframeClip::Track& track, SceneObject& root);
  void Bind(Binding& binding, const KeyframeClip& clip, SceneObject& root);

  std::vector<Channel> channels_;
  std::vector<Binding> bindings_;
  std::vector<int> order_;  // the channels added to since Clear, in the order first added
  bool stale_ = false;      // a binding was made again: drop them all at the next Clear
};

// One clip's play state in a player.
struct ClipState {
  std::string name;
  Ptr<AnimationClip> clip;
  float time = 0;  // seconds
  float speed = 1;
  float weight = 1;
  bool enabled = false;
  bool playing = false;  // advanced by the player every frame
  float Length() const { return clip ? clip->Length() : 0; }
};

// The clip player on an animated object: a state per clip, posed by Sample from its enabled
// states. Play also advances a state every frame by its speed (scaled time).
class ClipPlayer : public Component {
  REFLECTED;

 public:
  std::vector<Ptr<AnimationClip>> clips;  // states are made for these when first needed
  Ptr<AnimationClip> clip;                // the default clip

  // Adds (or replaces) the state of that name for a clip.
  ClipState& AddClip(Ptr<AnimationClip> clip, std::string name);
  // The state of a name (a clip's name when added from `clips`); null when there is none.
  // A state stays at its address for the life of the player.
  ClipState* State(std::string_view name);

  // Plays a state from its start and stops the others; false when there is no such state.
  bool Play(std::string_view name);
  bool Play() { return clip && Play(clip->name); }
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name);

  // Poses the object from every enabled state with weight, at the states' times.
  void Sample();

  void Update() override;

 private:
  void EnsureStates();
  std::deque<ClipState> states_;  // states stay where they are as more are added
  ClipPose pose_;
};

// A graph with one mixer of clip inputs bound to an object. The owner sets the inputs' clips,
// weights and times; while the mixer plays it poses its object every frame (after LateUpdate)
// and, unless paused, moves the inputs' times on by the frame.
class AnimationMixer : public Object {
 public:
  AnimationMixer(SceneObject& root, int inputs);
  ~AnimationMixer() override;

  bool IsValid() const;  // false once destroyed or when the object is gone
  void Destroy();

  int InputCount() const { return int(inputs_.size()); }
  void SetInputClip(int input, Ptr<AnimationClip> clip);
  void SetInputWeight(int input, float weight);
  float InputWeight(int input) const;
  void SetInputTime(int input, double seconds);
  double InputTime(int input) const;
  // Sum of the inputs' weights.
  float TotalWeight() const;
  // The mixer's own time, moved on with the inputs' while it plays.
  double Time() const { return time_; }
  void SetTime(double seconds) { time_ = seconds; }

  void Play();   // evaluated every frame from now on
  void Stop();   // no longer evaluated
  void Pause();  // evaluated, times held
  void Resume();
  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }

  // Poses the object now from the weighted inputs.
  void Evaluate();

 private:
  struct Input {
    Ptr<AnimationClip> clip;
    float weight = 0;
    double time = 0;
  };
  void OnFrame();
  void Hook(bool on);

  Ref<SceneObject> root_;
  std::vector<Input> inputs_;
  bool valid_ = true;
  bool playing_ = false;
  bool paused_ = false;
  bool hooked_ = false;
  double time_ = 0;
  ClipPose pose_;
};
