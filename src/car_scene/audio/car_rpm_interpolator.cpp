/*
 * Moves RPM a share of the way toward the engine's rpm on each update, once a PhysicsCar with its
 * vehicle is present.
 */
#include "car_scene/audio/car_rpm_interpolator.h"

#include "car_scene/physics/physics_car.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

REFLECT(CarRpmInterpolator, Component, FIELD(_speed), FIELD(RPM), FIELD(RedLineRpm));

bool CarRpmInterpolator::TryInit() {
  // Retried from Update until the vehicle exists; later calls return here.
  if (car_.get()) return true;
  PhysicsCar* car = GetComponent<PhysicsCar>();
  if (!car || !car->HasCar()) return false;
  car_ = car;
  RPM = car->Car().IdleRpm();
  currentSpeed_ = _speed;
  return true;
}

void CarRpmInterpolator::Start() {
  TryInit();
}

void CarRpmInterpolator::Update() {
  if (!TryInit()) return;
  const vehicle::Vehicle& v = car_->Car();
  float rpm = v.EngineRpm();
  if (!v.AutomaticClutch()) {
    RPM = rpm;
    return;
  }
  float rate = currentSpeed_;
  if (v.Shifting()) {
    currentSpeed_ = _speed;
    rate = _speed;
  }
  // At rate 10 and a 0.02 s frame k is 0.2, so a gap of 1000 rpm shrinks by 200. From 1 up the
  // step would overshoot, so the engine's rpm is taken as it is.
  float k = rate * static_cast<float>(Time::deltaTime());
  if (k < 1) {
    RPM += k * (rpm - RPM);
    currentSpeed_ += 0.2f;
  } else {
    RPM = rpm;
  }
}

float CarRpmInterpolator::TahometerRPM() const {
  if (!car_.get()) return RPM;
  float rpm = car_->Car().EngineRpm();
  return rpm >= RedLineRpm ? rpm : RPM;
}
