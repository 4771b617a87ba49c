#include "drift/tracking/drift_tracked_car.h"

#include "car_scene/car_drift_race.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/physics_car.h"
#include "car_scene/physics/wheel.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/scene_object.h"
#include "engine/vehicle/vehicle.h"

namespace {

class CarDriftRaceTracked : public DriftTrackedCar {
 public:
  explicit CarDriftRaceTracked(CarDriftRace& car) : car_(&car) {}

  glm::vec3 Position() const override { return car_ ? car_->Position() : glm::vec3(0); }
  glm::quat Rotation() const override { return car_ ? car_->Rotation() : glm::quat(1, 0, 0, 0); }
  bool WheelAboveRoad(int i) const override {
    if (!car_ || !car_->PhysicsCarComponent || !car_->PhysicsCarComponent->HasCar()) return false;
    const vehicle::WheelReading& w = car_->PhysicsCarComponent->Car().Wheel(i);
    // Off the road when the last ray met nothing, or when the tyre bears no load: the ray is
    // cast before the step moves the car, so a distance to the wheel's centre after the step
    // would read a fast car's wheels as off the road.
    return !w.traceHit || w.load <= 0;
  }
  float CalculateProximityToHardObstacles() override {
    return car_ ? car_->CalculateProximityToHardObstacles() : 0;
  }
  bool IsEngineWorks() const override { return car_ && car_->IsEngineWorks(); }
  float Handbrake() const override { return car_ ? car_->Handbrake() : 0; }
  double Accelerate() const override { return car_ ? car_->Accelerate() : 0; }
  int Gear() const override { return car_ ? car_->Gear() : 0; }
  glm::vec3 BodyVelocity() const override {
    return car_ && car_->Body ? car_->Body->Velocity() : glm::vec3(0);
  }
  glm::vec3 BodyAngularVelocity() const override {
    return car_ && car_->Body ? car_->Body->AngularVelocity() : glm::vec3(0);
  }

 private:
  Ref<CarDriftRace> car_;
};

}  // namespace

std::unique_ptr<DriftTrackedCar> MakeTrackedCar(CarDriftRace& car) {
  return std::make_unique<CarDriftRaceTracked>(car);
}
