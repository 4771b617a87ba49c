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

// -------------------------------------------------------------------------------------------------
// How it fits together: Cars in scenes (`src/car_scene/`, `src/content/cars/`,
// `src/content/sounds/`).
//
// - `CarFactory` (a service) builds every scene car:
//   `factory->Car()->For(stockCar)->Create<CarDragRace>()` (or `CarGarage`,
//   `CarGarageCustomization`, `CarDriftRace`, `CarRealTimeOpponent`); `CreateAsync` delivers it
//   later. It owns the `VehicleSimulator` that steps the scene cars. Tuning changes only the built
//   car's copy of the details; `WithSurface` takes the road's grip from the configuration
//   (`Config::GetSurfaceDetails`; offline mode configures the wet road).
// - The sound and rpm smoother come from the physics template: `CarPhysicsTemplate::Instantiate`
//   makes a temporary object carrying them, and `CarBase::CopyComponent` copies the fields each
//   class reflects itself (references shared; names beginning "m_" and base fields left alone).
// - `CarRealTimeOpponent` (`car_realtime_opponent.h`) is the other player's car in a real-time drag
//   race: no simulation, a kinematic body moved each physics tick from its latest
//   `realtime::RaceData`, extrapolated by the version difference with an estimated acceleration;
//   `WheelRotator`s spin the wheels and the start smoke reads the packets; a disconnect or a blown
//   engine in the packet stops it for good and lets it coast.
// - `CarDriftRace` (`car_drift_race.h`) is set up for sliding: traction control, automatic clutch
//   and gearbox (shifts at 95 % and 50 % of the rev limiter), the simulator's drift mode from the
//   player's auto-steering, wheels cast against the "Road" layer, and no lift onto a ground plane
//   (`MoveTo` puts it on the road below a start point). The player's car gets a convex body, the
//   hull of three boxes with its own physics material, and a proximity box 1 m wider and 2 m longer
//   each way than its bounds: `CalculateProximityToHardObstacles` reads 0..1 from the penetration
//   of objects tagged "DriftHardObstacles" into it. Touches are passed on as events; sparks
//   ("CarVfx/CollisionSparks"), drift smoke and drift skid marks come with it.
// - A race car seats "CarVfx/Driver" at its "driver" locator (`CarRace::InitDriver`, kept in
//   `CarRace::Driver`): `GeneratedDriver` (`src/content/cars/`) builds the figure (torso, helmet
//   "Head", arms, wheel under "WheelMount", a few hundred triangles, one sub-mesh per colour on its
//   own "Strevo/CarSurface" materials, so it is lit like the cabin around it and shows through the
//   tinted glass) and its "Steer" clip; `DriverAnimationController` (`render/vfx/car_vfx.h`) poses
//   the clip at (c + 1) / 2 every frame, c the car's steering on a drift car (`Drift`) and
//   speed-scaled noise (`PerlinNoise`, `engine/runtime/noise.h`) on a drag car, and turns the head.
//   The generator lowers the seat so the helmet (`GeneratedDriver::HEIGHT`) clears the roof.
// - Drift cars sound their impacts (`CarSound` is a `CollisionReceiver`): the settings asset
//   `assets/DriftCarSound.yaml` lists, per group of physics materials (`assets/PhysicsMaterials/`,
//   matched by name), the impact speeds that split light, medium and hard knocks and a sound for
//   each; further materials of a group share its sources, a sound under 60 % through is not
//   restarted, and a knocked "MetalBarrel" that is awake and touching plays "MetalBarrelRolling".
//   The clips are synthesized ("CarSounds/ImpactMetalHigh_0", ...). Touches report the bodies'
//   velocities from before the step, so an impact's speed is the one they met at.
// - `CarBase` sets a car up in a fixed order of virtual steps (`Init`); `CarDragRace` is the race's
//   `RacingCar`. Models are `CarModel` resources ("Cars/NAME/NAME", "_lod" for the cheaper one) and
//   physics templates `CarPhysicsTemplate` ("Physics/NAME"); both are made by the generator from
//   `assets/Cars/designs.yaml` and the car table. Garage-type scenes hold an
//   `AbstractGarageEnvironment`, found through `EnvironmentManager`. Car sounds are synthesized.
// - `CarLights` puts lens flares ("Flares/Flare_front", "Flares/Flare_rear", named from the flare
//   points) and light objects on a car when its scene has a `CarLightsSetter` (the garage has one,
//   on its environment); in races the tail lights follow the brake. `CarUpgradesApplier` applies
//   upgrade influences to a bare physics description.
// - `CarAssetManager` (`src/cars/`) is where screens get a car's pictures and assets by their
//   naming rules: `GetCarThumbnail` (player car, catalogue car, custom build, opponent) never
//   returns null and falls back from a rendered picture in the cache ("CarThumbnails/" under the
//   cache folder, raw RGBA of exactly 1024 × 512, anything else read as missing) to the built-in
//   "CarThumbnails/NAME" and then "CarThumbnails/UnknownCarThumbnail". Garage button backgrounds
//   live in "CarPortrets/" (`garageButton` + profile id + car id, 512 × 512); `ClearThumbnail` and
//   `ClearGarageBackground` drop stale ones.
// - `CarPictureRenderer` (`src/car_scene/`, a service) draws a camera into a render texture with
//   post effects off and a transparent background and writes it to those folders;
//   `GarageEnvironment` renders the shown player car's thumbnail and the garage button once, when a
//   drawing context exists. `CarThumbnailRenderer` (`src/cars/`) is the routine dealer screens run
//   for tuning-atelier cars and custom builds (a stock car keeps its built-in picture). A catalogue
//   car without a built-in picture is drawn from its model (`CarPictureRenderer::
//   RenderModelThumbnail`: a garage car on a stage of its own, layer 31, removed at once) the first
//   time a screen asks in a window, and kept in the cache as "model_" + asset name.
// - Garage-type scenes (`assets/scenes/Garage|Shop|Customization|CarShowroom.yaml`, classes in
//   `src/car_scene/garage/`): the environment holds the podium (`GaragePodium` also lays the floor
//   and the backdrop), the point of interest and the camera. `GarageCameraMover` owns the camera:
//   controllers write a desired orbit (point, distance, polar, azimuth, field of view, view centre)
//   and it eases toward it (a frame above `fadeTime`/2 freezes it), turning the short way, and sets
//   an off-centre projection. `GarageCarView` frames the car from a `GarageCarSettings` asset
//   (`assets/GameplaySettings/Garage/`; the showroom's backs off on screens narrower than its
//   `MinAspect`, so the car keeps clear of the facts panel) and turns the podium slowly;
//   `GaragePodiumRotator` spins it by drag, keys (J, L) and pad, coasting to a stop;
//   `EnableFreeCamera` swaps the car view for `GarageFreeViewCameraController` (tilt, zoom, a
//   limited or, in customization, free azimuth). Azimuths of placers (`CameraPlacer`,
//   `CustomizationCameraPlacer`) count from the environment's `initialCarAngle`, set per scene so
//   the generated cars face the camera three-quarters on. `CarAnglesRenderer` (F9 in development
//   builds) photographs the car from every side. `EnvironmentManager` caches the scene's
//   garage-type and race environments.
// - `ScreenshotRenderer` (`src/render/screenshot_renderer.h`, a service) makes share pictures: at
//   the end of a frame it draws the scene camera and the UI camera into its off-screen canvas (8
//   samples below 1920 × 1200; remade when the screen's size changed), reads the screen or a
//   rectangle back and hands over PNG bytes (RGB), then runs the memory clean-up. One at a time;
//   the scene camera is off the screen meanwhile and screen recording is paused.
//   `ShopEnvironment::SpawnScreenshot` instantiates the shop's share-picture template.
// - Tests of cars and tracks over the game's assets derive from `CarSceneFixture`
//   (`tests/car_scene/car_scene_fixture.h`): fresh preferences, the resources read from the source
//   tree with an empty cache, the car generator and render layers in place, `OpenScene` for a scene
//   on the virtual clock with sound on, and the injector and caches cleared after each test.
