// The underground reward screen as the lobby opens it for a player who holds a prize card: each
// stage reward shows its own picture, a blueprint by its colour and an improver by its kind.
#pragma once

#include "automation/ui_test.h"

class UITestUndergroundReward : public UITest {
  REFLECTED;

 public:
  Routine StageRewardsShowTheirPictures();
};
