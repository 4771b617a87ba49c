#pragma once

// Scenes that show one car on a turntable (garage, shop, customization, showroom): the stage
// with its podium, the point the camera looks at and the camera, and the car shown on it. A
// screen asks for a catalogue car or one of the player's cars; the car is built a frame later,
// put on the podium turned by the initial angle, and the callback fires two frames after.
// `EnvironmentManager` finds the current scene's environment.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "core/injector.h"
#include "engine/runtime/component.h"
#include "wire/CarCustomBuild.h"

class AudioSource;
class Camera;
class CarLightsSetter;
class CarUnderglowLightProbesApplier;
class GarageCameraMover;
class GarageCarView;
class GaragePodiumRotator;

class AbstractGarageEnvironment : public Component {
  REFLECTED;

 public:
  static constexpr float DEFAULT_INITIAL_CAR_ANGLE = 150;

  float initialCarAngle = DEFAULT_INITIAL_CAR_ANGLE;
  Ref<SceneObject> podium;
  Ref<SceneObject> pointOfInterest;
  Ref<Camera> mainCamera;
  Ref<GarageCameraMover> cameraMover;
  Ref<GarageCarView> viewCarController;
  Ref<GaragePodiumRotator> PodiumRotator;     // may be unset
  Ref<SceneObject> freeViewCameraController;  // the object of the free view's controller
  Ref<CarUnderglowLightProbesApplier> carUnderglowLightProbesApplier;  // may be unset
  Ref<::CarLightsSetter> carLightsSetter;
  // Whether the scene opens in the free view rather than the car view.
  bool freeCameraAtStart = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowStockCar(const Ptr<Cars::Car>& car, Callback<> onShown,
                    const Ptr<wire::CarCustomBuild>& customBuild = nullptr);
  virtual void ShowPlayerCar(const Ptr<PlayerCar>& car, Callback<> onShown,
                             const Ptr<CarFactory::CarAssembly>& assembly = nullptr);
  // ShowPlayerCar with a fresh assembly of the car factory (offline mode's own in offline mode).
  void ShowOfflineCar(const Ptr<PlayerCar>& car, Callback<> onShown);
  void UnloadCurrentCar();
  // The free view's object on and the car view off, or the reverse.
  void EnableFreeCamera(bool enable);
  // Tints the scene's light probes with the player car's underglow; the baked probes again.
  // Neither does anything without an applier.
  void ApplyUnderglowLightprobes(std::optional<glm::vec4> color);
  void RestoreOriginalLightprobes();

  CarGarage* CurrentCar() const { return currentCar_.get(); }
  const Ptr<Cars::Car>& CurrentStockCar() const { return currentStockCar_; }
  const Ptr<wire::CarCustomBuild>& CurrentCustomBuiltCar() const { return currentCustomBuild_; }
  const Ptr<PlayerCar>& CurrentPlayerCar() const { return currentPlayerCar_; }
  ::CarLightsSetter* CarLightsSetter() const;

 protected:
  virtual Ptr<CarGarage> InstantiateCar(const Ptr<CarFactory::CarAssembly>& assembly);
  virtual void RenderThumbnail() {}
  // Builds the car of request `number` a frame later; a request overtaken by a newer one builds
  // nothing and hears back with the newest, once its car stands.
  Routine WaitAndInstantiateCar(Ptr<CarFactory::CarAssembly> assembly, Callback<> onShown,
                                uint32_t number);
  void LoadCar(const Ptr<CarFactory::CarAssembly>& assembly, Callback<> onShown);

  Inject<CarFactory> carFactory{this};
  Ref<CarGarage> currentCar_;
  Ptr<Cars::Car> currentStockCar_;
  Ptr<wire::CarCustomBuild> currentCustomBuild_;
  Ptr<PlayerCar> currentPlayerCar_;
  Ref<AudioSource> audio_;
  uint32_t loadNumber_ = 0;  // the latest request's number
  bool loading_ = false;
  std::vector<Callback<>> overtaken_;  // callers of overtaken requests, in request order
};

class GarageEnvironment : public AbstractGarageEnvironment {
  REFLECTED;

 public:
  Ref<Camera> thumbnailCamera;     // frames the car for its thumbnail
  Ref<Camera> garageButtonCamera;  // frames the square garage button

  // The picture cameras draw only when a picture is taken.
  void Awake() override;
  void ShowPlayerCar(const Ptr<PlayerCar>& car, Callback<> onShown,
                     const Ptr<CarFactory::CarAssembly>& assembly = nullptr) override;
  bool ShouldRenderThumbnail() const { return shouldRenderThumbnail_; }
  // The garage button picture of the profile's current car when it is the car shown and has
  // none yet, drawn with the podium turned back (and the player's turn restored after).
  void RenderGarageButtonBackground();

 protected:
  void RenderThumbnail() override;

 private:
  bool shouldRenderThumbnail_ = false;
};

class ShopEnvironment : public AbstractGarageEnvironment {
  REFLECTED;

 public:
  Ref<Camera> shopThumbnailCamera;
  // The template of the share picture taken after a purchase (resource path; empty: none).
  std::string screenshotTemplate;

  void Awake() override;
  // A new instance of the share picture's template, at the scene's root; null without one.
  Ptr<SceneObject> SpawnScreenshot();

 protected:
  // A dealer car's thumbnail: a tuning-atelier car under its additional asset name, a custom
  // build under its id, once; a plain catalogue car has its own picture.
  void RenderThumbnail() override;
};

class CustomizationEnvironment : public AbstractGarageEnvironment {
  REFLECTED;

 public:
  Ref<Camera> shareCamera;  // the camera of share pictures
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

// Finds the current scene's garage-type or race environment; each lookup is cached until
// the object found is destroyed (the scene changed).
class DragRaceEnvironment;
class RaceEnvironment;

class EnvironmentManager : public Object {
  REFLECTED;

 public:
  AbstractGarageEnvironment* GetAbstractGarageEnvironment();
  template <class T>
  T* GetGarageEnvironment() {
    return dynamic_cast<T*>(GetAbstractGarageEnvironment());
  }
  RaceEnvironment* GetRaceEnvironment();
  template <class T>
  T* GetRaceEnvironment() {
    return dynamic_cast<T*>(GetRaceEnvironment());
  }
  // The active scene's drag race environment, or null.
  DragRaceEnvironment* GetDragRaceEnvironment();

 private:
  Ref<AbstractGarageEnvironment> garage_;
  Ref<RaceEnvironment> race_;
};

// The podium and floor of a garage-type scene, made in code: a low turntable with a bright
// rim and a dark floor that fades out.
class GaragePodium : public Component {
  REFLECTED;

 public:
  float radius = 3.2f;
  float height = 0.12f;
  // The floor's colour and the backdrop's at the floor and at its top, as they are displayed.
  glm::vec3 floorColor{0.05f, 0.055f, 0.065f};
  glm::vec3 backdropBottom{0.22f, 0.25f, 0.3f};
  glm::vec3 backdropTop{0.05f, 0.06f, 0.085f};
  void Awake() override;

 private:
  void AddFloorReflection(SceneObject* top, SceneObject* floor);
};
