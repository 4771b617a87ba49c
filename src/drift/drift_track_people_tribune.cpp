/*
 * Plays one random crowd clip when the player's car enters the trigger, loud or quiet by the car's
 * drift and speed at that moment. Init has to run first, since it finds the audio source, the
 * car's layer and the clips that OnTriggerEnter uses.
 */
#include "drift/drift_track_people_tribune.h"

#include "core/settings/options.h"
#include "engine/audio/audio_source.h"
#include "engine/render/layers.h"
#include "engine/runtime/random.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"

REFLECT(DriftTrackPeopleTribune, DriftEnvironmentSound, FIELD(loudClips), FIELD(quietClips));

namespace {

std::vector<Ptr<AudioClip>> LoadClips(const std::vector<std::string>& names) {
  std::vector<Ptr<AudioClip>> clips;
  for (const std::string& name : names) {
    // A name without a sound is skipped, so the list may end up shorter than the names, or empty.
    if (Ptr<AudioClip> clip = Resources::Load<AudioClip>("Sounds/" + name)) clips.push_back(clip);
  }
  return clips;
}

}  // namespace

void DriftTrackPeopleTribune::Init(Object* raceTracker) {
  audioSource_ = GetComponent<AudioSource>();
  if (AudioSource* s = audioSource_.get()) {
    s->SetLoop(false);
    s->SetPlayOnAwake(false);
    s->SetClip(nullptr);
  }
  playerCarLayer_ = Layers::NameToLayer("PlayerCar");
  raceTracker_ = raceTracker;
  loud_ = LoadClips(loudClips);
  quiet_ = LoadClips(quietClips);
}

void DriftTrackPeopleTribune::Clear() {
  SetEnabled(false);
  Destroy(this);
}

bool DriftTrackPeopleTribune::Loud() const {
  auto* readings = dynamic_cast<const IDriftCarReadings*>(raceTracker_.get());
  if (!readings) return false;
  // Twice the drift minimum already counts as fast: with a minimum of 10 m/s, 20 is loud and 19 is
  // quiet unless the car drifts.
  return readings->IsCarDrifting() ||
         readings->CarSpeed() >= 2 * readings->DriftMinSpeedMetersPerSecond();
}

void DriftTrackPeopleTribune::OnTriggerEnter(Collider& other) {
  AudioSource* source = audioSource_.get();
  if (!Options::IsSoundEnabled() || !source || source->IsPlaying()) return;
  SceneObject* object = other.GameObject();
  if (!object || object->Layer() != playerCarLayer_) return;
  const std::vector<Ptr<AudioClip>>& clips = Loud() ? loud_ : quiet_;
  if (clips.empty()) return;
  source->SetClip(clips[Random::Shared().Range(0, static_cast<int>(clips.size()))]);
  source->Play();
}
