/*
 * Registers the material's fields for reflection and merges one property of two touching surfaces
 * into a single value.
 */
#include "engine/physics/physics_material.h"

#include <algorithm>

REFLECT(PhysicsMaterial, Object, FIELD(name), FIELD(bounciness), FIELD(dynamicFriction),
        FIELD(staticFriction), FIELD(frictionCombine), FIELD(bounceCombine));

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine modeA, float b,
                               PhysicsMaterialCombine modeB) {
  // Relies on the enum's declaration order: Average against Multiply picks Multiply, so 0.6 and
  // 0.5 give 0.3.
  switch (std::max(modeA, modeB)) {
    case PhysicsMaterialCombine::Average:
      return (a + b) / 2;
    case PhysicsMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicsMaterialCombine::Multiply:
      return a * b;
    case PhysicsMaterialCombine::Maximum:
      return std::max(a, b);
  }
  return (a + b) / 2;
}
