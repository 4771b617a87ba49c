#include "render/vfx/car_vfx.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"

REFLECT(VfxGearUp, Component, FIELD(emittersOnStart), FIELD(emittersInRace));
REFLECT(VfxWind, Component, FIELD(emitters), FIELD(cutoutSpeedMin), FIELD(cutoutSpeedMax),
        FIELD(emitterMaxIntensity), FIELD(distance));
REFLECT(VfxNitro, Component, FIELD(emitters));
REFLECT(PreventRotation, Component, FIELD(wheelLocator));

namespace {

std::vector<ParticleSystem*> Systems(SceneObject* self, const std::vector<std::string>& paths) {
  std::vector<ParticleSystem*> out;
  for (const std::string& p : paths) {
    SceneObject* o = p.empty() ? self : self->Find(p);
    if (ParticleSystem* s = o ? o->GetComponent<ParticleSystem>() : nullptr) out.push_back(s);
  }
  return out;
}

}  // namespace

std::vector<ParticleSystem*> VfxGearUp::Find(const std::vector<std::string>& paths) const {
  return Systems(GameObject(), paths);
}

void VfxGearUp::PlayOnStart() {
  for (ParticleSystem* s : Find(emittersOnStart)) s->Play();
}

void VfxGearUp::PlayInRace() {
  for (ParticleSystem* s : Find(emittersInRace)) s->Play();
}

void VfxGearUp::StopAllEmitters() {
  for (ParticleSystem* s : Find(emittersOnStart)) s->Stop();
  for (ParticleSystem* s : Find(emittersInRace)) s->Stop();
}

void VfxNitro::Update() {
  bool on = nitroActive_ && nitroActive_();
  if (on == effectEnabled_) return;
  effectEnabled_ = on;
  for (ParticleSystem* s : Systems(GameObject(), emitters)) on ? s->Play() : s->Stop();
}

void VfxWind::Init(std::function<float()> speedKmh, SceneObject* car) {
  speed_ = std::move(speedKmh);
  car_ = car;
}

void VfxWind::Start() {
  if (!car_.get()) car_ = GameObject()->Root();
  for (ParticleSystem* s : Systems(GameObject(), emitters)) s->Play();
}

float VfxWind::Intensity(float speedKmh) const {
  float span = cutoutSpeedMax - cutoutSpeedMin;
  float k = span > 0 ? std::clamp((speedKmh - cutoutSpeedMin) / span, 0.0f, 1.0f)
                     : (speedKmh >= cutoutSpeedMax ? 1.0f : 0.0f);
  return k * emitterMaxIntensity;
}

void VfxWind::LateUpdate() {
  SceneObject* car = car_.get();
  if (!car) return;
  glm::vec3 p = car->Position();
  GameObject()->SetPosition({p.x + distance, 0, p.z});
  float rate = Intensity(speed_ ? speed_() : 0.0f);
  for (ParticleSystem* s : Systems(GameObject(), emitters)) s->emissionRate = rate;
}

void PreventRotation::Start() {
  cachedLocalRotation_ = GameObject()->LocalRotation();
}

void PreventRotation::LateUpdate() {
  SceneObject* locator = wheelLocator.get();
  if (!locator) return;
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 right = locator->Rotation() * glm::vec3(1, 0, 0);
  if (glm::length(right) < 1e-6f) return;
  // Facing along the axle, then a quarter turn back: the wheel's heading with its steering,
  // without its spin.
  const glm::quat look = glm::quatLookAtLH(glm::normalize(right), up);
  GameObject()->SetRotation(look * glm::angleAxis(glm::radians(-90.0f), up));
  GameObject()->SetLocalRotation(GameObject()->LocalRotation() * cachedLocalRotation_);
}
