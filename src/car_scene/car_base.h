#pragma once

// The scene car: the component that turns an instantiated car model into a simulated car.
// The car factory adds a subclass to a fresh model and calls `Init` (or `InitAsync`) once;
// the set-up then runs its steps in a fixed order, each a virtual that subclasses extend by
// running the base step first. Races and garage screens drive the car only through the
// control operations and readings here.
//
//   Ptr<CarDragRace> car = factory->Car()->For(stockCar)->Create<CarDragRace>();
//   car->StartEngine(); car->StartAcceleration();
//
// Lifetime: the car lives on its scene object and dies with it. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/physics_car.h"
#include "engine/runtime/component.h"
#include "engine/vehicle/vehicle_desc.h"
#include "player/player_cars.h"
#include "wire/CarDetails.h"
#include "wire/Customization.h"
#include "wire/SurfaceDetails.h"
#include "wire/wire_fwd.h"

class AbstractCarCustomizationApplier;
class CarCustomizationData;
class CarPhysicsTemplate;
class CarRpmInterpolator;
class CarSound;
class Rigidbody;
class AudioSource;

namespace vehicle {
class VehicleSimulator;
}

class CarBase : public Component {
  REFLECTED;

 public:
  static constexpr int NUM_INITIAL_FRAMES = 100;
  static constexpr float IncreaseEVSoundTime = 10.0f;
  // Race cars take the cheaper model at the lowest graphics quality.
  static constexpr bool kRaceCar = false;

  CarBase();
  ~CarBase() override;

  void Awake() override;

  // Set-up, once.
  void Init(const std::string& carName, const Ptr<CarPhysicsTemplate>& physics,
            const Ptr<wire::CarDetails>& details, const Ptr<wire::Customization>& customization,
            const Ptr<PlayerCar>& playerCar, bool isOpponent,
            const Ptr<wire::SurfaceDetails>& surfaceDetails);
  void InitAsync(const std::string& carName, const Ptr<CarPhysicsTemplate>& physics,
                 const Ptr<wire::CarDetails>& details,
                 const Ptr<wire::Customization>& customization, const Ptr<PlayerCar>& playerCar,
                 bool isOpponent, const Ptr<wire::SurfaceDetails>& surfaceDetails,
                 Callback<> onComplete);

  // The simulator this car is stepped by; the factory's when not set.
  void SetSimulator(vehicle::VehicleSimulator* simulator) { simulator_ = simulator; }
  vehicle::VehicleSimulator* Simulator() const;

  void SetNitroData(float nitroBonus, float nitroDurationInSeconds);
  void InitWheelsGeometry(const wire::CarDetails& details);
  void PreventBreaksFromRotation(Wheel& wheel);
  void FadeSound();
  SceneObject* FrontLocator() const;
  // Kept on the sound component once it exists.
  bool IsOpponent() const;
  void SetIsOpponent(bool value);

  // Controls.
  virtual void StartEngine();
  virtual void StopEngine();
  virtual void StartAcceleration();
  virtual void StopAcceleration();
  virtual void StopCar();
  virtual void SetAccelerate(double value);
  virtual void SetStartPosition(const glm::vec3& pos);

  // Readings.
  virtual float Steer() const;
  virtual float SpeedKMH() const;
  virtual float Speed() const;
  virtual float Rpm() const;
  virtual int Gear() const;
  virtual float Brake() const;
  virtual int NumGears() const;
  virtual float Load() const;
  virtual double Accelerate() const;
  virtual bool CarStarted() const { return false; }
  virtual bool IsEngineWorks() const;
  virtual bool EngineTurboCharged() const;
  virtual float GetSkidVolume(int index) const;
  virtual void GetEngineTurboParams(float& currentPressure, float& blowOff) const;

  bool IsElectricCar() const;

