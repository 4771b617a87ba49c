/*
 * Keeps a car in place in the garage while its engine can be started and revved. The setup
 * overrides apply the brakes, turn the wheels and leave the physics component off. StartEngine has
 * to run before SetAccelerate, because it copies the vehicle's description and the weight shares
 * that the throttle then shifts to make the body lean. LateUpdate ticks the sound only while the
 * engine runs. The customization variant attaches an applier that first dresses the car and later
 * fits its tyre profile.
 */
#include "car_scene/garage/car_garage.h"

#include <algorithm>

#include "car_scene/audio/car_sound.h"
#include "car_scene/physics/car_physics_template.h"
#include "core/input/haptics_manager.h"
#include "customization/car_customization_applier_editable.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/scene_object.h"

REFLECT(CarGarage, CarBase);
REFLECT(CarGarageCustomization, CarGarage);

void CarGarage::Awake() {
  CarBase::Awake();
  DependencyInjector::InjectObject(*this);
}

void CarGarage::InitGeometry(const CarPhysicsTemplate& physics, bool lazyLoading) {
  CarBase::InitGeometry(physics, lazyLoading);
  Geometry->SetGarageEnvironment();
}

void CarGarage::InitPhysics(const Ptr<wire::CarDetails>& details,
                            const Ptr<wire::SurfaceDetails>& surfaceDetails) {
  CarBase::InitPhysics(details, surfaceDetails);
  vehicle::Vehicle& car = Car();
  car.SetBrake(1);
  car.SetHandbrake(1);
  car.SetStarter(0);
  car.SetIgnition(false);
  car.SetClutch(1);
  car.SetAutomaticClutch(false);
  car.SetThrottle(0);
  if (Rigidbody* body = Body.get()) {
    // Height and rotation stay free, so the body can still settle and lean but cannot slide across
    // the floor.
    body->SetConstraints(RigidbodyConstraints::FreezePositionX |
                         RigidbodyConstraints::FreezePositionZ);
  }
}

void CarGarage::InitWheels(const Ptr<wire::CarDetails>& details) {
  CarBase::InitWheels(details);
  Car().SetSteer(0.5f, false);
}

void CarGarage::StabilizePhysics() {
  CarBase::StabilizePhysics();
  // Switched off only after the base has finished stabilizing; EnablePhysics(true) switches it on
  // again.
  PhysicsCarComponent->SetEnabled(false);
}

void CarGarage::InitEffects(const Ptr<wire::CarDetails>& details, const Ptr<PlayerCar>& playerCar) {
  CarBase::InitEffects(details, playerCar);
  InitGroundShadow();
  InitLights(false);
}

void CarGarage::InitSound(const Ptr<wire::CarDetails>& details) {
  if (CarSound* s = Sound.get()) s->Init(*details, CarSound::Mode::Garage);
}

void CarGarage::StartEngine() {
  vehicle::Vehicle& car = Car();
  carDesc_ = car.Desc();
  // These must be the values at rest, since SetAccelerate works out each shift from them.
  engineMaxTorque_ = carDesc_.engine.maxTorque;
  originalFrontPercent_ = carDesc_.weight.frontPercent;
  originalRightPercent_ = carDesc_.weight.rightPercent;
  car.SetStarter(1);
  car.SetIgnition(true);
  car.SetWheelRotationAllowed(false);
  if (hapticsManager) hapticsManager->HapticFeedbackImpactMedium();
}

// Leaves the weight shares as they were last set; SetAccelerate(0) is what puts them back.
void CarGarage::StopEngine() {
  vehicle::Vehicle& car = Car();
  car.SetIgnition(false);
  car.SetThrottle(0);
}

void CarGarage::SetAccelerate(double v) {
  vehicle::Vehicle& car = Car();
  // The pedal opens wider as the engine nears its limiter; a limiter that is not a positive
  // number (a car without one in its physics) leaves only the idle share, never a NaN.
  const float limiter = car.RevLimiter();
  const double revs = limiter > 0 ? car.EngineRpm() * 0.7 / limiter : 0.0;
  // With v at 1 and a limiter of 7000, the throttle is 0.3 at 0 rpm, 0.35 + 0.3 = 0.65 at 3500 and
  // 1 at the limiter.
  float throttle = static_cast<float>((revs + 0.3) * v);
  car.SetThrottle(throttle);
  float front = originalFrontPercent_, right = originalRightPercent_;
  if (v > 0) {
    // The lower bounds keep the lean noticeable for weak engines and the upper one caps it at 20.
    // With a torque of 300 and v at 1, front drops by 2.5, while right would drop by 4.29 and is
    // raised to 5.
    front = originalFrontPercent_ -
            static_cast<float>(std::clamp(engineMaxTorque_ * v / 120.0, 2.0, 20.0));
    right = originalRightPercent_ -
            static_cast<float>(std::clamp(engineMaxTorque_ * v / 70.0, 5.0, 20.0));
  }
  // Both values come from the originals and not from the last shift, so repeated calls do not add
  // up and a v of 0 restores the resting balance.
  carDesc_.weight.frontPercent = front;
  carDesc_.weight.rightPercent = right;
  // Replaces the whole description with the copy taken in StartEngine. Without that call it would
  // be a default one, and changes made to the vehicle in between are overwritten.
  car.SetDesc(carDesc_);
  if (hapticsManager) hapticsManager->HapticFeedbackImpactAccel(v > 0);
}

// Gives the resulting throttle, not the value passed to SetAccelerate: a v of 1 at half the
// limiter's revs reads as 0.65.
double CarGarage::Accelerate() const {
  return Car().Throttle();
}

void CarGarage::SetStarter(float value) {
  Car().SetStarter(value);
}

void CarGarage::EnablePhysics(bool value) {
  PhysicsCarComponent->SetEnabled(value);
  if (Rigidbody* body = Body.get()) body->SetIsKinematic(!value);
}

bool CarGarage::CanInstallRims() const {
  Wheel* w = Geometry.get() ? Geometry->WheelFrontLeft() : nullptr;
  return w && w->HasCustomizableRim();
}

void CarGarage::LateUpdate() {
  CarSound* s = Sound.get();
  if (s && HasCar() && Car().EngineRunning()) s->LateTickBase();
}

// Ignores the caller's lazyLoading and passes false, so that the parts are there before
// customization starts.
void CarGarageCustomization::InitGeometry(const CarPhysicsTemplate& physics, bool) {
  CarGarage::InitGeometry(physics, false);
  Geometry->SetGarageEnvironment();
}

void CarGarageCustomization::InitCustomization(const Ptr<wire::Customization>& customization) {
  // The low profile is fitted once the physics stand (ApplyTyresProfile), not while dressing.
  Ptr<CarCustomizationData> data = CustomizationDataOf(customization)->Clone();
  // Cleared on the clone only, so the customization passed in keeps its setting for
  // ApplyTyresProfile.
  if (data->Rims) data->Rims->SetLowProfile(false);
  CarCustomizationApplierEditable* applier =
      CarCustomizationApplierEditableDebug::AttachToCar(GameObject());
  CustomizationApplierEditable = applier;
  CustomizationApplier = applier;
  applier->ApplyAll(*data);
}

void CarGarageCustomization::ApplyTyresProfile(const Ptr<wire::Customization>& customization) {
  // The reference is empty until InitCustomization has run, and then there is nothing to fit.
  if (CarCustomizationApplierEditable* applier = CustomizationApplierEditable.get()) {
    applier->ApplyTyreProfile(*CustomizationDataOf(customization));
  }
}
