/*
 * Passes vibrations and ticks to the installed platform haptics, and drops them while the haptics
 * option is off. The Android service maps its ticks to kinds that PostConstruct sets, so ticks
 * stay silent until that has run.
 */
#include "core/input/haptics_manager.h"

#include <cmath>

#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/runtime/runtime.h"
#include "platform/services/haptics.h"

REFLECT(HapticsManager, Object);
SERVICE(HapticsManager)
REFLECT(AndroidHapticsManager, HapticsManager);
SERVICE(AndroidHapticsManager)

namespace {
platform::Haptics& Device() {
  return platform::Installed<platform::Haptics>::Get();
}
float RealTime() {
  return Runtime::Current() ? static_cast<float>(Time::unscaledTime()) : 0.0f;
}
}  // namespace

void HapticsManager::Vibrate() {
  if (!Options::IsHapticsEnabled()) return;
  lastVibrateTime_ = RealTime();
  Device().Vibrate();
}

void HapticsManager::VibratePeriodically() {
  // After a vibration at 3.0 s, a call at 3.1 s is dropped and one at 3.3 s passes. The absolute
  // difference also lets it pass when the clock has started again from a lower time.
  if (std::fabs(RealTime() - lastVibrateTime_) > VIBRATE_PERIOD) Vibrate();
}

void AndroidHapticsManager::PostConstruct() {
  // The light tick reads the same constant as the medium one, so both feel alike.
  clockTick_ = platform::HapticKind::Medium;
  virtualKey_ = platform::HapticKind::Medium;
  contextClick_ = platform::HapticKind::Confirm;
  ready_ = true;
}

void AndroidHapticsManager::Feedback(platform::HapticKind kind) {
  if (!ready_ || !Options::IsHapticsEnabled()) return;
  Device().Feedback(kind);
}
