#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

// A sound held as PCM samples in memory: one or two channels of floats in -1..1, interleaved,
// at a sample rate. Sounds are made by code (the generators fill them) and may be rewritten
// while they play; the next frame hears the new samples. A clip may also be made on use: its
// length is known at once and its samples are worked out when they are first read or written,
// so a sound that nothing plays (a run without a sound device) costs nothing to make.
class AudioClip : public Object {
  REFLECTED;

 public:
  static constexpr int kMaxFrequency = 192000;
  static constexpr int64_t kMaxFrames = int64_t(kMaxFrequency) * 60 * 30;  // 30 minutes

  // A silent clip of `frames` sample frames. Settings that cannot be played (no frames, more
  // than two channels, a rate outside 1..192000 Hz) log the name and give the stand-in.
  static Ptr<AudioClip> Create(std::string name, int64_t frames, int channels, int frequency);
  // A clip of `frames` sample frames whose samples `make` gives, interleaved, the first time
  // they are read or written (on whichever thread asks first; the others wait for it). What
  // `make` gives is clamped as SetData clamps; fewer samples leave the rest silent, more are
  // dropped. Settings that cannot be played give the stand-in, as Create does.
  static Ptr<AudioClip> CreateMadeOnUse(std::string name, int64_t frames, int channels,
                                        int frequency, std::function<std::vector<float>()> make);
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
  std::span<const float> Data() const {
    Made();
    return samples_;
  }
  // False while a clip made on use has not been read or written yet.
  bool HasSamples() const { return !pending_.load(std::memory_order_acquire); }
  // Starts making a clip made on use on a thread of its own, once, so that whoever plays it
  // need not wait: HasSamples turns true when the samples are there. A read meanwhile waits for
  // that thread. Does nothing for a clip that has its samples.
  static void MakeInBackground(const Ptr<AudioClip>& clip);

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
  mutable std::vector<float> samples_;
  // A clip made on use: how, and whether that is still to be done.
  mutable std::function<std::vector<float>()> make_;
  mutable std::atomic<bool> pending_{false};
  std::atomic<bool> making_{false};  // MakeInBackground has started
  mutable std::once_flag made_;
  // Makes the samples of a clip made on use, once.
  void Made() const;
};
