/*
 * Turns a car's state into sound. Init builds one audio source per sound under a "Sounds" child
 * and must run before the late ticks do anything; the ticks then set volumes and pitches from rpm,
 * load, skidding, turbo and nitro. The engine ranges refer to the same audio sources as entries of
 * sources_, so muting or pitching all sources reaches the engine loops too, and the later,
 * specific ticks override the general pitch. Collision callbacks add impact sounds for the
 * player's car in drift races.
 */
#include "car_scene/audio/car_sound.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "car_scene/audio/car_rpm_interpolator.h"
#include "car_scene/audio/drift_car_sound.h"
#include "car_scene/car_base.h"
#include "content/sounds/car_sounds.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/layers.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(CarSound, Component, FIELD(cylinders), FIELD(fadeStep), FIELD(_opponentVolumeKoef),
        FIELD(_fadeVolumeDelay));

namespace {
// The smallest positive normal float, not the most negative one: comparing with it in effect asks
// whether a volume is above zero.
constexpr float kTiny = std::numeric_limits<float>::min();
}

CarSound::RangeSoundLevel::RangeSoundLevel(float high, float medium)
    : CollisionHighSpeed(high), CollisionMediumSpeed(medium) {
  // Out of order, one of the levels could never be chosen in OnCollisionEnter: with high 3 and
  // medium 5, no speed would count as medium.
  Log::Assert(medium < high && medium != 0 && medium >= 0, "a speed range out of order");
}

// --- AudioSourceExt ---

void CarSound::AudioSourceExt::Play(int index) {
  AudioSource* s = Source.get();
  if (!s || Clips.empty() || index < 0 || index >= static_cast<int>(Clips.size())) return;
  s->SetClip(Clips[index]);
  s->Play();
}

void CarSound::AudioSourceExt::PlayRandom() {
  if (Clips.empty()) return;
  int n = static_cast<int>(Clips.size());
  int i = n == 1 ? 0 : Random::Shared().Range(0, n);
  // Avoids playing the same clip twice running: with three clips, drawing 2 again gives (2 + 1) %
  // 3 = 0.
  if (n > 1 && i == last) i = (i + 1) % n;
  last = i;
  Play(i);
}

void CarSound::AudioSourceExt::Stop() {
  if (AudioSource* s = Source.get()) s->Stop();
}

bool CarSound::AudioSourceExt::IsPlaying() const {
  AudioSource* s = Source.get();
  return s && s->IsPlaying();
}

// --- CarSound ---

CarSound::AudioSourceExt* CarSound::Create(const std::string& name,
                                           std::vector<Ptr<AudioClip>> clips, bool loop,
                                           const AudioSourceSettings* settings) {
  SceneObject* self = GameObject();
  if (!sounds_.get()) sounds_ = SceneObject::Create("Sounds", self).get();
  // Null clips are dropped so that a draw cannot pick one. With none left the source is still
  // made, and playing it through Play does nothing.
  std::erase(clips, nullptr);
  if (clips.empty()) {
    Log::Warning("Not found audio clip for object '" + name + "' in car " + self->Name());
  }
  Ptr<SceneObject> holder = SceneObject::Create(name, sounds_.get());
  Ptr<AudioSource> source = holder->AddComponent<AudioSource>();
  source->SetMinDistance(10);
  source->SetMaxDistance(50);
  source->SetSpatialBlend(1);
  source->SetLoop(loop);
  source->SetVolume(1);
  source->SetPlayOnAwake(false);
  // Comes after the defaults so that the settings win over them, and before BaseVolume and
  // BasePitch are read so that those hold the final values. The Doppler level is set later and so
  // overrides the settings.
  if (settings) settings->ApplyTo(*source);
  if (!clips.empty()) source->SetClip(clips.front());
  source->SetDopplerLevel(dopplerLevel_);
  AudioSourceExt ext;
  ext.Source = source.get();
  ext.Clips = std::move(clips);
  ext.BaseVolume = source->Volume();
  ext.BasePitch = source->Pitch();
  // The returned pointer leads to the map's own entry; another Create under the same name changes
  // what it shows.
  AudioSourceExt& stored = sources_[name] = std::move(ext);
  return &stored;
}

