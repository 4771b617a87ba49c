#include "engine/camera/clip_player.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(AnimationClip, KeyframeClip, FIELD(name), FIELD(frameRate), FIELD(wrapMode));
REFLECT(ClipPlayer, Component, FIELD(clip));

int AnimationClip::FrameCount() const {
  return int(std::ceil(Length() * frameRate - 1e-4f));
}

void ClipPose::Clear() {
  channels_.clear();
}

void ClipPose::Add(const KeyframeClip& clip, SceneObject& root, float time, float weight) {
  if (!(weight > 0)) return;
  float length = clip.Length();
  if (clip.loop && length > 0) {
    time = std::fmod(time, length);
    if (time < 0) time += length;
  }
  for (const auto& track : clip.tracks) {
    SceneObject* target = track.path.empty() ? &root : root.Find(track.path);
    if (!target) continue;
    Component* component = nullptr;
    if (track.component != "Transform" && track.component != "SceneObject") {
      const TypeInfo* type = TypeInfo::Find(track.component);
      component = type ? target->GetComponent(*type) : nullptr;
      if (!component) continue;
    }
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) {
      return c.object == target && c.component == component && c.member == track.member;
    });
    if (it == channels_.end()) {
      channels_.push_back({target, component, track.member, 0, 0});
      it = channels_.end() - 1;
    }
    it->sum += double(track.curve.Evaluate(time)) * weight;
    it->weight += weight;
  }
}

namespace {

// Writes one axis of a transform channel; false for an unknown member.
bool SetTransform(SceneObject& object, std::string_view member, float value) {
  auto axis = [&](std::string_view prefix) -> int {
    if (!member.starts_with(prefix) || member.size() != prefix.size() + 2) return -1;
    char c = member.back();
    return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : -1;
  };
  if (int i = axis("localPosition"); i >= 0) {
    glm::vec3 p = object.LocalPosition();
    p[i] = value;
    object.SetLocalPosition(p);
  } else if (int j = axis("localEuler"); j >= 0) {
    glm::vec3 e = glm::degrees(glm::eulerAngles(object.LocalRotation()));
    e[j] = value;
    object.SetLocalEuler(e);
  } else if (int k = axis("localScale"); k >= 0) {
    glm::vec3 s = object.LocalScale();
    s[k] = value;
    object.SetLocalScale(s);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void ClipPose::Apply() {
  // Euler axes of one object are written together, so that each axis keeps the others.
  for (const auto& c : channels_) {
    if (!(c.weight > 0)) continue;
    float value = float(c.sum / c.weight);
    if (!c.component) {
      if (c.member == "active") {
        c.object->SetActive(value > 0.5f);
      } else {
        SetTransform(*c.object, c.member, value);
      }
      continue;
    }
    Value v(double{value});
    if (const FieldInfo* f = c.component->Type().FindField(c.member); f && f->set) {
      f->set(*c.component, v);
    } else if (const PropertyInfo* p = c.component->Type().FindProperty(c.member); p && p->set) {
      p->set(*c.component, v);
    }
  }
}

void ClipPlayer::EnsureStates() {
  for (const auto& c : clips)
    if (c && !State(c->name)) AddClip(c, c->name);
  if (clip && !State(clip->name)) AddClip(clip, clip->name);
}

ClipState& ClipPlayer::AddClip(Ptr<AnimationClip> added, std::string name) {
  for (auto& state : states_) {
    if (state.name == name) {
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
  for (const auto& c : clips)
    if (c && c->name == name) return &AddClip(c, c->name);
  if (clip && clip->name == name) return &AddClip(clip, clip->name);
  return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
  ClipState* state = State(name);
  if (!state) return false;
  for (auto& other : states_) {
    other.enabled = false;
    other.playing = false;
  }
  state->time = state->speed >= 0 ? 0 : state->Length();
  state->weight = 1;
  state->enabled = true;
  state->playing = true;
  Sample();
  return true;
}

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

bool ClipPlayer::IsPlaying(std::string_view name) {
  ClipState* state = State(name);
  return state && state->playing;
}

void ClipPlayer::Sample() {
  SceneObject* object = GameObject();
  if (!object) return;
  EnsureStates();
  pose_.Clear();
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
    bool past = state.speed >= 0 ? state.time >= length : state.time <= 0;
    if (past) {
      if (looping && length > 0) {
        state.time = std::fmod(std::fmod(state.time, length) + length, length);
      } else {
        state.time = std::clamp(state.time, 0.f, length);
        state.playing = false;  // the last pose stays
      }
    }
  }
  if (any) Sample();
}

AnimationMixer::AnimationMixer(SceneObject& root, int inputs)
    : root_(&root), inputs_(size_t(std::max(inputs, 0))) {}

AnimationMixer::~AnimationMixer() {
  Hook(false);
}

bool AnimationMixer::IsValid() const {
  return valid_ && root_;
}

void AnimationMixer::Destroy() {
  Stop();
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
  for (const auto& input : inputs_) sum += input.weight;
  return sum;
}

void AnimationMixer::Hook(bool on) {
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
  paused_ = true;
}
void AnimationMixer::Resume() {
  paused_ = false;
}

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
  Evaluate();
  if (!paused_) {
    double dt = Time::deltaTime();
    time_ += dt;
    for (auto& input : inputs_) input.time += dt;
  }
}
