#pragma once

// Scenes that show one car on a turntable (garage, shop, customization, showroom): the stage
// with its podium, the point the camera looks at and the camera, and the car shown on it. A
// screen asks for a catalogue car or one of the player's cars; the car is built a frame later,
// put on the podium turned by the initial angle, and the callback fires two frames after.
// `EnvironmentManager` finds the current scene's environment.

#include "car_scene/car_factory.h"
#include "car_scene/car_garage.h"
#include "core/injector.h"
#include "engine/runtime/component.h"
#include "wire/CarCustomBuild.h"

class Camera;
class GarageCameraMover;

class AbstractGarageEnvironment : public Component {
  REFLECTED;

 public:
  static constexpr float DEFAULT_INITIAL_CAR_ANGLE = 150;

  float initialCarAngle = DEFAULT_INITIAL_CAR_ANGLE;
  Ref<SceneObject> podium;
  Ref<SceneObject> pointOfInterest;
  Ref<Camera> mainCamera;
  Ref<GarageCameraMover> cameraMover;

  void Awake() override;

  void ShowStockCar(const Ptr<Cars::Car>& car, Callback<> onShown,
                    const Ptr<wire::CarCustomBuild>& customBuild = nullptr);
  virtual void ShowPlayerCar(const Ptr<PlayerCar>& car, Callback<> onShown,
                             const Ptr<CarFactory::CarAssembly>& assembly = nullptr);
  void UnloadCurrentCar();

  CarGarage* CurrentCar() const { return currentCar_.get(); }
  const Ptr<Cars::Car>& CurrentStockCar() const { return currentStockCar_; }
  const Ptr<wire::CarCustomBuild>& CurrentCustomBuiltCar() const { return currentCustomBuild_; }
  const Ptr<PlayerCar>& CurrentPlayerCar() const { return currentPlayerCar_; }

 protected:
  virtual Ptr<CarGarage> InstantiateCar(const Ptr<CarFactory::CarAssembly>& assembly);
  virtual void RenderThumbnail() {}
  Routine WaitAndInstantiateCar(Ptr<CarFactory::CarAssembly> assembly, Callback<> onShown);
  void LoadCar(const Ptr<CarFactory::CarAssembly>& assembly, Callback<> onShown);

  Inject<CarFactory> carFactory{this};
  Ref<CarGarage> currentCar_;
  Ptr<Cars::Car> currentStockCar_;
  Ptr<wire::CarCustomBuild> currentCustomBuild_;
  Ptr<PlayerCar> currentPlayerCar_;
};

class GarageEnvironment : public AbstractGarageEnvironment {
  REFLECTED;

 public:
  void ShowPlayerCar(const Ptr<PlayerCar>& car, Callback<> onShown,
                     const Ptr<CarFactory::CarAssembly>& assembly = nullptr) override;
  bool ShouldRenderThumbnail() const { return shouldRenderThumbnail_; }

 protected:
  void RenderThumbnail() override;

 private:
  bool shouldRenderThumbnail_ = false;
};

class ShopEnvironment : public AbstractGarageEnvironment {
  REFLECTED;
};

class CustomizationEnvironment : public AbstractGarageEnvironment {
  REFLECTED;

 public:
  CarGarageCustomization* CurrentCarCustomization() const;

 protected:
  Ptr<CarGarage> InstantiateCar(const Ptr<CarFactory::CarAssembly>& assembly) override;
};

class AugmentedRealityEnvironment : public AbstractGarageEnvironment {
  REFLECTED;

 public:
  Ref<SceneObject> lightProbeGroup;
  SceneObject* LightProbeGroup() const { return lightProbeGroup.get(); }
};

class CarShowRoomEnvironment : public AbstractGarageEnvironment {
  REFLECTED;
};

// Finds the current scene's garage-type environment; the lookup is cached until the scene
// changes.
class DragRaceEnvironment;

class EnvironmentManager : public Object {
  REFLECTED;

 public:
  AbstractGarageEnvironment* GetAbstractGarageEnvironment();
  template <class T>
  T* GetGarageEnvironment() {
    return dynamic_cast<T*>(GetAbstractGarageEnvironment());
  }
  // The active scene's drag race environment, or null.
  DragRaceEnvironment* GetDragRaceEnvironment();

 private:
  Ref<AbstractGarageEnvironment> garage_;
};

// The podium and floor of a garage-type scene, made in code: a low turntable with a bright
// rim and a dark floor that fades out.
class GaragePodium : public Component {
  REFLECTED;

 public:
  float radius = 3.2f;
  float height = 0.12f;
  void Awake() override;
};

// Orbits the main camera round the point of interest: drag with the mouse or a finger, the
// pad's right stick, and zoom with the wheel or the triggers.
class GarageCameraMover : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> target;
  float distance = 7.5f, minDistance = 4.5f, maxDistance = 11.0f;
  float azimuth = 35, polar = 12, minPolar = 2, maxPolar = 45;
  float sensitivity = 0.25f;  // degrees per pixel of drag
  float padSpeed = 90;        // degrees per second at full stick
  float damping = 8;          // 1/s, how quickly the camera follows

  void Start() override;
  void LateUpdate() override;
  void Orbit(float deltaAzimuth, float deltaPolar);
  void Zoom(float delta);
  void Apply();

 private:
  float shownAzimuth_ = 35, shownPolar_ = 12, shownDistance_ = 7.5f;
  bool dragging_ = false;
  glm::vec2 lastPointer_{0};
};