CarSound::AudioSourceExt* CarSound::Find(const std::string& name) {
  auto it = sources_.find(name);
  return it == sources_.end() ? nullptr : &it->second;
}

AudioSource* CarSound::GetEngineAudioSource(const std::string& name) const {
  auto it = sources_.find(name);
  return it == sources_.end() ? nullptr : it->second.Source.get();
}

void CarSound::Init(const wire::CarDetails& details, Mode mode) {
  // Only the first call counts; a later one with another mode changes nothing.
  if (init_) return;
  mode_ = mode;
  SetEnabled(Options::IsSoundEnabled());
  masterVolume_ = 1;
  // Must be set before the first Create, which reads it.
  dopplerLevel_ = mode == Mode::DriftRace ? 0 : 1;
  car_ = GetComponent<CarBase>();
  Create("StarterSound", {CarSounds::Starter(cylinders)}, false);
  Create("GearSoundFX", {CarSounds::GearShiftFx()}, false);
  // The engine loops: each sounds from the one below it to the one above, its pitch following
  // the rpm, and hands over to its neighbours in a cross-fade.
  int count = 0;
  const float* rpms = CarSounds::LoopRpms(cylinders, &count);
  ranges_.clear();
  for (int i = 0; i < count; ++i) {
    RangeRPM range;
    range.SoundClip = CarSounds::EngineLoop(cylinders, rpms[i]);
    // The first loop reaches down to 0 rpm; the last, having no upper neighbour, reaches up to 1.6
    // times its own rpm.
    float below = i > 0 ? rpms[i - 1] : 0, above = i + 1 < count ? rpms[i + 1] : rpms[i] * 1.6f;
    float r = rpms[i];
    // With loops at 1000, 2000 and 3000 rpm, the middle one runs from pitch 0.5 and volume 0 at
    // 1000, through 1 and 1 at 2000, to 1.5 and 0 at 3000. At 1500 rpm the first two each have
    // volume 0.5, with pitches 1.5 and 0.75, so both sound like the same engine speed. The
    // outermost points keep volume 1, as there is no neighbour to fade to.
    range.CurvePoints = {{below, below / r, i > 0 ? 0.0f : 1.0f, 0.04f, true},
                         {r, 1, 1, 0.04f, true},
                         {above, above / r, i + 1 < count ? 0.0f : 1.0f, 0.04f, true}};
    ranges_.push_back(std::move(range));
  }
  for (size_t i = 0; i < ranges_.size(); ++i) {
    AudioSourceExt* s = Create("EngineSound_" + std::to_string(i), {ranges_[i].SoundClip}, true);
    ranges_[i].SoundSource = s->Source;
    // The loops run from the start, silent and muted. TickEngine only changes pitch, volume and
    // mute and never starts a source.
    s->Source->SetVolume(0);
    s->Source->SetMute(true);
    s->Source->Play();
  }
  // The last loop covers the rev limiter, so the engine never falls silent there.
  if (!ranges_.empty()) {
    CurveValue& last = ranges_.back().CurvePoints.back();
    float limiter = static_cast<float>(details.RevLimiter());
    // TickEngine leaves out a segment's upper end, hence the extra 1: a last loop at 4000 ends at
    // 6400, and with a limiter of 7000 that end moves to 7001. Its pitch stays 1.6.
    if (last.Rpm <= limiter) last.Rpm = limiter + 1;
  }
  if (mode != Mode::Garage) {
    if (IsOpponent) masterVolume_ = _opponentVolumeKoef;
    Create("TyreSound", {CarSounds::TyreSqueal()}, true);
    Create("GearSound", {CarSounds::GearShift(0), CarSounds::GearShift(1), CarSounds::GearShift(2)},
           false);
    Create("TurboSound", {CarSounds::TurboWhistle()}, true);
    Create("TurboBlowSound", {CarSounds::BlowOff(0), CarSounds::BlowOff(1)}, false);
    Create("NitroStartSound", {CarSounds::NitroStart()}, false);
    Create("NitroSound", {CarSounds::NitroLoop()}, true);
    Create("NitroStopSound", {CarSounds::NitroStop()}, false);
    if (mode == Mode::DriftRace && !IsOpponent) CreateDriftSounds();
  }
  // Kept so that the ticks need no lookup by name. Those the mode did not create stay null, which
  // the ticks check for.
  starter_ = Find("StarterSound");
  tyre_ = Find("TyreSound");
  turbo_ = Find("TurboSound");
  turboBlow_ = Find("TurboBlowSound");
  nitroStart_ = Find("NitroStartSound");
  nitro_ = Find("NitroSound");
  nitroStop_ = Find("NitroStopSound");
  init_ = true;
}

