/*
 * Builds a drivable car out of a scene object in two halves, with customization between them, and
 * then passes controls and readings through to the simulated vehicle. The first half copies sound
 * components from the physics template and prepares the geometry; the second creates the physics
 * car, lets it settle, and adds layers, effects and a trigger. Customization runs either inline or
 * with a callback, and the second half follows it in both cases. Controls and readings reach the
 * vehicle through PhysicsCarComponent, which InitPhysics fills, so they must not be used before
 * that step. Sound is optional, and the code that uses it checks for it first.
 */
#include "car_scene/car_base.h"

#include "car_scene/looks/car_vfx.h"
#include "race/drag_race_environment.h"

#include <algorithm>

#include "car_scene/audio/car_rpm_interpolator.h"
#include "car_scene/audio/car_sound.h"
#include "car_scene/car_factory.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/looks/car_ground_shadow.h"
#include "car_scene/looks/car_lights.h"
#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/car_physics_template.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "customization/car_customization_applier.h"
#include "customization/car_customization_data.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/layers.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/vehicle/simulator.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "render/vfx/car_vfx.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/SurfaceDetails.h"
#include "wire/thrift_extensions.h"

REFLECT(CarBase, Component, FIELD(NitroTime), FIELD(IsNitroActive));

namespace {

// Walks the whole subtree, because a layer set on a node does not reach its children here. Empty
// child entries are skipped; the node itself must not be null.
void SetLayerRecursive(SceneObject* node, int layer) {
  node->SetLayer(layer);
  for (const Ptr<SceneObject>& child : node->Children()) {
    if (child.get()) SetLayerRecursive(child.get(), layer);
  }
}

}  // namespace

CarBase::CarBase() = default;
CarBase::~CarBase() = default;

// Leaves Geometry empty when the object has no CarGeometry yet. BeginInit then calls this again,
// so the model has to carry its geometry by the time Init runs.
void CarBase::Awake() {
  if (SceneObject* self = GameObject()) Geometry = self->GetComponent<CarGeometry>();
}

// A simulator given through SetSimulator wins. Otherwise the factory is resolved on each call, so
// the answer is not cached. Set a custom simulator before Init, since InitPhysics hands the result
// to the physics car.
vehicle::VehicleSimulator* CarBase::Simulator() const {
  if (simulator_) return simulator_;
  return &DependencyInjector::Resolve<CarFactory>()->Simulator();
}

// The order matters. Components are copied first so that SetIsOpponent can also write the flag to
// the new sound component, which is where IsOpponent reads it from. The ray tracer must exist
// before InitGeometry, which passes its raw pointer on.
void CarBase::BeginInit(const std::string& carName, const Ptr<CarPhysicsTemplate>& physics,
                        const Ptr<PlayerCar>& playerCar, bool isOpponent) {
  if (!Geometry.get()) Awake();
  GameObject()->SetName(carName);
  PlayerCarValue = playerCar;
  CopyComponents(*physics);
  SetIsOpponent(isOpponent);
  InitRayTracer();
  InitGeometry(*physics, true);
}

// Physics comes first because settling, the trigger box and the wheel set-up all use the simulated
// car. The layer walk covers the objects present at that moment, so the exhaust flames that
// InitEffects adds afterwards are not touched by it.
void CarBase::FinishInit(const Ptr<wire::CarDetails>& details,
                         const Ptr<wire::Customization>& customization,
                         const Ptr<PlayerCar>& playerCar,
                         const Ptr<wire::SurfaceDetails>& surfaceDetails) {
  InitPhysics(details, surfaceDetails);
  StabilizePhysics();
  ApplyTyresProfile(customization);
  SetCarLayer();
  InitEffects(details, playerCar);
  InitTrigger();
}

void CarBase::Init(const std::string& carName, const Ptr<CarPhysicsTemplate>& physics,
                   const Ptr<wire::CarDetails>& details,
                   const Ptr<wire::Customization>& customization, const Ptr<PlayerCar>& playerCar,
                   bool isOpponent, const Ptr<wire::SurfaceDetails>& surfaceDetails) {
  BeginInit(carName, physics, playerCar, isOpponent);
  InitCustomization(customization);
  FinishInit(details, customization, playerCar, surfaceDetails);
}

