// Scenarios of the lucky wheel in offline mode: the hub's tile opens it, a spin for a video lands
// and pays its prize and puts the video spin on its cool-down, a spin for gold takes the gold
// and pays (a prize box it lands on opens on the claim and pays what it holds), and a spin the
// player cannot pay opens the not-enough popup.
#pragma once

#include "automation/ui_test.h"

class Settings;

class UITestFortuneWheel : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine SpinForAVideo();
  Routine SpinForGold();
  Routine SpinForGoldOntoAPrizeBox();
  Routine SpinWithoutEnoughGold();

 private:
  Routine OpenWheel();
  Routine TakeThePrize();
  // The video spin was just used: the wheel offers the gold spin.
  void UseTheVideoSpin();

  Ptr<Settings> settings_;
  // The slot the last spin stopped on; -1 before a spin or when it showed none.
  int32_t landedSlot_ = -1;
};
