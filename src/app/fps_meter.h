#pragma once

// The frame-rate meter of builds configured with STREVO_FPS_METER: a small reading in the
// top left corner of the UI, over everything, that takes no presses. It counts frames over
// half a second of real time, so a paused or slowed game still reads true.

#include "engine/runtime/component.h"

class UiText;

class FpsMeter : public Component {
  REFLECTED;

 public:
  static constexpr float SampleSeconds = 0.5f;

  Ref<UiText> label;  // set from the template

  void Update() override;
  // Frames a second over the last full sample; 0 before the first.
  float FramesPerSecond() const { return fps_; }

 private:
  int frames_ = 0;
  double sampleStart_ = -1;
  float fps_ = 0;
};
