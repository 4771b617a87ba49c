/*
 * Builds a race car and carries out its commands. The Init methods dress it: geometry,
 * customization followed by merging the body, wheels with smoke and skid marks, then driver,
 * flames, wind and crash smoke, whose callbacks look the car up again through a Ref on each call.
 * The command methods (shift, nitro, accelerator, stop, crash) change the simulation, a flag or an
 * object and fire the matching event. CarDragRace adds the simulated side: it resets the car for
 * the start, swaps torque curves for nitro, and passes control_ the shift throttle that GearUp
 * stored. LateUpdate then ticks the sound and copies the simulation's state to the body.
 */
#include "car_scene/car_race.h"

#include "car_scene/looks/car_vfx.h"

#include "car_scene/looks/car_shaker.h"

#include <cmath>
#include <stdexcept>

#include "car_scene/audio/car_rpm_interpolator.h"
#include "car_scene/audio/car_sound.h"
#include "car_scene/looks/car_model.h"
#include "car_scene/physics/drag_tick_control.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/vehicle/simulator.h"
#include "render/batching/car_detail_level.h"
#include "render/batching/renderer_batcher.h"
#include "render/batching/surface_looks.h"
#include "render/vfx/car_vfx.h"
#include "render/vfx/skidmarks.h"
#include "render/vfx/wheel_smoke.h"
#include "wire/CarDetails.h"
#include "wire/GearType.h"

REFLECT(CarRace, CarBase, FIELD(ManualAccel), FIELD(NoEngineShutdown));
REFLECT(CarDragRace, CarRace);

// --- CarRace ---

void CarRace::InitGeometry(const CarPhysicsTemplate& physics, bool lazyLoading) {
  CarBase::InitGeometry(physics, lazyLoading);
  // Geometry is used right after the base call, so the two lines cannot trade places.
  Geometry->SetRaceEnvironment();
}

void CarRace::InitCustomization(const Ptr<wire::Customization>& customization) {
  // Customization is a one-time step. BatchBody sets batched_ in every render mode, so a second
  // call throws in a headless run just as it does on screen.
  if (batched_) throw std::logic_error("Unable to customize batched car");
  CarBase::InitCustomization(customization);
  BatchBody();
}

void CarRace::InitCustomizationAsync(const Ptr<wire::Customization>& customization,
                                     Callback<> onComplete) {
  if (batched_) throw std::logic_error("Unable to customize batched car");
  CarBase::InitCustomizationAsync(customization, {{this, [this, onComplete]() {
                                                     // Batching comes before onComplete, so a listener
                                                     // finds the body already merged and the car closed
                                                     // to further customization.
                                                     BatchBody();
                                                     onComplete.Fire();
                                                   }}});
}

void CarRace::BatchBody() {
  // A run that draws nothing (headless, a benchmark) saves itself the batching and the merge:
  // its car keeps its pieces apart, and they still draw should a picture be asked for.
  SceneObject* body = Geometry ? Geometry->BodyLocator() : nullptr;
  if (body && Renderer::CurrentMode() != Renderer::Mode::None) {
    auto batch = [](SceneObject& root) {
      root.AddComponent<RendererBatcher>();
      // The body's surfaces of every material in one draw, apart from what the batching leaves
      // alone: the driver and the front lights, which come and go.
      static constexpr std::string_view kApart[] = {"driver", "locator_wheel", "frontlights"};
      SurfaceLooks::MergeParts(root, kApart);
    };
    // Above the lowest level (which builds race cars from the cheaper model) the body is also
    // batched with the cheaper model's loft, drawn while the car is small in the picture.
    CarDetailLevel::CheapMeshes cheap;
    if (Options::QualityLevelIndex() > 0) {
      // The object's name picks the asset: a car named "abc" loads "Cars/abc/abc_lod". Renaming
      // the object before this point would lose the cheaper model.
      Ptr<CarModel> model =
          Resources::Load<CarModel>(Format("Cars/{0}/{0}_lod", GameObject()->Name()));
      // A missing model or a model without "main_s" gives a negative index; cheap then stays empty
      // and the body is batched with its own meshes alone.
      const int loft = model ? model->Find("main_s") : -1;
      if (loft >= 0)
        cheap = CarDetailLevel::Prepare(*body, model->nodes[static_cast<size_t>(loft)].mesh,
                                        model->nodes[static_cast<size_t>(loft)].materials, batch);
    }
    batch(*body);
    // Prepare ran before the body was batched and Attach runs after it; the same batch function
    // serves both sets of meshes, so they are merged by the same rules.
    if (!cheap.empty()) CarDetailLevel::Attach(*body, cheap);
  }
  // Set outside the block above, so a run that merged nothing still refuses later customization.
  batched_ = true;
}

