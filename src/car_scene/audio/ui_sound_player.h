#pragma once
// Sounds of the interface: a control's clip when it is used (a button pressed, a toggle
// switched on, a slider moved, another option chosen in a dropdown), or once when shown on an
// object without a control; and an
// object that plays its clip when shown and goes away once the clip has ended.

#include "engine/audio/audio_clip.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class AudioSource;
class UiButton;
class UiDropdown;
class UiSlider;
class UiToggle;

class UISoundPlayer : public Component {
  REFLECTED;

 public:
  // Set by the template: a clip, or a generated sound's name under "Sounds/".
  Ptr<AudioClip> clip;
  std::string sound;
  float Volume = 1;
  float Pitch = 1;

  void Play();
  void PlayToggle(bool on);
  void PlaySlider(float value);
  void PlayDropDown(int value);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<UiButton> button_;
  Ref<UiToggle> toggle_;
  Ref<UiSlider> slider_;
  Ref<UiDropdown> dropdown_;
};

class AnimationSound : public Component {
  REFLECTED;

 public:
  float volume = 1;
  Ref<AudioSource> audioSource;
  Ptr<AudioClip> clip;

  void OnEnable() override;

 private:
  Routine HideAfter(float seconds);
};
