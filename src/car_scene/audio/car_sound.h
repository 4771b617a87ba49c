#pragma once

// The sound of a scene car: engine loops by rpm range with their own volume and pitch curves,
// the starter, shifts, turbo whistle and blow-off, nitro and tyre squeal, all following the
// simulated car. Set up once with a mode; race cars tick it in full every frame, garage cars
// only its engine. In drift races the player's car also sounds its impacts, chosen by the
// physics material it hits and how fast (the settings asset "DriftCarSound").

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "wire/CarDetails.h"

class CarBase;
struct AudioSourceSettings;

class CarSound : public Component, public CollisionReceiver {
  REFLECTED;

 public:
  enum class Mode { DragRace = 0, Garage = 1, DriftRace = 2 };
  static constexpr const char* METAL_BARREL_NAME = "MetalBarrel";
  static constexpr const char* METAL_BARREL_ROLLING_NAME = "MetalBarrelRolling";

  struct CurveValue {
    float Rpm = 0, Pitch = 1, Volume = 1, LoadMult = 0;
    bool UseLoadOnPitch = false;
  };
  struct RangeRPM {
    std::vector<CurveValue> CurvePoints;
    Ptr<AudioClip> SoundClip;
    Ref<AudioSource> SoundSource;
  };
  // The impact speeds (m/s) at which a material's sound turns medium and hard.
  struct RangeSoundLevel {
    float CollisionHighSpeed = 0, CollisionMediumSpeed = 0;
    RangeSoundLevel() = default;
    RangeSoundLevel(float high, float medium);
  };
  struct AudioSourceExt {
    Ref<AudioSource> Source;
    std::vector<Ptr<AudioClip>> Clips;
    float BaseVolume = 1, BasePitch = 1;
    int last = -1;
    void Play(int index);
    void PlayRandom();
    void Stop();
    bool IsPlaying() const;
  };

  // Engine voice: the loops and effects are made for this many cylinders (0: electric).
  int cylinders = 6;
  float fadeStep = 0.5f;
  float _opponentVolumeKoef = 0.45f;
  float _fadeVolumeDelay = 0.5f;

  bool FadeIn = false;
  bool IsOpponent = false;

  void Init(const wire::CarDetails& details, Mode mode);
  bool LateTickBase();
  void LateTickFull(bool nitroActive);
  void PlayGearSound();
  void PlayGearFxSound();
  void PlayGarageSound(bool play);
  bool IsStartSoundPlaying() const;
  float StarterSoundLength() const;
  void EngineSound2D() { SetEngineBlend(0); }
  void EngineSound3D() { SetEngineBlend(1); }
  void MuteSoundForSeconds(float seconds);
  bool IsMuted() const { return muted_; }
  AudioSource* GetEngineAudioSource(const std::string& name) const;
  bool IsGarageMode() const { return mode_ == Mode::Garage; }
  bool IsDriftMode() const { return mode_ == Mode::DriftRace; }
  const std::vector<RangeRPM>& Ranges() const { return ranges_; }

  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

 private:
  AudioSourceExt* Create(const std::string& name, std::vector<Ptr<AudioClip>> clips, bool loop,
                         const AudioSourceSettings* settings = nullptr);
  void CreateDriftSounds();
  bool HearsImpacts() const;

 public:
  // A named sound, or null (tests look at them).
  AudioSourceExt* Find(const std::string& name);

 private:
  void SetEngineBlend(float blend);
  float PitchModifier() const;
  void TickEngine();
  void TickTyres();
  void TickTurbo();
  void TickNitro(bool active);

  Mode mode_ = Mode::DragRace;
  bool init_ = false;
  bool muted_ = false;
  float muteLeft_ = 0;
  float fadeVolume_ = 0;
  float blowOffPrev_ = 0;
  float nitroElapsed_ = 0;
  float masterVolume_ = 1;
  float dopplerLevel_ = 1;
  Ref<CarBase> car_;
  Ref<SceneObject> sounds_;
  std::vector<RangeRPM> ranges_;
  std::map<std::string, AudioSourceExt> sources_;
  // The sounds looked at every frame, found once when the car's sounds are made: the map's
  // entries stay where they are.
  AudioSourceExt* starter_ = nullptr;
  AudioSourceExt* tyre_ = nullptr;
  AudioSourceExt* turbo_ = nullptr;
  AudioSourceExt* turboBlow_ = nullptr;
  AudioSourceExt* nitroStart_ = nullptr;
  AudioSourceExt* nitro_ = nullptr;
  AudioSourceExt* nitroStop_ = nullptr;
  std::map<std::string, RangeSoundLevel> soundLevelRanges_;
  std::set<const Collider*> metalBarrelColliders_;
};