void CarSound::CreateDriftSounds() {
  Ptr<DriftCarSound> drift = DriftCarSound::Load();
  if (!drift) return;
  const DriftCarSound::Sound& rolling = drift->metalBarrelRollingSound;
  Create(METAL_BARREL_ROLLING_NAME, rolling.clips, false, &rolling.settings);
  using Level = DriftCarSound::SoundLevel;
  for (const DriftCarSound::SoundGroup& group : drift->sounds) {
    // The first material names the group's sources, so a group without materials has nothing to
    // file them under.
    if (group.physicMaterials.empty()) continue;
    const std::string& first = group.physicMaterials.front();
    for (const std::string& material : group.physicMaterials) {
      soundLevelRanges_[material] =
          RangeSoundLevel(group.collisionHighSpeed, group.collisionMediumSpeed);
      for (Level level : {Level::High, Level::Medium, Level::Low}) {
        std::string name = material + std::string(EnumName(level));
        if (&material == &first) {
          const DriftCarSound::Sound& sound = group.Of(level);
          Create(name, sound.clips, false, &sound.settings);
        } else {
          // Further materials of the group share the first one's sources.
          sources_[name] = sources_[first + std::string(EnumName(level))];
        }
      }
    }
  }
}

bool CarSound::HearsImpacts() const {
  // Collision callbacks can arrive before Init, and the sound option can change later, so both are
  // checked at each contact.
  return init_ && mode_ == Mode::DriftRace && !IsOpponent && Options::IsSoundEnabled();
}

void CarSound::OnCollisionEnter(const Collision& collision) {
  Collider* other = collision.collider;
  if (!HearsImpacts() || !other || !other->Material()) return;
  // The road is driven on, not hit: a wheel's or the floor's touch of it makes no impact.
  static const int road = Layers::NameToLayer("Road");
  // With a negative layer index no object is taken for the road.
  if (SceneObject* at = other->GameObject(); at && road >= 0 && at->Layer() == road) return;
  const std::string& material = other->Material()->name;
  // Noted before a sound is chosen, so the barrel can roll audibly even if this knock is dropped.
  if (material == METAL_BARREL_NAME) metalBarrelColliders_.insert(other);
  AudioSourceExt* sound = nullptr;
  if (auto range = soundLevelRanges_.find(material); range != soundLevelRanges_.end()) {
    float speed = glm::length(collision.relativeVelocity);
    using Level = DriftCarSound::SoundLevel;
    // A speed on a limit belongs to the higher level: with limits 3 and 8, 2.9 is low, 3 medium
    // and 8 high.
    Level level = speed < range->second.CollisionMediumSpeed ? Level::Low
                  : speed < range->second.CollisionHighSpeed ? Level::Medium
                                                             : Level::High;
    sound = Find(material + std::string(EnumName(level)));
  }
  AudioSource* source = sound ? sound->Source.get() : nullptr;
  if (!source) {
    SceneObject* at = other->GameObject();
    Log::Warning("Sound not found: " + (at ? at->Path() : material));
    return;
  }
  // A sound well under way is not cut off by the next knock of the same kind.
  if (sound->IsPlaying() && source->Clip() && source->Clip()->Length() > 0 &&
      source->Time() / source->Clip()->Length() < 0.6f) {
    // Only the first 60 percent is protected: in a 2 s clip a knock at 1 s is dropped, while one
    // at 1.5 s starts a new sound.
    return;
  }
  // MuteSoundForSeconds may have left the volume at 0, and the ticks change only the pitch of
  // impact sources.
  source->SetVolume(sound->BaseVolume);
  sound->PlayRandom();
}

