// Plays designer clips on an object as named states: Play cross-fades from what is shown
// into a state over its blend time, then plays the state's frame range once (or in a loop)
// and calls back after the last pose has been drawn. Sampling shows a state at a time
// without playing. An idle planimator disables itself and costs nothing per frame.
//
//   Planimator:
//     States:
//       - {Name: show, clip: ui/anim/panel_in, BlendDuration: 0, RangeEnd: 12, RangeDuration: 0.4}
//       - {Name: hide, clip: ui/anim/panel_out, RangeEnd: 8, RangeDuration: 0.25}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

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
  // TODO(AnimSound): blend and animation sound cues once sound cues exist.

  std::string StateName() const;
  // The clip time at `t` seconds into the range.
  float EvaluateTime(float t) const;
  static bool ParseData(const DataNode& n, PlanimatorState& out, ParseContext& ctx);
};

class Planimator : public Component {
  REFLECTED;

 public:
  enum class AnimAction : int32_t { Idle = 0, PlayAnimation = 1, Blend = 2 };

  bool PlayOnStart = false;
  std::vector<PlanimatorState> States;
  bool Debug = false;

  void Play(std::string_view state, Callback<> onFinish = {});
  void Play(std::string_view state, float startSeconds, Callback<> onFinish);
  void PlayNoRepeat(std::string_view state, Callback<> onFinish = {});
  void PlayDefault(Callback<> onFinish = {});
  void Sample01(std::string_view state, float time01);
  void SampleSec(std::string_view state, float seconds);
  void Stop();

  bool Playing() const { return action_ != AnimAction::Idle; }
  AnimAction Action() const { return action_; }
  std::string CurrentStateName() const;
  bool IsCurrentState(std::string_view state) const;
  bool ContainsState(std::string_view state) const { return GetStateIndex(state) >= 0; }
  int GetStateIndex(std::string_view state) const;
  float MixerWeight() const;
  float StateWeight(std::string_view state) const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float Step(const PlanimatorState& s) const;
  void BlendStep();
  void AnimationStep();
  Routine FinishAtEndOfFrame(uint64_t ticket);

  Ptr<AnimationMixer> mixer_;
  AnimAction action_ = AnimAction::Idle;
  int current_ = -1;
  float currentTime_ = 0;
  bool initialized_ = false;
  Callback<> callback_;
  uint64_t ticket_ = 0;
};
REFLECT_ENUM(Planimator::AnimAction, Idle, PlayAnimation, Blend);