// BeginInit has already run when this returns, but physics and effects wait for the customization
// to finish. The lambda holds its own copies of the arguments for that time. onComplete fires
// last, when the car can take controls.
void CarBase::InitAsync(const std::string& carName, const Ptr<CarPhysicsTemplate>& physics,
                        const Ptr<wire::CarDetails>& details,
                        const Ptr<wire::Customization>& customization,
                        const Ptr<PlayerCar>& playerCar, bool isOpponent,
                        const Ptr<wire::SurfaceDetails>& surfaceDetails, Callback<> onComplete) {
  BeginInit(carName, physics, playerCar, isOpponent);
  InitCustomizationAsync(
      customization,
      {{this, [this, details, customization, playerCar, surfaceDetails, onComplete]() {
          FinishInit(details, customization, playerCar, surfaceDetails);
          onComplete.Fire();
        }}});
}

void CarBase::InitRayTracer() {
  rayTracer_ = std::make_unique<FastRayTracer>();
}

// The template yields a temporary object whose components serve as the source of the copies. A
// template without one of the two components leaves the matching reference empty.
void CarBase::CopyComponents(const CarPhysicsTemplate& physics) {
  Ptr<SceneObject> copy = physics.Instantiate();
  if (CarSound* sound = copy->GetComponent<CarSound>()) Sound = CopyComponent(*sound);
  if (CarRpmInterpolator* rpm = copy->GetComponent<CarRpmInterpolator>())
    RpmInterpolator = CopyComponent(*rpm);
  // Gone at the end of the frame; nothing of it is kept.
  Destroy(copy.get());
}

// The type must describe both objects, since its accessors are applied to each without a check.
// Value fields without a copy function, and references lacking a getter or a setter, are passed
// over silently.
void CarBase::CopyDeclaredFields(const TypeInfo& type, const Object& from, Object& to) {
  for (const FieldInfo& f : type.Fields()) {
    if (f.name.starts_with("m_")) continue;
    if (f.kind == FieldInfo::Kind::Value) {
      if (f.copy) f.copy(to, from);
    } else if (f.set_reference && f.get_reference) {
      f.set_reference(to, f.get_reference(from));
    }
  }
}

// For example, a radius of 0.32 with the locator at y = 0.25 gives 0.07, the amount to raise the
// car. The result works as an absolute height when the car's root is at y = 0 while it is
// measured. A wheel without a locator gives 0.
float CarBase::CalculateInitPositionY(const Wheel& wheel) {
  SceneObject* locator = wheel.Locator();
  return locator ? wheel.Radius() - locator->Position().y : 0;
}

// The geometry gets a plain pointer to the ray tracer; ownership stays with this car.
void CarBase::InitGeometry(const CarPhysicsTemplate& physics, bool lazyLoading) {
  Geometry->Init(physics.bodyOffset, {physics.boundsCentre, physics.boundsExtents}, lazyLoading,
                 rayTracer_.get());
}

// Each call adds another applier component and points CustomizationApplier at the newest, so this
// belongs to a single set-up.
void CarBase::InitCustomization(const Ptr<wire::Customization>& customization) {
  Ptr<CarCustomizationApplier> applier = GameObject()->AddComponent<CarCustomizationApplier>();
  CustomizationApplier = applier.get();
  applier->ApplyAll(*CustomizationDataOf(customization));
}

void CarBase::InitCustomizationAsync(const Ptr<wire::Customization>& customization,
                                     Callback<> onComplete) {
  Ptr<CarCustomizationApplier> applier = GameObject()->AddComponent<CarCustomizationApplier>();
  CustomizationApplier = applier.get();
  applier->ApplyAllAsync(CustomizationDataOf(customization), onComplete);
}

