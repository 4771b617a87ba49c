// Vibration and short haptic ticks for race and garage moments, only while the player's
// haptics option is on. A service; the creation table makes it an AndroidHapticsManager, whose
// ticks go to the platform's haptics (on the desktop, the game controller's rumble).
#pragma once

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

namespace platform {
enum class HapticKind;
}

class HapticsManager : public Object {
  REFLECTED;

 public:
  static constexpr float VIBRATE_PERIOD = 0.2f;  // seconds of real time

  virtual void PostConstruct() {}
  virtual void HapticFeedbackSuccess() {}
  virtual void HapticFeedbackWarning() {}
  virtual void HapticFeedbackFailure() {}
  virtual void HapticFeedbackImpactLight() {}
  virtual void HapticFeedbackImpactMedium() {}
  virtual void HapticFeedbackImpactAccel(bool accelerating) {}

  // The device's default vibration, when the option is on.
  void Vibrate();
  // Vibrate, unless the last vibration was at most VIBRATE_PERIOD ago.
  void VibratePeriodically();

 private:
  float lastVibrateTime_ = 0;
};

class AndroidHapticsManager : public HapticsManager {
  REFLECTED;

 public:
  void PostConstruct() override;
  void HapticFeedbackSuccess() override { Feedback(contextClick_); }
  void HapticFeedbackWarning() override { HapticFeedbackImpactLight(); }
  void HapticFeedbackFailure() override { HapticFeedbackImpactMedium(); }
  void HapticFeedbackImpactLight() override { Feedback(clockTick_); }
  void HapticFeedbackImpactMedium() override { Feedback(virtualKey_); }
  void HapticFeedbackImpactAccel(bool accelerating) override {
    if (accelerating) Feedback(virtualKey_);
  }

 private:
  void Feedback(platform::HapticKind kind);
  platform::HapticKind clockTick_{};
  platform::HapticKind virtualKey_{};
  platform::HapticKind contextClick_{};
  bool ready_ = false;
};
