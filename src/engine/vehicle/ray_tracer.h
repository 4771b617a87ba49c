#pragma once

// How the simulation finds the road under its wheels, and what the road is made of.

#include <glm/vec3.hpp>

#include <cstdint>

namespace vehicle {

// A road surface. Friction multiplies the grip of every tyre on it (a wet road is below 1);
// roll friction is the rolling-resistance coefficient of a wheel on it.
struct SurfaceMaterial {
  float frictionMultiplier = 1;
  float wheelRollFriction = 0.015f;
};

struct TraceResult {
  glm::dvec3 point{0, 0, 0};
  glm::dvec3 normal{0, 1, 0};
  const SurfaceMaterial* material = nullptr;  // null: the car's own road surface
  int64_t userData = 0;
};

// Implemented by the caller: a flat ground, or ray casts against the scene's road objects.
// The tracer must outlive every car it is handed to.
class RayTracer {
 public:
  virtual ~RayTracer() = default;
  // Looks for the road along the segment from `from` to `to` (world frame). On a hit fills
  // `result` and returns true.
  virtual bool RayTrace(const glm::dvec3& from, const glm::dvec3& to, TraceResult& result) = 0;
};

}  // namespace vehicle
