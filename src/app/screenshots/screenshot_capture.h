#pragma once

// A developer's capture of the screen as it is drawn, UI included: at the end of the frame,
// into "Screenshots/<time>.png" under the working directory, the time local as
// "yyyy-MM-dd_H.mm.ss". In a development build F12 in the scene asks for one. Without a
// picture to read (no GL) it logs why and writes nothing. Main thread only.

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class ScreenshotCapture : public Component {
  REFLECTED;

 public:
  void Update() override;
  // "CaptureScreenshot".
  void CaptureScreenshot();

 private:
  [[nodiscard]] Routine Capture();
};
