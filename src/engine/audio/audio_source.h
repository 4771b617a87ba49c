#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

enum class AudioRolloffMode { Logarithmic, Linear };
REFLECT_ENUM(AudioRolloffMode, Logarithmic, Linear);
enum class AudioVelocityUpdateMode { Auto, Fixed, Dynamic };
REFLECT_ENUM(AudioVelocityUpdateMode, Auto, Fixed, Dynamic);

// One sound in the world: a clip with its loop, volume, pitch, pan, 3D placement, doppler and
// priority. Its playback time runs whether or not it is heard (no device, too many voices), so
// the game sees the same states either way.
//
// On a scene object it sounds where the object is and, with the Auto or Dynamic velocity
// mode, takes its velocity from how the object moves each frame (Fixed: each fixed step).
// Enabled with PlayOnAwake and a clip, it starts; disabled, it stops. Made on its own (without
// an object) it stays where SetPosition puts it.
//
// Volume 0..1, pitch -3..3 (at 0 or below the sound holds still), pan -1 (left) .. 1 (right)
// for the 2D part, spatial blend 0 (2D) .. 1 (3D), distances in metres, priority 0 (most
// important) .. 256.
class AudioSource : public Component {
  REFLECTED;

 public:
  AudioSource();
  ~AudioSource() override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void FixedUpdate() override;

  const Ptr<AudioClip>& Clip() const { return clip_; }
  // A new clip stops the source.
  void SetClip(Ptr<AudioClip> clip);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  float PanStereo() const { return pan_; }
  void SetPanStereo(float pan);
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  float DopplerLevel() const { return dopplerLevel_; }
  void SetDopplerLevel(float level);
  float MinDistance() const { return minDistance_; }
  void SetMinDistance(float distance);
  float MaxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance);
  int Priority() const { return priority_; }
  void SetPriority(int priority);
  // Degrees 0..360; kept with the settings: sounds are heard from a point.
  float Spread() const { return spread_; }
  void SetSpread(float degrees);
  AudioRolloffMode RolloffMode() const { return rolloff_; }
  void SetRolloffMode(AudioRolloffMode mode) { rolloff_ = mode; }
  bool IgnoreListenerPause() const { return ignoreListenerPause_; }
  void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
  bool IgnoreListenerVolume() const { return ignoreListenerVolume_; }
  void SetIgnoreListenerVolume(bool ignore) { ignoreListenerVolume_ = ignore; }
  // Settings of effect chains and reverb zones, kept so that settings copy whole; this engine
  // has no effects or reverb zones, so there is nothing they bypass.
  bool BypassEffects() const { return bypassEffects_; }
  void SetBypassEffects(bool bypass) { bypassEffects_ = bypass; }
  bool BypassListenerEffects() const { return bypassListenerEffects_; }
  void SetBypassListenerEffects(bool bypass) { bypassListenerEffects_ = bypass; }
  bool BypassReverbZones() const { return bypassReverbZones_; }
  void SetBypassReverbZones(bool bypass) { bypassReverbZones_ = bypass; }
  // Whether the owner starts the source when it is created.
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // How the owner tracks the velocity for the doppler shift.
  AudioVelocityUpdateMode VelocityUpdateMode() const { return velocityUpdateMode_; }
  void SetVelocityUpdateMode(AudioVelocityUpdateMode mode) { velocityUpdateMode_ = mode; }

  // Playback position of the clip, in seconds and in sample frames. Set while stopped, it is
  // where the next Play starts.
  float Time() const { return float(time_); }
  void SetTime(float seconds);
  int64_t TimeSamples() const;
  void SetTimeSamples(int64_t frames);

  // True from Play until the clip ends or Stop, and while one-shots sound; false while paused.
  bool IsPlaying() const;
  // Starts the clip (again from the start when it plays already).
  void Play();
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once over whatever the source plays, at the source's settings times `scale`.
  void PlayOneShot(Ptr<AudioClip> clip, float volumeScale = 1);

  // Where the sound is, in world metres, and how fast it moves.
  glm::vec3 Position() const { return position_; }
  void SetPosition(const glm::vec3& position) { position_ = position; }
  glm::vec3 Velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& velocity) { velocity_ = velocity; }

  // What the listener hears of the main clip after the last AudioSystem::Update: gain after
  // volume, mute, distance and listener volume; pitch after the doppler shift; the direction
  // it comes from in the listener's frame (x right, y up, z forward).
  float AudibleGain() const { return audibleGain_; }
  float AudiblePitch() const { return audiblePitch_; }
  glm::vec3 AudibleDirection() const { return audibleDirection_; }
  bool Heard() const;  // it has a voice of the device

 private:
  friend class AudioSystem;
  struct Shot {
    Ptr<AudioClip> clip;
    float scale = 1;
    double time = 0;
    uint64_t key = 0;
  };

  void Advance(float dt, bool listenerPaused);
  void Track(double dt);
  bool NeedsPose() const;
  void ComputeAudible(const class AudioSystem& system);
  bool Sounding() const;  // plays, past its delay, not paused

  Ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;
  float pan_ = 0;
  float spatialBlend_ = 0;
  float dopplerLevel_ = 1;
  float minDistance_ = 1;
  float maxDistance_ = 500;
  int priority_ = 128;
  float spread_ = 0;
  AudioRolloffMode rolloff_ = AudioRolloffMode::Logarithmic;
  bool ignoreListenerPause_ = false;
  bool ignoreListenerVolume_ = false;
  bool bypassEffects_ = false;
  bool bypassListenerEffects_ = false;
  bool bypassReverbZones_ = false;
  bool playOnAwake_ = true;
  AudioVelocityUpdateMode velocityUpdateMode_ = AudioVelocityUpdateMode::Auto;

  bool playing_ = false;
  bool paused_ = false;
  double delay_ = 0;
  double time_ = 0;
  bool restart_ = false;  // the voice must start again from time_
  uint64_t key_ = 0;      // names the source's voice
  std::vector<Shot> shots_;

  glm::vec3 position_{0};
  glm::vec3 velocity_{0};
  float audibleGain_ = 0;
  float audiblePitch_ = 1;
  glm::vec3 audibleDirection_{0, 0, 1};
  float distanceGain_ = 1;
  bool tracked_ = false;  // lastPosition_ holds where the object was
  glm::vec3 lastPosition_{0};
};
