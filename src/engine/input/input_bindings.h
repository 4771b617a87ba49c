#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/keys.h"

// The named axes of the game and what drives them, read from the bindings file
// (assets/input/bindings.yaml). Every axis a pad drives can also be driven from the keyboard.

enum class PadAxis : uint8_t { None, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
enum class MouseAxis : uint8_t { None, X, Y, Wheel };

// The buttons of a pad as the pad layer reports them (a common pad's face, shoulder, stick,
// menu and direction buttons).
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

struct AxisBinding {
  std::string name;
  // Keys and buttons: the value moves toward +1 while a positive key is held, toward -1 while
  // a negative one is, and back toward 0 otherwise.
  std::vector<Key> positive;
  std::vector<Key> negative;
  float sensitivity = 1000;  // units per second toward the held direction (at once by default)
  float gravity = 1000;      // units per second back toward 0
  bool snap = false;         // reversing direction jumps to 0 first
  // A pad axis: sticks read -1..1 with right and up positive, triggers 0..1. Magnitudes up to
  // `dead` read 0; the rest is rescaled to 0..1, then multiplied by `scale`.
  PadAxis padAxis = PadAxis::None;
  float dead = 0.19f;
  float scale = 1;
  // Mouse motion in pixels (or wheel steps) per frame, times `scale`.
  MouseAxis mouseAxis = MouseAxis::None;
  bool invert = false;  // negates the axis's value, whatever drives it
};

class InputBindingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputBindings {
  std::vector<AxisBinding> axes;
  // Joystick button number of each pad button, -1 when it has none.
  std::array<int8_t, size_t(PadButton::Count)> padButtons;

  InputBindings() { padButtons.fill(-1); }

  // Reads the bindings file's text; `file` names it in errors, which also give the line.
  static InputBindings Parse(std::string_view text, std::string_view file);
  // Reads the file at `path`.
  static InputBindings Load(const std::string& path);

  // The axis of that name (exact, case-sensitive), or null.
  const AxisBinding* Find(std::string_view name) const;
};
