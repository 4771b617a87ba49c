/*
 * Drives an animation mixer that holds one input per entry of States, at the same index. Play
 * chooses between a blend and the frame range itself, Update advances currentTime_ and hands over
 * to BlendStep or AnimationStep, and a range that has run out pauses the mixer and leaves the
 * callback to a routine at the end of the frame. Awake has to build the mixer before plays,
 * samples or Stop take effect. ticket_ rises with each new play, stop or destruction, which is how
 * a waiting routine learns that it is out of date.
 */
#include "ui/widgets/planimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/input/input_wrapper.h"
#include "core/log.h"
#include "engine/camera/clip_player.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(Planimator, Component, FIELD(PlayOnStart), FIELD(States), FIELD(Debug), FIELD(animIndex),
        METHOD(Stop), METHOD(PlayByScroll));

namespace {
constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
}

// --- PlanimatorState ---

std::string PlanimatorState::StateName() const {
  if (!Name.empty()) return Name;
  return clip ? clip->name : std::string();
}

float PlanimatorState::EvaluateFrame(float t) const {
  // A range of no length gives frame 0, whatever RangeStart is, and never reaches the division
  // below.
  if (std::fabs(RangeDuration) <= kEpsilon) return 0;
  // With RangeStart 4, RangeEnd 16 and RangeDuration 0.5, t = 0.25 gives 4 + 12 * 0.25 / 0.5 =
  // frame 10. Times past the range stay on RangeEnd, so a clock that overshoots still shows the
  // last pose.
  return static_cast<float>(RangeStart) + static_cast<float>(RangeEnd - RangeStart) *
                                              std::clamp(t, 0.0f, RangeDuration) / RangeDuration;
}

float PlanimatorState::EvaluateTime(float t) const {
  return clip ? clip->FrameTime(EvaluateFrame(t)) : 0;
}

int PlanimatorState::FrameCount() const {
  return clip ? clip->FrameCount() : 0;
}

void PlanimatorState::SetClip(Ptr<AnimationClip> c) {
  // Setting the same clip again keeps a hand-made range; another clip resets it to the whole clip.
  if (c == clip) return;
  clip = std::move(c);
  DefaultRange();
}

void PlanimatorState::DefaultRange() {
  RangeStart = 0;
  RangeEnd = FrameCount();
  RangeDuration = clip ? clip->Length() : 0;
}

bool PlanimatorState::CustomRange() const {
  if (!clip) return false;
  return RangeStart != 0 || RangeEnd != FrameCount() ||
         std::fabs(RangeDuration - clip->Length()) > kEpsilon;
}

void PlanimatorState::ValidateRange() {
  if (!clip) return;
  // Each end is clamped alone and the two are not sorted: a range from 12 down to 0 stays
  // reversed, and EvaluateFrame then runs it backwards.
  RangeStart = std::clamp(RangeStart, 0, FrameCount());
  RangeEnd = std::clamp(RangeEnd, 0, FrameCount());
}

float PlanimatorState::FromTime01(float time01) const {
  return std::clamp(time01, 0.0f, 1.0f) * RangeDuration;
}

AnimSound& PlanimatorState::AddBlendSound() {
  BlendSounds.push_back(AnimSound{});
  return BlendSounds.back();
}

bool PlanimatorState::ParseData(const DataNode& n, PlanimatorState& out, ParseContext& ctx) {
  if (!n.IsMap()) {
    ctx.Error(n, "a planimator state is a map");
    return false;
  }
  bool ok = true;
  auto read = [&](const char* key, auto& field) {
    if (const DataNode* v = n.Find(key)) {
      // Parse stands before `&& ok` so that an earlier failure does not skip it: every field
      // present is read and can report its own error in one pass. A missing key leaves the field
      // as it was.
      ok = FieldTraits<std::decay_t<decltype(field)>>::Parse(*v, field, ctx) && ok;
    }
  };
  if (const DataNode* c = n.Find("clip")) {
    // Assigned directly and not through SetClip, so the clip does not fill in the range; that
    // comes from the Range keys below or stays as it was.
    out.clip = Cast<AnimationClip>(Resources::Load(c->scalar, AnimationClip::StaticType()));
    if (!out.clip) {
      ctx.Error(*c, "no animation clip " + c->scalar);
      ok = false;
    }
  }
  read("Name", out.Name);
  read("BlendDuration", out.BlendDuration);
  read("BlendCurve", out.BlendCurve);
  read("Loop", out.Loop);
  read("IgnoreTimeScale", out.IgnoreTimeScale);
  read("RangeStart", out.RangeStart);
  read("RangeEnd", out.RangeEnd);
  read("RangeDuration", out.RangeDuration);
  read("SkipAnimation", out.SkipAnimation);
  read("BlendSounds", out.BlendSounds);
  read("AnimSounds", out.AnimSounds);
  return ok;
}

