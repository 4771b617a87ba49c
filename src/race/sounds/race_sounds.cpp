/*
 * Starts, fades and stops sounds from what the race or garage is doing. The components look up
 * their environment and clips in Awake, Start or Init, and those with an Update then poll it each
 * frame, comparing distance, speed, rotation or the photo-finish flag with their thresholds. Small
 * flags such as played_, photoFinishTriggered_ and soundPlaying_ keep a condition that holds for
 * many frames from starting a sound in each of them. FinishSound::OnCarFinish and
 * DriftBonusPointSound::PlayCollected are instead driven by calls from outside.
 */
#include "race/sounds/race_sounds.h"

#include <cmath>

#include "car_scene/audio/music_controller.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/racing_car.h"
#include "core/audio/audio_tools.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/runtime/random.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/rules/photo_finish_tracker.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftRaceBonusPointType.h"

REFLECT(EnvironmentSound, Component, FIELD(sounds), FIELD(distance), FIELD(loop), FIELD(playOnce),
        FIELD(ignoreReverbZones), FIELD(triggeredByCountdown), FIELD(triggeredByOvertaking),
        FIELD(overtakeTriggerRange), FIELD(overtakeSpeedThresholdKMH), FIELD(volumeBySpeed),
        FIELD(pitchBySpeed), FIELD(volumeByDistance));
REFLECT(EnvironmentSoundGroup, Component);
REFLECT(DriftEnvironmentSound, Component);
REFLECT(RaceAmbienceSound, Component, FIELD(ambienceClip), FIELD(fadeOutStep), FIELD(fadeInStep),
        FIELD(maxVolume));
REFLECT(FinishSound, Component);
REFLECT(DriftBonusPointSound, Component, FIELD(audioSource));
REFLECT(ViewCarSound, Component, FIELD(target), FIELD(rotationForSound), FIELD(rotationSounds),
        FIELD(volume), FIELD(resetTime));

namespace {

Ptr<AudioClip> Generated(const std::string& name) {
  return name.empty() ? nullptr : Resources::Load<AudioClip>("Sounds/" + name);
}

constexpr float kKmh = 3.6f;

}  // namespace

// ---- sound points along a drag strip ----

void EnvironmentSound::Awake() {
  DependencyInjector::InjectObject(*this);
  raceEnv_ = environmentManager ? environmentManager->GetDragRaceEnvironment() : nullptr;
  for (const std::string& name : sounds) clips_.push_back(Generated(name));
  source_ = GameObject()->AddComponent<AudioSource>().get();
  AudioSource& source = *source_;
  // The sound option is read here once for active_: a point that wakes with sound off stays
  // inactive, and its Update returns at once even if the option is turned on later.
  if (raceEnv_ && Options::IsSoundEnabled()) {
    source.SetPlayOnAwake(false);
    source.SetLoop(loop);
    source.SetMinDistance(distance);
    source.SetBypassReverbZones(ignoreReverbZones);
    source.SetVolume(0);
    source.SetSpatialBlend(0);
    active_ = true;
    UpdatePitch();
    UpdateVolume();
  } else {
    source.Stop();
  }
}

AudioSource* EnvironmentSound::Source() const {
  return source_.get();
}

float EnvironmentSound::PlayerSpeedKMH() const {
  RacingCar* car = raceEnv_ ? raceEnv_->PlayerCar.get() : nullptr;
  // The sign is dropped, so rolling backwards counts as speed too; 50 m/s gives 180 km/h.
  return car ? std::abs(car->BodyVelocityX()) * kKmh : 0;
}

void EnvironmentSound::UpdatePitch() {
  AudioSource* source = source_.get();
  if (!source || !source->IsPlaying() || !raceEnv_ || !raceEnv_->PlayerCar) return;
  source->SetPitch(std::max(0.0f, pitchBySpeed.Evaluate(PlayerSpeedKMH())));
}

