/*
 * Turns vibration requests into rumble on one game controller, through SDL. Each request maps to
 * two motor strengths and a duration and ends in `Rumble`, which finds and opens a controller when
 * it needs one and keeps it for later calls.
 */
#include "platform/services/haptics.h"

#include <SDL.h>

namespace platform {
namespace {

// Rumbles the first controller that is open or can be opened; strengths are 0..65535.
class PadHaptics : public Haptics {
 public:
  PadHaptics() { ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
  ~PadHaptics() override {
    // The controller must be closed before the subsystem that owns its device is shut down.
    if (pad_) SDL_GameControllerClose(pad_);
    // SDL counts subsystem starts, so only a successful start may be paired with a quit.
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // 0xC000 is 49152 of 65535, about 75% on both motors, for 400 ms.
  bool Vibrate() override { return Rumble(0xC000, 0xC000, 400); }

  bool Feedback(HapticKind kind) override {
    switch (kind) {
      case HapticKind::Light:
        // With the low-frequency motor at 0, only the high-frequency one runs, which gives a light
        // tick; Medium drives both.
        return Rumble(0, 0x6000, 40);
      case HapticKind::Medium:
        return Rumble(0x8000, 0x8000, 60);
      case HapticKind::Confirm:
        return Rumble(0, 0xA000, 30);
    }
    // Reached only by a value that is none of the enumerators, for example one cast from an
    // integer.
    return false;
  }

 private:
  bool Rumble(Uint16 low, Uint16 high, Uint32 milliseconds) {
    if (!ready_) return false;
    // An unplugged controller is let go first, so that the search below can pick another within
    // the same call.
    if (pad_ && !SDL_GameControllerGetAttached(pad_)) {
      SDL_GameControllerClose(pad_);
      pad_ = nullptr;
    }
    if (!pad_) {
      for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) {
        // If opening fails, `pad_` stays null and the loop tries the next device; the first
        // success ends it.
        if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
      }
    }
    // SDL returns 0 on success, so a controller that cannot rumble yields false here.
    return pad_ && SDL_GameControllerRumble(pad_, low, high, milliseconds) == 0;
  }

  bool ready_ = false;
  SDL_GameController* pad_ = nullptr;
};

}  // namespace

template <>
std::unique_ptr<Haptics> MakeDesktopService<Haptics>() {
  return std::make_unique<PadHaptics>();
}

}  // namespace platform