// --- Planimator ---

void Planimator::Awake() {
  mixer_ = New<AnimationMixer>(*GameObject(), static_cast<int>(States.size()));
  // Weights start at 0, so no state shows until one is played or sampled. The inputs are made from
  // States as it stands now; the rest of the class relies on both keeping the same order.
  for (size_t i = 0; i < States.size(); ++i) {
    mixer_->SetInputClip(static_cast<int>(i), States[i].clip);
    mixer_->SetInputWeight(static_cast<int>(i), 0);
  }
  action_ = AnimAction::Idle;
  initialized_ = true;
}

void Planimator::Start() {
  if (PlayOnStart && !States.empty()) Play(States.front().StateName());
}

void Planimator::OnDestroy() {
  // A FinishAtEndOfFrame that resumes after this finds another ticket and returns before it
  // reaches the mixer or the callback.
  ++ticket_;
  if (mixer_ && mixer_->IsValid()) mixer_->Destroy();
}

int Planimator::GetStateIndex(std::string_view state) const {
  for (size_t i = 0; i < States.size(); ++i) {
    // With duplicate names the first state wins.
    if (States[i].StateName() == state) return static_cast<int>(i);
  }
  return -1;
}

std::string Planimator::CurrentStateName() const {
  return current_ >= 0 ? States[static_cast<size_t>(current_)].StateName() : std::string();
}

bool Planimator::IsCurrentState(std::string_view state) const {
  return current_ >= 0 && States[static_cast<size_t>(current_)].StateName() == state;
}

float Planimator::MixerWeight() const {
  // -1 tells a missing or destroyed mixer from a live one whose weights are all 0.
  return mixer_ && mixer_->IsValid() ? mixer_->TotalWeight() : -1;
}

float Planimator::StateWeight(std::string_view state) const {
  int i = GetStateIndex(state);
  return i >= 0 && mixer_ ? mixer_->InputWeight(i) : 0;
}

float Planimator::Step(const PlanimatorState& s) const {
  Runtime* rt = Runtime::Current();
  if (!rt) return 0;
  double unscaled = rt->UnscaledDeltaTime();
  // A frame of 0.1 s or longer moves the state by just 0.01 s, so a long hitch does not swallow a
  // short animation: after a stall of 0.5 s a range of 0.4 s still plays nearly whole.
  if (unscaled >= 0.1) return 0.01f;
  return static_cast<float>(s.IgnoreTimeScale ? unscaled : rt->DeltaTime());
}

void Planimator::Play(std::string_view state, Callback<> onFinish) {
  if (!initialized_) {
    Log::WarningFormat("planimator {0} is not yet enabled, play of the state {1} is not available",
                       Name(), std::string(state));
    return;
  }
  int i = GetStateIndex(state);
  if (i < 0) {
    Log::Warning("Planimator. state " + std::string(state) + " not found in object " + Name());
    // An unknown name calls back at once, so a caller that waits for the end is not left hanging;
    // whatever was playing goes on.
    onFinish.Fire();
    return;
  }
  // Has to come before the new ticket and the new callback: the ticket cancels the waiting
  // routine, and the assignment to callback_ would overwrite what the ended state still owes.
  FinishEnded();
  ++ticket_;
  if (!mixer_->IsPlaying() || mixer_->IsPaused()) {
    mixer_->Play();
    mixer_->Resume();
  }
  callback_ = std::move(onFinish);
  SetEnabled(true);
  current_ = i;
  const PlanimatorState& s = States[static_cast<size_t>(i)];
  mixer_->SetInputTime(i, s.EvaluateTime(0));
  float w = mixer_->InputWeight(i);
  // The state already fills the mixer, so there is nothing to blend and its range starts now.
  // AnimationStep runs here to show the first pose without waiting for Update.
  if (w >= 0.99f) {
    if (Debug)
      Log::Info("No need to blend to " + s.StateName() + ", it's current state in a mixer");
    action_ = AnimAction::PlayAnimation;
    SoundUtils::CacheExpired(&s.AnimSounds, played_);
    currentTime_ = 0;
    AnimationStep();
  } else {
    action_ = AnimAction::Blend;
    // A state that is still partly visible takes its blend up midway: weight 0.4 with a
    // BlendDuration of 0.5 starts at 0.2 s, where the default straight curve asks for 0.4 again,
    // so the weight does not jump.
    currentTime_ = w * s.BlendDuration;
    SoundUtils::CacheExpired(&s.BlendSounds, played_, currentTime_);
    if (Debug) Log::Info("Starting " + s.StateName() + " blend in obj " + Name());
    BlendStep();
  }
}

