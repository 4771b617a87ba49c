// Plays designer clips on an object as named states: Play cross-fades from what is shown
// into a state over its blend time, then plays the state's frame range once (or in a loop)
// and calls back after the last pose has been drawn. Sampling shows a state at a time
// without playing. An idle planimator disables itself and costs nothing per frame.
// A play interrupted by another play never calls back; Stop calls back at once; a
// play that reached its end calls back even when another play starts before that frame ends.
//
//   Planimator:
//     States:
//       - {Name: show, clip: ui/anim/panel_in, BlendDuration: 0, RangeEnd: 12, RangeDuration: 0.4}
//       - {Name: hide, clip: ui/anim/panel_out, RangeEnd: 8, RangeDuration: 0.25}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/animation/anim_sound.h"

class AnimationClip;
class AnimationMixer;
struct DataNode;
class ParseContext;

struct PlanimatorState {
  Ptr<AnimationClip> clip;
  std::string Name;
  float BlendDuration = 0;
  AnimationCurve BlendCurve = AnimationCurve::Linear(0, 0, 1, 1);
  bool Loop = false;
  bool IgnoreTimeScale = false;
  int RangeStart = 0;
  int RangeEnd = 0;
  float RangeDuration = 0;
  bool SkipAnimation = false;
  std::vector<AnimSound> BlendSounds;  // timed from the start of the blend
  std::vector<AnimSound> AnimSounds;   // timed from the start of the range

  std::string StateName() const;
  // The frame (fractional) at `t` seconds into the range, and its clip time.
  float EvaluateFrame(float t) const;
  float EvaluateTime(float t) const;

  // Editing: the clip's frames rounded up; the whole clip as the range; whether the range is
  // another; the range kept inside the clip; a share of the range in seconds; a new cue.
  int FrameCount() const;
  void SetClip(Ptr<AnimationClip> c);
  void DefaultRange();
  bool CustomRange() const;
  void ValidateRange();
  float FromTime01(float time01) const;
  AnimSound& AddBlendSound();
  static bool ParseData(const DataNode& n, PlanimatorState& out, ParseContext& ctx);
};

class Planimator : public Component {
  REFLECTED;

 public:
  enum class AnimAction : int32_t { Idle = 0, PlayAnimation = 1, Blend = 2 };

  bool PlayOnStart = false;
  std::vector<PlanimatorState> States;
  bool Debug = false;
  int animIndex = 0;  // the state PlayByScroll shows

  void Play(std::string_view state, Callback<> onFinish = {});
  void Play(std::string_view state, float startSeconds, Callback<> onFinish);
  void PlayNoRepeat(std::string_view state, Callback<> onFinish = {});
  void PlayDefault(Callback<> onFinish = {});
  void Sample01(std::string_view state, float time01);
  void SampleSec(std::string_view state, float seconds);
  void Stop();
  // Chooses the state PlayByScroll shows (unchanged for an unknown name).
  void SetAnimation(std::string_view state);
  // Shows the chosen state at a share of its range, as a scroll position drives it.
  void PlayByScroll(float time01);

  bool Playing() const { return action_ != AnimAction::Idle; }
  AnimAction Action() const { return action_; }
  std::string CurrentStateName() const;
  bool IsCurrentState(std::string_view state) const;
  bool ContainsState(std::string_view state) const { return GetStateIndex(state) >= 0; }
  int GetStateIndex(std::string_view state) const;
  float MixerWeight() const;
  float StateWeight(std::string_view state) const;
  // The sound cues of the current run that have played (for tests).
  const std::vector<const AnimSound*>* PlayedCues() const { return played_ ? &*played_ : nullptr; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float Step(const PlanimatorState& s) const;
  void BlendStep();
  void AnimationStep();
  Routine FinishAtEndOfFrame(uint64_t ticket);
  // Calls back at once for a state that has ended and waits for the end of the frame.
  void FinishEnded();

  Ptr<AnimationMixer> mixer_;
  AnimAction action_ = AnimAction::Idle;
  int current_ = -1;
  float currentTime_ = 0;
  bool initialized_ = false;
  bool finishing_ = false;
  Callback<> callback_;
  uint64_t ticket_ = 0;
  std::optional<std::vector<const AnimSound*>> played_;
};
REFLECT_ENUM(Planimator::AnimAction, Idle, PlayAnimation, Blend);
