#pragma once

// Synthesized music and interface sounds, served to the resources as "Music/NAME" and
// "Sounds/NAME" audio clips. Each music track is a whole number of bars in stereo that loops
// without a seam: a pad over a four-chord progression, a bass line, an arpeggio and drums.
// Clips are made on first request and kept; a track's samples are made when it is first played.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/object.h"

namespace GameSounds {

inline constexpr int kRate = 44100;

// "Lobby", "Garage", "Race" or "Tutorial"; null for another name.
Ptr<AudioClip> Music(std::string_view name);
// Starts making the named track on a thread of its own, so that its first play finds it made,
// or waits only for the rest; nothing for another name or a track already asked for.
void PrepareMusic(std::string_view name);
const std::vector<std::string>& MusicNames();
// Interface and race sounds: "click", "toggle", "slide", "reward", "error", "whoosh", "win",
// "lose", "stall", "closeup", "bonus", "multiplier", "crowd", "crowd_quiet" and the "ambience"
// loop; null for
// another name.
Ptr<AudioClip> Interface(std::string_view name);

}  // namespace GameSounds
