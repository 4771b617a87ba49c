/*
 * Puts a race scene into its wet state and back again. Awake turns the template's paths into
 * objects, triggers and materials, so it has to run before Init, which works on those lists. Init
 * saves the dry material and saturation values before overwriting them, and Clear writes them back
 * and destroys what was made. In between, each LateUpdate measures how far the car container moved
 * since the last one, which drives the wind here and the emission rate in the splash component,
 * while tunnel triggers switch the rain objects off and on.
 */
#include "render/weather/rain_controller.h"

#include <algorithm>

#include "core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/render/wind_zone.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "render/post/post_processor.h"
#include "render/quality_settings.h"

REFLECT(TunnelTriger, Component, FIELD(triggerType));
REFLECT(WheelSplashesController, Component, FIELD(particleSystems), FIELD(multiplierCoef),
        FIELD(maxRate));
REFLECT(RainController, Component, FIELD(particlesGO), FIELD(speedMultiplier), FIELD(tunnelTrigers),
        FIELD(asphaltMaterials), FIELD(asphaltReflectionFactor), FIELD(asphaltBloomFactor),
        FIELD(asphaltDetailOpacity), FIELD(asphaltSpecularAmplifier), FIELD(skyMaterialDay),
        FIELD(skyMaterialNight), FIELD(globalSaturation), FIELD(skySaturation),
        FIELD(carRainPrefab), FIELD(carRainLowPrefab), FIELD(screenParticlesPrefab),
        FIELD(wheelSplashesController), OPTIONAL(windZone), OPTIONAL(rainCloud));

namespace {

constexpr const char* kReflectionFactor = "_ReflectionFactor";
constexpr const char* kBloomFactor = "_BloomFactor";
constexpr const char* kSpecularAmplifier = "_SpecularAmplifier";
constexpr const char* kDetailOpacity = "_DetailOpacity";
constexpr const char* kSaturation = "_Saturation";

// The match is case-sensitive on the active scene's name; with no runtime or no scene the race
// counts as day.
bool IsRaceNight() {
  Runtime* runtime = Runtime::Current();
  Scene* scene = runtime ? runtime->ActiveScene() : nullptr;
  return scene && scene->Name().find("Night") != std::string::npos;
}

}  // namespace

// Tunnels

void TunnelTriger::OnTriggerEnter(Collider&) {
  OnEnter.Fire(triggerType);
}

// Wheel splashes

std::vector<ParticleSystem*> WheelSplashesController::Systems() const {
  // The paths are looked up afresh on every call, and one that finds no object or no particle
  // system is skipped, so the result can be shorter than the list.
  std::vector<ParticleSystem*> out;
  SceneObject* self = GameObject();
  if (!self) return out;
  for (const std::string& path : particleSystems)
    if (SceneObject* o = self->Find(path))
      if (ParticleSystem* p = o->GetComponent<ParticleSystem>()) out.push_back(p);
  return out;
}

void WheelSplashesController::Init(SceneObject* container) {
  carContainer_ = container;
  if (!container) return;
  // Starting from the container's present position keeps the first LateUpdate from measuring a
  // jump from the origin.
  prevParentPosition_ = container->Position();
  // The splashes ride under the car, placed as the template places them.
  if (SceneObject* self = GameObject()) self->SetParent(container, false);
}

void WheelSplashesController::SetActive(bool on) {
  // This component's own object is left out, because switching it here would change the very state
  // that OnEnable and OnDisable are reacting to.
  for (ParticleSystem* p : Systems())
    if (SceneObject* o = p->GameObject(); o && o != GameObject()) o->SetActive(on);
}

void WheelSplashesController::OnEnable() {
  SetActive(true);
}

void WheelSplashesController::OnDisable() {
  SetActive(false);
}

void WheelSplashesController::OnDestroy() {
  for (ParticleSystem* p : Systems())
    if (SceneObject* o = p->GameObject(); o && o != GameObject()) Destroy(o);
}

void WheelSplashesController::LateUpdate() {
  SceneObject* container = carContainer_.get();
  if (!container) return;
  glm::vec3 p = container->Position();
  // With the defaults 100 and 200, a move of 0.5 since the last call gives a rate of 50, and moves
  // of 2 or more are capped at 200.
  float rate = std::min(maxRate, glm::length(p - prevParentPosition_) * multiplierCoef);
  prevParentPosition_ = p;
  for (ParticleSystem* s : Systems()) s->emissionRate = rate;
}