void EnvironmentSound::UpdateVolume() {
  AudioSource* source = source_.get();
  if (!source || !source->IsPlaying() || !raceEnv_ || !raceEnv_->PlayerCar) return;
  // The distance curve is read from 0 at the point to 1 at the edge of its range: 1.5 m away with
  // a distance of 3 reads it at 0.5. A distance of zero reads it at 0 and avoids the division.
  float v = volumeBySpeed.Evaluate(PlayerSpeedKMH()) *
            volumeByDistance.Evaluate(distance > 0 ? currentDistance_ / distance : 0);
  if (triggeredByOvertaking && currentGap_ <= overtakeTriggerRange) v = 0;
  source->SetVolume(v);
}

void EnvironmentSound::Update() {
  AudioSource* source = source_.get();
  DragRaceEnvironment* env = raceEnv_.get();
  RacingCar* player = env ? env->PlayerCar.get() : nullptr;
  // A playOnce point whose clip has run out is held here: wasPlaying_ is still true, and the code
  // below that would clear it is not reached while the source is silent.
  if (!active_ || !env || !player || !Options::IsSoundEnabled() || !source || !source->Enabled() ||
      (!source->IsPlaying() && wasPlaying_ && playOnce))
    return;
  const float dt = static_cast<float>(Time::deltaTime());
  // Pitch is refreshed about once a second and volume about five times a second. The timers
  // restart from zero and do not carry the remainder over.
  if ((pitchTimer_ += dt) >= 1) pitchTimer_ = 0, UpdatePitch();
  if ((volumeTimer_ += dt) >= 0.2f) volumeTimer_ = 0, UpdateVolume();

  currentDistance_ = std::abs(player->FrontX() - GameObject()->Position().x);
  if (triggeredByOvertaking) {
    if (RacingCar* opponent = env->OpponentCar.get()) {
      currentSpeedDiff_ = std::abs(player->BodyVelocityX() - opponent->BodyVelocityX()) * kKmh;
      // The lanes lie apart in z, and that offset is taken from the two start points. The gap is
      // then the straight line between the cars: 6 m along the strip and 8 m across give 10 m,
      // just within the default trigger range.
      const float dz = env->startPoint && env->startPointOpponent
                           ? env->startPoint->Position().z - env->startPointOpponent->Position().z
                           : 0;
      const float dx = player->FrontX() - opponent->FrontX();
      currentGap_ = std::sqrt(dx * dx + dz * dz);
    }
  }
  if (!played_) {
    const bool countdownBegun = env->PlayerController && env->PlayerController->CountdownBegun;
    // A plain point starts as soon as the player is in range, and a countdown point also waits for
    // CountdownBegun. With both trigger flags set, neither this branch nor the next one matches
    // and the point does not start.
    if (currentDistance_ <= distance &&
        ((!triggeredByCountdown && !triggeredByOvertaking) ||
         (triggeredByCountdown && countdownBegun && !triggeredByOvertaking))) {
      if (!clips_.empty()) {
        const int index = AudioTools::Randomizer().GetNextIdx(clips_);
        source->SetClip(clips_[static_cast<size_t>(index)]);
      }
      source->Play();
      played_ = wasPlaying_ = true;
      // These come after Play because both return early for a source that is not playing.
      UpdatePitch();
      UpdateVolume();
    } else if (currentDistance_ <= distance && currentGap_ <= overtakeTriggerRange &&
               !triggeredByCountdown && triggeredByOvertaking) {
      // From the threshold upwards, 15 km/h by default, the second clip is used and played without
      // looping.
      if (clips_.size() > 1 && currentSpeedDiff_ >= overtakeSpeedThresholdKMH) {
        source->SetClip(clips_[1]);
        source->SetLoop(false);
      }
      source->Play();
      played_ = wasPlaying_ = true;
    }
    return;
  }
  // The clip ended by itself. Clearing played_ re-arms the point, so it can start again in a later
  // frame if its conditions still hold.
  if (wasPlaying_ && !source->IsPlaying()) {
    source->Stop();
    wasPlaying_ = false;
    if (!playOnce) played_ = false;
  } else if (source->IsPlaying() && source->Loop() && currentDistance_ > distance) {
    // A looping source does not end by itself, so leaving the range stops it. Unless playOnce is
    // set, coming back into range starts it again.
    source->Stop();
    wasPlaying_ = false;
    if (!playOnce) played_ = false;
  }
}

