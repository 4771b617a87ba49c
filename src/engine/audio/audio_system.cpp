/*
 * Owns the OpenAL device, its pool of voices and the clip data uploaded to it, and shares the
 * voices out when more sounds play than there are voices. Each Update has the sources work out
 * what is audible and move their times on; AssignVoices then ranks the sounds and starts, moves or
 * frees voices, and PruneBuffers deletes uploads that are no longer needed. Voices refer to sounds
 * by key, not by pointer, so the voice of a destroyed source is freed at the next assignment.
 * Without a device, Update ends after the sources' part.
 */
#include "engine/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"

namespace {

// Does not own the system: Open sets it and the destructor clears it.
AudioSystem* g_audio_system = nullptr;

ALCdevice* Device(void* device) {
  return static_cast<ALCdevice*>(device);
}

}  // namespace

// One upload of a clip. It may be reused while raw matches, clip still holds and version is
// current; the address alone is not enough, since a later clip could be created at the same one.
struct AudioSystem::Buffer {
  Ref<AudioClip> clip;
  const AudioClip* raw = nullptr;
  unsigned buffer = 0;
  uint32_t version = 0;
  bool stale = false;
};

// One sound that wants a voice this frame: a source's clip or one of its one-shots.
struct AudioSystem::Candidate {
  uint64_t key;
  const AudioSource* source;
  // Points into the source or its shots_, so a candidate must not outlive the AssignVoices call
  // that made it.
  const Ptr<AudioClip>* clip;
  double time;
  float gain;
  bool loop;
  bool restart;
};

std::vector<AudioSource*>& AudioSystem::Sources() {
  // A function-local static exists from its first use, so sources may be made before any system.
  static std::vector<AudioSource*> sources;
  return sources;
}

AudioSystem* AudioSystem::Current() {
  return g_audio_system;
}

Ptr<AudioSystem> AudioSystem::Open(const AudioSettings& settings) {
  auto system = New<AudioSystem>();
  // Set before the device is tried, so a silent system is current as well and sources still run.
  g_audio_system = system.get();
  if (settings.silent) return system;

  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  // On failure, whatever was created is released and device_ stays null, which the other methods
  // take as silent.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
    LogSink::Write(LogLevel::Warning,
                   "AudioSystem.Open: no sound device could be opened; the game runs silently");
    return system;
  }
  system->device_ = device;
  system->context_ = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  system->deviceName_ = name ? name : "";
  // Distance, pan and doppler are worked out per source; the device only places sounds
  // around the listener.
  alDopplerFactor(0);
  alDistanceModel(AL_NONE);
  for (int i = 0; i < settings.voices; ++i) {
    ALuint source = 0;
    // Clears any earlier error, so the check below concerns this voice alone. If the device runs
    // out, the pool keeps the voices it has.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    // Positions are relative to the listener, so the device's own listener never has to be moved.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    system->voices_.push_back({source, 0, 0});
  }
  return system;
}

AudioSystem::~AudioSystem() {
  // A system opened later may have taken the place already and must stay current.
  if (g_audio_system == this) g_audio_system = nullptr;
  if (!device_) return;
  // The order matters: OpenAL does not delete a buffer that is attached to a source, and the
  // context must be released before it is destroyed and the device closed.
  for (auto& voice : voices_) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
  }
  for (auto& buffer : buffers_) alDeleteBuffers(1, &buffer->buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(Device(device_));
}

void AudioSystem::SetListenerPose(const glm::vec3& position, const glm::quat& rotation) {
  listenerPosition_ = position;
  float length = glm::length(rotation);
  // A unit rotation keeps distances unchanged when offsets are turned into the listener's frame. A
  // near-zero one cannot be normalised and becomes the identity.
  listenerRotation_ = length > 1e-6f ? rotation / length : glm::quat(1, 0, 0, 0);
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
}

int AudioSystem::VoicesInUse() const {
  return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.owner; }));
}

void AudioSystem::Update(float dt) {
  for (AudioSource* source : Sources()) {
    // Comes before Advance, which uses the pitch worked out here. It also runs while the
    // application is paused, so the audible values stay current.
    source->ComputeAudible(*this);
    if (!applicationPaused_) source->Advance(dt, listenerPaused_);
  }
  if (!device_) return;
  AssignVoices();
  PruneBuffers();
}

void AudioSystem::Attach(Runtime& runtime) {
  runtime.render += {this, &AudioSystem::OnFrame};
  runtime.paused_changed += {this, &AudioSystem::SetApplicationPaused};
}

void AudioSystem::OnFrame() {
  // Unscaled time keeps sounds at their normal speed when the game's time scale changes.
  Update(float(Time::unscaledDeltaTime()));
}

