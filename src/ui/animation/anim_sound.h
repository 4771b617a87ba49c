// Sounds fixed to moments of a UI animation: each plays once per run as the animation's time
// passes it. The caller keeps, per animation, the list of sounds already played in this run.
// Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class AudioClip;
class AudioSource;

struct AnimSound {
  float Volume = 1;
  // Seconds from the animation's start.
  float Time = 0;
  Ptr<AudioClip> Audio;
  Ref<AudioSource> Source;
};

namespace SoundUtils {
// Plays, in list order, every sound due by `time` that has a clip and has not played in this
// run, and marks it played. Nothing while sound is off.
void Play(const std::vector<AnimSound>* sounds, std::vector<const AnimSound*>* expired, float time);
// Starts a run: forgets what played; with a time, the sounds before it count as played.
void CacheExpired(const std::vector<AnimSound>* sounds,
                  std::optional<std::vector<const AnimSound*>>& expired,
                  std::optional<float> time = std::nullopt);
}  // namespace SoundUtils
