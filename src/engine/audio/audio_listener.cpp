/*
 * Passes the pose and speed of one scene object to the open audio system in LateUpdate. Enabled
 * listeners wait in a shared list in the order they were enabled, and the front one acts; when it
 * is disabled or destroyed, the next takes over. Pause and volume live in the system, so they do
 * not change with the active listener.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(AudioListener, Component, PROPERTY(Pause), PROPERTY(Volume));

namespace {

std::vector<AudioListener*>& EnabledListeners() {
  static std::vector<AudioListener*> listeners;
  return listeners;
}

}  // namespace

AudioListener::~AudioListener() {
  std::erase(EnabledListeners(), this);
}

void AudioListener::OnEnable() {
  tracked_ = false;
  EnabledListeners().push_back(this);
}

void AudioListener::OnDisable() {
  std::erase(EnabledListeners(), this);
}

AudioListener* AudioListener::Active() {
  return EnabledListeners().empty() ? nullptr : EnabledListeners().front();
}

void AudioListener::LateUpdate() {
  AudioSystem* system = AudioSystem::Current();
  SceneObject* object = GameObject();
  if (!system || !object || Active() != this) return;
  glm::vec3 position = object->Position();
  double dt = Time::deltaTime();
  // A speed needs an earlier position, so the first update after OnEnable sends none. Moving 0.5 m
  // in 0.02 s gives 25 m/s.
  if (tracked_ && dt > 0) system->SetListenerVelocity((position - lastPosition_) / float(dt));
  lastPosition_ = position;
  tracked_ = true;
  system->SetListenerPose(position, object->Rotation());
}

bool AudioListener::Pause() {
  auto* system = AudioSystem::Current();
  return system && system->ListenerPaused();
}

void AudioListener::SetPause(bool paused) {
  if (auto* system = AudioSystem::Current()) system->SetListenerPaused(paused);
}

float AudioListener::Volume() {
  auto* system = AudioSystem::Current();
  return system ? system->ListenerVolume() : 1.f;
}

void AudioListener::SetVolume(float volume) {
  if (auto* system = AudioSystem::Current()) system->SetListenerVolume(volume);
}