// The catalogue stays null when there is no player car or it has no stock car; the customization
// is then wrapped without one.
Ptr<CarCustomizationData> CarBase::CustomizationDataOf(
    const Ptr<wire::Customization>& customization) const {
  Ptr<wire::Customizations> catalogue;
  if (PlayerCarValue) {
    if (Ptr<Cars::Car> stock = PlayerCarValue->StockCar())
      catalogue = stock->Thrift()->Customizations();
  }
  return New<CarCustomizationData>(customization, catalogue);
}

// Empty in the base. A subclass can override it to act once the car has settled and before layers
// are assigned.
void CarBase::ApplyTyresProfile(const Ptr<wire::Customization>&) {}

// The set-up steps here do not call this, so a subclass has to ask for lights. The garage
// environment is tried even for a race car, while the race environment is tried only when race is
// true. The scan of the roots stops at the first setter found.
void CarBase::InitLights(bool race) {
  // The scene's setter: the garage-type environment's, the race environment's, or else one on
  // any root of the car's scene.
  const CarLightsSetter* setter = nullptr;
  auto environments = DependencyInjector::Resolve<EnvironmentManager>();
  if (AbstractGarageEnvironment* env = environments->GetAbstractGarageEnvironment()) {
    setter = env->CarLightsSetter();
    if (!setter) setter = env->GameObject()->GetComponentInChildren<CarLightsSetter>(true);
  }
  if (!setter && race) {
    if (RaceEnvironment* env = environments->GetRaceEnvironment())
      setter = env->GameObject()->GetComponentInChildren<CarLightsSetter>(true);
  }
  if (!setter) {
    if (Scene* scene = GameObject()->GetScene()) {
      for (const Ptr<SceneObject>& root : scene->Roots()) {
        if (!root.get()) continue;
        if ((setter = root->GetComponentInChildren<CarLightsSetter>(true))) break;
      }
    }
  }
  if (!setter) return;
  GameObject()->AddComponent<CarLights>()->Init(*this, *setter, race);
}

// An existing body is reused so that the object does not end up with two.
void CarBase::InitRigidbody() {
  SceneObject* self = GameObject();
  Rigidbody* body = self->GetComponent<Rigidbody>();
  if (!body) body = self->AddComponent<Rigidbody>().get();
  body->SetInterpolation(RigidbodyInterpolation::Interpolate);
  Body = body;
}

// Create must precede the calls on Car(), and InitRigidbody must precede AttachBody. The torque
// curve is finalized before SetNitroData copies it. The wheel geometry is built before InitWheels
// looks up the locators.
void CarBase::InitPhysics(const Ptr<wire::CarDetails>& details,
                          const Ptr<wire::SurfaceDetails>& surfaceDetails) {
  InitRigidbody();
  SceneObject* self = GameObject();
  Ptr<PhysicsCar> physicsCar = self->AddComponent<PhysicsCar>();
  PhysicsCarComponent = physicsCar.get();
  physicsCar->Create(CarDetailsExtension::ToCarDesc(*details), Simulator());
  physicsCar->SetRayTracer(rayTracer_.get());
  physicsCar->Car().FinalizeTorqueCurve();
  physicsCar->Car().AttachBody(Body.get());
  // A bonus below 1 counts as no nitro: NitroTime keeps its value and the curves stay as they
  // were. The duration arrives in milliseconds, so 2500 becomes 2.5 seconds.
  if (details->NitroTorqueBonus() >= 1) {
    SetNitroData(static_cast<float>(details->NitroTorqueBonus()),
                 details->NitroDurationInMillis() / 1000.0f);
  }
  Geometry->InitWheelsGeometry(*details);
  InitWheels(details);
  if (surfaceDetails) {
    physicsCar->Car().SetSurface(
        {ThriftExtensions::FromFixedFloat(surfaceDetails->FrictionMultiplier()),
         ThriftExtensions::FromFixedFloat(surfaceDetails->WheelRollFriction())});
  }
}

