#pragma once

// The life of a race car's body beyond its physics: a bounce and rock of the body relative to
// the physics body that follows the distance travelled and fades with speed, the light
// locators shifted forward when the nose lifts, and a small random hop of the right-hand
// wheels (WheelTrill). Added to every race car by CarRace; main thread only.

#include <optional>

#include <glm/vec3.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"

class CarGeometry;
class Rigidbody;
class SceneObject;

class WheelTrill : public Component {
  REFLECTED;

 public:
  float period = 3;
  int probability = 85;
  float maxAmplitude = 0.03f;
  float velocityKoef = 0.007f;

  void Start() override;
  void LateUpdate() override;

  // The hop for the distance `d` at `speed` m/s; rolls a segment once the first period is past.
  glm::vec3 OffsetFor(float d, float speed, float timeScale);
  float Distance() const { return distance_; }

 private:
  Rigidbody* body_ = nullptr;
  glm::vec3 base_{0};                 // where the wheel stood before the last hop
  std::optional<glm::vec3> written_;  // where the last hop put it
  float distance_ = 0;
  float distanceToRoot_ = 0;
  bool lastSegmentResult_ = false;
  Random random_{0x7e11};
};

class CarShaker : public Component {
  REFLECTED;

 public:
  float xMaxRotateAmplitude = 0.05f;
  float yMaxAmplitude = 0.01f;
  float wheelTrillPeriod = 3;
  int wheelTrillProbability = 85;
  float wheelTrillMaxAmplitude = 0.03f;
  float wheelTrillVelocityKoef = 0.007f;

  // The body's bounce and rock relative to the physics body.
  class Shaker {
   public:
    static constexpr float VELOCITY_KOEF = 0.02f;
    static constexpr float DISTANCE_KOEF = 0.2f;

    Shaker(CarGeometry& geometry, const CarShaker& settings);
    void Update(float dt);
    float Bounce() const { return y_; }
    float Distance() const { return distance_; }

   private:
    CarGeometry* geometry_;
    Rigidbody* body_;
    glm::vec3 firstGeometryPos_{0};
    float y_ = 0, distance_ = 0, velocity_ = 0;
    float yMaxAmplitude_, xMaxRotateAmplitude_;
    Random random_{0x5ba4e};
  };

  // The light locators' shift forward when the nose lifts; the rest positions are taken the
  // first time it runs, with the car at rest.
  class LightShaker {
   public:
    explicit LightShaker(CarGeometry& geometry);
    void Update(float dt);
    void SetImmediately();

   private:
    struct Light {
      SceneObject* locator = nullptr;
      glm::vec3 rest{0};
    };
    void Shift(float fraction);
    bool Record();

    CarGeometry* geometry_;
    Light lights_[3];
    std::optional<float> carBodyRx_;
  };

  void Awake() override;
  void Update() override;
  // Puts the lights where the current nose angle wants them, at once.
  void SetCarLightsPositionImmediately();

  float Bounce() const { return playerShaker_ ? playerShaker_->Bounce() : 0; }
  float Distance() const { return playerShaker_ ? playerShaker_->Distance() : 0; }

 private:
  CarGeometry* geometry_ = nullptr;
  std::optional<Shaker> playerShaker_;
  std::optional<LightShaker> playerLightShaker_;
};
