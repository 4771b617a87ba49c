/*
 * Plays a sound when a UI control is used or an object is shown. UISoundPlayer looks up its
 * controls in Awake, subscribes to one of them while enabled and routes its events to Play.
 * AnimationSound plays its clip on enable and then switches its own object off.
 */
#include "car_scene/audio/ui_sound_player.h"

#include "core/audio/audio_tools.h"
#include "core/settings/options.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_dropdown.h"
#include "ui/ui_extensions.h"

REFLECT(UISoundPlayer, Component, FIELD(sound), FIELD(Volume), FIELD(Pitch));
REFLECT(AnimationSound, Component, FIELD(volume), FIELD(audioSource));

void UISoundPlayer::Awake() {
  button_ = GetComponent<UiButton>();
  toggle_ = GetComponent<UiToggle>();
  slider_ = GetComponent<UiSlider>();
  dropdown_ = GetComponent<UiDropdown>();
}

void UISoundPlayer::OnEnable() {
  // The first control found: a button, a toggle, a slider or a dropdown, in that order.
  if (UiButton* button = button_.get()) {
    // Joins the control it sounds for, beside that button's own `on_click`.
    UIExtensions::ListenClick(*button, {this, &UISoundPlayer::Play});
  } else if (UiToggle* toggle = toggle_.get()) {
    toggle->changed += {this, &UISoundPlayer::PlayToggle};
  } else if (UiSlider* slider = slider_.get()) {
    slider->changed += {this, &UISoundPlayer::PlaySlider};
  } else if (UiDropdown* dropdown = dropdown_.get()) {
    dropdown->changed += {this, &UISoundPlayer::PlayDropDown};
  } else {
    // Without a control, being enabled is itself the trigger.
    Play();
  }
}

void UISoundPlayer::OnDisable() {
  // Undoes the subscription from OnEnable; otherwise each disable and enable would add another
  // listener and the sound would play several times per use.
  if (UiButton* button = button_.get()) button->clicked.RemoveOwner(this);
  if (UiToggle* toggle = toggle_.get()) toggle->changed.RemoveOwner(this);
  if (UiSlider* slider = slider_.get()) slider->changed.RemoveOwner(this);
  if (UiDropdown* dropdown = dropdown_.get()) dropdown->changed.RemoveOwner(this);
}

void UISoundPlayer::Play() {
  // Loaded at the first play and kept. A clip that is already set wins over the name.
  if (!clip && !sound.empty()) clip = Resources::Load<AudioClip>("Sounds/" + sound);
  AudioTools::PlaySound(clip, Volume, Pitch);
}

void UISoundPlayer::PlayToggle(bool on) {
  // Only switching on sounds; switching off stays silent.
  if (on) Play();
}

void UISoundPlayer::PlaySlider(float) {
  Play();
}

void UISoundPlayer::PlayDropDown(int) {
  Play();
}

void AnimationSound::OnEnable() {
  if (!Options::IsSoundEnabled() || !clip) return;
  audioSource->PlayOneShot(clip, volume);
  StartRoutine(HideAfter(clip->Length()));
}

// Waits out the clip's length, then deactivates the object instead of destroying it, so activating
// it again replays the sound through OnEnable.
Routine AnimationSound::HideAfter(float seconds) {
  co_await Seconds{seconds};
  if (GameObject()) GameObject()->SetActive(false);
}