// The duration is stored even without a simulated car, but the curves need one. The bonus is added
// equally to every sample: with 50, a torque of 300 becomes 350 and one of 100 becomes 150. The
// curves are only prepared here; the engine's own curve is left unchanged.
void CarBase::SetNitroData(float nitroBonus, float nitroDurationInSeconds) {
  NitroTime = nitroDurationInSeconds;
  if (!HasCar()) return;
  NitroCurveBackup = Car().Desc().engine.torqueCurve;
  NitroCurve = NitroCurveBackup;
  for (vehicle::TorqueSample& s : NitroCurve) s.torque += nitroBonus;
}

// A missing wheel or locator is skipped, and the remaining wheels keep their own indices.
void CarBase::InitWheels(const Ptr<wire::CarDetails>&) {
  for (int i = 0; i < 4; ++i) {
    Wheel* w = Geometry->GetWheel(i);
    if (!w || !w->Locator()) continue;
    PhysicsCarComponent->SetWheelTransform(i, w->Locator());
  }
}

void CarBase::InitWheelsGeometry(const wire::CarDetails& details) {
  Geometry->InitWheelsGeometry(details);
}

// Parts that already have the component are reused and only pointed at the wheel's locator again,
// so repeated calls add no duplicates.
void CarBase::PreventBreaksFromRotation(Wheel& wheel) {
  for (SceneObject* part : wheel.NoRotationObjects()) {
    PreventRotation* keep = part->GetComponent<PreventRotation>();
    if (!keep) keep = part->AddComponent<PreventRotation>().get();
    keep->wheelLocator = wheel.Locator();
  }
}

void CarBase::StabilizePhysics() {
  SettleWithPositionIntegration(true);
}

// The object is placed before its state is copied into the vehicle, so settling starts from that
// place. Afterwards integration is switched off again and the settled state is written back to the
// body. With onGroundPlane the car's x and z become 0, so its real start position has to be set
// later.
void CarBase::SettleWithPositionIntegration(bool onGroundPlane) {
  vehicle::Vehicle& car = Car();
  car.UpdateWheels();
  car.SetPositionIntegration(true);
  if (onGroundPlane) {
    float h = 0;
    if (Wheel* rr = Geometry->WheelRearRight()) h = CalculateInitPositionY(*rr);
    GameObject()->SetPosition({0, h, 0});
  }
  car.CopyStateFromBody();
  StepInitialFrames();
  car.SetPositionIntegration(false);
  car.CopyStateToBody();
}

// The steps run back to back within this one call, with no rendered frame between them.
void CarBase::StepInitialFrames() {
  vehicle::VehicleSimulator* sim = Simulator();
  for (int i = 0; i < NUM_INITIAL_FRAMES; ++i) {
    if (sim) {
      sim->Step();
    } else {
      Car().Step();
    }
  }
}

// An unknown layer name is logged and the car keeps the layers it had; set-up carries on.
void CarBase::SetCarLayer() {
  const char* name = IsOpponent() ? "OpponentCar" : "PlayerCar";
  int layer = Layers::NameToLayer(name);
  if (layer < 0) {
    Log::ErrorFormat("CarBase. Can't find layer: {0}", name);
    return;
  }
  SetLayerRecursive(GameObject(), layer);
}

// Sound is set up before the geometry check, so a car without geometry still gets it. The flames
// are instantiated before CarVfx is initialized, so they are in place when Init runs.
void CarBase::InitEffects(const Ptr<wire::CarDetails>& details, const Ptr<PlayerCar>& playerCar) {
  InitSound(details);
  SceneObject* self = GameObject();
  CarGeometry* geometry = Geometry.get();
  if (!self || !geometry) return;
  // Exhaust flames at every exhaust point, played by the car's effects controller.
  if (Ptr<Template> gearUp = Resources::LoadTemplate("CarVfx/VfxGearUp")) {
    for (const Ref<SceneObject>& locator : geometry->ExhaustFxLocators())
      if (SceneObject* at = locator.get()) gearUp->Instantiate(at);
  }
  CarVfx* vfx = self->GetComponent<CarVfx>();
  if (!vfx) vfx = self->AddComponent<CarVfx>().get();
  vfx->Init(details, playerCar);
}

