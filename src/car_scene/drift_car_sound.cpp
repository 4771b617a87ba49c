/*
 * Parses the drift car's sound data and turns the asset paths in it into loaded clips and material
 * names. Parsing fills in paths and numbers only and reports mistakes through the parse context.
 * Load fetches the asset and, the first time, has Resolve load what those paths name. The outcome
 * stays on the asset in resolved_ and usable_, so a single missing clip or material makes later
 * calls of Load return null as well.
 */
#include "car_scene/drift_car_sound.h"

#include <functional>
#include <map>

#include "core/log.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_material.h"
#include "engine/runtime/resources.h"

REFLECT(DriftCarSound, Object, FIELD(metalBarrelRollingSound), FIELD(sounds));

namespace {

// Reads a map by key: each key's reader, and an error for a key it does not know.
using KeyReaders = std::map<std::string, std::function<bool(const DataNode&)>, std::less<>>;

// Goes through the whole map even after a bad entry, so one pass reports every unknown key. A key
// that is absent is no error: its reader does not run and the field keeps the value it had.
bool ReadMap(const DataNode& node, const char* what, const KeyReaders& readers, ParseContext& ctx) {
  if (!node.IsMap()) {
    ctx.Error(node, std::string("expected ") + what);
    return false;
  }
  bool ok = true;
  for (const DataEntry& entry : node.entries) {
    auto it = readers.find(entry.key);
    if (it == readers.end()) {
      ctx.Error(entry.value, "unknown key " + entry.key + " in " + what);
      ok = false;
      continue;
    }
    // The reader stands left of && so that it runs even when ok is already false; the other way
    // round, the first failure would leave the remaining fields unread.
    ok = it->second(entry.value) && ok;
  }
  return ok;
}

// The returned reader holds references to out and ctx, so both must outlive it. The callers below
// build it for a single ReadMap call.
template <class T>
std::function<bool(const DataNode&)> Into(T& out, ParseContext& ctx) {
  return [&out, &ctx](const DataNode& n) { return FieldTraits<T>::Parse(n, out, ctx); };
}

// Clips that load are kept when others fail, so clips can be shorter than clipPaths and their
// indices need not match. A sound without paths succeeds with no clips.
bool ResolveSound(DriftCarSound::Sound& sound) {
  sound.clips.clear();
  bool ok = true;
  for (const std::string& path : sound.clipPaths) {
    Ptr<AudioClip> clip = Resources::Load<AudioClip>(path);
    if (!clip) {
      Log::Error("DriftCarSound: no audio clip " + path);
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
  return ReadMap(node, "a sound: {clips, volume, pitch, minDistance, maxDistance}",
                 {{"clips", Into(out.clipPaths, ctx)},
                  {"volume", Into(s.volume, ctx)},
                  {"pitch", Into(s.pitch, ctx)},
                  {"minDistance", Into(s.minDistance, ctx)},
                  {"maxDistance", Into(s.maxDistance, ctx)},
                  {"spatialBlend", Into(s.spatialBlend, ctx)},
                  {"priority", Into(s.priority, ctx)}},
                 ctx);
}

bool DriftCarSound::SoundGroup::ParseData(const DataNode& node, SoundGroup& out,
                                          ParseContext& ctx) {
  bool ok = ReadMap(node, "a sound group",
                    {{"physicMaterials", Into(out.materialPaths, ctx)},
                     {"collisionHighSpeed", Into(out.collisionHighSpeed, ctx)},
                     {"collisionMediumSpeed", Into(out.collisionMediumSpeed, ctx)},
                     {"soundHigh", Into(out.soundHigh, ctx)},
                     {"soundMedium", Into(out.soundMedium, ctx)},
                     {"soundLow", Into(out.soundLow, ctx)}},
                    ctx);
  // The speed bands must be ordered, or a level could never be reached.
  if (ok && !(out.collisionMediumSpeed > 0 && out.collisionMediumSpeed < out.collisionHighSpeed)) {
    // Checked only after a clean parse, so a bad number is not reported twice. A medium speed of 3
    // with a high speed of 10 passes; 10 with 10 or 0 with 10 is refused.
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
    case SoundLevel::Low:
      break;
  }
  return soundLow;
}

// Carries on after a failure so that the log names each asset that did not load, not just the
// first.
bool DriftCarSound::Resolve() {
  bool ok = ResolveSound(metalBarrelRollingSound);
  for (SoundGroup& group : sounds) {
    group.physicMaterials.clear();
    for (const std::string& path : group.materialPaths) {
      Ptr<PhysicsMaterial> material = Resources::Load<PhysicsMaterial>(path);
      // A material without a name counts as missing, because the name is the only thing the group
      // keeps of it.
      if (!material || material->name.empty()) {
        Log::Error("DriftCarSound: no physics material " + path);
        ok = false;
        continue;
      }
      group.physicMaterials.push_back(material->name);
    }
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
    // Set whatever Resolve returns, so a failed asset is not tried again and its errors are logged
    // once.
    asset->resolved_ = true;
    asset->usable_ = asset->Resolve();
  }
  return asset->usable_ ? asset : nullptr;
}
