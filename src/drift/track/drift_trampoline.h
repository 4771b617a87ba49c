#pragma once

// A jump ramp on a drift track: a steel kicker whose deck curves up from the road to its lip
// and drops straight down behind it, painted like the dock's machinery, with a hazard band along
// the lip. It builds its mesh and its collider from its size when it wakes; the deck is road to
// the cars' wheels, so a car drives up it and leaves it at the lip.
//
//   {name: Trampoline, position: [40, 0, 0], rotation: [0, 90, 0],
//    components: {DriftTrampoline: {length: 7, width: 5, height: 1}}}
//
// The object's origin is the middle of the ramp's foot on the road, and the ramp runs along its
// +z. Main thread.

#include "engine/runtime/component.h"

class DriftTrampoline : public Component {
  REFLECTED;

 public:
  float length = 7;  // m from the foot to the lip
  float width = 5;   // m across
  float height = 1;  // m of the lip above the road

  void Awake() override;

  // The deck's height above the road `along` metres past the foot: it rises as the square of
  // the way up, so a car meets it level and leaves it at its steepest; 0 off either end.
  static float DeckHeight(float length, float height, float along);

 private:
  bool built_ = false;
};
