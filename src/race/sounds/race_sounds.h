#pragma once
// The sounds of race tracks and the garage apart from the cars and the music: sound points
// along a drag strip that start as the player passes them or overtakes, groups of them that
// start and stop together, the looping race ambience, the finish sounds (win, lose, a stalled
// engine, the photo-finish close-up), the drift bonus pickups, and the swoosh of a turning
// podium or camera.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/injector.h"
#include "engine/audio/audio_clip.h"
#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class AudioSource;
class DragRaceEnvironment;
class EnvironmentManager;
class GarageManager;
class MusicController;
class PhotoFinishTracker;
class RacingCar;
class UIManager;

class EnvironmentSound : public Component {
  REFLECTED;

 public:
  // Set by the template: clips as generated sound names under "Sounds/"; the second is the
  // fast-overtake clip.
  std::vector<std::string> sounds;
  float distance = 3;
  bool loop = false;
  bool playOnce = true;
  bool ignoreReverbZones = false;
  bool triggeredByCountdown = false;
  bool triggeredByOvertaking = false;
  float overtakeTriggerRange = 10;
  float overtakeSpeedThresholdKMH = 15;
  AnimationCurve volumeBySpeed;
  AnimationCurve pitchBySpeed;
  AnimationCurve volumeByDistance = AnimationCurve::Linear(0, 1, 1, 1);

  Inject<EnvironmentManager> environmentManager{this};

  AudioSource* Source() const;

  void Awake() override;
  void Update() override;

 private:
  void UpdatePitch();
  void UpdateVolume();
  float PlayerSpeedKMH() const;

  Ref<DragRaceEnvironment> raceEnv_;
  Ref<AudioSource> source_;
  std::vector<Ptr<AudioClip>> clips_;
  float currentDistance_ = 0;
  float currentSpeedDiff_ = 0;
  float currentGap_ = 0;
  bool wasPlaying_ = false;
  bool played_ = false;
  bool active_ = false;
  float pitchTimer_ = 0, volumeTimer_ = 0;
};

class EnvironmentSoundGroup : public Component {
  REFLECTED;

 public:
  void Start() override;
  void Play();
  void Stop();

 private:
  std::vector<Ref<AudioSource>> sources_;
};

// The drift tracks' sounds derive from this; the drift race hands them its tracker.
class DriftEnvironmentSound : public Component {
  REFLECTED;

 public:
  virtual void Init(Object* raceTracker) = 0;
  virtual void Clear() = 0;
};

class RaceAmbienceSound : public Component {
  REFLECTED;

 public:
  std::string ambienceClip = "ambience";
  float fadeOutStep = 1;
  float fadeInStep = 10;
  float maxVolume = 1;

  Inject<UIManager> uiManager{this};

  void Play();
  AudioSource* Ambience() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Ref<AudioSource> ambience_;
  bool running_ = false;
};

class FinishSound : public Component {
  REFLECTED;

 public:
  static constexpr float MUTE_LENGTH = 1.0f;

  std::vector<Ptr<AudioClip>> closeUpSounds;
  Ptr<AudioClip> winSound, loseSound, engineStalledSound;

  Inject<UIManager> uiManager{this};
  Inject<EnvironmentManager> environmentManager{this};

  // Finds the scene's music and photo-finish tracker.
  void Init();
  void OnEngineStalled();
  void OnCarFinish(const RacingCar* car);

  void Start() override;
  void Update() override;

 private:
  float muteTimer_ = 0;
  bool musicMuted_ = false;
  bool opponentFinished_ = false;
  bool photoFinishTriggered_ = false;
  Ref<MusicController> raceMusic_;
  Ref<PhotoFinishTracker> photoFinishTracker_;
};

class DriftBonusPointSound : public Component {
  REFLECTED;

 public:
  Ref<AudioSource> audioSource;
  std::vector<Ptr<AudioClip>> scoreCollectedClips;
  std::vector<Ptr<AudioClip>> scoreMultiplierCollectedClips;

  // A score or multiplier point was collected at that place.
  void PlayCollected(wire::DriftRaceBonusPointType type, const glm::vec3& position);
};

class ViewCarSound : public Component {
  REFLECTED;

 public:
  enum class BehaviorType { Podium = 0, Camera = 1 };

  BehaviorType target = BehaviorType::Podium;
  float rotationForSound = 0.4f;
  std::vector<std::string> rotationSounds = {"whoosh"};
  float volume = 1;
  float resetTime = 1;

  Inject<EnvironmentManager> environmentManager{this};

  void Start() override;
  void Update() override;

 private:
  Ref<SceneObject> followed_;
  std::vector<Ptr<AudioClip>> clips_;
  float lastRotation_ = 0;
  float e_ = 0;
  bool soundPlaying_ = false;
};
REFLECT_ENUM(ViewCarSound::BehaviorType, Podium, Camera);
