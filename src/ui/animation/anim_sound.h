// Sounds fixed to moments of a UI animation: each plays once per run as the animation's time
// passes it. The caller keeps, per animation, the list of sounds already played in this run.
// Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
struct DataNode;
class ParseContext;

// In data: {Time: 0.2, Volume: 0.8, sound: whoosh}, a generated interface sound by name.
struct AnimSound {
  float Volume = 1;
  // Seconds from the animation's start.
  float Time = 0;
  Ptr<AudioClip> Audio;
  Ref<AudioSource> Source;  // the interface's one-shot player when unset

  static bool ParseData(const DataNode& n, AnimSound& out, ParseContext& ctx);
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
