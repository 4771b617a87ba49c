// The open space of a styling screen, over the car in the scene: a press that lifts without
// moving is a tap on the car and opens the full-screen car view (the `PreviewCar` of the nearest
// screen above it); a press that moves turns the car, which the garage camera reads from the
// pointer itself, and is no tap. Placed as a screen's first child, so that every control drawn
// over it takes its own presses. Main thread only.
#pragma once

#include "engine/ui/ui_events.h"

class CarTapArea : public UiEventHandler {
  REFLECTED;

 public:
  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
};
