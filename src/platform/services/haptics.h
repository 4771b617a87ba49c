#pragma once
// Vibration and short haptic ticks.
//
// The desktop rumbles the first connected game controller; without one, or with a controller
// that cannot rumble, the calls do nothing and say so.

#include "platform/services/installed.h"

namespace platform {

enum class HapticKind {
  Light,    // a short tick
  Medium,   // a firmer tick
  Confirm,  // a positive click
};

class Haptics {
 public:
  virtual ~Haptics() = default;
  // The device's default vibration. False when nothing vibrated.
  virtual bool Vibrate() = 0;
  // A short haptic tick. False when nothing vibrated.
  virtual bool Feedback(HapticKind kind) = 0;
};

template <>
std::unique_ptr<Haptics> MakeDesktopService<Haptics>();

}  // namespace platform
