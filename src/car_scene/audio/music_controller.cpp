/*
 * Plays one looping track per controller and settles which controller's music goes on when several
 * are alive. Awake enters the controller in a shared live list; Init builds the track, compares
 * its clip with the others through CheckPlaying, and then either removes its own object or starts
 * playing at volume 0. From there Update does the fading each frame, driven by flags that the
 * other methods merely set. Start points come from histories kept outside the controllers, so they
 * outlast any one of them.
 */
#include "car_scene/audio/music_controller.h"

#include <algorithm>

#include "car_scene/audio/sound_manager.h"
#include "core/audio/audio_tools.h"
#include "core/settings/options.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/random.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(MusicController, Component, FIELD(musicClipsNames), FIELD(musicClipName),
        FIELD(fadeOutStep), FIELD(fadeInStep), FIELD(volume), FIELD(delay), FIELD(allowStartPoints),
        FIELD(alwaysPlayFromStartOnFirstLoad), FIELD(createListener), FIELD(startOnCreation));

namespace MusicControllerUtil {

StartPointsHistory::StartPointsHistory(int count) {
  for (int i = 0; i < count; ++i) lastStartPoints_.push_back(i);
  Shuffle();
}

void StartPointsHistory::Shuffle() {
  // Remembered before the order changes, for the comparison after the shuffle.
  const int previousLast = lastStartPoints_.empty() ? -1 : lastStartPoints_.back();
  // A fresh generator for each order, seeded from the game's shared source.
  Random random(Random::Shared().NextU64());
  // Walks down from the end, swapping each place with a random one at or below it.
  for (int i = static_cast<int>(lastStartPoints_.size()) - 1; i >= 1; --i) {
    std::swap(lastStartPoints_[static_cast<size_t>(i)],
              lastStartPoints_[static_cast<size_t>(random.Range(0, i + 1))]);
  }
  // If the old order ended on 2 and the new one is 2, 0, 1, it becomes 0, 2, 1. A single index has
  // nothing to swap with and simply repeats.
  if (lastStartPoints_.size() >= 2 && lastStartPoints_.front() == previousLast)
    std::swap(lastStartPoints_[0], lastStartPoints_[1]);
  lastPointIndex_ = 0;
}

int StartPointsHistory::GetNextStartPointIndex() {
  if (lastStartPoints_.empty()) return 0;
  // Reshuffles only once all indexes of the current order have been handed out.
  if (lastPointIndex_ >= static_cast<int>(lastStartPoints_.size())) Shuffle();
  return lastStartPoints_[static_cast<size_t>(lastPointIndex_++)];
}

std::map<std::string, StartPointsHistory>& PlayedBefore() {
  static std::map<std::string, StartPointsHistory> histories;
  return histories;
}

}  // namespace MusicControllerUtil

namespace {

std::vector<MusicController*>& Live() {
  static std::vector<MusicController*> live;
  return live;
}

// Empty without a source or clip; CheckPlaying never treats an empty name as a match.
std::string ClipName(const MusicController& controller) {
  AudioSource* music = controller.Music();
  return music && music->Clip() ? music->Clip()->Name() : std::string();
}

void RemoveListener(SceneObject* object) {
  if (!object) return;
  if (AudioListener* listener = object->GetComponent<AudioListener>()) DestroyImmediate(listener);
}

}  // namespace

AudioSource* MusicController::Music() const {
  return music_.get();
}

const std::vector<MusicController*>& MusicController::All() {
  return Live();
}

void MusicController::Awake() {
  DependencyInjector::InjectObject(*this);
  Live().push_back(this);
  if (soundManager) soundManager->SetCurrentMusicController(this);
  if (startOnCreation) Init();
}

void MusicController::OnDestroy() {
  // The list holds plain pointers, so a destroyed controller must leave it.
  std::erase(Live(), this);
}