// Any missing link, be it geometry, body locator, template or shadow component, ends this quietly
// without a shadow. InitGeometry must have run, since the shadow uses the geometry's ray tracer.
void CarBase::InitGroundShadow() {
  CarGeometry* geometry = Geometry.get();
  SceneObject* body = geometry ? geometry->BodyLocator() : nullptr;
  Ptr<Template> shadow = body ? Resources::LoadTemplate("CarVfx/CarShadow") : nullptr;
  Ptr<SceneObject> instance = shadow ? shadow->Instantiate(body) : nullptr;
  if (auto* ground = instance ? instance->GetComponent<CarGroundShadow>() : nullptr)
    ground->Init(*geometry, geometry->RayTracer, nullptr);
}

// Opponent cars get neither the trigger box nor the tag. The description holds half extents while
// the collider takes full ones, so a half width of 0.9 becomes 1.8.
void CarBase::InitTrigger() {
  if (IsOpponent()) return;
  SceneObject* self = GameObject();
  const vehicle::WeightDesc& w = Car().Desc().weight;
  Ptr<BoxCollider> box = self->AddComponent<BoxCollider>();
  box->SetCenter(w.boxCentre);
  box->SetSize(w.boxHalfSize * 2.0f);
  box->SetIsTrigger(true);
  self->SetTag("CameraRigCameraCollider");
}

// Lines up the car's nose, not its root, with pos.x. With the root at 10 and the front locator at
// 12, a target of 0 puts the root at -2 and the nose at 0. Without a front locator the root itself
// goes to pos.x. y and z always apply to the root.
void CarBase::SetStartPosition(const glm::vec3& pos) {
  SceneObject* self = GameObject();
  SceneObject* front = FrontLocator();
  float fx = front ? front->Position().x : self->Position().x;
  self->SetPosition({pos.x + self->Position().x - fx, pos.y, pos.z});
}

SceneObject* CarBase::FrontLocator() const {
  return Geometry.get() ? Geometry->FrontLocator() : nullptr;
}

void CarBase::FadeSound() {
  if (CarSound* s = Sound.get()) s->FadeIn = true;
}

bool CarBase::IsOpponent() const {
  if (CarSound* s = Sound.get()) return s->IsOpponent;
  return isOpponent_;
}

// The flag is written to both places so that a car without a sound component still answers
// correctly.
void CarBase::SetIsOpponent(bool value) {
  isOpponent_ = value;
  if (CarSound* s = Sound.get()) s->IsOpponent = value;
}

// A car without a player car or stock car counts as not electric.
bool CarBase::IsElectricCar() const {
  if (!PlayerCarValue) return false;
  Ptr<Cars::Car> stock = PlayerCarValue->StockCar();
  return stock && stock->IsElectricCar();
}

void CarBase::ChangeEngineSoundsState(bool isEnabled) {
  CarSound* sound = Sound.get();
  if (!sound) return;
  AudioSource* starter = sound->GetEngineAudioSource("StarterSound");
  AudioSource* engine = sound->GetEngineAudioSource("EngineSound_0");
  if (isEnabled) {
    if (engine) StartRoutine(IncreaseEVSounds(engine));
    return;
  }
  if (starter) starter->Stop();
  if (engine) engine->Stop();
}

// Raises the minimum distance linearly from 0 to its former value over IncreaseEVSoundTime. With a
// former value of 8, it stands at 2 after 2.5 of the 10 seconds. The cap on t keeps a long last
// frame from overshooting.
Routine CarBase::IncreaseEVSounds(Ref<AudioSource> source) {
  float d = source->MinDistance();
  source->SetMinDistance(0);
  source->Play();
  float t = 0;
  while (t < IncreaseEVSoundTime) {
    co_await NextFrame{};
    // The source may have been destroyed while the routine was waiting, so it is checked after
    // each resume.
    if (!source.get()) co_return;
    t += static_cast<float>(Time::deltaTime());
    source->SetMinDistance(std::min(t, IncreaseEVSoundTime) * d / IncreaseEVSoundTime);
  }
  source->SetMinDistance(d);
}

