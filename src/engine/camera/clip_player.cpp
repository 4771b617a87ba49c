/*
 * Samples keyframe clips onto a hierarchy, with several clips blended by weight. Both ClipPlayer,
 * which advances named states, and AnimationMixer, which advances numbered inputs on the runtime's
 * render event, drive a ClipPose in the same order: Clear, one Add per clip, then Apply. Add
 * gathers weighted sums in channels, one for each animated member, and Apply writes the averages
 * to the objects. Bindings remember which channel each track uses, so names are looked up again
 * only when a target is unresolved or something has changed.
 */
#include "engine/camera/clip_player.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(AnimationClip, KeyframeClip, FIELD(name), FIELD(frameRate), FIELD(wrapMode));
REFLECT(ClipPlayer, Component, FIELD(clip));

int AnimationClip::FrameCount() const {
  // The small allowance absorbs rounding: a product of 30.00001 counts as 30 frames, not 31.
  return int(std::ceil(Length() * frameRate - 1e-4f));
}

void ClipPose::Clear() {
  // Only channels touched since the last Clear need a reset; the rest are already zero.
  for (int index : order_) {
    Channel& c = channels_[size_t(index)];
    c.sum = 0;
    c.weight = 0;
    c.touched = false;
  }
  order_.clear();
  // Channels can be dropped only here, together with the bindings, because bindings and order_
  // refer to them by index.
  if (stale_) {
    // Bindings made again leave channels of gone objects behind; the next frame binds afresh.
    channels_.clear();
    bindings_.clear();
    stale_ = false;
  }
}

void ClipPose::Add(const KeyframeClip& clip, SceneObject& root, float time, float weight) {
  // Written as a negation so that a NaN weight is dropped as well.
  if (!(weight > 0)) return;
  float length = clip.Length();
  if (clip.loop && length > 0) {
    time = std::fmod(time, length);
    // fmod keeps the sign of the time: -0.5 in a clip of length 2 stays -0.5 and becomes 1.5 here.
    if (time < 0) time += length;
  }
  Binding& binding = BindingOf(clip, root);
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    int index = binding.channels[i];
    if (index < 0) {
      // Its object or component may have come since.
      index = binding.channels[i] = Resolve(clip.tracks[i], root);
      if (index < 0) continue;
    }
    // Taken after Resolve, whose push_back may move the channels and leave an earlier reference
    // dangling.
    Channel& c = channels_[size_t(index)];
    if (!c.touched) {
      c.touched = true;
      order_.push_back(index);
    }
    // Apply divides by the summed weight: 10 at weight 1 and 20 at weight 3 give 70 / 4 = 17.5.
    // Weights therefore need not add up to one.
    c.sum += double(clip.tracks[i].curve.Evaluate(time)) * weight;
    c.weight += weight;
  }
}

ClipPose::Binding& ClipPose::BindingOf(const KeyframeClip& clip, SceneObject& root) {
  for (Binding& binding : bindings_) {
    if (binding.clip.get() != &clip || binding.root.get() != &root) {
      if (!binding.clip || !binding.root) stale_ = true;  // its clip or root is gone
      continue;
    }
    // Another track buffer, another track count or a target that is gone makes the stored channel
    // indices unusable, so the binding is made again in place.
    if (binding.tracks != clip.tracks.data() || binding.trackCount != clip.tracks.size() ||
        !Alive(binding)) {
      Bind(binding, clip, root);
      stale_ = true;
    }
    return binding;
  }
  Binding& made = bindings_.emplace_back();
  Bind(made, clip, root);
  return made;
}

bool ClipPose::Alive(const Binding& binding) const {
  for (int index : binding.channels) {
    // An unresolved track does not make a binding dead; Add tries it again by itself.
    if (index < 0) continue;
    const Channel& c = channels_[size_t(index)];
    if (!c.object || (c.onComponent && !c.component)) return false;
  }
  return true;
}

