#pragma once

// A drag race without an opponent (rumble, solo tuning, the tutorial): the drag race loop with
// the development cheat that reports the player's finish at once.

#include "race/modes/drag_race.h"

class SingleCarRace : public DragRace {
  REFLECTED;

 public:
  void PostPhysicsUpdate() override;

 protected:
  // The player's statistics of a race that keeps them (rumble, solo tuning): the distance from
  // the start line to the finish checker, the launch at the race's start tick, and each tick's
  // progress until the player's controller ends.
  float StartToFinishDistance() const;
  void StartPlayerStatistics();
  void UpdatePlayerStatistics();
};
