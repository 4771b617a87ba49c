/*
 * Builds sound clips whose samples are either allocated at once or produced on first access, and
 * copies samples in and out of them. Reads and writes go through one lazy step first, which does
 * nothing once the samples exist. Settings that fail the check yield a short silent clip instead
 * of null, so callers get a usable object either way.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "engine/runtime/log_sink.h"

REFLECT(AudioClip, Object, PROPERTY(Name), PROPERTY(Channels), PROPERTY(Frequency),
        PROPERTY(Length));

namespace {

// Logs and refuses settings that cannot be played.
bool Playable(const std::string& name, int64_t frames, int channels, int frequency) {
  // The frame limit also bounds the allocation: 345,600,000 frames in two channels are 691,200,000
  // floats.
  if (frames > 0 && frames <= AudioClip::kMaxFrames && channels >= 1 && channels <= 2 &&
      frequency >= 1 && frequency <= AudioClip::kMaxFrequency)
    return true;
  LogSink::Write(LogLevel::Warning, "AudioClip.Create: the clip \"" + name +
                                        "\" cannot be played (" + std::to_string(frames) +
                                        " frames, " + std::to_string(channels) + " channels, " +
                                        std::to_string(frequency) + " Hz); it is silent");
  return false;
}

}  // namespace

Ptr<AudioClip> AudioClip::Create(std::string name, int64_t frames, int channels, int frequency) {
  if (!Playable(name, frames, channels, frequency)) return StandIn(std::move(name));
  auto clip = New<AudioClip>();
  clip->name_ = std::move(name);
  clip->frames_ = frames;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_.assign(size_t(frames * channels), 0.f);
  return clip;
}

Ptr<AudioClip> AudioClip::CreateMadeOnUse(std::string name, int64_t frames, int channels,
                                          int frequency, std::function<std::vector<float>()> make) {
  if (!make) return Create(std::move(name), frames, channels, frequency);
  if (!Playable(name, frames, channels, frequency)) return StandIn(std::move(name));
  auto clip = New<AudioClip>();
  clip->name_ = std::move(name);
  clip->frames_ = frames;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->make_ = std::move(make);
  clip->pending_ = true;
  // As though its samples had been written once, as a generator writes them at once.
  clip->version_ = 1;
  return clip;
}

// Threads that arrive during the making block in call_once. If `make_` throws, the flag stays
// unset and `pending_` stays true, so a later call runs it again.
void AudioClip::Made() const {
  if (!pending_.load(std::memory_order_acquire)) return;
  std::call_once(made_, [this] {
    std::vector<float> made = make_();
    samples_.assign(size_t(frames_ * channels_), 0.f);
    size_t count = std::min(made.size(), samples_.size());
    // NaN is the one value unequal to itself; clamp alone would let it through.
    std::transform(made.begin(), made.begin() + ptrdiff_t(count), samples_.begin(),
                   [](float v) { return v == v ? std::clamp(v, -1.f, 1.f) : 0.f; });
    make_ = nullptr;
    // Stored last, with release, so a thread that sees false in the acquire load above also sees
    // the finished samples.
    pending_.store(false, std::memory_order_release);
  });
}

void AudioClip::MakeInBackground(const Ptr<AudioClip>& clip) {
  // The exchange comes last, so only a clip that still lacks samples is marked, and just the first
  // such call starts a thread.
  if (!clip || clip->HasSamples() || clip->making_.exchange(true)) return;
  // The captured Ptr keeps the clip alive until the detached thread is done.
  std::thread([clip] {
    try {
      clip->Made();
    } catch (const std::exception& e) {
      // Left unmade: the next read tries again.
      LogSink::Write(LogLevel::Error,
                     "AudioClip " + clip->name_ + " could not be made: " + e.what());
    }
  }).detach();
}

Ptr<AudioClip> AudioClip::StandIn(std::string name) {
  auto clip = New<AudioClip>();
  clip->name_ = std::move(name);
  clip->frequency_ = 22050;
  // 2205 frames at 22050 Hz last 0.1 s; the channel count keeps its default of 1, so frames equal
  // samples.
  clip->frames_ = 2205;
  clip->standIn_ = true;
  clip->samples_.assign(size_t(clip->frames_), 0.f);
  return clip;
}

bool AudioClip::SetData(std::span<const float> samples, int64_t offsetFrames) {
  // Made first, so that a later first read cannot replace the written data with generated samples.
  Made();
  if (offsetFrames < 0 || offsetFrames >= frames_) return false;
  size_t start = size_t(offsetFrames * channels_);
  // In a stereo clip of 100 frames, offset 90 starts at sample 180 and leaves room for 20; given
  // 30, it writes 20 and returns false.
  size_t count = std::min(samples.size(), samples_.size() - start);
  std::transform(samples.begin(), samples.begin() + count, samples_.begin() + start,
                 [](float v) { return v == v ? std::clamp(v, -1.f, 1.f) : 0.f; });
  ++version_;
  return count == samples.size();
}

bool AudioClip::GetData(std::span<float> out, int64_t offsetFrames) const {
  Made();
  if (offsetFrames < 0 || offsetFrames >= frames_) return false;
  size_t start = size_t(offsetFrames * channels_);
  // A short read fills only the front of `out`; the rest keeps what it held.
  size_t count = std::min(out.size(), samples_.size() - start);
  std::copy_n(samples_.begin() + start, count, out.begin());
  return count == out.size();
}