void EnvironmentSoundGroup::Start() {
  // Emptied first, so that a second Start would not list the sources twice.
  sources_.clear();
  for (AudioSource* source : GameObject()->GetComponentsInChildren<AudioSource>(true))
    sources_.push_back(source);
}

void EnvironmentSoundGroup::Play() {
  for (const auto& source : sources_)
    if (AudioSource* s = source.get()) {
      s->SetEnabled(true);
      s->Play();
    }
}

void EnvironmentSoundGroup::Stop() {
  for (const auto& source : sources_)
    if (AudioSource* s = source.get()) {
      s->Stop();
      // Disabling also holds back an EnvironmentSound that owns this source, since its Update
      // returns early until Play enables the source again.
      s->SetEnabled(false);
    }
}

// ---- the race ambience ----

void RaceAmbienceSound::Awake() {
  DependencyInjector::InjectObject(*this);
}

AudioSource* RaceAmbienceSound::Ambience() const {
  return ambience_.get();
}

void RaceAmbienceSound::Play() {
  Log::Assert(!ambience_, "RaceAmbienceSound: the ambience plays already");
  // One ambience per component: while the first source lives, a further call creates nothing, even
  // where the assertion lets execution go on.
  if (ambience_) return;
  Ptr<SceneObject> object = SceneObject::Create("ambience", GameObject());
  auto source = object->AddComponent<AudioSource>();
  source->SetClip(Generated(ambienceClip));
  source->SetLoop(true);
  // With sound off the source still plays, at volume zero, so Update can fade it in when the
  // option is turned on.
  source->SetVolume(Options::IsSoundEnabled() ? maxVolume : 0);
  source->Play();
  ambience_ = source.get();
  running_ = true;
}

void RaceAmbienceSound::Update() {
  AudioSource* source = ambience_.get();
  if (!running_ || !source) return;
  const float dt = static_cast<float>(Time::deltaTime());
  if (Options::IsSoundEnabled()) {
    // The steps are volume per second: by default a fade in takes about 0.1 s and a fade out about
    // 1 s. Fading in waits while the loading screen is shown.
    if (source->Volume() < maxVolume && !(uiManager && uiManager->IsLoadingShown()))
      source->SetVolume(std::min(maxVolume, source->Volume() + fadeInStep * dt));
  } else if (source->Volume() > 0) {
    source->SetVolume(std::max(0.0f, source->Volume() - fadeOutStep * dt));
  }
}

void RaceAmbienceSound::OnDestroy() {
  if (AudioSource* source = ambience_.get(); source && source->GameObject())
    Destroy(source->GameObject());
}

// ---- the finish ----

void FinishSound::Start() {
  DependencyInjector::InjectObject(*this);
}

void FinishSound::Init() {
  // Until Init has found a tracker, Update cannot play the close-up sound.
  const auto& all = MusicController::All();
  raceMusic_ = all.empty() ? nullptr : all.back();
  if (DragRaceEnvironment* env =
          environmentManager ? environmentManager->GetDragRaceEnvironment() : nullptr)
    photoFinishTracker_ = env->photoFinishTracker;
}

