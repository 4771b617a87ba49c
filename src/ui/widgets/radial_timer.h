// A countdown of whole seconds drawn as a ring that empties, ticking on the server's clock: one
// second off whenever the clock's seconds change, never below 0.
//
//   components:
//     RadialTimer: {timerFiller: Ring, timerText: Ring/Label-Seconds}
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class Settings;
class UiArc;
class UiText;

class RadialTimer : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Ref<UiArc> timerFiller;
  Ref<UiText> timerText;

  void Init(int32_t timeLeft, int32_t totalTime);
  void UpdateTimer();
  int32_t TimeLeft() const { return timeLeft_; }

  void Update() override;

 private:
  int32_t SecondsField() const;

  int32_t timeLeft_ = 0;
  int32_t totalTime_ = 0;
  int32_t timerUpdatedSecond_ = 0;
  bool inited_ = false;
  bool injected_ = false;
};