// Returns the current upload of the clip, or makes one. An outdated upload is marked, not deleted,
// because a voice may still be playing it.
unsigned AudioSystem::BufferFor(const Ptr<AudioClip>& clip) {
  for (auto& buffer : buffers_) {
    if (buffer->stale || buffer->raw != clip.get() || !buffer->clip) continue;
    if (buffer->version == clip->Version()) return buffer->buffer;
    buffer->stale = true;  // rewritten: voices move to a new upload
  }
  auto buffer = std::make_unique<Buffer>();
  buffer->clip = clip;
  buffer->raw = clip.get();
  buffer->version = clip->Version();
  auto samples = clip->Data();
  std::vector<int16_t> pcm(samples.size());
  // Converts floats to 16-bit samples: 0.5 becomes 16383.5, which rounds to 16384.
  std::transform(samples.begin(), samples.end(), pcm.begin(),
                 [](float v) { return int16_t(std::lround(v * 32767.f)); });
  alGenBuffers(1, &buffer->buffer);
  alBufferData(buffer->buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)), clip->Frequency());
  unsigned id = buffer->buffer;
  buffers_.push_back(std::move(buffer));
  return id;
}

// Runs after AssignVoices, when voices have moved to newer uploads. A buffer still attached to a
// voice waits for a later frame.
void AudioSystem::PruneBuffers() {
  std::erase_if(buffers_, [&](const std::unique_ptr<Buffer>& buffer) {
    if (!buffer->stale && buffer->clip) return false;
    bool attached = std::any_of(voices_.begin(), voices_.end(),
                                [&](const Voice& v) { return v.buffer == buffer->buffer; });
    if (attached) return false;
    alDeleteBuffers(1, &buffer->buffer);
    return true;
  });
}

void AudioSystem::Play(Voice& voice, const Candidate& sound, unsigned buffer) {
  // The voice must be stopped before its buffer can change, and the offset comes after the buffer
  // because it applies to the one attached.
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, ALint(buffer));
  alSourcef(voice.source, AL_SEC_OFFSET, float(sound.time));
  alSourcePlay(voice.source);
  voice.buffer = buffer;
  voice.owner = sound.key;
}

void AudioSystem::AssignVoices() {
  std::vector<Candidate> wanted;
  for (AudioSource* source : Sources()) {
    bool held = applicationPaused_ || (listenerPaused_ && !source->ignoreListenerPause_) ||
                source->paused_ || source->audiblePitch_ <= 0;
    // Nothing of a held source is wanted, so its voices are freed below, while its restart_ stays
    // set until it is no longer held.
    if (held) continue;
    if (source->Sounding())
      wanted.push_back({source->key_, source, &source->clip_, source->time_, source->audibleGain_,
                        source->loop_, source->restart_});
    for (const auto& shot : source->shots_)
      wanted.push_back({shot.key, source, &shot.clip, shot.time, source->audibleGain_ * shot.scale,
                        false, false});
    // Cleared even if the sound gets no voice, because a newly given voice starts at the source's
    // current time anyway.
    source->restart_ = false;
  }
  // A clip made on use (a music track is seconds of work) is made off the frame; its sound is
  // heard from the frame after it is there, at the time its source has reached.
  std::erase_if(wanted, [](const Candidate& c) {
    const Ptr<AudioClip>& clip = *c.clip;
    if (!clip || clip->HasSamples()) return false;
    AudioClip::MakeInBackground(clip);
    return true;
  });
  // The lower priority number wins, then the louder sound, then the older key: priority 10 at gain
  // 0.1 goes before priority 128 at gain 1. The unique key settles ties the same way each frame,
  // so equal sounds do not swap voices.
  std::sort(wanted.begin(), wanted.end(), [](const Candidate& a, const Candidate& b) {
    if (a.source->priority_ != b.source->priority_)
      return a.source->priority_ < b.source->priority_;
    if (a.gain != b.gain) return a.gain > b.gain;
    return a.key < b.key;
  });
  if (wanted.size() > voices_.size()) wanted.resize(voices_.size());

  // Free the voices of sounds that are no longer wanted.
  for (auto& voice : voices_) {
    if (!voice.owner) continue;
    bool keep = std::any_of(wanted.begin(), wanted.end(),
                            [&](const Candidate& c) { return c.key == voice.owner; });
    if (keep) continue;
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.owner = 0;
    voice.buffer = 0;
  }
  for (const auto& sound : wanted) {
    unsigned buffer = BufferFor(*sound.clip);
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [&](const Voice& v) { return v.owner == sound.key; });
    if (it == voices_.end()) {
      // A free voice is certain here: wanted is no longer than voices_, and each voice still owned
      // belongs to another wanted sound.
      it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.owner; });
      Play(*it, sound, buffer);
    } else if (sound.restart || it->buffer != buffer) {
      Play(*it, sound, buffer);
    }
    const AudioSource& source = *sound.source;
    glm::vec3 d = source.audibleDirection_;
    alSource3f(it->source, AL_POSITION, d.x, d.y, -d.z);  // the device's z points backwards
    alSourcef(it->source, AL_GAIN, sound.gain);
    // OpenAL needs a pitch above zero. Sources at or below zero were held earlier, so this affects
    // very slow ones.
    alSourcef(it->source, AL_PITCH, std::max(source.audiblePitch_, 0.01f));
    alSourcei(it->source, AL_LOOPING, sound.loop ? AL_TRUE : AL_FALSE);
  }
}
