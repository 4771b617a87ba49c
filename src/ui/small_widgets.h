// Small components of the screens: a colour per element of a list, a picture switched at
// random, a spinning loading mark, and a key or pad button that presses a control.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class UiPicture;
class UiSelectable;

// The colour of element i of n, spreading hue, saturation or value over an interval; an
// interval whose minimum is above its maximum wraps through 1 (a hue range across red).
class ColorGradient : public Component {
  REFLECTED;

 public:
  enum class colorParam : int32_t { Hue = 0, Saturation = 1, Value = 2 };
  float hue = 1, saturation = 1, value = 1;
  colorParam setIntervalFor = colorParam::Hue;
  float intervalMin = 0, intervalMax = 1;
  bool inverseGradient = false;

  // Red, green, blue, alpha; channels above 1 are kept.
  glm::vec4 GetColor(int index, int totalNumElems) const;
};
REFLECT_ENUM(ColorGradient::colorParam, Hue, Saturation, Value);

// Switches its picture to another of its list, at random.
class ImageRandomizer : public Component {
  REFLECTED;

 public:
  Ref<UiPicture> target;
  std::vector<std::string> sprites;

  // False (and the picture unchanged) when no picture of the list differs from the shown one.
  bool ChangeSprite();
};

// Turns its element a quarter turn clockwise per second of game time.
class LoadingIndicatorRotation : public Component {
  REFLECTED;

 public:
  void Update() override;
};

// Presses the control on its object from a pad button or keys, while the control can be
// reached there; shows the pad button's mark in the control's corner while a pad is present.
class ButtonTrigger : public Component {
  REFLECTED;

 public:
  std::string gamepadButton = "a";  // a pad button by its binding name: a, b, x, y, ...
  std::string keyboardButton;       // keys by their binding names: "space", "return"
  std::string altKeyboardButton;
  glm::vec2 sizeOffset{-0.3f, 0.3f};

  void Start() override;
  void Update() override;

 private:
  Ref<UiSelectable> selectable_;
  Ref<SceneObject> icon_;
};