void CarSound::OnCollisionStay(const Collision& collision) {
  if (!HearsImpacts() || !metalBarrelColliders_.contains(collision.collider)) return;
  Rigidbody* body = collision.collider->AttachedRigidbody();
  // A barrel at rest still touches the car, but its sleeping body makes no rolling sound.
  if (!body || body->IsSleeping()) return;
  AudioSourceExt* rolling = Find(METAL_BARREL_ROLLING_NAME);
  // A new clip waits for the previous one to end, so a long contact gives a run of clips and not a
  // restart at each callback.
  if (!rolling || !rolling->Source.get() || rolling->IsPlaying()) return;
  rolling->Source->SetVolume(rolling->BaseVolume);
  rolling->PlayRandom();
}

void CarSound::OnCollisionExit(const Collision& collision) {
  metalBarrelColliders_.erase(collision.collider);
}

float CarSound::PitchModifier() const {
  float scale = static_cast<float>(Time::timeScale());
  // Slow motion lowers the pitch by the square of the time scale: 0.5 gives 0.25. Faster than
  // normal time leaves it unchanged.
  return scale < 1 ? scale * scale : 1;
}

void CarSound::Update() {
  if (muteLeft_ > 0) {
    // Unscaled time makes the silence last real seconds, even in slow motion.
    muteLeft_ -= static_cast<float>(Time::unscaledDeltaTime());
    if (muteLeft_ <= 0) muted_ = false;
  }
}

void CarSound::MuteSoundForSeconds(float seconds) {
  // A second call while muted does not stretch the silence.
  if (!Options::IsSoundEnabled() || muted_) return;
  muted_ = true;
  // Needs a value above zero: Update lifts the mute only when it counts a positive rest down.
  muteLeft_ = seconds;
  for (auto& [name, s] : sources_) {
    // Setting the volumes once is enough for the loops, since the late ticks stop at muted_ and do
    // not raise them.
    if (AudioSource* a = s.Source.get()) a->SetVolume(0);
  }
}

bool CarSound::LateTickBase() {
  if (!init_ || !IsActiveAndEnabled() || sources_.empty() || muted_) return false;
  float dt = static_cast<float>(Time::deltaTime());
  // While FadeIn is set the volume falls: a fadeStep of 0.5 takes it from 1 to 0 in two seconds.
  // The ticks never raise it again.
  if (FadeIn) masterVolume_ = std::max(0.0f, masterVolume_ - fadeStep * dt);
  float modifier = PitchModifier();
  for (auto& [name, s] : sources_) {
    // Computed from BasePitch each time, so the slow-motion factor does not pile up from frame to
    // frame.
    if (AudioSource* a = s.Source.get()) a->SetPitch(s.BasePitch * modifier);
  }
  if (AudioSourceExt* starter = starter_) {
    if (starter->Source.get() && !starter->IsPlaying()) starter->Stop();
  }
  TickEngine();
  return true;
}

