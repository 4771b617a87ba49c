#pragma once

// One variant of a generated car's body kit part (a splitter, the side skirts, a hood scoop, a
// spoiler): builds its renderer from the piece model ("PieceModels/CAR/PIECE") when it is made.
// Under a car it draws with the body's own materials of the same names, so that paint and decals
// treat it as the body; on its own it keeps the piece's materials. A variant that adds nothing
// (no spoiler) makes no renderer.

#include <string>

#include "engine/runtime/component.h"

class GeneratedCarPart : public Component {
  REFLECTED;

 public:
  std::string car;    // a name of the car table
  std::string piece;  // NODE_LETTER, as in the body kit

  void Awake() override;
};