void Planimator::Play(std::string_view state, float startSeconds, Callback<> onFinish) {
  // SampleSec gives the state full weight at startSeconds without a blend, but leaves the mixer
  // paused and the action Idle; the lines below turn that into a running play. It also logs why a
  // play cannot start.
  SampleSec(state, startSeconds);
  if (GetStateIndex(state) < 0 || !initialized_) {
    onFinish.Fire();
    return;
  }
  FinishEnded();
  ++ticket_;
  mixer_->Resume();
  action_ = AnimAction::PlayAnimation;
  currentTime_ = startSeconds;
  callback_ = std::move(onFinish);
  SetEnabled(true);
}

void Planimator::PlayNoRepeat(std::string_view state, Callback<> onFinish) {
  // current_ outlives the end of a run, so a state that has finished or was merely sampled counts
  // as current too, and the callback comes without waiting for a run under way.
  if (IsCurrentState(state)) {
    onFinish.Fire();
    return;
  }
  Play(state, std::move(onFinish));
}

void Planimator::PlayDefault(Callback<> onFinish) {
  if (!States.empty()) Play(States.front().StateName(), std::move(onFinish));
}

void Planimator::Sample01(std::string_view state, float time01) {
  int i = GetStateIndex(state);
  if (i < 0) {
    Log::Warning("State not found: " + std::string(state));
    return;
  }
  SampleSec(state, std::clamp(time01, 0.0f, 1.0f) * States[static_cast<size_t>(i)].RangeDuration);
}

void Planimator::SampleSec(std::string_view state, float seconds) {
  if (!initialized_) {
    Log::WarningFormat(
        "planimator {0} is not yet enabled, sample of the state {1} is not available", Name(),
        std::string(state));
    return;
  }
  int i = GetStateIndex(state);
  if (i < 0) {
    Log::Warning("State not found: " + std::string(state));
    return;
  }
  if (!mixer_->IsValid()) {
    Log::WarningFormat("Mixer of the planimator {0} is null", Name());
    return;
  }
  current_ = i;
  // Clearing every input first leaves the sampled state as the sole one with weight, even when a
  // blend was halfway.
  for (int k = 0; k < mixer_->InputCount(); ++k) mixer_->SetInputWeight(k, 0);
  mixer_->SetInputWeight(i, 1);
  float t = States[static_cast<size_t>(i)].EvaluateTime(seconds);
  mixer_->SetTime(t);
  mixer_->SetInputTime(i, t);
  if (!mixer_->IsPlaying()) mixer_->Play();
  mixer_->Pause();
  mixer_->Evaluate();
  // Idle makes the next Update disable the component, so the clock does not move the sampled pose
  // on.
  action_ = AnimAction::Idle;
}

void Planimator::SetAnimation(std::string_view state) {
  if (int i = GetStateIndex(state); i >= 0) animIndex = i;
}

void Planimator::PlayByScroll(float time01) {
  if (animIndex < 0 || animIndex >= static_cast<int>(States.size())) {
    Log::Warning(Name() + " has no animation state");
    return;
  }
  Sample01(States[static_cast<size_t>(animIndex)].StateName(), time01);
}

void Planimator::Stop() {
  if (!initialized_) return;
  ++ticket_;
  finishing_ = false;
  mixer_->Stop();
  SetEnabled(false);
  action_ = AnimAction::Idle;
  // The callback is moved out and the member cleared before it fires, because it may call Play,
  // whose own callback would otherwise be wiped afterwards.
  Callback<> c = std::move(callback_);
  callback_.Clear();
  c.Fire();
}

