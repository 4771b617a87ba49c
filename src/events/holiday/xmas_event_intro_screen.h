#pragma once
// The Christmas event's intro: the holiday's greeting and what the event offers, closed by its
// button or back. It has no behaviour beyond the screen framework's.
//
//   uiManager->Open<XmasEventIntroScreen>();
//
// Main thread only.

#include "ui/screens/screen_controller.h"

class XmasEventIntroScreen : public ScreenController {
  REFLECTED;
};
