// The Christmas art is on while the holiday manager's holiday is an active Christmas.
#pragma once

#include "ui/sprites/christmas_art_switch.h"

class HolidayChristmasArtSwitch : public ChristmasArtSwitch {
  REFLECTED;

 public:
  bool ChristmasRuns() override;
};
