#pragma once

// A custom rim of the rim table on a wheel: builds its renderer from the generated rim model
// ("RimModels/NAME") when it is made, and, under a wheel's custom-rim parent, takes the place
// and size of the wheel's stock rim, mirrored for a left-hand wheel. A copy made without a
// parent only shows the model (the dresser reads its materials from one).

#include <string>

#include "engine/runtime/component.h"

class Mesh;

class GeneratedRim : public Component {
  REFLECTED;

 public:
  std::string rim;  // a name of the rim table

  void Awake() override;
  bool Left() const { return left_; }
  // The largest distance from the axle (x) of a vertex the mesh draws: a rim's lip.
  static float LipRadius(const Mesh& mesh);

 private:
  bool left_ = false;
};
