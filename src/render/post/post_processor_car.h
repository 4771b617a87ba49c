#pragma once
// The car that post-processing follows: its speed drives the vignette and the motion blur, its
// position picks the post-processing volume. The race car provides it.

#include <glm/vec3.hpp>

class IPostProcessorCar {
 public:
  virtual ~IPostProcessorCar() = default;
  virtual float SpeedKMH() const = 0;
  virtual glm::vec3 Position() const = 0;
};