void CarRace::InitWheels(const Ptr<wire::CarDetails>& details) {
  CarBase::InitWheels(details);
  bool fwd = details && details->GearType() == wire::GearType::GEAR_FWD;
  // Slots 0 and 1 are the front wheels, 2 and 3 the rear ones, left before right. Missing details
  // count as not front-wheel drive, so smoke and marks then go to slots 2 and 3.
  int left = fwd ? 0 : 2, right = fwd ? 1 : 3;
  Wheel* l = Geometry->GetWheel(left);
  Wheel* r = Geometry->GetWheel(right);
  if (l) InitWheelSmoke(*l, left, false);
  if (r) InitWheelSmoke(*r, right, true);
  for (int slot : {1, 3, 0, 2}) {
    if (Wheel* w = Geometry->GetWheel(slot)) PreventBreaksFromRotation(*w);
  }
  // What turns with each wheel (tyre, rim, spokes, disc) draws at once; the brake parts that
  // hold still keep their own draw. A run that draws nothing saves itself the merge.
  static constexpr std::string_view kStill[] = {"skiprot", "support"};
  for (int slot = 0; slot < 4 && Renderer::CurrentMode() != Renderer::Mode::None; ++slot) {
    Wheel* w = Geometry->GetWheel(slot);
    if (SceneObject* locator = w ? w->Locator() : nullptr)
      SurfaceLooks::MergeParts(*locator, kStill);
  }
  if (Options::QualityLevelIndex() > 0) {
    if (l && l->Locator()) InitSkidmark(l->Locator(), left);
    if (r && r->Locator()) InitSkidmark(r->Locator(), right);
  }
}

void CarRace::InitWheelSmoke(Wheel& wheel, int physicsWheel, bool right) {
  // Smoke is decoration: at the lowest quality level, or when the locator, template or component
  // is missing, the wheel goes without it and nothing is reported.
  if (Options::QualityLevelIndex() <= 0) return;
  SceneObject* locator = wheel.Locator();
  if (!locator) return;
  Ptr<Template> t =
      Resources::LoadTemplate(std::string("CarVfx/SmokeOnStart") + (right ? "Right" : "Left"));
  if (!t) return;
  Ptr<SceneObject> smoke = t->Instantiate(locator);
  SmokeOnStart* s = smoke ? smoke->GetComponent<SmokeOnStart>() : nullptr;
  if (!s) return;
  Ref<CarRace> self(this);
  s->InitSmokeOnStart(std::make_shared<RealWheelDataForSmoke>(
      [self]() -> vehicle::Vehicle* {
        // Looked up at each call, not once: the Ref can turn null and the simulation can be
        // absent, and either case hands the smoke a null vehicle.
        CarRace* car = self.get();
        return car && car->HasCar() ? &car->Car() : nullptr;
      },
      physicsWheel, locator));
}

void CarRace::InitSkidmark(SceneObject* locator, int physicsWheel) {
  // A virtual step of its own, so that a subclass can ask for the drift material without repeating
  // InitWheels.
  AddSkidmark(locator, physicsWheel, false);
}

void CarRace::AddSkidmark(SceneObject* locator, int physicsWheel, bool drift) {
  WheelSkidmark::CarSource source;
  // A drift car's marks are of their own material and pool.
  source.drift = drift;
  Ptr<Material> material = Resources::Load<Material>(WheelSkidmark::MaterialPath(source.drift));
  // Without the material no component is added, so the wheel leaves no marks at all.
  if (!material) return;
  Ref<CarRace> self(this);
  source.car = [self]() -> vehicle::Vehicle* {
    CarRace* car = self.get();
    return car && car->HasCar() ? &car->Car() : nullptr;
  };
  source.trackPosition = [self]() {
    CarRace* car = self.get();
    return car && car->HasCar() ? car->TrackPosition() : 0.0f;
  };
  source.bodyPosition = [self]() {
    CarRace* car = self.get();
    Rigidbody* body = car ? car->Body.get() : nullptr;
    // The rigid body's position is preferred; the scene object's stands in when there is no body,
    // and the origin when the car itself is gone.
    if (body) return body->Position();
    SceneObject* o = car ? car->GameObject() : nullptr;
    return o ? o->Position() : glm::vec3(0);
  };
  locator->AddComponent<WheelSkidmark>()->Init(std::move(source), physicsWheel, material);
}

