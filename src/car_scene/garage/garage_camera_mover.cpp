/*
 * Holds each orbit value twice, as desired and as actual, and on every LateUpdate moves the actual
 * set part of the way to the desired one before Apply turns it into a camera position, rotation
 * and projection. The SetDesired overloads write goals only, and InstantDesired copies goals to
 * actual values without placing the camera, so a change shows at the next LateUpdate or Apply.
 * Overloads that take an azimuth also fold the angles so that the camera turns the short way
 * round.
 */
#include "car_scene/garage/garage_camera_mover.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/extensions/mathf_utils.h"
#include "core/input/input_wrapper.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(GarageCameraMover, Component, FIELD(mainCamera), FIELD(fadeTime), FIELD(gyroPolarMin),
        FIELD(gyroPolarMax), FIELD(gyroPolarSpeed), FIELD(gyroAzimuthMin), FIELD(gyroAzimuthMax),
        FIELD(gyroAzimuthSpeed), FIELD(desiredPoi), FIELD(desiredDistance), FIELD(desiredPolar),
        FIELD(desiredAzimuth), FIELD(desiredFov), FIELD(desiredFovCenter));

void GarageCameraMover::Awake() {
  // A scene gives the desired orbit; the camera starts there.
  InstantDesired();
}

void GarageCameraMover::Start() {
  input_ = New<InputWrapper>();
  Apply();
}

Camera* GarageCameraMover::TargetCamera() const {
  if (Camera* c = mainCamera.get()) return c;
  SceneObject* self = GameObject();
  return self ? self->GetComponent<Camera>() : nullptr;
}

void GarageCameraMover::SetDesired(float newFov, glm::vec2 center) {
  desiredFov = newFov;
  desiredFovCenter = center;
}

void GarageCameraMover::SetDesired(glm::vec2 center) {
  desiredFovCenter = center;
}

void GarageCameraMover::SetDesired(float newDistance, float newPolar, float newFov,
                                   glm::vec2 center) {
  desiredDistance = newDistance;
  desiredPolar = newPolar;
  desiredFov = newFov;
  desiredFovCenter = center;
}

void GarageCameraMover::SetDesired(glm::vec3 point, float newDistance, float newPolar,
                                   float newAzimuth) {
  desiredPoi = point;
  desiredDistance = newDistance;
  desiredPolar = newPolar;
  desiredAzimuth = newAzimuth;
  NormalizeAzimuth();
}

void GarageCameraMover::SetDesired(glm::vec3 point, float newDistance, float newPolar,
                                   float newAzimuth, float newFov, glm::vec2 center) {
  UpdateDesired(point, newDistance, newPolar, newAzimuth, newFov, center);
  NormalizeAzimuth();
}

void GarageCameraMover::SetDesired(glm::vec3 point, float newDistance, float newPolar, float newFov,
                                   glm::vec2 center) {
  desiredPoi = point;
  desiredDistance = newDistance;
  desiredPolar = newPolar;
  desiredFov = newFov;
  desiredFovCenter = center;
}

void GarageCameraMover::UpdateDesired(glm::vec3 point, float newDistance, float newPolar,
                                      float newAzimuth, float newFov, glm::vec2 center) {
  desiredPoi = point;
  desiredDistance = newDistance;
  desiredPolar = newPolar;
  desiredAzimuth = newAzimuth;
  desiredFov = newFov;
  desiredFovCenter = center;
}

// The actual angle moves by whole turns only, so the view does not jump, and it must be folded
// first because the desired one is measured from it. From azimuth 350 to a desired 10 the
// difference is -340, which folds to 20, so the goal becomes 370 and the camera turns 20 degrees
// onward instead of 340 back.
void GarageCameraMover::NormalizeAzimuth() {
  azimuth = MathfUtils::NormalizeAngle360(azimuth);
  desiredAzimuth = azimuth + MathfUtils::NormalizeAngle180(desiredAzimuth - azimuth);
}

void GarageCameraMover::Init(glm::vec3 point, float newDistance, float newPolar, float newAzimuth,
                             float newFov, glm::vec2 center) {
  SetDesired(point, newDistance, newPolar, newAzimuth, newFov, center);
  InstantDesired();
}

void GarageCameraMover::InstantDesired() {
  poi = desiredPoi;
  distance = desiredDistance;
  polar = desiredPolar;
  azimuth = desiredAzimuth;
  fov = desiredFov;
  fovCenter = desiredFovCenter;
}