void CarSound::TickEngine() {
  CarBase* car = car_.get();
  if (!car) return;
  float dt = static_cast<float>(Time::deltaTime());
  AudioSourceExt* starter = starter_;
  // The engine loops are held at zero while the starter plays, so the two are not heard together.
  bool starting = starter && starter->IsPlaying();
  if ((!car->IsEngineWorks() && fadeVolume_ > kTiny) || starting) {
    fadeVolume_ = -_fadeVolumeDelay;
    for (RangeRPM& r : ranges_) {
      if (AudioSource* s = r.SoundSource.get()) s->SetVolume(0);
    }
    return;
  }
  // After the starter the loops swell to full volume over about a second of game time.
  fadeVolume_ = std::clamp(fadeVolume_ + dt, 0.0f, 1.0f);
  float rpm = car->RpmInterpolator.get() ? car->RpmInterpolator->RPM : car->Rpm();
  float load = car->Load();
  float total = masterVolume_ * fadeVolume_;
  float modifier = PitchModifier();
  for (RangeRPM& r : ranges_) {
    AudioSource* s = r.SoundSource.get();
    if (!s) continue;
    const auto& p = r.CurvePoints;
    // Finds the segment with p[i].Rpm <= rpm < p[i + 1].Rpm. Outside the curve the loop is muted
    // but not stopped, so it can come back without being started again.
    size_t i = 0;
    while (i + 1 < p.size() && !(p[i].Rpm <= rpm && rpm < p[i + 1].Rpm)) ++i;
    if (i + 1 >= p.size()) {
      s->SetVolume(0);
      s->SetMute(true);
      continue;
    }
    // The strict upper bound above guarantees a divisor greater than zero.
    float t = (rpm - p[i].Rpm) / (p[i + 1].Rpm - p[i].Rpm);
    float volume = p[i].Volume + t * (p[i + 1].Volume - p[i].Volume);
    float pitch = p[i].Pitch + t * (p[i + 1].Pitch - p[i].Pitch);
    // Full load raises the pitch by LoadMult, 0.04 as Init sets it, on top of the interpolated
    // value.
    if (p[i].UseLoadOnPitch) pitch += p[i].LoadMult * load;
    s->SetPitch(std::clamp(pitch * modifier, -3.0f, 3.0f));
    // Under load the engine is louder than coasting at the same rpm.
    s->SetVolume(volume * total * (0.6f + 0.4f * std::clamp(load, 0.0f, 1.0f)));
    // Lifts the mute set by Init or by a frame in which the rpm lay outside this loop's curve.
    s->SetMute(false);
  }
}

void CarSound::LateTickFull(bool nitroActive) {
  if (!LateTickBase()) return;
  TickTyres();
  TickTurbo();
  TickNitro(nitroActive);
}

void CarSound::TickTyres() {
  AudioSourceExt* tyre = tyre_;
  CarBase* car = car_.get();
  if (!tyre || !tyre->Source.get() || !car) return;
  float loudness = std::max(car->GetSkidVolume(0), car->GetSkidVolume(2));
  tyre->BaseVolume = loudness;
  float volume = loudness * masterVolume_ * (IsDriftMode() ? 0.8f : 1.0f);
  tyre->Source->SetVolume(volume);
  // Starts the loop only as it becomes audible and stops it at zero; playing it every frame would
  // keep restarting it.
  if (volume > kTiny && !tyre->IsPlaying()) {
    tyre->PlayRandom();
  } else if (volume <= kTiny && tyre->IsPlaying()) {
    tyre->Stop();
  }
}

void CarSound::TickTurbo() {
  AudioSourceExt* whistle = turbo_;
  CarBase* car = car_.get();
  if (!whistle || !whistle->Source.get() || !car) return;
  // Silent unless the branch below raises it, so the whistle is off at 10 km/h or slower.
  whistle->Source->SetVolume(0);
  if (car->EngineTurboCharged() && car->SpeedKMH() > 10) {
    float p = 0, b = 0;
    car->GetEngineTurboParams(p, b);
    // The volume grows with p up to 0.2 and then stays level: p = 0.1 gives half of the 0.7
    // maximum and, in the next line, a pitch of 0.9 at normal speed.
    whistle->Source->SetVolume(whistle->BaseVolume * std::min(p * 5, 1.0f) * 0.7f * masterVolume_);
    whistle->Source->SetPitch(PitchModifier() * (p * 7 + 0.2f));
    if (!whistle->IsPlaying()) whistle->Source->Play();
    AudioSourceExt* blow = turboBlow_;
    // Fires only while b is rising since the last tick and the throttle is pressed; a blow-off
    // still sounding is left to finish.
    if (blow && b > blowOffPrev_ && !blow->IsPlaying() && car->Accelerate() > 0) blow->PlayRandom();
    blowOffPrev_ = b;
  } else if (whistle->IsPlaying()) {
    whistle->Stop();
  }
}