void ClipPose::Bind(Binding& binding, const KeyframeClip& clip, SceneObject& root) {
  // The cast serves only to hold the clip by Ref, which tells when it is gone.
  binding.clip = Ref<KeyframeClip>(const_cast<KeyframeClip*>(&clip));
  binding.root = Ref<SceneObject>(&root);
  binding.tracks = clip.tracks.data();
  binding.trackCount = clip.tracks.size();
  binding.channels.assign(clip.tracks.size(), -1);
  for (size_t i = 0; i < clip.tracks.size(); ++i)
    binding.channels[i] = Resolve(clip.tracks[i], root);
}

namespace {

// The axis of a transform member ("localEuler.z" under "localEuler"), -1 for another member.
int AxisOf(std::string_view member, std::string_view prefix) {
  // Exactly two characters may follow the prefix, so a bare "localPosition" or "localPosition.xy"
  // is no axis.
  if (!member.starts_with(prefix) || member.size() != prefix.size() + 2) return -1;
  char c = member.back();
  return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : -1;
}

}  // namespace

// Gives the channel for a track, or -1 while its object or component is missing, which makes Add
// ask again. A member name that matches nothing still gets a channel, so it is not looked up on
// each frame.
int ClipPose::Resolve(const KeyframeClip::Track& track, SceneObject& root) {
  SceneObject* target = track.path.empty() ? &root : root.Find(track.path);
  if (!target) return -1;
  Component* component = nullptr;
  bool onComponent = track.component != "Transform" && track.component != "SceneObject";
  if (onComponent) {
    const TypeInfo* type = TypeInfo::Find(track.component);
    component = type ? target->GetComponent(*type) : nullptr;
    if (!component) return -1;
  }
  // Tracks with the same object, component and member share a channel; this is what lets two clips
  // blend on one member.
  for (size_t i = 0; i < channels_.size(); ++i) {
    const Channel& c = channels_[i];
    if (c.object.get() == target && c.onComponent == onComponent &&
        c.component.get() == component && c.member == track.member) {
      return int(i);
    }
  }
  Channel c;
  c.object = Ref<SceneObject>(target);
  c.component = Ref<Component>(component);
  c.onComponent = onComponent;
  c.member = track.member;
  if (!onComponent) {
    if (c.member == "active") {
      c.target = Target::Active;
    } else if (int i = AxisOf(c.member, "localPosition"); i >= 0) {
      c.target = Target::Position;
      c.axis = i;
    } else if (int j = AxisOf(c.member, "localEuler"); j >= 0) {
      c.target = Target::Euler;
      c.axis = j;
    } else if (int k = AxisOf(c.member, "localScale"); k >= 0) {
      c.target = Target::Scale;
      c.axis = k;
    }
  } else {
    // "pos.y" names one axis of the vector member "pos"; a plain name the whole member.
    std::string_view name = c.member;
    c.axis = -1;
    // True when one character follows the last dot: in "pos.y" the dot is at 3 and the size is 5.
    // If that character names no axis, the full name is looked up.
    if (size_t dot = name.rfind('.'); dot != std::string_view::npos && dot + 2 == name.size()) {
      c.axis = name.back() == 'w' ? 3 : AxisOf(name, name.substr(0, dot));
      if (c.axis >= 0) name = name.substr(0, dot);
    }
    // Only members that can be set qualify, and a field goes before a property of the same name.
    if (const FieldInfo* f = component->Type().FindField(name); f && f->set) {
      c.target = Target::Field;
      c.field = f;
    } else if (const PropertyInfo* p = component->Type().FindProperty(name); p && p->set) {
      c.target = Target::Property;
      c.property = p;
    }
  }
  channels_.push_back(std::move(c));
  return int(channels_.size() - 1);
}