void CarRace::InitEffects(const Ptr<wire::CarDetails>& details, const Ptr<PlayerCar>& playerCar) {
  CarBase::InitEffects(details, playerCar);
  InitFlames();
  InitGroundShadow();
  GameObject()->AddComponent<CarShaker>();
  InitDriver();
  InitCrashSmoke();
  // The race environment's lights setter (InitLights), or one anywhere in the car's scene.
  InitLights(true);
  // Runs last because it walks the renderers present at this moment: a driver, flame or smoke
  // instantiated afterwards would keep its materials unmarked.
  ExcludeFromMotionBlur();
}

void CarRace::InitDriver() {
  // Each step yields null when the one before it did, so the single check on driver covers a
  // missing seat, template, instance or component.
  SceneObject* seat = Geometry.get() ? Geometry->DriverLocator() : nullptr;
  Ptr<Template> t = seat ? Resources::LoadTemplate("CarVfx/Driver") : nullptr;
  Ptr<SceneObject> o = t ? t->Instantiate(seat) : nullptr;
  DriverAnimationController* driver = o ? o->GetComponent<DriverAnimationController>() : nullptr;
  if (!driver) return;
  Ref<CarRace> car(this);
  driver->Init(
      [car] {
        CarRace* c = car.get();
        // The qualified name bypasses virtual dispatch: a subclass that overrides SpeedKMH does
        // not change what the driver figure reacts to.
        return c && c->HasCar() ? c->CarBase::SpeedKMH() : 0.0f;
      },
      [car] {
        CarRace* c = car.get();
        return c && c->HasCar() ? c->Steer() : 0.0f;
      });
  Driver = driver;
}

void CarRace::InitCrashSmoke() {
  SceneObject* hood = Geometry.get() ? Geometry->HoodFxLocator() : nullptr;
  Ptr<Template> smoke = hood ? Resources::LoadTemplate("CarVfx/smoke_hood") : nullptr;
  Ptr<SceneObject> instance = smoke ? smoke->Instantiate(hood) : nullptr;
  // Without a hood point or template CrashSmoke stays unset, and Crash then just fires its event.
  if (!instance) return;
  // Shown by a crash.
  instance->SetActive(false);
  CrashSmoke = instance.get();
}

void CarRace::InitFlames() {
  SceneObject* self = GameObject();
  if (!self || !Geometry.get()) return;
  Ptr<Template> nitro = Resources::LoadTemplate("CarVfx/VfxNitro");
  Ref<CarRace> car(this);
  for (const Ref<SceneObject>& locator : Geometry->ExhaustFxLocators()) {
    SceneObject* at = locator.get();
    if (!at) continue;
    if (nitro) {
      Ptr<SceneObject> o = nitro->Instantiate(at);
      if (VfxNitro* n = o ? o->GetComponent<VfxNitro>() : nullptr) {
        // The flame polls the nitro flag through this callback instead of subscribing to
        // OnNitroStart and OnNitroEnd, so setting the flag in ApplyNitro is enough to drive it.
        n->Init([car] {
          CarRace* c = car.get();
          return c && c->CarBase::IsNitroActive;
        });
      }
    }
  }
  // The seasonal nitro point, on cars that have one.
  if (SceneObject* at = Geometry->NitroNewYearFxLocator()) {
    if (Ptr<Template> t = Resources::LoadTemplate("CarVfx/VfxNitro_ny")) {
      Ptr<SceneObject> o = t->Instantiate(at);
      if (VfxNitro* n = o ? o->GetComponent<VfxNitro>() : nullptr) {
        n->Init([car] {
          CarRace* c = car.get();
          return c && c->CarBase::IsNitroActive;
        });
      }
    }
  }
  // The wind rushing past.
  if (Ptr<Template> wind = Resources::LoadTemplate("CarVfx/VfxWind")) {
    // Attached to the car's root object and not to an exhaust point, and fed with the simulation's
    // speed, 0 while there is none.
    Ptr<SceneObject> o = wind->Instantiate(self);
    if (VfxWind* w = o ? o->GetComponent<VfxWind>() : nullptr) {
      w->Init(
          [car] {
            CarRace* c = car.get();
            return c && c->HasCar() ? c->Car().SpeedKmh() : 0.0f;
          },
          self);
    }
  }
}

