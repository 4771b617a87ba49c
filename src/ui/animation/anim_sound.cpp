/*
 * Reads sound cues from data and fires them as an animation's clock passes their times.
 * CacheExpired opens a run by resetting the caller's list of played cues; Play is then called with
 * the current time and appends to that list. The list holds the addresses of the cues, so the cue
 * vector must not be reallocated or reordered during a run.
 */
#include "ui/animation/anim_sound.h"

#include <algorithm>

#include "core/audio/audio_tools.h"
#include "core/settings/options.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/data_node.h"
#include "engine/runtime/resources.h"

bool AnimSound::ParseData(const DataNode& n, AnimSound& out, ParseContext& ctx) {
  if (!n.IsMap()) {
    ctx.Error(n, "a sound cue is a map");
    return false;
  }
  bool ok = true;
  // Each parse stands before `&& ok`, so a bad Time does not keep Volume and sound from being read
  // and reported.
  if (const DataNode* v = n.Find("Time")) ok = FieldTraits<float>::Parse(*v, out.Time, ctx) && ok;
  if (const DataNode* v = n.Find("Volume"))
    ok = FieldTraits<float>::Parse(*v, out.Volume, ctx) && ok;
  if (const DataNode* v = n.Find("sound")) {
    out.Audio = Resources::Load<AudioClip>("Sounds/" + v->scalar);
    if (!out.Audio) {
      ctx.Error(*v, "no sound " + v->scalar);
      ok = false;
    }
  }
  return ok;
}

namespace SoundUtils {

void Play(const std::vector<AnimSound>* sounds, std::vector<const AnimSound*>* expired,
          float time) {
  if (!sounds || sounds->empty() || !expired || !Options::IsSoundEnabled()) return;
  for (const AnimSound& sound : *sounds) {
    if (sound.Time > time || !sound.Audio) continue;
    if (std::find(expired->begin(), expired->end(), &sound) != expired->end()) continue;
    if (AudioSource* source = sound.Source.get()) {
      source->PlayOneShot(sound.Audio, sound.Volume * AudioTools::SoundVolume());
    } else {
      AudioTools::PlaySound(sound.Audio, sound.Volume);
    }
    expired->push_back(&sound);
  }
}

void CacheExpired(const std::vector<AnimSound>* sounds,
                  std::optional<std::vector<const AnimSound*>>& expired,
                  std::optional<float> time) {
  if (!sounds) {
    if (expired) expired->clear();
    return;
  }
  if (!expired) expired.emplace();
  expired->clear();
  if (!time) return;
  // Strictly before: when a run starts at 0.2, a cue at 0.1 is skipped, while one at exactly 0.2
  // is still due.
  for (const AnimSound& sound : *sounds)
    if (sound.Time < *time) expired->push_back(&sound);
}

}  // namespace SoundUtils