// Rain

void RainController::Awake() {
  SceneObject* self = GameObject();
  objects_.clear();
  for (const std::string& path : particlesGO)
    if (SceneObject* o = self->Find(path)) objects_.push_back(Ref<SceneObject>(o));
  // Tunnel triggers belong to the track and not to the rain template, so their paths start at the
  // root instead of at this object.
  SceneObject* root = self->Root();
  tunnels_.clear();
  for (const std::string& path : tunnelTrigers) {
    SceneObject* o = root ? root->Find(path) : nullptr;
    if (TunnelTriger* t = o ? o->GetComponent<TunnelTriger>() : nullptr)
      tunnels_.push_back(Ref<TunnelTriger>(t));
  }
  asphalt_.clear();
  for (const std::string& path : asphaltMaterials)
    if (Ptr<Material> m = Resources::Load<Material>(path)) asphalt_.push_back(m);
}

Material* RainController::CurrentSkyMaterial() const {
  return IsRaceNight() ? skyMaterialNight.get() : skyMaterialDay.get();
}

void RainController::Init(SceneObject* container, PostProcessor* postProcessor,
                          MeshRenderer* screenQuad) {
  // A second run would read the wet values and save them as the dry ones.
  if (initialized_) return;
  initialized_ = true;
  carContainer_ = container;
  postProcessor_ = postProcessor;
  for (const Ref<TunnelTriger>& t : tunnels_)
    if (TunnelTriger* trigger = t.get())
      trigger->OnEnter += {this, &RainController::OnTunnelTrigger};
  if (container) prevContainerPosition_ = container->Position();
  // Wet asphalt: the dry values are kept to be given back.
  for (const Ptr<Material>& m : asphalt_) {
    reflection_[m.get()] = m->GetFloat(kReflectionFactor);
    bloom_[m.get()] = m->GetFloat(kBloomFactor);
    detail_[m.get()] = m->GetFloat(kDetailOpacity);
    // Only materials that have this property get an entry, so Clear writes it back to those alone.
    if (m->HasProperty(kSpecularAmplifier)) specular_[m.get()] = m->GetFloat(kSpecularAmplifier);
  }
  // This is a separate loop so that all dry values are read before any is overwritten. In a single
  // loop, a material listed twice would have its wet value saved over its dry one.
  for (const Ptr<Material>& m : asphalt_) {
    m->SetFloat(kReflectionFactor, asphaltReflectionFactor);
    m->SetFloat(kBloomFactor, asphaltBloomFactor);
    m->SetFloat(kDetailOpacity, asphaltDetailOpacity);
    if (m->HasProperty(kSpecularAmplifier))
      m->SetFloat(kSpecularAmplifier, asphaltSpecularAmplifier);
  }
  if (PostProcessor* p = postProcessor_.get()) {
    defaultGlobalSaturation_ = p->SaturationFactor;
    p->SaturationFactor = globalSaturation;
  }
  if (Material* sky = CurrentSkyMaterial()) {
    defaultSkySaturation_ = sky->GetFloat(kSaturation);
    sky->SetFloat(kSaturation, skySaturation);
  }
  // The template's cloud goes first because the setup below stores the car's cloud in the same
  // field. If none can be made, the field stays null and its users skip it.
  if (SceneObject* placed = rainCloud.get()) Destroy(placed);
  rainCloud = nullptr;
  if (CurrentQualityLevel() == QualityLevel::Low)
    LowSetup(container);
  else
    FullSetup(container, screenQuad);
  EnableObjects(true);
}

SceneObject* RainController::MakeCloud(const std::string& path, SceneObject* container) {
  if (path.empty() || !Resources::Exists(path + ".yaml")) return nullptr;
  Ptr<SceneObject> cloud = Resources::LoadTemplate(path)->Instantiate(container);
  return cloud.get();
}

