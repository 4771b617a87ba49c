/*
 * Plays one-shot clips on an audio source attached to the listener's own object, scaled by a
 * stored volume. PlayRandomSound chooses an index through the shared Randomer and hands the clip
 * to PlaySound, which finds the listener, checks the settings and then reuses or adds the source.
 * The listener and the volume are cached in globals without a lock.
 */
#include "core/audio/audio_tools.h"

#include <cmath>
#include <limits>

#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "platform/preference_store.h"

namespace AudioTools {
namespace {

constexpr const char* kSoundKey = "Sound";
bool g_loaded = false;
float g_globalVolume = 1;
Ref<AudioListener> g_listener;

}  // namespace

int Randomer::GetNextIdx(const std::vector<Ptr<AudioClip>>& list) {
  const int count = static_cast<int>(list.size());
  int r = Random::Shared().Range(0, count);
  // The list's address is its identity, so a copy of the same clips has a history of its own.
  const void* key = &list;
  // A repeat moves on by one and wraps: with three clips a second 1 becomes 2, and a second 2
  // becomes 0. A list of one gives 0 each time.
  if (auto it = lastValues_.find(key); it != lastValues_.end() && it->second == r)
    r = r + 1 == count ? 0 : r + 1;
  lastValues_[key] = r;
  return r;
}

Randomer& Randomizer() {
  static Randomer randomer;
  return randomer;
}

float SoundVolume() {
  if (!g_loaded) {
    g_globalVolume = PlayerPrefs::Store().GetFloat(kSoundKey, 1.0f);
    g_loaded = true;
  }
  return g_globalVolume;
}

void SetSoundVolume(float volume) {
  // The limit is the smallest positive float, so just an equal value is skipped. Calling
  // SoundVolume() also loads the preference first, so a later read cannot overwrite the new
  // volume.
  if (std::abs(SoundVolume() - volume) < std::numeric_limits<float>::denorm_min()) return;
  g_globalVolume = volume;
  PlayerPrefs::Store().SetFloat(kSoundKey, volume);
}

void PlaySound(const Ptr<AudioClip>& clip, float volume, float pitch) {
  if (!clip) return;
  // Without ears nothing is heard: no preference is read either (a scene without a listener
  // may run before the player's files are chosen).
  if (!g_listener || !g_listener->GameObject() || !g_listener->GameObject()->ActiveInHierarchy())
    g_listener = AudioListener::Active();
  if (!g_listener || !g_listener->GameObject()) return;
  // The product counts: 0.02 at a global volume of 0.4 gives 0.008, so nothing plays and no source
  // is added.
  if (!Options::IsSoundEnabled() || SoundVolume() * volume < 0.01f) return;
  SceneObject* ears = g_listener->GameObject();
  AudioSource* source = ears->GetComponent<AudioSource>();
  if (!source) source = ears->AddComponent<AudioSource>().get();
  // Pitch is set on the shared source, while volume goes with the single shot.
  source->SetPitch(pitch);
  source->PlayOneShot(clip, SoundVolume() * volume);
}

void PlayRandomSound(const std::vector<Ptr<AudioClip>>& clips, float volume, float pitch) {
  if (clips.empty()) return;
  const int index = Randomizer().GetNextIdx(clips);
  // A null entry plays nothing, though its index is already remembered as the last one.
  if (const Ptr<AudioClip>& clip = clips[static_cast<size_t>(index)])
    PlaySound(clip, volume, pitch);
}

void CopyTo(const AudioSource& source, AudioSource& target) {
  target.SetDopplerLevel(source.DopplerLevel());
  target.SetMaxDistance(source.MaxDistance());
  target.SetMinDistance(source.MinDistance());
  target.SetClip(source.Clip());
  target.SetPanStereo(source.PanStereo());
  target.SetSpatialBlend(source.SpatialBlend());
  target.SetPitch(source.Pitch());
  target.SetVolume(source.Volume());
  target.SetPlayOnAwake(source.PlayOnAwake());
  target.SetSpread(source.Spread());
  target.SetLoop(source.Loop());
  target.SetRolloffMode(source.RolloffMode());
  target.SetBypassEffects(source.BypassEffects());
  target.SetBypassListenerEffects(source.BypassListenerEffects());
  target.SetBypassReverbZones(source.BypassReverbZones());
  target.SetIgnoreListenerPause(source.IgnoreListenerPause());
  target.SetIgnoreListenerVolume(source.IgnoreListenerVolume());
  target.SetMute(source.Mute());
  target.SetPriority(source.Priority());
  target.SetTime(source.Time());
  target.SetTimeSamples(source.TimeSamples());
  target.SetVelocityUpdateMode(source.VelocityUpdateMode());
  target.SetVolume(source.Volume());
}

}  // namespace AudioTools
