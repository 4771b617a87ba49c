/*
 * Plays a clip, loaded by name on the first play and then kept, when a widget message or a change
 * of an input field matches the component's trigger.
 */
#include "ui/animation/ui_play_sound.h"

#include "core/audio/audio_tools.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_input.h"

REFLECT(UIPlaySound, Component, FIELD(sound), FIELD(volume), FIELD(pitch), FIELD(trigger),
        METHOD(OnClick), METHOD(OnPress));
REFLECT(UIPlayInputSound, UIPlaySound);
REFLECT(UIPlayDraggableSound, UIPlaySound, METHOD(OnDrag));

void UIPlaySound::Play() {
  if (!audioClip && !sound.empty()) audioClip = Resources::Load<AudioClip>("Sounds/" + sound);
  AudioTools::PlaySound(audioClip, volume, pitch);
}

void UIPlaySound::OnClick() {
  if (IsActiveAndEnabled() && trigger == UIPlaySoundTrigger::OnClick) Play();
}

void UIPlaySound::OnPress(bool pressed) {
  if (!IsActiveAndEnabled()) return;
  // One message serves two triggers: a press plays only for OnPress, a release only for OnRelease.
  if (trigger == (pressed ? UIPlaySoundTrigger::OnPress : UIPlaySoundTrigger::OnRelease)) Play();
}

void UIPlayInputSound::Start() {
  // Registered with this component as owner, so OnDestroy can take the handler off by owner alone.
  if (auto* input = GetComponent<TkInput>()) input->changed += {this, &UIPlayInputSound::OnChanged};
}

void UIPlayInputSound::OnDestroy() {
  if (auto* input = GetComponent<TkInput>()) input->changed.RemoveOwner(this);
}

void UIPlayInputSound::OnChanged(std::string) {
  if (trigger == UIPlaySoundTrigger::Custom) Play();
}

void UIPlayDraggableSound::OnDrag(glm::vec2) {
  if (trigger == UIPlaySoundTrigger::Custom) Play();
}