void FinishSound::Update() {
  // The mute is counted down before the tracker is checked. That check returns early once the
  // close-up has been played, so placed after it the music would never be unmuted.
  if (musicMuted_) {
    muteTimer_ += static_cast<float>(Time::deltaTime());
    if (muteTimer_ > MUTE_LENGTH) {
      musicMuted_ = false;
      if (MusicController* music = raceMusic_.get()) music->MuteMusic(false);
    }
  }
  PhotoFinishTracker* tracker = photoFinishTracker_.get();
  if (photoFinishTriggered_ || !tracker || !tracker->IsTriggered() || closeUpSounds.empty()) return;
  // Nothing here clears this flag, so the close-up plays once in the life of the component
  // although the tracker stays triggered for many frames.
  photoFinishTriggered_ = true;
  const int index = Random::Shared().Range(0, static_cast<int>(closeUpSounds.size()));
  AudioTools::PlaySound(closeUpSounds[static_cast<size_t>(index)], 1, 1);
  if (MusicController* music = raceMusic_.get()) {
    music->MuteMusic(true);
    musicMuted_ = true;
    muteTimer_ = 0;
  }
}

void FinishSound::OnEngineStalled() {
  AudioTools::PlaySound(engineStalledSound);
}

void FinishSound::OnCarFinish(const RacingCar* car) {
  if (!car) return;
  if (car->IsOpponent()) {
    opponentFinished_ = true;
    return;
  }
  // The result rests on the order of the calls: the lose sound plays only if the opponent's finish
  // was reported before the player's.
  AudioTools::PlaySound(opponentFinished_ ? loseSound : winSound);
}

// ---- drift bonus points ----

void DriftBonusPointSound::PlayCollected(wire::DriftRaceBonusPointType type,
                                         const glm::vec3& position) {
  const std::vector<Ptr<AudioClip>>* clips = nullptr;
  if (type == wire::DriftRaceBonusPointType::SCORE_MULTIPLIER)
    clips = &scoreMultiplierCollectedClips;
  else if (type == wire::DriftRaceBonusPointType::SCORE)
    clips = &scoreCollectedClips;
  else
    Log::Assert(false, "DriftBonusPointSound: an unknown bonus point");
  AudioSource* source = audioSource.get();
  // A point collected while the previous sound still plays gets none of its own. The check comes
  // before SetPosition, so the sound being heard is not moved.
  if (!clips || clips->empty() || !Options::IsSoundEnabled() || !source || source->IsPlaying())
    return;
  GameObject()->SetPosition(position);
  source->SetClip(
      (*clips)[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(clips->size())))]);
  source->Play();
}

// ---- a turning podium or camera ----

void ViewCarSound::Start() {
  DependencyInjector::InjectObject(*this);
  for (const std::string& name : rotationSounds) clips_.push_back(Generated(name));
  AbstractGarageEnvironment* garage =
      environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr;
  switch (target) {
    case BehaviorType::Camera:
      // A camera can be followed only in a customization environment. In any other garage
      // followed_ stays empty and Update does nothing.
      if (auto* customization = dynamic_cast<CustomizationEnvironment*>(garage);
          customization && customization->mainCamera)
        followed_ = customization->mainCamera->GameObject();
      break;
    case BehaviorType::Podium:
      if (garage) followed_ = garage->podium;
      break;
    default:
      Log::Error("Undefine behavior type!");
      return;
  }
  // Starting from the present angle keeps the first Update from taking the initial rotation for a
  // turn.
  if (SceneObject* followed = followed_.get()) lastRotation_ = followed->Rotation().y;
}

void ViewCarSound::Update() {
  SceneObject* followed = followed_.get();
  if (!followed) return;
  e_ += static_cast<float>(Time::deltaTime());
  const float current = followed->Rotation().y;
  // Rotation is measured against a reference that moves up every resetTime seconds, so only a
  // quick turn sounds. With the defaults, 0.5 within a second does, while a steady 0.3 a second
  // does not.
  if (e_ >= resetTime) {
    e_ = 0;
    lastRotation_ = current;
    soundPlaying_ = false;
  }
  if (std::abs(current - lastRotation_) >= rotationForSound && !soundPlaying_) {
    AudioTools::PlayRandomSound(clips_, volume, 1);
    // Restarting the timer holds the next sound back for a full resetTime, because soundPlaying_
    // is cleared only when the timer runs out.
    e_ = 0;
    lastRotation_ = current;
    soundPlaying_ = true;
  }
}
