#include "app/fps_meter.h"

#include <cmath>

#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_text.h"

REFLECT(FpsMeter, Component, FIELD(label));

void FpsMeter::Update() {
  double now = Time::unscaledTime();
  if (sampleStart_ < 0) sampleStart_ = now;
  ++frames_;
  double elapsed = now - sampleStart_;
  if (elapsed < SampleSeconds) return;
  fps_ = static_cast<float>(frames_ / elapsed);
  frames_ = 0;
  sampleStart_ = now;
  label->SetText(Format("{0} FPS", static_cast<int>(std::lround(fps_))));
}
