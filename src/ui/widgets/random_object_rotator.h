// Turns its object to a random angle about Z when it is made, so repeated decorations differ:
// one of `variantsZ` when there are any, else any angle from 0 to 360 degrees.
#pragma once

#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class RandomObjectRotator : public Component {
  REFLECTED;

 public:
  bool randomizeZ = true;
  std::vector<float> variantsZ;  // degrees

  void Awake() override;
};
