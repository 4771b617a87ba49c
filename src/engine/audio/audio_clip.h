#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

// A sound held as PCM samples in memory: one or two channels of floats in -1..1, interleaved,
// at a sample rate. Sounds are made by code (the generators fill them) and may be rewritten
// while they play; the next frame hears the new samples.
class AudioClip : public Object {
  REFLECTED;

 public:
  static constexpr int kMaxFrequency = 192000;
  static constexpr int64_t kMaxFrames = int64_t(kMaxFrequency) * 60 * 30;  // 30 minutes

  // A silent clip of `frames` sample frames. Settings that cannot be played (no frames, more
  // than two channels, a rate outside 1..192000 Hz) log the name and give the stand-in.
  static Ptr<AudioClip> Create(std::string name, int64_t frames, int channels, int frequency);
  // The harmless stand-in for a missing or broken clip: a tenth of a second of silence.
  static Ptr<AudioClip> StandIn(std::string name);

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int Frequency() const { return frequency_; }
  int64_t Samples() const { return frames_; }  // sample frames, per channel
  float Length() const { return float(double(frames_) / frequency_); }
  bool IsStandIn() const { return standIn_; }

  // Writes interleaved samples from frame `offsetFrames` on; what would run past the end is
  // dropped (false then). Values are clamped to -1..1; NaN reads 0.
  bool SetData(std::span<const float> samples, int64_t offsetFrames = 0);
  // Reads interleaved samples from frame `offsetFrames` on into `out`; false past the end.
  bool GetData(std::span<float> out, int64_t offsetFrames = 0) const;
  std::span<const float> Data() const { return samples_; }

  // Bumped by every SetData; the audio system re-uploads a clip whose version changed.
  uint32_t Version() const { return version_; }

  AudioClip() = default;

 private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  int64_t frames_ = 0;
  bool standIn_ = false;
  uint32_t version_ = 0;
  std::vector<float> samples_;
};
