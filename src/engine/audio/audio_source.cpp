/*
 * Keeps the playback state of a sound and works out how the listener would hear it, without
 * touching the device. LateUpdate or FixedUpdate takes the pose from the scene object. The audio
 * system's Update then calls ComputeAudible for gain, direction and pitch, and Advance, which
 * moves the playback times on at that pitch. Play, Stop and the seeking calls just change flags
 * and times; restart_ tells the system that a voice already playing must jump to time_.
 */
#include "engine/audio/audio_source.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(AudioSource, Component, PROPERTY(Loop), PROPERTY(Volume), PROPERTY(Pitch), PROPERTY(Mute),
        PROPERTY(PanStereo), PROPERTY(SpatialBlend), PROPERTY(DopplerLevel), PROPERTY(MinDistance),
        PROPERTY(MaxDistance), PROPERTY(Priority), PROPERTY(Spread), PROPERTY(RolloffMode),
        PROPERTY(IgnoreListenerPause), PROPERTY(IgnoreListenerVolume), PROPERTY(BypassEffects),
        PROPERTY(BypassListenerEffects), PROPERTY(BypassReverbZones), PROPERTY(PlayOnAwake),
        PROPERTY(VelocityUpdateMode), METHOD(Play), METHOD(Stop), METHOD(Pause), METHOD(UnPause));

