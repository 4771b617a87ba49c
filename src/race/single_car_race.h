#pragma once

// A drag race without an opponent (rumble, solo tuning, the tutorial): the drag race loop with
// the development cheat that reports the player's finish at once.

#include "race/drag_race.h"

class SingleCarRace : public DragRace {
  REFLECTED;

 public:
  void PostPhysicsUpdate() override;
};