// Compares the eased angle alone; the gyroscope's tilt is added only in Apply and does not count.
bool GarageCameraMover::IsPolarDesired(float epsilon) const {
  return MathfUtils::EqualsByCustomEpsilon(polar, desiredPolar, epsilon);
}

void GarageCameraMover::LateUpdate() {
  if (input_) {
    input_->Update();
    const glm::vec3 gyro = input_->Gyro();
    // The limits hold from the first update, so with the default 5 to 15 a gyro reading of zero
    // still gives an offset of 5: a polar angle of 10 is shown as 15.
    gyroPolar = std::clamp(gyroPolar - gyro.y * gyroPolarSpeed, gyroPolarMin, gyroPolarMax);
    gyroAzimuth =
        std::clamp(gyroAzimuth - gyro.x * gyroAzimuthSpeed, gyroAzimuthMin, gyroAzimuthMax);
  }
  float k = fadeTime > 0 ? static_cast<float>(Time::deltaTime()) / fadeTime : 1;
  // A long frame leaves the camera where it was rather than jump.
  if (k > 0.5f) k = 0;
  // A fixed share of the remaining gap is covered per frame, so the camera slows as it arrives. At
  // 60 frames a second and a fadeTime of 0.5, k is about 0.033; since k stays at or below one
  // half, no value overshoots its goal.
  poi += (desiredPoi - poi) * k;
  distance += (desiredDistance - distance) * k;
  polar += (desiredPolar - polar) * k;
  // The angle is eased as a plain number with no wrap at 360, which is why NormalizeAzimuth has to
  // bring the goal near beforehand.
  azimuth += (desiredAzimuth - azimuth) * k;
  fov += (desiredFov - fov) * k;
  fovCenter += (desiredFovCenter - fovCenter) * k;
  Apply();
}

// Azimuth 0 looks along +x and 90 along -z. A positive polar angle looks downwards, so the eye
// stands above the point.
glm::vec3 GarageCameraMover::ViewDirection(float polarDegrees, float azimuthDegrees) {
  const float p = glm::radians(polarDegrees), a = glm::radians(azimuthDegrees);
  return {std::cos(p) * std::cos(a), -std::sin(p), -std::cos(p) * std::sin(a)};
}

void GarageCameraMover::Apply() {
  Camera* camera = TargetCamera();
  // Without any camera the mover's own object is still moved along the orbit.
  SceneObject* eye = camera ? camera->GameObject() : GameObject();
  if (!eye) return;
  const glm::vec3 direction = ViewDirection(polar + gyroPolar, azimuth + gyroAzimuth);
  // The eye stands back from the point against the view direction: at distance 8 and a total polar
  // angle of 30 it is 8 * sin(30), that is 4, above the point.
  eye->SetPosition(poi - direction * distance);
  // The up vector must not be parallel to the direction, so the polar angle with the gyro offset
  // has to stay short of 90 either way.
  eye->SetRotation(glm::quatLookAtLH(direction, glm::vec3(0, 1, 0)));
  if (camera) SetCameraFieldOfView(*camera, fov, fovCenter);
}

// The bounds lie on the near plane, for a camera looking down -z and clip depths from -1 to 1.
// Symmetric bounds make m[2][0] and m[2][1] zero, which leaves the ordinary perspective.
glm::mat4 GarageCameraMover::PerspectiveOffCenter(float left, float right, float bottom, float top,
                                                  float near, float far) {
  glm::mat4 m(0.0f);  // columns first
  m[0][0] = 2 * near / (right - left);
  m[2][0] = (right + left) / (right - left);
  m[1][1] = 2 * near / (top - bottom);
  m[2][1] = (top + bottom) / (top - bottom);
  m[2][2] = -(far + near) / (far - near);
  m[3][2] = -2 * far * near / (far - near);
  m[2][3] = -1;
  return m;
}

// The near plane's size follows from the field of view, and `center` only slides the window over
// it. With center.x at 0.25 the bounds run from -0.25 w to 0.75 w, so the view axis falls a
// quarter of the way across the viewport.
void GarageCameraMover::SetCameraFieldOfView(Camera& camera, float fovDegrees, glm::vec2 center) {
  const float n = camera.nearClipPlane, f = camera.farClipPlane;
  const float h = 2 * n * std::tan(glm::radians(fovDegrees) / 2);
  const float w = h * camera.Aspect();
  camera.fieldOfView = fovDegrees;
  camera.SetProjectionMatrix(PerspectiveOffCenter(-center.x * w, (1 - center.x) * w, -center.y * h,
                                                  (1 - center.y) * h, n, f));
}