void Planimator::Update() {
  if (current_ < 0) {
    SetEnabled(false);
    return;
  }
  switch (action_) {
    case AnimAction::Blend:
      currentTime_ += Step(States[static_cast<size_t>(current_)]);
      BlendStep();
      break;
    case AnimAction::PlayAnimation:
      currentTime_ += Step(States[static_cast<size_t>(current_)]);
      AnimationStep();
      break;
    case AnimAction::Idle:
      SetEnabled(false);
      break;
  }
}

void Planimator::BlendStep() {
  const PlanimatorState& s = States[static_cast<size_t>(current_)];
  // Input during a skippable state jumps the clock to the end of the blend, and the last line of
  // this method then carries on into the range.
  bool skip = s.SkipAnimation && InputWrapper::AnyInput();
  if (skip) currentTime_ = s.BlendDuration;
  float target = s.BlendDuration > 0 ? s.BlendCurve.Evaluate(currentTime_ / s.BlendDuration) : 1;
  float sum = mixer_->TotalWeight();
  float mine = mixer_->InputWeight(current_);
  for (int k = 0; k < mixer_->InputCount(); ++k) {
    if (k == current_) continue;
    if (sum < 0.99f) {
      mixer_->SetInputWeight(k, mixer_->InputWeight(k) - (target - mine));
    } else if (std::fabs(sum - mine) > kEpsilon) {
      // The other inputs shrink in proportion to fill what the target leaves. With mine 0.2,
      // others 0.6 and 0.2 and a target of 0.5, the factor is 0.5 / 0.8, giving 0.375 and 0.125,
      // so the total stays 1. The check above avoids dividing by zero when no other input has
      // weight.
      mixer_->SetInputWeight(k, mixer_->InputWeight(k) * (1 - target) / (sum - mine));
    }
  }
  mixer_->SetInputWeight(current_, target);
  SoundUtils::Play(&s.BlendSounds, played_ ? &*played_ : nullptr, currentTime_);
  // The clock restarts at 0 for the range, which begins with the next Update unless the blend was
  // skipped.
  if (currentTime_ >= s.BlendDuration) {
    action_ = AnimAction::PlayAnimation;
    SoundUtils::CacheExpired(&s.AnimSounds, played_);
    currentTime_ = 0;
  }
  if (skip) AnimationStep();
}

void Planimator::AnimationStep() {
  const PlanimatorState& s = States[static_cast<size_t>(current_)];
  if (s.SkipAnimation && InputWrapper::AnyInput()) currentTime_ = s.RangeDuration;
  float t = s.EvaluateTime(currentTime_);
  mixer_->SetTime(t);
  mixer_->SetInputTime(current_, t);
  mixer_->Evaluate();
  SoundUtils::Play(&s.AnimSounds, played_ ? &*played_ : nullptr, currentTime_);
  if (currentTime_ < s.RangeDuration) return;
  // The overshoot is kept so that loops hold their pace: 0.43 s in a range of 0.4 s goes on at
  // 0.03 s. A looping state without length ends like a single play.
  if (s.Loop && s.RangeDuration > 0) {
    currentTime_ -= s.RangeDuration;
    if (played_) played_->clear();  // the cues play again in the next cycle
    return;
  }
  SetEnabled(false);
  mixer_->Pause();
  // The callback comes after the last pose has been drawn.
  finishing_ = true;
  StartRoutine(FinishAtEndOfFrame(ticket_));
}

void Planimator::FinishEnded() {
  if (!finishing_) return;
  // The state played to its end this frame and only waits to call back: a new play must not
  // swallow that callback (a loading screen's show would never report itself shown).
  finishing_ = false;
  action_ = AnimAction::Idle;
  Callback<> c = std::move(callback_);
  callback_.Clear();
  c.Fire();
}

Routine Planimator::FinishAtEndOfFrame(uint64_t ticket) {
  co_await EndOfFrame{};
  // Play, Stop or OnDestroy came in between and has already dealt with the callback.
  if (ticket != ticket_) co_return;
  finishing_ = false;
  action_ = AnimAction::Idle;
  currentTime_ = 0;
  // The mixer is stopped and the state reset before the callback fires; done after it, they would
  // undo a Play started from inside the callback.
  mixer_->Stop();
  Callback<> c = std::move(callback_);
  callback_.Clear();
  c.Fire();
}