void ClipPose::Apply() {
  // Euler axes of one object are written together, so that each axis keeps the others.
  for (int index : order_) {
    const Channel& c = channels_[size_t(index)];
    if (!(c.weight > 0)) continue;
    SceneObject* object = c.object.get();
    if (!object) continue;
    float value = float(c.sum / c.weight);
    switch (c.target) {
      case Target::Active:
        // Blended on and off values are cut at one half; exactly 0.5 counts as inactive.
        object->SetActive(value > 0.5f);
        break;
      case Target::Position: {
        // Read afresh for each channel, so the x written by one channel is kept when the next
        // writes y.
        glm::vec3 p = object->LocalPosition();
        p[c.axis] = value;
        object->SetLocalPosition(p);
        break;
      }
      case Target::Euler: {
        glm::vec3 e = glm::degrees(glm::eulerAngles(object->LocalRotation()));
        e[c.axis] = value;
        object->SetLocalEuler(e);
        break;
      }
      case Target::Scale: {
        glm::vec3 s = object->LocalScale();
        s[c.axis] = value;
        object->SetLocalScale(s);
        break;
      }
      case Target::Field:
      case Target::Property: {
        Component* component = c.component.get();
        if (!component) break;
        Value v(double{value});
        if (c.axis >= 0) {
          // One axis of a vector: the others keep what the member holds now.
          const auto& get = c.field ? c.field->get : c.property->get;
          // Without a getter the other axes are written as zero.
          glm::vec4 whole = get ? get(*component).AsVector() : glm::vec4(0);
          whole[c.axis] = value;
          v = Value(whole);
        }
        if (c.field)
          c.field->set(*component, v);
        else
          c.property->set(*component, v);
        break;
      }
      case Target::Nothing:
        break;
    }
  }
}

void ClipPlayer::EnsureStates() {
  // States that exist are left alone, so their times and weights survive. A clip whose name
  // already has a state is not added again.
  for (const auto& c : clips)
    if (c && !State(c->name)) AddClip(c, c->name);
  if (clip && !State(clip->name)) AddClip(clip, clip->name);
}

ClipState& ClipPlayer::AddClip(Ptr<AnimationClip> added, std::string name) {
  for (auto& state : states_) {
    if (state.name == name) {
      // Only the clip is exchanged; the time, weight and speed of the state go on.
      state.clip = std::move(added);
      return state;
    }
  }
  states_.push_back({std::move(name), std::move(added)});
  return states_.back();
}

ClipState* ClipPlayer::State(std::string_view name) {
  for (auto& state : states_)
    if (state.name == name) return &state;
  // A clip that has no state yet gets one on its first lookup by name, so callers need not run
  // EnsureStates first.
  for (const auto& c : clips)
    if (c && c->name == name) return &AddClip(c, c->name);
  if (clip && clip->name == name) return &AddClip(clip, clip->name);
  return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
  ClipState* state = State(name);
  if (!state) return false;
  // Playing one clip switches all other states off; there is no fade between them here.
  for (auto& other : states_) {
    other.enabled = false;
    other.playing = false;
  }
  // A clip with negative speed starts at its end and runs back.
  state->time = state->speed >= 0 ? 0 : state->Length();
  state->weight = 1;
  state->enabled = true;
  state->playing = true;
  // Shows the first pose at once instead of at the next Update.
  Sample();
  return true;
}

// Rewinds without sampling, so the object stays in the pose last written.
void ClipPlayer::Stop() {
  for (auto& state : states_) {
    state.enabled = false;
    state.playing = false;
    state.time = 0;
  }
}

void ClipPlayer::Stop(std::string_view name) {
  if (ClipState* state = State(name)) {
    state->enabled = false;
    state->playing = false;
    state->time = 0;
  }
}

bool ClipPlayer::IsPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
}

// Not const, because State may add a state for a clip found by name.
bool ClipPlayer::IsPlaying(std::string_view name) {
  ClipState* state = State(name);
  return state && state->playing;
}

void ClipPlayer::Sample() {
  SceneObject* object = GameObject();
  if (!object) return;
  // Must come before the loop over states_, which it may extend.
  EnsureStates();
  pose_.Clear();
  // Tests enabled and not playing, so a clip that has run out still holds its last pose.
  for (const auto& state : states_)
    if (state.enabled && state.clip) pose_.Add(*state.clip, *object, state.time, state.weight);
  pose_.Apply();
}

