#pragma once

// The impact sounds of a drift car, by what it hits: the settings asset "DriftCarSound". Each
// group names the physics materials it sounds for, the impact speeds (m/s) that split a light
// touch from a medium and a hard one, and a sound per level; a knocked metal barrel also has
// the sound of it rolling away.
//
//   type: DriftCarSound
//   metalBarrelRollingSound: {clips: [CarSounds/MetalBarrelRolling], volume: 0.7}
//   sounds:
//     - physicMaterials: [PhysicsMaterials/Concrete]
//       collisionMediumSpeed: 3
//       collisionHighSpeed: 9
//       soundHigh: {clips: [CarSounds/ImpactConcreteHigh_0], volume: 1}
//       ...
//
// Clips and materials are resource paths; one that does not load is a load error.

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class AudioSource;

// What a created audio source copies from its template: the designer's volume, pitch and
// hearing distances.
struct AudioSourceSettings {
  float volume = 1;
  float pitch = 1;
  float minDistance = 10;
  float maxDistance = 50;
  float spatialBlend = 1;
  int priority = 128;
  void ApplyTo(AudioSource& source) const;
};

class DriftCarSound : public Object {
  REFLECTED;

 public:
  enum class SoundLevel { High = 0, Medium = 1, Low = 2 };

  struct Sound {
    std::vector<std::string> clipPaths;
    std::vector<Ptr<AudioClip>> clips;  // resolved when the asset loads
    AudioSourceSettings settings;
    static bool ParseData(const DataNode& node, Sound& out, ParseContext& ctx);
  };
  struct SoundGroup {
    std::vector<std::string> materialPaths;
    std::vector<std::string> physicMaterials;  // the materials' names, resolved at load
    float collisionHighSpeed = 10;
    float collisionMediumSpeed = 4;
    Sound soundHigh, soundMedium, soundLow;
    const Sound& Of(SoundLevel level) const;
    static bool ParseData(const DataNode& node, SoundGroup& out, ParseContext& ctx);
  };

  Sound metalBarrelRollingSound;
  std::vector<SoundGroup> sounds;

  // The asset "DriftCarSound" with its clips and material names resolved; null when missing
  // or when a clip or material it names does not load (logged).
  static Ptr<DriftCarSound> Load();
  // Resolves the paths of a parsed asset; false (logged) when one does not load.
  bool Resolve();

 private:
  bool resolved_ = false, usable_ = false;
};
REFLECT_ENUM(DriftCarSound::SoundLevel, High, Medium, Low);