void RainController::FullSetup(SceneObject* container, MeshRenderer* screenQuad) {
  if (SceneObject* cloud = MakeCloud(carRainPrefab, container)) rainCloud = cloud;
  if (!screenParticlesPrefab.empty() && Resources::Exists(screenParticlesPrefab + ".yaml")) {
    Ptr<SceneObject> drops = Resources::LoadTemplate(screenParticlesPrefab)->Instantiate(nullptr);
    // Passing true keeps the drops where the template placed them in the world, unlike the
    // splashes, which take their place relative to the car.
    drops->SetParent(GameObject(), true);
    screenParticles_ = drops->GetComponentInChildren<ParticleSystem>(true);
    if (ParticleSystem* p = screenParticles_.get(); p && screenQuad) {
      p->shape = ParticleShape::Mesh;
      p->shapeMeshRenderer = screenQuad;
    }
    if (screenQuad && screenQuad->GameObject()) screenQuad->GameObject()->SetActive(true);
  }
  if (WheelSplashesController* w = wheelSplashesController.get()) w->Init(container);
}

void RainController::LowSetup(SceneObject* container) {
  if (WheelSplashesController* w = wheelSplashesController.get()) {
    // If the splash component sits on this controller's own object, only the component is
    // destroyed, since destroying the object would take the rain with it.
    if (SceneObject* o = w->GameObject(); o && o != GameObject())
      Destroy(o);
    else
      Destroy(w);
  }
  wheelSplashesController = nullptr;
  if (SceneObject* cloud = MakeCloud(carRainLowPrefab, container)) rainCloud = cloud;
}

void RainController::EnableObjects(bool on) {
  for (const Ref<SceneObject>& r : objects_)
    if (SceneObject* o = r.get()) o->SetActive(on);
  // The cloud is not among the objects found in Awake, so it has to be switched separately.
  if (SceneObject* cloud = rainCloud.get()) cloud->SetActive(on);
}

void RainController::OnTunnelTrigger(TunnelTriger::TriggerType type) {
  EnableObjects(type == TunnelTriger::TriggerType::Exit);
}

void RainController::LateUpdate() {
  SceneObject* container = carContainer_.get();
  if (!container) return;
  glm::vec3 p = container->Position();
  // At the default multiplier of 5, a move of 0.4 gives a wind of 2. The value is kept even
  // without a wind zone, because WindMain reports it.
  windMain_ = glm::length(p - prevContainerPosition_) * speedMultiplier;
  prevContainerPosition_ = p;
  if (WindZone* wind = windZone.get()) wind->windMain = windMain_;
}

void RainController::OnFinish(const glm::vec3& finishPoint) {
  SceneObject* cloud = rainCloud.get();
  if (!cloud) return;
  // Taking the cloud off the car first stops it from following. Only x then changes: a cloud at
  // (10, 5, 3) with the finish at x = 400 ends at (400, 5, 3).
  cloud->SetParent(GameObject(), true);
  glm::vec3 p = cloud->Position();
  cloud->SetPosition({finishPoint.x, p.y, p.z});
}

void RainController::Clear() {
  // Clear destroys its own object and OnDestroy calls Clear again, so the flag turns the second
  // pass into a no-op.
  if (cleared_) return;
  cleared_ = true;
  EnableObjects(false);
  // Without Init the saved saturations are just their initial 1 and were read from nothing, so
  // they must not be written. The material maps need no such check, as they are still empty then.
  if (initialized_) {
    if (PostProcessor* p = postProcessor_.get()) p->SaturationFactor = defaultGlobalSaturation_;
    if (Material* sky = CurrentSkyMaterial()) sky->SetFloat(kSaturation, defaultSkySaturation_);
  }
  for (auto& [m, v] : reflection_) m->SetFloat(kReflectionFactor, v);
  for (auto& [m, v] : bloom_) m->SetFloat(kBloomFactor, v);
  for (auto& [m, v] : detail_) m->SetFloat(kDetailOpacity, v);
  for (auto& [m, v] : specular_) m->SetFloat(kSpecularAmplifier, v);
  reflection_.clear();
  bloom_.clear();
  detail_.clear();
  specular_.clear();
  for (const Ref<TunnelTriger>& t : tunnels_)
    if (TunnelTriger* trigger = t.get()) trigger->OnEnter.RemoveOwner(this);
  if (ParticleSystem* s = screenParticles_.get())
    if (SceneObject* o = s->GameObject()) Destroy(o);
  // The cloud may still hang under the car, where destroying this object would not reach it.
  if (SceneObject* cloud = rainCloud.get()) Destroy(cloud);
  if (SceneObject* self = GameObject()) Destroy(self);
}

void RainController::OnDestroy() {
  Clear();
}