void CarRace::ExcludeFromMotionBlur() {
  SceneObject* self = GameObject();
  if (!self) return;
  for (MeshRenderer* r : self->GetComponentsInChildren<MeshRenderer>(true)) {
    for (const Ptr<Material>& m : r->Materials()) {
      if (m) m->SetFloat("_ExcludeFromMotionBlur", 1);
    }
  }
}

void CarRace::StartAcceleration() {
  // Fired before the base call, so listeners run while the car has not yet begun to accelerate.
  // StopCar keeps the same order with OnBrake.
  OnAccelerationStarted.Fire();
  CarBase::StartAcceleration();
}

void CarRace::StopCar() {
  if (CarVfx* vfx = GameObject() ? GameObject()->GetComponent<CarVfx>() : nullptr)
    vfx->StopEffects();
  OnBrake.Fire();
  CarBase::StopCar();
}

void CarRace::GearUp() {
  OnGearUp.Fire();
  if (CarSound* s = Sound.get()) s->PlayGearSound();
  // From here on a simulation is required; there is no HasCar test, so callers must not shift a
  // car without one.
  vehicle::Vehicle& car = Car();
  car.GearUp();
  // The throttle for the shift follows the engine speed read after the gear change: at 7200 rpm
  // with a limiter at 8000 it is 0.9 - 0.11 = 0.79. The value is kept because CarDragRace passes
  // it to its control on later ticks.
  ShiftingAccelCoef = static_cast<double>(Rpm() / car.RevLimiter() - 0.11f);
  car.SetThrottle(static_cast<float>(ShiftingAccelCoef));
}

void CarRace::ApplyNitro(bool start) {
  // The flag changes before the event fires, so a listener that reads it sees the new state.
  // Repeating a call with the same value fires the event again.
  CarBase::IsNitroActive = start;
  if (start) {
    OnNitroStart.Fire();
  } else {
    OnNitroEnd.Fire();
  }
}

void CarRace::PressAccelerator(bool accel) {
  OnAcceleratorPressed.Fire(accel);
}

void CarRace::Crash() {
  if (SceneObject* smoke = CrashSmoke.get()) smoke->SetActive(true);
  OnCrash.Fire();
}

void CarRace::KillLights() {
  for (const Ref<SceneObject>& l : Geometry->LightLocators()) {
    if (l.get()) l->SetActive(false);
  }
}

void CarRace::DestroyCar() {
  // Physics goes off first, then the object, and Destroy comes last, so the car is already
  // inactive whatever moment the engine removes it.
  if (PhysicsCar* p = PhysicsCarComponent.get()) p->SetEnabled(false);
  SceneObject* self = GameObject();
  if (!self) return;
  self->SetActive(false);
  Destroy(self);
}

bool CarRace::IsForwardGearType() const {
  // A car without a simulation answers false, the same as one that is not front-wheel drive.
  return HasCar() && Car().Drive() == vehicle::DriveType::Front;
}

// Does nothing here; CarDragRace overrides it with its per-tick control.
void CarRace::UpdateAccelarationAndTractionControl(int) {}

glm::vec3 CarRace::Position() const {
  SceneObject* self = GameObject();
  return self ? self->Position() : glm::vec3(0);
}

void CarRace::LateUpdate() {
  // The sound ticks with or without a simulation. The body follows the simulation only while
  // position integration is on; otherwise its pose is left as it was.
  if (CarSound* s = Sound.get()) s->LateTickFull(CarBase::IsNitroActive);
  if (HasCar() && Car().PositionIntegration()) Car().CopyStateToBody();
}

// --- CarDragRace ---

