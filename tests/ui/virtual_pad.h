// A pad of SDL's own for UI tests: attached and opened for the test's input, it reports its
// buttons through the same events as a real one.
#pragma once

#include <SDL.h>

#include "core/input/gamepad_input.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"

namespace ui::testing {

class VirtualPad {
 public:
  VirtualPad(Input& input, Runtime& runtime) : input_(input), runtime_(runtime) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    input_.OpenDevices();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Gamepad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = SDL_JoystickOpen(index_);
    // An earlier scan may have found no pad and is not due again for a while.
    GamepadInput::ResetForTests();
    Frame();
  }
  ~VirtualPad() { Detach(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void Detach() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    joystick_ = nullptr;
    index_ = -1;
    Frame();
  }
  // One frame with whatever the pad layer reports.
  void Frame() {
    input_.BeginFrame();
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.HandleEvent(e);
    input_.Update(1 / 60.0f);
    runtime_.Frame();
  }
  void Press(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick_, b, 1);
    Frame();
    SDL_JoystickSetVirtualButton(joystick_, b, 0);
    Frame();
  }
  // Holds an axis (a trigger from 0 to 32767) from the next frame on.
  void SetAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    Frame();
  }
  bool Attached() const { return joystick_ != nullptr; }

 private:
  Input& input_;
  Runtime& runtime_;
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace ui::testing
