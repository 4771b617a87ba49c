/*
 * Answers a double-precision segment query with the current world's nearest hit, triggers ignored,
 * and maps the hit collider's material name to a listed surface.
 */
#include "engine/physics/physics_ray_tracer.h"

#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

bool PhysicsRayTracer::RayTrace(const glm::dvec3& from, const glm::dvec3& to,
                                vehicle::TraceResult& result) {
  PhysicsWorld* world = PhysicsWorld::Current();
  glm::dvec3 segment = to - from;
  double length = glm::length(segment);
  if (!world || !(length > 0)) return false;
  RaycastHit hit;
  if (!world->Raycast(glm::vec3(from), glm::vec3(segment / length), hit, float(length), layerMask,
                      QueryTriggerInteraction::Ignore))
    return false;
  // Worked out from the double-precision start, because the hit's own float point loses precision
  // far from the origin.
  result.point = from + segment / length * double(hit.distance);
  result.normal = glm::dvec3(hit.normal);
  result.material = nullptr;
  result.userData = 0;
  if (const auto& material = hit.collider->material) {
    // The loop does not stop at a match, so the last entry with the name wins.
    for (const auto& [name, surface] : surfaces)
      if (name == material->name) result.material = &surface;
  }
  return true;
}
