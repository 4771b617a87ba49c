// A countdown label to a moment on the server's clock: refreshes its text at most once a
// second, and raises `TimerEnded` once when the moment is reached. A timer that was never
// started counts to time 0, so it ends at its first frame.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class Settings;
class UiText;

class TimerByServer : public Component {
  REFLECTED;

 public:
  Ref<UiText> timerLabel;
  Event<> TimerEnded;

  // Counts down to `endTime` (Unix seconds) from the next frame on.
  void StartTimer(int32_t endTime);
  void StopTimer() { timerEnded_ = true; }
  bool IsEnded() const { return timerEnded_; }

  void Update() override;

  Inject<::Settings> settings{this};

 private:
  int32_t lastTimerUpdate_ = 0;
  int32_t endTime_ = 0;
  bool timerEnded_ = false;
};