// Throttle is 0 and the clutch is held at 1 by hand until StartAcceleration hands it back to the
// automatic one. An electric car has its starter and engine sources stopped here, and its engine
// sound begins only with the acceleration.
void CarBase::StartEngine() {
  PhysicsCarComponent->SetEnabled(true);
  vehicle::Vehicle& car = Car();
  car.SetActive(true);
  car.SetThrottle(0);
  car.SetAutomaticClutch(false);
  car.SetClutch(1);
  if (IsElectricCar()) ChangeEngineSoundsState(false);
}

void CarBase::StopEngine() {
  vehicle::Vehicle& car = Car();
  car.SetThrottle(0);
  car.SetAutomaticClutch(false);
  car.SetBrake(1);
  car.SetIgnition(false);
}

void CarBase::StartAcceleration() {
  vehicle::Vehicle& car = Car();
  float rpm = car.EngineRpm();
  float limiter = car.RevLimiter();
  // The two values stay 400 rpm apart, with the upper one at least 500 below the limiter. With a
  // limiter of 7000, an engine at 3000 gives 3000 and 3400, while one at 6800 gives 6100 and 6500.
  // The rpm is read before the throttle opens.
  car.SetStandingStartRpm(std::min(rpm, limiter - 400 - 500), std::min(rpm + 400, limiter - 500));
  car.SetThrottle(1);
  car.SetAutomaticClutch(true);
  car.SetClutch(0);
  if (IsElectricCar()) ChangeEngineSoundsState(true);
}

// Ignition and brake are left alone, so the engine is not switched off and the car is not braked
// by this.
void CarBase::StopAcceleration() {
  vehicle::Vehicle& car = Car();
  car.SetGear(0);
  car.SetThrottle(0);
  car.SetAutomaticClutch(false);
}

void CarBase::StopCar() {
  Car().SetBrake(1);
}

void CarBase::SetAccelerate(double value) {
  Car().SetThrottle(static_cast<float>(value));
}

// Steering as a fraction of the lock: 15 degrees with a lock of 30 gives 0.5. A lock of 0 gives 0
// instead of a division by zero.
float CarBase::Steer() const {
  float lock = Car().Desc().frontSuspension.steeringLock;
  return lock != 0 ? Car().SteerAngleDegrees() / lock : 0;
}
float CarBase::SpeedKMH() const {
  return Car().SpeedKmh();
}
// The unit follows the player's setting, so 160.9344 km/h reads as 100 when metric is off. Logic
// that needs a fixed unit should use SpeedKMH.
float CarBase::Speed() const {
  float kmh = SpeedKMH();
  return Options::IsMetric() ? kmh : kmh / 1.609344f;
}
float CarBase::Rpm() const {
  return Car().EngineRpm();
}
int CarBase::Gear() const {
  return Car().Gear();
}
float CarBase::Brake() const {
  return Car().Brake();
}
int CarBase::NumGears() const {
  return Car().NumGears();
}
float CarBase::Load() const {
  return Car().Load();
}
double CarBase::Accelerate() const {
  return Car().Throttle();
}
bool CarBase::IsEngineWorks() const {
  return Car().EngineRunning();
}
bool CarBase::EngineTurboCharged() const {
  return Car().Desc().engine.turbo;
}
// The index goes to the vehicle unchecked; InitWheels numbers the wheels 0 to 3.
float CarBase::GetSkidVolume(int index) const {
  return Car().Wheel(index).skidVolume;
}
// Both values come from a single reading, so they belong to the same moment.
void CarBase::GetEngineTurboParams(float& currentPressure, float& blowOff) const {
  vehicle::TurboReading t = Car().Turbo();
  currentPressure = t.pressure;
  blowOff = t.blowOff;
}
