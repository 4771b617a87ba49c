#pragma once

// What the sound generators share: a full turn in radians, a small deterministic noise
// generator, so that the same seed always makes the same sound, and the serving of their clips
// to the resources by path.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/runtime/object.h"

namespace SoundSynthesis {

inline constexpr double kTau = 6.283185307179586;

// Uniform values in [-1, 1), the same sequence for the same seed.
struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1) {}
  float Next() {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

// Serves the audio clips whose resource path starts with `prefix` ("Music/"), each made by
// `clip` from the rest of the path; a request for another type there finds none.
void ProvideClips(std::string prefix, Ptr<AudioClip> (*clip)(std::string_view name));

}  // namespace SoundSynthesis
