#include "ui/animation/anim_sound.h"

#include <algorithm>

#include "car_scene/audio/audio_tools.h"
#include "core/options.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace SoundUtils {

void Play(const std::vector<AnimSound>* sounds, std::vector<const AnimSound*>* expired,
          float time) {
  if (!sounds || sounds->empty() || !expired || !Options::IsSoundEnabled()) return;
  for (const AnimSound& sound : *sounds) {
    if (sound.Time > time || !sound.Audio) continue;
    if (std::find(expired->begin(), expired->end(), &sound) != expired->end()) continue;
    if (AudioSource* source = sound.Source.get())
      source->PlayOneShot(sound.Audio, sound.Volume * AudioTools::SoundVolume());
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
  for (const AnimSound& sound : *sounds)
    if (sound.Time < *time) expired->push_back(&sound);
}

}  // namespace SoundUtils
