// SDL events as the window would hand them to input: the left mouse button, the wheel, keys and
// fingers.
#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

namespace testing_support {

// A motion to `at`, or a press or release of the left button there (pixels).
inline SDL_Event MouseEvent(Uint32 type, glm::vec2 at) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = static_cast<Sint32>(at.x);
    e.motion.y = static_cast<Sint32>(at.y);
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(at.x);
    e.button.y = static_cast<Sint32>(at.y);
  }
  return e;
}

inline SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, SDL_Keycode sym = SDLK_UNKNOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = sym;
  return e;
}

// A turn of the mouse wheel by `notches`: up, away from the player, when positive.
inline SDL_Event WheelEvent(int notches) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = notches;
  e.wheel.preciseY = static_cast<float>(notches);
  return e;
}

// A finger event at `at` pixels of a screen `screen` pixels large.
inline SDL_Event FingerEvent(Uint32 type, glm::vec2 at, glm::vec2 screen = {1280, 720}) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.x = at.x / screen.x;
  e.tfinger.y = at.y / screen.y;
  return e;
}

}  // namespace testing_support
