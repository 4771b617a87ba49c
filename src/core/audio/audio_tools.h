#pragma once
// One-shot interface and effect sounds through the scene's listener at the global effects
// volume (the preference "Sound"), random clips that never repeat the last one, and copying
// an audio source's settings. Main thread only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

class AudioSource;

namespace AudioTools {

// Picks a random index of a list, never the one it gave that list last time.
class Randomer {
 public:
  int GetNextIdx(const std::vector<Ptr<AudioClip>>& list);

 private:
  std::unordered_map<const void*, int> lastValues_;
};

Randomer& Randomizer();

// Read from the preferences on first use, then cached; setting stores it when it changed.
float SoundVolume();
void SetSoundVolume(float volume);
// Nothing with sound off, without a clip or a listener, or below 1 % of full volume.
void PlaySound(const Ptr<AudioClip>& clip, float volume = 1, float pitch = 1);
void PlayRandomSound(const std::vector<Ptr<AudioClip>>& clips, float volume = 1, float pitch = 1);
void CopyTo(const AudioSource& source, AudioSource& target);

}  // namespace AudioTools