namespace {

// Starts at 1, because owner 0 marks a free voice. Sources and one-shots draw from the same
// counter, so a key names one sound.
uint64_t NextKey() {
  static uint64_t next = 0;
  return ++next;
}

float Finite(float value, float fallback) {
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

// A source is listed from construction to destruction, enabled or not, and also while no system is
// open.
AudioSource::AudioSource() : key_(NextKey()) {
  AudioSystem::Sources().push_back(this);
}

AudioSource::~AudioSource() {
  std::erase(AudioSystem::Sources(), this);
}

void AudioSource::OnEnable() {
  // Forgets the old position, so a move made while disabled does not count as speed.
  tracked_ = false;
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

// With no object, a position and velocity set by hand stay as they are. A zero dt keeps the last
// velocity but still takes the new position.
void AudioSource::Track(double dt) {
  SceneObject* object = GameObject();
  if (!object) return;
  glm::vec3 position = object->Position();
  if (tracked_ && dt > 0) velocity_ = (position - lastPosition_) / float(dt);
  lastPosition_ = position;
  position_ = position;
  tracked_ = true;
}

// Where a source is only matters to an open system that may hear it. Without a system nothing
// reads it; a silent system (no device) hears nothing, so an idle source there need not follow
// its object. With a device every source keeps following, so a sound that starts hears the
// speed its object had the frame before.
bool AudioSource::NeedsPose() const {
  const AudioSystem* system = AudioSystem::Current();
  if (!system) return false;
  return !system->Silent() || playing_ || !shots_.empty();
}

void AudioSource::LateUpdate() {
  if (!NeedsPose()) {
    // After skipped updates lastPosition_ is out of date, so the next Track must record a position
    // before it measures speed again.
    tracked_ = false;
    return;
  }
  if (velocityUpdateMode_ != AudioVelocityUpdateMode::Fixed) {
    Track(Time::deltaTime());
  } else if (GameObject()) {
    // Fixed mode measures speed in FixedUpdate, but the position still follows the object every
    // frame.
    position_ = GameObject()->Position();
  }
}

void AudioSource::FixedUpdate() {
  if (velocityUpdateMode_ != AudioVelocityUpdateMode::Fixed) return;
  if (!NeedsPose()) {
    tracked_ = false;
    return;
  }
  Track(Time::fixedDeltaTime());
}

void AudioSource::SetClip(Ptr<AudioClip> clip) {
  if (clip.get() == clip_.get()) return;
  // Stop also resets time_, so a position in the old clip does not carry over to the new one.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(Finite(volume, 0), 0.f, 1.f);
}
void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(Finite(pitch, 1), -3.f, 3.f);
}
void AudioSource::SetPanStereo(float pan) {
  pan_ = std::clamp(Finite(pan, 0), -1.f, 1.f);
}
void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::clamp(Finite(blend, 0), 0.f, 1.f);
}
void AudioSource::SetDopplerLevel(float level) {
  dopplerLevel_ = std::clamp(Finite(level, 1), 0.f, 5.f);
}
void AudioSource::SetMinDistance(float distance) {
  minDistance_ = std::max(Finite(distance, 1), 0.f);
  // Linear rolloff divides by the difference of the two distances, so a gap is kept. Raising the
  // minimum to 600 with the maximum at 500 moves the maximum to 600.01.
  maxDistance_ = std::max(maxDistance_, minDistance_ + 0.01f);
}
void AudioSource::SetMaxDistance(float distance) {
  maxDistance_ = std::max(Finite(distance, 500), minDistance_ + 0.01f);
}
void AudioSource::SetPriority(int priority) {
  priority_ = std::clamp(priority, 0, 256);
}
void AudioSource::SetSpread(float degrees) {
  spread_ = std::clamp(Finite(degrees, 0), 0.f, 360.f);
}

void AudioSource::SetTime(float seconds) {
  float length = clip_ ? clip_->Length() : 0.f;
  time_ = std::clamp(double(Finite(seconds, 0)), 0.0, double(length));
  // Seeking to the end wraps to the start when looping; otherwise the time rests at the end, and
  // the next Advance of a playing source finishes the clip.
  if (clip_ && time_ >= length) time_ = loop_ ? 0 : length;
  restart_ = true;
}

int64_t AudioSource::TimeSamples() const {
  return clip_ ? std::min(int64_t(time_ * clip_->Frequency()), clip_->Samples()) : 0;
}

void AudioSource::SetTimeSamples(int64_t frames) {
  if (clip_) SetTime(float(double(frames) / clip_->Frequency()));
}

bool AudioSource::IsPlaying() const {
  return (playing_ && !paused_) || !shots_.empty();
}

void AudioSource::Play() {
  // A stopped source keeps time_, so a SetTime made before Play picks the starting point.
  if (playing_) time_ = 0;
  playing_ = clip_ != nullptr;
  paused_ = false;
  delay_ = 0;
  restart_ = true;
}

void AudioSource::PlayDelayed(float seconds) {
  Play();
  // Set after Play, which clears the delay.
  delay_ = std::max(double(Finite(seconds, 0)), 0.0);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  delay_ = 0;
  time_ = 0;
  shots_.clear();
}

void AudioSource::Pause() {
  paused_ = true;
}

void AudioSource::UnPause() {
  if (paused_) restart_ = true;
  paused_ = false;
}

void AudioSource::PlayOneShot(Ptr<AudioClip> clip, float volumeScale) {
  if (!clip) return;
  shots_.push_back({std::move(clip), std::max(Finite(volumeScale, 1), 0.f), 0, NextKey()});
}

bool AudioSource::Sounding() const {
  return playing_ && !paused_ && delay_ <= 0 && clip_ && audiblePitch_ > 0;
}

// Looks for the main clip's key; one-shots have keys of their own and do not count here.
bool AudioSource::Heard() const {
  auto* system = AudioSystem::Current();
  if (!system) return false;
  for (const auto& voice : system->voices_)
    if (voice.owner == key_) return true;
  return false;
}

void AudioSource::ComputeAudible(const AudioSystem& system) {
  glm::vec3 offset = position_ - system.ListenerPosition();
  // Undoing the listener's rotation gives the offset in the listener's own frame, where z is
  // ahead.
  glm::vec3 local = glm::inverse(system.ListenerRotation()) * offset;
  float distance = glm::length(local);

  float attenuation = 1;
  if (distance > minDistance_) {
    if (rolloff_ == AudioRolloffMode::Logarithmic) {
      // With a minimum of 1, a source 4 m away gets 0.25. Beyond the maximum distance the gain
      // stops falling but does not reach zero.
      attenuation = minDistance_ / std::min(distance, maxDistance_);
    } else {
      // With distances 1 and 11, a source 6 m away gets 0.5; from 11 m on it gets 0.
      attenuation =
          1 - (std::min(distance, maxDistance_) - minDistance_) / (maxDistance_ - minDistance_);
    }
  }
  float b = spatialBlend_;
  // Blends between no distance effect and the full one: attenuation 0.25 at blend 0.5 gives 0.625.
  distanceGain_ = 1 + (attenuation - 1) * b;
  float listener = ignoreListenerVolume_ ? 1.f : system.ListenerVolume();
  audibleGain_ = mute_ ? 0.f : volume_ * distanceGain_ * listener;

  // The 2D part sits on a half circle in front of the listener by its pan.
  glm::vec3 flat(pan_, 0, std::sqrt(std::max(0.f, 1 - pan_ * pan_)));
  glm::vec3 spatial = distance > 1e-4f ? local / distance : glm::vec3(0, 0, 1);
  glm::vec3 direction = flat + (spatial - flat) * b;
  float length = glm::length(direction);
  // The two parts can cancel out, as with a centred pan, a source straight behind and blend 0.5;
  // the sound then comes from ahead.
  audibleDirection_ = length > 1e-4f ? direction / length : glm::vec3(0, 0, 1);

  float doppler = 1;
  float level = dopplerLevel_ * b;
  if (level > 0 && distance > 1e-4f) {
    constexpr float c = AudioSystem::kSpeedOfSound;
    glm::vec3 towardSource = offset / glm::length(offset);
    float listenerSpeed =
        std::clamp(glm::dot(system.ListenerVelocity(), towardSource) * level, -0.9f * c, 0.9f * c);
    float sourceSpeed = std::clamp(glm::dot(velocity_, towardSource) * level, -0.9f * c, 0.9f * c);
    // Both speeds are taken along the line from listener to source, so a source moving away counts
    // as positive and lowers the pitch: at 34.3 m/s and level 1, 343 / 377.3 is about 0.91. The
    // clamps to 0.9 of the speed of sound keep the divisor above zero.
    doppler = (c + listenerSpeed) / (c + sourceSpeed);
  }
  audiblePitch_ = pitch_ * doppler;
}

void AudioSource::Advance(float dt, bool listenerPaused) {
  if ((listenerPaused && !ignoreListenerPause_) || paused_ || dt <= 0) return;
  double rate = std::max(audiblePitch_, 0.f);
  if (playing_ && clip_) {
    double step = dt;
    if (delay_ > 0) {
      // The delay runs in real time, whatever the pitch, and the rest of the step goes to the
      // clip: 0.01 s of delay in a 0.016 s step leaves 0.006 s.
      double used = std::min(delay_, step);
      delay_ -= used;
      step -= used;
    }
    time_ += step * rate;
    double length = clip_->Length();
    if (time_ >= length) {
      if (loop_ && length > 0) {
        // Keeps the overshoot so loops do not drift: 2.03 s in a 2 s clip becomes 0.03 s.
        time_ = std::fmod(time_, length);
      } else {
        playing_ = false;
        time_ = 0;
      }
    }
  }
  // One-shots take the whole step, since the delay belongs to the main clip.
  for (auto& shot : shots_) shot.time += double(dt) * rate;
  std::erase_if(shots_, [](const Shot& shot) { return shot.time >= shot.clip->Length(); });
}
