/*
 * Works out how long a timeline lasts and moves a director's clock over it, posing the objects its
 * tracks name. Each frame Update adds the frame time while the state is Playing, deals with the
 * end by wrap mode and then runs Evaluate, which switches objects on and off or mixes their clips
 * through one shared ClipPose. SetTime only moves the clock, so nothing shows it until Evaluate
 * runs.
 */
#include "engine/camera/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(Timeline, Object, FIELD(duration));
REFLECT(TimelineDirector, Component, OPTIONAL(timeline), FIELD(playOnAwake), FIELD(wrapMode),
        FIELD(unscaledTime), METHOD(Play), METHOD(Pause), METHOD(Resume), METHOD(Stop),
        METHOD(Evaluate));

double Timeline::Slot::Duration() const {
  if (duration > 0) return duration;
  if (!clip || !(std::abs(speed) > 0)) return 0;
  // Speed shortens the slot: a 5 s clip entered at 1 s with speed 2 lasts (5 - 1) / 2 = 2 s.
  // Entering past the clip's end gives 0, not a negative length.
  return std::max(0.0, (double(clip->Length()) - clipIn) / std::abs(speed));
}

double Timeline::Duration() const {
  if (duration > 0) return duration;
  double end = 0;
  for (const auto& track : tracks)
    for (const auto& slot : track.slots) end = std::max(end, slot.start + slot.Duration());
  return end;
}

void TimelineDirector::OnEnable() {
  if (!awoken_ && playOnAwake) Play();
  awoken_ = true;
}

SceneObject* TimelineDirector::Target(int track) const {
  if (size_t(track) < bindings_.size())
    if (SceneObject* bound = bindings_[size_t(track)].get()) return bound;
  SceneObject* own = GameObject();
  if (!own || !timeline) return nullptr;
  const std::string& path = timeline->tracks[size_t(track)].path;
  return path.empty() ? own : own->Find(path);
}

// Goes on from the current time, so a director that was paused or moved by SetTime is not rewound.
void TimelineDirector::Play() {
  if (!timeline) return;
  state_ = DirectorState::Playing;
  Evaluate();
}

void TimelineDirector::Pause() {
  if (state_ == DirectorState::Playing) state_ = DirectorState::Paused;
}

void TimelineDirector::Resume() {
  if (state_ == DirectorState::Paused) state_ = DirectorState::Playing;
}

void TimelineDirector::Stop() {
  bool wasRunning = state_ != DirectorState::Stopped;
  state_ = DirectorState::Stopped;
  time_ = 0;
  // Fired last, so a listener finds the director already stopped at 0.
  if (wasRunning) stopped.Fire();
}

void TimelineDirector::SetTime(double seconds) {
  time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, std::max(Duration(), 0.0));
}

void TimelineDirector::Evaluate() {
  if (!timeline) return;
  for (size_t i = 0; i < timeline->tracks.size(); ++i) {
    const auto& track = timeline->tracks[i];
    SceneObject* target = track.muted ? nullptr : Target(int(i));
    if (!target) continue;
    if (track.kind == TimelineTrackKind::Activation) {
      bool on = std::any_of(track.slots.begin(), track.slots.end(), [&](const auto& slot) {
        return time_ >= slot.start && time_ < slot.start + slot.Duration();
      });
      if (target->ActiveSelf() != on) target->SetActive(on);
      continue;
    }
    pose_.Clear();
    for (const auto& slot : track.slots) {
      double length = slot.Duration();
      double into = time_ - slot.start;
      // A clip holds its last pose until the next one begins.
      bool last = std::none_of(track.slots.begin(), track.slots.end(), [&](const auto& other) {
        return other.start > slot.start && other.start <= time_;
      });
      if (!slot.clip || into < 0 || (into > length && !last)) continue;
      // Past its end a slot stays at its last moment: with slots at 0 (2 s long) and at 3, time
      // 2.5 samples the first one at 2.
      into = std::min(into, length);
      double weight = 1;
      if (slot.easeIn > 0 && into < slot.easeIn) weight = into / slot.easeIn;
      if (slot.easeOut > 0 && length - into < slot.easeOut && into < length)
        weight = std::min(weight, (length - into) / slot.easeOut);
      pose_.Add(*slot.clip, *target, float(slot.clipIn + into * slot.speed), float(weight));
    }
    pose_.Apply();
  }
}

void TimelineDirector::Update() {
  if (state_ != DirectorState::Playing || !timeline) return;
  double dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  double duration = Duration();
  time_ += dt;
  if (time_ >= duration) {
    switch (wrapMode) {
      case DirectorWrapMode::Loop:
        // The overshoot carries into the next round: 3.9 + 0.3 on a 4 s timeline goes on at 0.2.
        time_ = duration > 0 ? std::fmod(time_, duration) : 0;
        break;
      case DirectorWrapMode::Hold:
        time_ = duration;
        break;
      case DirectorWrapMode::None:
        time_ = duration;
        // The end is posed before Stop sets the time to 0; falling through to the Evaluate below
        // would pose the start instead.
        Evaluate();
        Stop();
        return;
    }
  }
  Evaluate();
}