void MusicController::Init() {
  // A repeated call while the track plays changes nothing.
  if (music_ && music_->IsPlaying()) return;
  Ptr<SceneObject> track = SceneObject::Create("track", GameObject());
  auto source = track->AddComponent<AudioSource>();
  if (AudioSource* own = GameObject()->GetComponent<AudioSource>())
    AudioTools::CopyTo(*own, *source);
  // These settings follow the copy so that they override whatever the object's own source had.
  source->SetLoop(true);
  source->SetPriority(0);
  source->SetVolume(volume);
  source->SetSpatialBlend(0);
  source->SetPlayOnAwake(false);
  // The listener's pause must not cut the music off, as SoundManager sets it together with the
  // fade.
  source->SetIgnoreListenerPause(true);
  music_ = source.get();

  // A fixed clip name wins; the list is drawn from only without one.
  std::string name = musicClipName;
  if (name.empty() && !musicClipsNames.empty())
    name = musicClipsNames[static_cast<size_t>(
        Random::Shared().Range(0, static_cast<int>(musicClipsNames.size())))];
  if (!name.empty())
    if (Ptr<AudioClip> clip = Resources::Load<AudioClip>("Music/" + name)) source->SetClip(clip);

  // Needs the clip set above, since the comparison goes by clip name. It also comes before the
  // listener check below, because it removes the listeners of the controllers it fades out.
  if (CheckPlaying()) {
    RemoveListener(GameObject());
    DestroyImmediate(GameObject());
    return;
  }
  if (createListener && !AudioListener::Active()) {
    if (AudioListener* listener = GameObject()->GetComponent<AudioListener>())
      listener->SetEnabled(true);
    else
      GameObject()->AddComponent<AudioListener>();
  }
  // Taken before the volume drops to 0: Update raises the volume up to this value.
  maxVolume_ = source->Volume();
  source->SetVolume(0);
  if (source->Clip()) source->SetTime(StartPoint());
  if (delay > 0)
    source->PlayDelayed(delay);
  else
    source->Play();
  GameObject()->SetParent(nullptr);
  DontDestroyOnLoad(GameObject());
}

bool MusicController::CheckPlaying() {
  const std::string mine = ClipName(*this);
  // A copy: fading others out may destroy them.
  std::vector<MusicController*> others = Live();
  for (MusicController* other : others) {
    if (other == this || other->IsDestroyed()) continue;
    if (!mine.empty() && ClipName(*other) == mine) {
      // The same music on its way out does not count as playing, so this controller may start it
      // afresh.
      if (other->Fading()) continue;
      return true;
    }
    RemoveListener(other->GameObject());
    other->FadeInAndDestroy();
  }
  // Without a match the own flag decides: a controller set fading before Init is removed as well.
  return Fading();
}

float MusicController::StartPoint() {
  if (allowStartPoints.empty()) return 0;
  auto& histories = MusicControllerUtil::PlayedBefore();
  auto found = histories.find(musicClipName);
  if (found == histories.end()) {
    found = histories
                .emplace(musicClipName, MusicControllerUtil::StartPointsHistory(
                                            static_cast<int>(allowStartPoints.size())))
                .first;
    // The first load takes the first point without drawing from the history; later loads draw.
    if (alwaysPlayFromStartOnFirstLoad) return allowStartPoints.front();
  }
  // The history keeps the size it was created with, so the index is clamped to this controller's
  // list: index 2 with two points gives the second.
  const int index = found->second.GetNextStartPointIndex();
  return allowStartPoints[static_cast<size_t>(
      std::clamp(index, 0, static_cast<int>(allowStartPoints.size()) - 1))];
}

void MusicController::FadeInAndDestroy() {
  // Nothing audible to fade, so the object goes at once; otherwise Update destroys it at volume 0.
  if (!music_ || !music_->Clip()) {
    DestroyImmediate(GameObject());
    return;
  }
  fading_ = true;
  destroyInFade_ = true;
}

void MusicController::Update() {
  AudioSource* music = music_.get();
  if (!music) return;
  music->SetMute(!Options::IsMusicEnabled());
  if (!music->IsPlaying()) music->Play();
  // Unscaled time keeps the fades running when game time is slowed or stopped.
  const float dt = static_cast<float>(Time::unscaledDeltaTime());
  if (fading_) {
    // Steps are volume per second: at 1, a volume of 0.8 takes 0.8 s to fade out.
    music->SetVolume(std::max(0.0f, music->Volume() - fadeOutStep * dt));
    if (music->Volume() <= 0 && destroyInFade_) DestroyImmediate(GameObject());
  } else {
    music->SetVolume(std::min(maxVolume_, music->Volume() + fadeInStep * dt));
  }
}