void ClipPlayer::Update() {
  bool any = false;
  float dt = float(Time::deltaTime());
  for (auto& state : states_) {
    if (!state.playing || !state.clip) continue;
    any = true;
    state.time += dt * state.speed;
    float length = state.Length();
    bool looping = state.clip->loop || state.clip->wrapMode == CurveWrap::Loop;
    // The end depends on the direction: the length when running forward, zero when running back.
    bool past = state.speed >= 0 ? state.time >= length : state.time <= 0;
    if (past) {
      if (looping && length > 0) {
        // The second fmod handles negative times: with length 2, a time of 2.3 gives 0.3 and -0.3
        // gives 1.7.
        state.time = std::fmod(std::fmod(state.time, length) + length, length);
      } else {
        state.time = std::clamp(state.time, 0.f, length);
        state.playing = false;  // the last pose stays
      }
    }
  }
  // Also runs on the update in which a clip ends, so its exact end pose is written.
  if (any) Sample();
}

AnimationMixer::AnimationMixer(SceneObject& root, int inputs)
    : root_(&root), inputs_(size_t(std::max(inputs, 0))) {}

AnimationMixer::~AnimationMixer() {
  // The render event holds a pointer to this mixer, which must be removed before the mixer goes.
  Hook(false);
}

bool AnimationMixer::IsValid() const {
  return valid_ && root_;
}

void AnimationMixer::Destroy() {
  Stop();
  // Nothing sets this again, so Play has no effect on a destroyed mixer.
  valid_ = false;
  inputs_.clear();
}

void AnimationMixer::SetInputClip(int input, Ptr<AnimationClip> clip) {
  if (input >= 0 && input < InputCount()) inputs_[input].clip = std::move(clip);
}

void AnimationMixer::SetInputWeight(int input, float weight) {
  if (input >= 0 && input < InputCount()) inputs_[input].weight = weight;
}

float AnimationMixer::InputWeight(int input) const {
  return input >= 0 && input < InputCount() ? inputs_[input].weight : 0.f;
}

void AnimationMixer::SetInputTime(int input, double seconds) {
  if (input >= 0 && input < InputCount()) inputs_[input].time = seconds;
}

double AnimationMixer::InputTime(int input) const {
  return input >= 0 && input < InputCount() ? inputs_[input].time : 0.0;
}

float AnimationMixer::TotalWeight() const {
  float sum = 0;
  // Inputs without a clip count here too, although Evaluate skips them.
  for (const auto& input : inputs_) sum += input.weight;
  return sum;
}

void AnimationMixer::Hook(bool on) {
  // Keeps a second Play from subscribing twice, which would evaluate and advance time twice a
  // frame.
  if (on == hooked_) return;
  Runtime* runtime = Runtime::Current();
  if (!runtime) return;
  if (on) {
    runtime->render += {this, &AnimationMixer::OnFrame};
  } else {
    runtime->render.RemoveOwner(this);
  }
  hooked_ = on;
}

void AnimationMixer::Play() {
  if (!IsValid()) return;
  playing_ = true;
  paused_ = false;
  Hook(true);
}

void AnimationMixer::Stop() {
  playing_ = false;
  Hook(false);
}

void AnimationMixer::Pause() {
  // The mixer stays on the render event: OnFrame goes on evaluating, so changed weights or times
  // still show while time stands still.
  paused_ = true;
}
void AnimationMixer::Resume() {
  paused_ = false;
}

// Needs neither Play nor the render event, so a caller can set times and weights and pose the root
// by hand.
void AnimationMixer::Evaluate() {
  SceneObject* root = root_.get();
  if (!valid_ || !root) return;
  pose_.Clear();
  for (const auto& input : inputs_)
    if (input.clip) pose_.Add(*input.clip, *root, float(input.time), input.weight);
  pose_.Apply();
}

void AnimationMixer::OnFrame() {
  if (!playing_ || !IsValid()) return;
  // Evaluated before time advances, so the first frame shows the inputs at the times they were
  // given.
  Evaluate();
  if (!paused_) {
    double dt = Time::deltaTime();
    time_ += dt;
    for (auto& input : inputs_) input.time += dt;
  }
}
