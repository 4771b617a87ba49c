#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/object.h"

class AudioSource;
class AudioClip;
class Runtime;

struct AudioSettings {
  bool silent = false;  // headless runs: no device is opened
  int voices = 32;      // sounds heard at once; the rest play on unheard, by priority
};

// The sound output and its one listener. Without a sound device (or when asked to be silent)
// everything still runs: sources keep their playback times and states, nothing is heard.
//
// Sources register themselves with the open system. Update, once per frame, advances every
// source by the unscaled frame time and decides which of them are heard. Main thread only.
class AudioSystem : public Object {
 public:
  // Opens the default device. Never fails: without one the system is silent and says so once
  // in the log.
  static Ptr<AudioSystem> Open(const AudioSettings& settings = {});
  // The open system, or null when none is open (sources then only keep their settings).
  static AudioSystem* Current();
  AudioSystem() = default;  // silent, not current: use Open
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool Silent() const { return device_ == nullptr; }

  // The listener: where the ears are (world metres; y up, z forward, x right) and how it moves.
  void SetListenerPose(const glm::vec3& position, const glm::quat& rotation);
  void SetListenerVelocity(const glm::vec3& velocity) { listenerVelocity_ = velocity; }
  glm::vec3 ListenerPosition() const { return listenerPosition_; }
  glm::quat ListenerRotation() const { return listenerRotation_; }
  glm::vec3 ListenerVelocity() const { return listenerVelocity_; }
  // Master volume 0..1 (sources that ignore the listener's volume are not scaled).
  float ListenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);
  // Pauses every source that does not ignore the listener's pause.
  bool ListenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool paused) { listenerPaused_ = paused; }

  // While the game is away (focus lost, minimised) nothing sounds or moves on, music included.
  void SetApplicationPaused(bool paused) { applicationPaused_ = paused; }
  bool ApplicationPaused() const { return applicationPaused_; }

  void Update(float unscaledDeltaTime);
  // Runs Update once a frame of that runtime, after every component's LateUpdate, and pauses
  // with it.
  void Attach(Runtime& runtime);

  int VoiceCount() const { return int(voices_.size()); }
  int VoicesInUse() const;

  // The speed of sound for the doppler shift, metres per second.
  static constexpr float kSpeedOfSound = 343.f;

 private:
  friend class AudioSource;
  struct Voice {
    unsigned source = 0;
    uint64_t owner = 0;  // key of the source or one-shot playing on it; 0 when free
    unsigned buffer = 0;
  };
  struct Buffer;

  struct Candidate;

  void OnFrame();
  // Every source, open system or not.
  static std::vector<AudioSource*>& Sources();
  unsigned BufferFor(const Ptr<AudioClip>& clip);
  void PruneBuffers();
  void AssignVoices();
  void Play(Voice& voice, const Candidate& sound, unsigned buffer);

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string deviceName_;
  std::vector<Voice> voices_;
  std::vector<std::unique_ptr<Buffer>> buffers_;

  glm::vec3 listenerPosition_{0};
  glm::quat listenerRotation_{1, 0, 0, 0};
  glm::vec3 listenerVelocity_{0};
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  bool applicationPaused_ = false;
};
