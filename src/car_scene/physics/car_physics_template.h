#pragma once

// A car's physics template: what the scene car takes from it when it is set up. The body
// offset and bounds place the body over the simulated car, the description is the stock
// car's physics (the details the catalogue sends win over it), the wheel points are where the
// model's wheels sit, and the rpm smoothing and engine-sound settings are copied onto the car.
//
// Templates are found by resource path, "Physics/" + the car's asset name.

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/vehicle/vehicle_desc.h"

class SceneObject;

namespace wire {
class CarDetails;
}

class CarPhysicsTemplate : public Object {
  REFLECTED;

 public:
  glm::vec3 bodyOffset{0};  // local position of the body under the car's origin, m
  glm::vec3 boundsCentre{0, 0.65f, 0};
  glm::vec3 boundsExtents{0.9f, 0.7f, 2.25f};
  float rpmSmoothing = 10;  // the rpm smoother's rate, 1/s
  int cylinders = 6;        // engine-sound voice
  bool electric = false;

  vehicle::VehicleDesc desc;
  // Wheel centres at half spring travel, car frame: front left, front right, rear left, rear right.
  std::array<glm::vec3, 4> wheels{};

  // The stock details of this template: its description with the wheel points.
  Ptr<wire::CarDetails> Details() const;
  // A temporary, inactive object that carries the components a scene car copies from its
  // template: the engine sound (`CarSound`) and the rpm smoother (`CarRpmInterpolator`),
  // configured from this template. The caller destroys it.
  Ptr<SceneObject> Instantiate() const;
};
