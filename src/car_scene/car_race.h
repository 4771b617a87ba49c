#pragma once

// Race cars: `CarRace` adds to the scene car the events the race, HUD, cameras and sounds
// listen to, the nitro switch, the player's shift, the crash and the race-only dressing.
// `CarDragRace` is the drag car of the player and of every drag opponent: it starts from the
// simulation's verifiable start state, swaps the nitro torque curve in and out, and in every
// race tick runs its traction control, the stall shutdown and the front-lift throttle cut.

#include "car_scene/car_base.h"
#include "car_scene/physics/drag_tick_control.h"
#include "car_scene/racing_car.h"
#include "engine/runtime/delegate.h"
#include "render/post/post_processor_car.h"

class DriverAnimationController;

class CarRace : public CarBase, public IPostProcessorCar {
  REFLECTED;

 public:
  static constexpr bool kRaceCar = true;

  Callback<> OnCrash;
  Callback<> OnNitroEnd;
  Event<> OnNitroStart;
  Event<> OnBrake;
  Event<> OnGearUp;
  Event<> OnAccelerationStarted;
  Event<bool> OnAcceleratorPressed;

  // The driver figure at the driver locator; null on a car without one.
  Ref<DriverAnimationController> Driver;
  bool ManualAccel = false;
  bool NoEngineShutdown = false;
  bool IsUsingTc = false;
  double ShiftingAccelCoef = 0;

  void StartAcceleration() override;
  void StopCar() override;
  void GearUp();
  virtual void ApplyNitro(bool start);
  virtual void PressAccelerator(bool accel);
  void Crash();
  void KillLights();
  void DestroyCar();
  virtual float TrackPosition() const = 0;
  virtual bool IsForwardGearType() const;
  virtual void UpdateAccelarationAndTractionControl(int fixedTick);
  // The speed and world position of the car, for post-processing.
  float SpeedKMH() const override { return CarBase::SpeedKMH(); }
  glm::vec3 Position() const override;

  void LateUpdate() override;

 protected:
  void InitGeometry(const CarPhysicsTemplate& physics, bool lazyLoading) override;
  void InitCustomization(const Ptr<wire::Customization>& customization) override;
  void InitCustomizationAsync(const Ptr<wire::Customization>& customization,
                              Callback<> onComplete) override;
  void InitWheels(const Ptr<wire::CarDetails>& details) override;
  void InitEffects(const Ptr<wire::CarDetails>& details, const Ptr<PlayerCar>& playerCar) override;
  virtual void InitWheelSmoke(Wheel& wheel, int physicsWheel, bool right);
  virtual void InitSkidmark(SceneObject* locator, int physicsWheel);
  // A skid mark under a wheel's locator, a drift car's or a drag car's.
  void AddSkidmark(SceneObject* locator, int physicsWheel, bool drift);
  // Marks every material of the car so that motion blur leaves it sharp.
  void ExcludeFromMotionBlur();
  // Nitro flames and shift flames at every exhaust.
  void InitFlames();
  // The driver figure ("CarVfx/Driver") in the driver's seat, when the car has one.
  void InitDriver();
  // The bonnet smoke a crash shows, kept off until then.
  void InitCrashSmoke();
  // Once the customization is applied: the body's renderers merged into few draws, and no
  // customization after that.
  void BatchBody();

  bool batched_ = false;
};

class CarDragRace : public CarRace, public RacingCar {
  REFLECTED;

 public:
  static constexpr double TC_TOLERANCE_LEVEL = CarCalculator::DragTickControl::TC_TOLERANCE_LEVEL;

  bool CarStarted() const override;
  void PressAccelerator(bool accel) override;
  void ApplyNitro(bool start) override;
  float TrackPosition() const override;
  void SetStartPosition(const glm::vec3& pos) override;
  void UpdateAccelarationAndTractionControl(int fixedTick) override;

  double WheelBaseY() const { return control_.WheelBaseY(); }
  int ForceEngineShutdownTime() const { return control_.ForceEngineShutdownTime(); }

  // RacingCar.
  Object& Owner() override { return *this; }
  vehicle::Vehicle& Physics() override { return Car(); }
  float FrontX() const override;
  float BodyVelocityX() const override;
  float Speed() const override { return CarBase::Speed(); }
  float TachometerRpm() const override;
  void SetRedLineRpm(float rpm) override;
  bool IsNitroActive() const override { return CarBase::IsNitroActive; }
  float NitroTime() const override { return CarBase::NitroTime; }
  bool IsUsingTc() const override { return CarRace::IsUsingTc; }
  bool IsOpponent() const override { return CarBase::IsOpponent(); }
  bool IsElectric() const override { return IsElectricCar(); }
  bool IsForwardGearType() const override { return CarRace::IsForwardGearType(); }
  float GetSkidVolume(int wheel) const override { return CarBase::GetSkidVolume(wheel); }
  void SetStartPosition(float x, float z) override { SetStartPosition(glm::vec3(x, 0, z)); }
  void StartEngine() override { CarBase::StartEngine(); }
  void StartAcceleration() override { CarRace::StartAcceleration(); }
  void StopAcceleration() override { CarBase::StopAcceleration(); }
  void StopCar() override { CarRace::StopCar(); }
  void StopEngine() override { CarBase::StopEngine(); }
  void GearUp() override { CarRace::GearUp(); }
  void Crash() override { CarRace::Crash(); }
  void KillLights() override { CarRace::KillLights(); }
  void FadeSound() override { CarBase::FadeSound(); }

 protected:
  void StabilizePhysics() override;
  void InitSound(const Ptr<wire::CarDetails>& details) override;

 private:
  CarCalculator::DragTickControl control_;
};
