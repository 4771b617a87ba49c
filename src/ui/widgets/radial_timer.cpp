/*
 * Init stores the count and draws it, then Update compares the server clock's second with the one
 * last drawn and redraws after each change.
 */
#include "ui/widgets/radial_timer.h"

#include <algorithm>
#include <string>

#include "engine/ui/ui_arc.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"

REFLECT(RadialTimer, Component, FIELD(timerFiller), FIELD(timerText));

void RadialTimer::Init(int32_t timeLeft, int32_t totalTime) {
  timeLeft_ = timeLeft;
  totalTime_ = totalTime;
  if (!injected_) {
    // Must precede UpdateTimer, which reads the clock through the injected settings.
    DependencyInjector::InjectObject(*this);
    injected_ = true;
  }
  UpdateTimer();
  inited_ = true;
}

int32_t RadialTimer::SecondsField() const {
  const Settings* s = settings.get();
  return s ? static_cast<int32_t>((s->CurrentServerTime() / 1000) % 60) : 0;
}

void RadialTimer::UpdateTimer() {
  timeLeft_ = std::max(timeLeft_, 0);
  timerUpdatedSecond_ = SecondsField();
  // 15 of 60 gives 0.25, a sweep of 90 degrees; a total of 0 draws an empty ring.
  const float share = totalTime_ == 0 ? 0.0f : static_cast<float>(timeLeft_) / totalTime_;
  if (UiArc* ring = timerFiller.get()) ring->SetSweep(360.0f * share);
  if (UiText* text = timerText.get()) text->SetText(std::to_string(timeLeft_));
}

void RadialTimer::Update() {
  if (!inited_ || SecondsField() == timerUpdatedSecond_) return;
  --timeLeft_;
  UpdateTimer();
}
