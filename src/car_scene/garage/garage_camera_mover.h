#pragma once

// The camera of a garage-type scene orbits the car on the podium. The mover keeps a desired
// orbit (point of interest, distance, polar and azimuth angles, vertical field of view and the
// point of the viewport where the view's centre lies) and eases the actual orbit toward it
// every frame, adds a small tilt from the gyroscope, places the camera and gives it an
// off-centre projection. Controllers (`GarageCarView`, `GarageFreeViewCameraController`,
// `ScreenCameraConfigurator`, `CustomizationCameraPlacer`, `CameraPlacer`) write the desired
// orbit; screens may too, and snap the camera with `InstantDesired`.
//
//   mover->SetDesired(poi, 7.5f, 14, 0);   // turns the short way round to azimuth 0
//   mover->InstantDesired();                // jumps there
//
// Angles in degrees, distances in metres, the centre as a share of the viewport (0.5, 0.5 is
// centred). Main thread only.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/runtime/component.h"

class Camera;
class InputWrapper;

class GarageCameraMover : public Component {
  REFLECTED;

 public:
  Ref<Camera> mainCamera;  // the camera placed; the one on this object when unset
  float fadeTime = 0.5f;   // easing time constant, seconds
  float gyroPolarMin = 5, gyroPolarMax = 15, gyroPolarSpeed = 10;
  float gyroAzimuthMin = -10, gyroAzimuthMax = 10, gyroAzimuthSpeed = 10;
  float gyroPolar = 0, gyroAzimuth = 0;

  glm::vec3 desiredPoi{0, 0.75f, 0};
  float desiredDistance = 8, desiredPolar = 10, desiredAzimuth = 0, desiredFov = 30;
  glm::vec2 desiredFovCenter{0.5f, 0.5f};
  glm::vec3 poi{0, 0.75f, 0};
  float distance = 8, polar = 10, azimuth = 0, fov = 30;
  glm::vec2 fovCenter{0.5f, 0.5f};

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  void SetDesired(float fov, glm::vec2 center);
  void SetDesired(glm::vec2 center);
  void SetDesired(float distance, float polar, float fov, glm::vec2 center);
  void SetDesired(glm::vec3 point, float distance, float polar, float azimuth);
  void SetDesired(glm::vec3 point, float distance, float polar, float azimuth, float fov,
                  glm::vec2 center);
  void SetDesired(glm::vec3 point, float distance, float polar, float fov, glm::vec2 center);
  // All of them, without bringing the azimuth the short way round.
  void UpdateDesired(glm::vec3 point, float distance, float polar, float azimuth, float fov,
                     glm::vec2 center);
  // The actual azimuth into 0..360, and the desired one within 180 degrees of it.
  void NormalizeAzimuth();
  // The full SetDesired, then InstantDesired.
  void Init(glm::vec3 point, float distance, float polar, float azimuth, float fov,
            glm::vec2 center);
  // Every actual value becomes its desired value at once.
  void InstantDesired();
  bool IsPolarDesired(float epsilon) const;

  // Places the camera for the actual orbit now (also done every frame).
  void Apply();

  // The camera's projection for a vertical field of view whose centre lies at `center` of the
  // viewport; (0.5, 0.5) is the ordinary symmetric perspective.
  static void SetCameraFieldOfView(Camera& camera, float fov, glm::vec2 center);
  static glm::mat4 PerspectiveOffCenter(float left, float right, float bottom, float top,
                                        float near, float far);
  // The direction the camera looks along for these angles: (1, 0, 0) turned by -polar about
  // the forward axis, then by azimuth about the up axis.
  static glm::vec3 ViewDirection(float polar, float azimuth);

 private:
  Camera* TargetCamera() const;

  Ptr<InputWrapper> input_;
};
