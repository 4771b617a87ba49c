#pragma once

// The sound of a scene car: engine loops by rpm range with their own volume and pitch curves,
// the starter, shifts, turbo whistle and blow-off, nitro and tyre squeal, all following the
// simulated car. Set up once with a mode; race cars tick it in full every frame, garage cars
// only its engine.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/runtime/component.h"
#include "wire/CarDetails.h"

class CarBase;

class CarSound : public Component {
  REFLECTED;

 public:
  enum class Mode { DragRace = 0, Garage = 1, DriftRace = 2 };

  struct CurveValue {
    float Rpm = 0, Pitch = 1, Volume = 1, LoadMult = 0;
    bool UseLoadOnPitch = false;
  };
  struct RangeRPM {
    std::vector<CurveValue> CurvePoints;
    Ptr<AudioClip> SoundClip;
    Ref<AudioSource> SoundSource;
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
  AudioSource* GetEngineAudioSource(const std::string& name) const;
  bool IsGarageMode() const { return mode_ == Mode::Garage; }
  bool IsDriftMode() const { return mode_ == Mode::DriftRace; }
  float MasterVolume() const { return masterVolume_; }
  const std::vector<RangeRPM>& Ranges() const { return ranges_; }

  void Update() override;

 private:
  AudioSourceExt* Create(const std::string& name, std::vector<Ptr<AudioClip>> clips, bool loop);
  AudioSourceExt* Find(const std::string& name);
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
};
