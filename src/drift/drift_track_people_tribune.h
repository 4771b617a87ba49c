#pragma once

// Spectators beside a drift track who cheer as the player's car goes by: a trigger volume
// with an audio source. A drifting or fast car gets one of the loud clips, a slow one a quiet
// clip; a cheer under way is not cut off. The drift race hands every environment sound of
// its scene the race tracker at set-up and clears them with the race.
//
//   name: Tribune
//   components:
//     BoxCollider: {isTrigger: true, size: [30, 6, 8]}
//     AudioSource: {spatialBlend: 1, minDistance: 15, maxDistance: 90}
//     DriftTrackPeopleTribune: {loudClips: [crowd], quietClips: [crowd_quiet]}

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "race/sounds/race_sounds.h"

class AudioSource;

// What the crowd needs to know of the player's drift, as the race tracker reports it.
class IDriftCarReadings {
 public:
  virtual ~IDriftCarReadings() = default;
  virtual bool IsCarDrifting() const = 0;
  virtual float CarSpeed() const = 0;  // m/s
  virtual float DriftMinSpeedMetersPerSecond() const = 0;
};

class DriftTrackPeopleTribune : public DriftEnvironmentSound, public CollisionReceiver {
  REFLECTED;

 public:
  // Clip names of the generated sounds ("Sounds/NAME").
  std::vector<std::string> loudClips;
  std::vector<std::string> quietClips;

  // `raceTracker` reports the player's drift through IDriftCarReadings; without it the crowd
  // takes the car's pace as slow.
  void Init(Object* raceTracker) override;
  void Clear() override;
  void OnTriggerEnter(Collider& other) override;

  AudioSource* Source() const { return audioSource_.get(); }

 private:
  bool Loud() const;

  Ref<AudioSource> audioSource_;
  int playerCarLayer_ = -1;
  Ref<Object> raceTracker_;
  std::vector<Ptr<AudioClip>> loud_, quiet_;
};