  // Adds a T to the car and copies the fields T itself reflects from `from` (references are
  // shared, not cloned); fields of T's bases and names beginning with "m_" are left alone.
  template <class T>
  T* CopyComponent(const T& from) {
    Ptr<T> to = GameObject()->template AddComponent<T>();
    CopyDeclaredFields(T::StaticType(), from, *to);
    return to.get();
  }
  static void CopyDeclaredFields(const TypeInfo& type, const Object& from, Object& to);
  // The height that puts a wheel on the ground plane y = 0: its radius less its locator's
  // world height.
  static float CalculateInitPositionY(const Wheel& wheel);

  // What the set-up made.
  Ref<AbstractCarCustomizationApplier> CustomizationApplier;
  Ref<PhysicsCar> PhysicsCarComponent;
  Ref<CarGeometry> Geometry;
  Ref<CarRpmInterpolator> RpmInterpolator;
  Ref<CarSound> Sound;
  Ref<Rigidbody> Body;
  Ref<SceneObject> CrashSmoke;
  Ptr<PlayerCar> PlayerCarValue;
  float NitroTime = 0;
  bool IsNitroActive = false;
  std::vector<vehicle::TorqueSample> NitroCurve, NitroCurveBackup;
  vehicle::RayTracer* RayTracer() const { return rayTracer_.get(); }

 protected:
  // Set-up steps, in their order.
  virtual void InitRayTracer();
  virtual void InitTrigger();
  // The contact shadow under the body ("CarVfx/CarShadow"), without a sun.
  void InitGroundShadow();
  virtual void ApplyTyresProfile(const Ptr<wire::Customization>& customization);
  // The car's lights with the lights setter of its scene; none without a setter.
  void InitLights(bool race);
  virtual void CopyComponents(const CarPhysicsTemplate& physics);
  virtual void InitGeometry(const CarPhysicsTemplate& physics, bool lazyLoading);
  virtual void InitCustomization(const Ptr<wire::Customization>& customization);
  virtual void InitCustomizationAsync(const Ptr<wire::Customization>& customization,
                                      Callback<> onComplete);
  virtual void InitRigidbody();
  virtual void InitPhysics(const Ptr<wire::CarDetails>& details,
                           const Ptr<wire::SurfaceDetails>& surfaceDetails);
  virtual void InitWheels(const Ptr<wire::CarDetails>& details);
  virtual void StabilizePhysics();
  // Settles the car over its first frames with position integration on; `onGroundPlane` first
  // puts it at the origin, at the height its rear right wheel leaves the body at.
  void SettleWithPositionIntegration(bool onGroundPlane);
  // The car's first frames, through its simulator where it has one.
  void StepInitialFrames();
  virtual void InitEffects(const Ptr<wire::CarDetails>& details, const Ptr<PlayerCar>& playerCar);
  virtual void InitSound(const Ptr<wire::CarDetails>& details) = 0;
  void SetCarLayer();
  // The customization with the catalogue of the player car's stock car, if any.
  Ptr<CarCustomizationData> CustomizationDataOf(
      const Ptr<wire::Customization>& customization) const;

  vehicle::Vehicle& Car() const { return PhysicsCarComponent->Car(); }
  bool HasCar() const { return PhysicsCarComponent.get() && PhysicsCarComponent->HasCar(); }

  std::unique_ptr<vehicle::RayTracer> rayTracer_;

 private:
  void BeginInit(const std::string& carName, const Ptr<CarPhysicsTemplate>& physics,
                 const Ptr<PlayerCar>& playerCar, bool isOpponent);
  void FinishInit(const Ptr<wire::CarDetails>& details,
                  const Ptr<wire::Customization>& customization, const Ptr<PlayerCar>& playerCar,
                  const Ptr<wire::SurfaceDetails>& surfaceDetails);
  void ChangeEngineSoundsState(bool isEnabled);
  Routine IncreaseEVSounds(Ref<AudioSource> source);

  vehicle::VehicleSimulator* simulator_ = nullptr;
  bool isOpponent_ = false;
};
