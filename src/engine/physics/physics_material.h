#pragma once

#include <string>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

enum class PhysicsMaterialCombine { Average, Minimum, Multiply, Maximum };
REFLECT_ENUM(PhysicsMaterialCombine, Average, Minimum, Multiply, Maximum);

// How a surface bounces and grips. Two touching colliders combine their values by the rule of
// the stronger combine mode (Maximum over Multiply over Minimum over Average). The body engine
// has one friction coefficient, the dynamic one; the static value is kept with the material.
class PhysicsMaterial : public Object {
  REFLECTED;

 public:
  PhysicsMaterial() = default;
  explicit PhysicsMaterial(std::string name) : name(std::move(name)) {}

  std::string name;
  float bounciness = 0;  // 0..1
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  static float Combine(float a, PhysicsMaterialCombine modeA, float b,
                       PhysicsMaterialCombine modeB);
};
