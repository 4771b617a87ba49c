#pragma once
// Spins its object about its own axes by `Speed` degrees a second (fans, signs, wheels on
// display).

#include <glm/vec3.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class RotateTransform : public Component {
  REFLECTED;

 public:
  glm::vec3 Speed{0, 20, 0};  // degrees a second about x, y and z

  void Update() override;
};