void CarDragRace::StabilizePhysics() {
  // The body is made kinematic before the initial frames are stepped, so that forces and gravity
  // do not move it meanwhile. The settled state is then copied to it, and the physics component is
  // switched off; it has to be enabled again before it can drive the car.
  vehicle::Vehicle& car = Car();
  car.ResetToStartState();
  if (Rigidbody* body = Body.get()) body->SetIsKinematic(true);
  StepInitialFrames();
  car.CopyStateToBody();
  PhysicsCarComponent->SetEnabled(false);
}

void CarDragRace::InitSound(const Ptr<wire::CarDetails>& details) {
  // The details are dereferenced as soon as a sound exists, so they must not be null for such a
  // car.
  if (CarSound* s = Sound.get()) s->Init(*details, CarSound::Mode::DragRace);
}

bool CarDragRace::CarStarted() const {
  // The automatic clutch serves as the sign that the car has started; until it is on, the per-tick
  // control below returns at once.
  return HasCar() && Car().AutomaticClutch();
}

void CarDragRace::PressAccelerator(bool accel) {
  // The throttle is set before the base class fires the event, so listeners find it already
  // applied.
  Car().SetThrottle(accel ? 1.0f : 0.0f);
  CarRace::PressAccelerator(accel);
}

void CarDragRace::ApplyNitro(bool start) {
  // Both curves must be present: with the nitro curve alone there would be nothing to restore when
  // the nitro ends. The flag and event below still happen without them.
  if (HasCar() && !NitroCurve.empty() && !NitroCurveBackup.empty()) {
    const auto& curve = start ? NitroCurve : NitroCurveBackup;
    vehicle::Vehicle& car = Car();
    for (size_t i = 0; i < curve.size(); ++i) {
      // Samples are overwritten by index, so the two curves must have equal counts. With 30 nitro
      // samples and 28 in the backup, samples 28 and 29 would keep their nitro torque.
      car.WriteTorqueSample(static_cast<int>(i), curve[i].rpm, curve[i].torque);
    }
    car.FinalizeTorqueCurve();
  }
  CarRace::ApplyNitro(start);
}

float CarDragRace::TrackPosition() const {
  // This is the simulation's own coordinate, without the position offset; FrontX gives a world
  // position instead.
  return Car().Position().x;
}

void CarDragRace::SetStartPosition(const glm::vec3& pos) {
  vehicle::Vehicle& car = Car();
  SceneObject* self = GameObject();
  SceneObject* front = FrontLocator();
  float fx = front ? front->Position().x : self->Position().x;
  // Places the nose, not the origin, at pos.x, and ignores pos.y. With the origin at x 10, the
  // nose at 12 and pos.x 0, the offset is 0 + 10 - 12 = -2; a simulation at x 0 then puts the
  // origin at -2 and the nose at 0. The simulation's own coordinates stay untouched.
  car.SetPositionOffset({pos.x + self->Position().x - fx, 0, pos.z});
  self->SetPosition(car.Position() + car.PositionOffset());
  car.CopyStateToBody();
}

float CarDragRace::FrontX() const {
  SceneObject* front = FrontLocator();
  return front ? front->Position().x : Car().Position().x + Car().PositionOffset().x;
}

float CarDragRace::BodyVelocityX() const {
  return Car().Velocity().x;
}

float CarDragRace::TachometerRpm() const {
  // The interpolator's reading is for display; without one the needle gets the engine's raw speed.
  if (CarRpmInterpolator* r = RpmInterpolator.get()) return r->TahometerRPM();
  return Rpm();
}

void CarDragRace::SetRedLineRpm(float rpm) {
  if (CarRpmInterpolator* r = RpmInterpolator.get()) r->RedLineRpm = rpm;
}

void CarDragRace::UpdateAccelarationAndTractionControl(int fixedTick) {
  if (!CarStarted()) return;
  const CarCalculator::DragTickControl::Outcome outcome =
      control_.Tick(Car(), fixedTick, {ManualAccel, NoEngineShutdown, ShiftingAccelCoef});
  // The qualifier is needed: inside this class the plain name means the RacingCar getter, not the
  // field.
  CarRace::IsUsingTc = outcome.usingTc;
  if (outcome.armedStall) Log::ReleaseInfo("Triggering engine shutdown sequence");
  // Arming the stall merely logs; the engine stops in the tick whose outcome asks for it.
  if (outcome.stopEngine) StopEngine();
}
