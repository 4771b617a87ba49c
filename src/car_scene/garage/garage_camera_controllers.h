#pragma once

// What writes the garage camera's desired orbit (`GarageCameraMover`):
//  - `GarageCarView`, the environment's default view: the framing of a settings asset and a
//    slow turn of the podium (or of the camera, without one);
//  - `GarageFreeViewCameraController`, the player's own orbit: drag, keys and pad sticks turn
//    and tilt it, a pinch, the wheel or the shoulders zoom it, within limits;
//  - `GaragePodiumRotator`, which spins the podium itself by dragging, coasting to a stop;
//  - `ScreenCameraConfigurator`, a screen's own distance, tilt and field of view;
//  - `CustomizationCameraPlacer`, the fixed framing of one car part in customization, given in
//    the car's own frame.
// Settings assets are `GarageCarSettings` ("type: GarageCarSettings"), named by path.
// Main thread only.

#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"

class AbstractGarageEnvironment;
class EnvironmentManager;
class GarageCameraMover;
class InputWrapper;

// The framing of a garage view.
class GarageCarSettings : public Object {
  REFLECTED;

 public:
  struct GarageCarData {
    float InitialDistance = 8;
    float InitialPolar = 10;
    float InitialAzimuth = 0;
    float Fov = 30;
    glm::vec2 FovCenter{0.5f, 0.5f};
    float RotationSpeed = 1.5f;  // degrees per second
    // Width to height; on a narrower screen the camera backs off so that the car keeps the
    // width it has at this ratio. 0: the distance is kept on every screen.
    float MinAspect = 0;
    GarageCarData() = default;
    GarageCarData(float distance, float polar, float azimuth, float fov, glm::vec2 center)
        : InitialDistance(distance),
          InitialPolar(polar),
          InitialAzimuth(azimuth),
          Fov(fov),
          FovCenter(center) {}
  };

  float InitialDistance = 8, InitialPolar = 10, InitialAzimuth = 0, Fov = 30;
  glm::vec2 FovCenter{0.5f, 0.5f};
  float RotationSpeed = 1.5f;
  float MinAspect = 0;

  GarageCarData Data() const;
  // The asset at `path`; the defaults above (with a warning) when there is none.
  static GarageCarData Load(const std::string& path);
};

class GarageCarView : public Component {
  REFLECTED;

 public:
  std::string settings;  // path of a GarageCarSettings asset
  Ref<GarageCameraMover> cameraMover;
  Ref<SceneObject> podium;  // may be unset: the camera turns instead
  Ref<SceneObject> pointOfInterest;

  SceneObject* Podium() const { return podium.get(); }
  void SetPodium(SceneObject* p) { podium = p; }
  const GarageCarSettings::GarageCarData& Data() const { return data_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  // Desired point, distance, polar, field of view and centre from the settings; the azimuth
  // stays where it is.
  void SetInitial();
  // The settings' distance, longer on a screen narrower than their MinAspect.
  float InitialDistance() const;

 private:
  GarageCarSettings::GarageCarData data_;
  float aspect_ = 0;  // of the screen the distance was last chosen for
};

class GarageFreeViewCameraController : public Component {
  REFLECTED;

 public:
  bool customization = false;  // unlimited azimuth, turning the other way
  float distanceInitial = 7.5f, distanceMin = 5.2f, distanceMax = 10;
  float distanceRubber = 1;  // how far a pinch may go past the limits
  float distanceSpeed = 6;   // per screen diagonal of pinch
  float polarInitial = 14, polarMin = -5, polarMax = 40;
  float polarSpeed = 120;  // degrees per screen height of drag
  float azimuthInitial = 0, azimuthMin = -12, azimuthMax = 12;
  float azimuthSpeed = 120;  // degrees per screen width of drag
  float fov = 30;
  glm::vec2 fovCenter{0.5f, 0.5f};
  float polar = 0, azimuth = 0, distance = 0;

  Inject<EnvironmentManager> envManager{this};

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Restart();

 private:
  Ref<AbstractGarageEnvironment> environment_;
  Ptr<InputWrapper> input_;
};

class GaragePodiumRotator : public Component {
  REFLECTED;

 public:
  float podiumRotationSpeedFactor = 700;
  float podiumRotationFrictionFactor = 0.08f;  // share of the speed left after a second
  float podiumRotationSpeed = 0;               // degrees per second

  Inject<EnvironmentManager> garageManager{this};

  void Start() override;
  void Update() override;

 private:
  Ptr<InputWrapper> input_;
  Ref<SceneObject> podium_;
  float smoothDeltaTime_ = 0;
};

class ScreenCameraConfigurator : public Component {
  REFLECTED;

 public:
  std::string settings;  // path of a GarageCarSettings asset
  Inject<EnvironmentManager> _environment{this};

  const GarageCarSettings::GarageCarData& Data() const { return data_; }
  void Start() override;
  void OnEnable() override;
  // The garage's mover takes the settings' distance, polar, field of view and centre.
  void Init();

 private:
  GarageCarSettings::GarageCarData data_;
  bool loaded_ = false;
  bool init_ = false;
};

class CustomizationCameraPlacer : public Component {
  REFLECTED;

 public:
  float cameraDistance = 5, cameraPolar = 10, cameraAzimuth = 0;
  Inject<EnvironmentManager> environmentManager{this};

  void OnEnable() override;
  void SetCameraPosition();
};
