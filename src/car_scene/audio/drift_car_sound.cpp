/*
 * Reads the impact sound settings of a drift car and turns their resource paths into clips and
 * material names. The ParseData functions fill sounds and groups from the asset's data, leaving
 * only paths; Load then runs Resolve once per asset and hands the asset out only if every path
 * loaded. A single missing clip or material therefore makes the whole asset unavailable.
 */
#include "car_scene/audio/drift_car_sound.h"

#include "core/log.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_material.h"
#include "engine/runtime/data_map.h"
#include "engine/runtime/resources.h"

REFLECT(DriftCarSound, Object, FIELD(metalBarrelRollingSound), FIELD(sounds));

namespace {

bool ResolveSound(DriftCarSound::Sound& sound) {
  // Emptied first, so resolving again replaces the clips instead of doubling them.
  sound.clips.clear();
  bool ok = true;
  for (const std::string& path : sound.clipPaths) {
    Ptr<AudioClip> clip = Resources::Load<AudioClip>(path);
    if (!clip) {
      Log::Error("DriftCarSound: no audio clip " + path);
      // Keeps going after a failure, so one run logs each missing clip.
      ok = false;
      continue;
    }
    sound.clips.push_back(clip);
  }
  return ok;
}

}  // namespace

void AudioSourceSettings::ApplyTo(AudioSource& source) const {
  source.SetVolume(volume);
  source.SetPitch(pitch);
  source.SetMinDistance(minDistance);
  source.SetMaxDistance(maxDistance);
  source.SetSpatialBlend(spatialBlend);
  source.SetPriority(priority);
}

bool DriftCarSound::Sound::ParseData(const DataNode& node, Sound& out, ParseContext& ctx) {
  AudioSourceSettings& s = out.settings;
  return ParseMap(node, "a sound: {clips, volume, pitch, minDistance, maxDistance}", ctx,
                  {{"clips", out.clipPaths},
                   {"volume", s.volume},
                   {"pitch", s.pitch},
                   {"minDistance", s.minDistance},
                   {"maxDistance", s.maxDistance},
                   {"spatialBlend", s.spatialBlend},
                   {"priority", s.priority}});
}

bool DriftCarSound::SoundGroup::ParseData(const DataNode& node, SoundGroup& out,
                                          ParseContext& ctx) {
  bool ok = ParseMap(node, "a sound group", ctx,
                     {{"physicMaterials", out.materialPaths},
                      {"collisionHighSpeed", out.collisionHighSpeed},
                      {"collisionMediumSpeed", out.collisionMediumSpeed},
                      {"soundHigh", out.soundHigh},
                      {"soundMedium", out.soundMedium},
                      {"soundLow", out.soundLow}});
  // The speed bands must be ordered, or a level could never be reached.
  if (ok && !(out.collisionMediumSpeed > 0 && out.collisionMediumSpeed < out.collisionHighSpeed)) {
    // Medium 3 with high 9 passes; medium 9 with high 9 is refused, since no speed would be left
    // between the two.
    ctx.Error(node, "collisionMediumSpeed must be above 0 and below collisionHighSpeed");
    ok = false;
  }
  return ok;
}

const DriftCarSound::Sound& DriftCarSound::SoundGroup::Of(SoundLevel level) const {
  switch (level) {
    case SoundLevel::High:
      return soundHigh;
    case SoundLevel::Medium:
      return soundMedium;
    // Low leaves the switch and shares the return below, which also covers a value outside the
    // enum.
    case SoundLevel::Low:
      break;
  }
  return soundLow;
}

bool DriftCarSound::Resolve() {
  bool ok = ResolveSound(metalBarrelRollingSound);
  for (SoundGroup& group : sounds) {
    group.physicMaterials.clear();
    for (const std::string& path : group.materialPaths) {
      Ptr<PhysicsMaterial> material = Resources::Load<PhysicsMaterial>(path);
      // Groups keep only the material's name, so a material without one is as useless as a missing
      // one.
      if (!material || material->name.empty()) {
        Log::Error("DriftCarSound: no physics material " + path);
        ok = false;
        continue;
      }
      group.physicMaterials.push_back(material->name);
    }
    // ResolveSound stands before `&& ok`, so an earlier failure does not short-circuit the
    // remaining sounds.
    for (Sound* sound : {&group.soundHigh, &group.soundMedium, &group.soundLow})
      ok = ResolveSound(*sound) && ok;
  }
  return ok;
}

Ptr<DriftCarSound> DriftCarSound::Load() {
  Ptr<DriftCarSound> asset = Resources::Load<DriftCarSound>("DriftCarSound");
  if (!asset) {
    Log::Error("DriftCarSound: the asset is missing");
    return nullptr;
  }
  // The cached asset is resolved once; a later load finds the clips in place.
  if (!asset->resolved_) {
    // Marked before the outcome is known: a failed asset stays failed, and later loads return null
    // without trying or logging again.
    asset->resolved_ = true;
    asset->usable_ = asset->Resolve();
  }
  return asset->usable_ ? asset : nullptr;
}