void CarSound::TickNitro(bool active) {
  AudioSourceExt* loop = nitro_;
  if (!loop) return;
  float dt = static_cast<float>(Time::deltaTime());
  if (active) {
    nitroElapsed_ += dt;
    // The loop's own playing state marks the edges of a burst: not yet playing means it begins
    // now, still playing when inactive means it has just ended.
    if (!loop->IsPlaying()) {
      if (AudioSourceExt* start = nitroStart_) start->PlayRandom();
      loop->PlayRandom();
    }
    // The burst rises in pitch over its first second.
    if (AudioSource* s = loop->Source.get()) {
      // Runs from 0.85 to 1.1 times the base pitch; after half a second it is 0.975.
      s->SetPitch(loop->BasePitch * (0.85f + 0.25f * std::min(nitroElapsed_, 1.0f)) *
                  PitchModifier());
    }
  } else if (loop->IsPlaying()) {
    if (AudioSourceExt* start = nitroStart_) start->Stop();
    loop->Stop();
    if (AudioSourceExt* stop = nitroStop_) stop->PlayRandom();
    // Cleared so that the next burst rises from the low pitch again.
    nitroElapsed_ = 0;
  }
}

void CarSound::PlayGearSound() {
  if (!init_ || !IsActiveAndEnabled() || sources_.empty() || muted_) return;
  // An opponent's shift is heard only through the turbo blow-off below.
  if (!IsOpponent) {
    if (AudioSourceExt* gear = Find("GearSound")) gear->PlayRandom();
  }
  CarBase* car = car_.get();
  AudioSourceExt* blow = Find("TurboBlowSound");
  if (car && car->EngineTurboCharged() && blow && !blow->IsPlaying() && blow->Source.get()) {
    blow->Source->SetVolume(IsDriftMode() ? 0.8f : 1.0f);
    blow->PlayRandom();
  }
}

void CarSound::PlayGearFxSound() {
  if (!IsActiveAndEnabled() || (IsOpponent && !IsGarageMode())) return;
  // Before Init there are no sources, so Find gives null and nothing plays.
  if (AudioSourceExt* fx = Find("GearSoundFX")) {
    if (fx->Source.get()) fx->Source->SetVolume(IsDriftMode() ? 0.8f : 1.0f);
    fx->PlayRandom();
  }
}

void CarSound::PlayGarageSound(bool play) {
  if (!Options::IsSoundEnabled()) return;
  // Also switches the late ticks on or off, as LateTickBase does nothing on a disabled component.
  SetEnabled(play);
  if (play) {
    if (AudioSourceExt* starter = Find("StarterSound")) starter->PlayRandom();
    for (RangeRPM& r : ranges_) {
      // Restarts the loops that a previous stop halted; TickEngine makes them audible once the
      // starter has ended.
      if (AudioSource* s = r.SoundSource.get()) s->Play();
    }
    return;
  }
  for (const char* name : {"StarterSound", "GearSoundFX"}) {
    if (AudioSourceExt* s = Find(name); s && !s->IsPlaying()) s->Stop();
  }
  for (RangeRPM& r : ranges_) {
    if (AudioSource* s = r.SoundSource.get()) {
      s->SetVolume(0);
      // Left muted so that the next start stays silent until TickEngine has set the pitch and
      // volume.
      s->SetMute(true);
      s->Stop();
    }
  }
}

bool CarSound::IsStartSoundPlaying() const {
  auto it = sources_.find("StarterSound");
  return it != sources_.end() && it->second.IsPlaying();
}

float CarSound::StarterSoundLength() const {
  auto it = sources_.find("StarterSound");
  // Also covers a call before Init, which gives 0; otherwise the first clip counts.
  if (it == sources_.end() || it->second.Clips.empty()) return 0;
  return it->second.Clips.front()->Length();
}

void CarSound::SetEngineBlend(float blend) {
  // Reaches only the engine loops, and only after Init has built them; the other sources keep the
  // blend Create gave them.
  for (RangeRPM& r : ranges_) {
    if (AudioSource* s = r.SoundSource.get()) s->SetSpatialBlend(blend);
  }
}
