#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/layers.h"
#include "engine/vehicle/ray_tracer.h"

// Finds the road under a car's wheels with ray casts into the physics world, against the
// colliders of the given layers. A collider whose material has a name listed in `surfaces`
// reports that surface; any other reports none (the car's own road surface).
class PhysicsRayTracer : public vehicle::RayTracer {
 public:
  explicit PhysicsRayTracer(uint32_t layerMask = Layers::kEverything) : layerMask(layerMask) {}

  uint32_t layerMask;
  std::vector<std::pair<std::string, vehicle::SurfaceMaterial>> surfaces;

  bool RayTrace(const glm::dvec3& from, const glm::dvec3& to,
                vehicle::TraceResult& result) override;
};
