// Colour animations for toolkit buttons: a ping-pong between two colours over the game time
// (held while both of the object's buttons show their highlighted look), and a background
// that blinks green and black for as long as it lives. Curve and CurveAsset hold a
// designer's curve for whoever reads it.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

class NoBindingButton;
class TkSprite;
class TkWidget;
class UIButtonQor;

// The blend of `from` (weight 0) and `to` (weight 1), channel by channel.
UiColor LerpColor(UiColor from, UiColor to, float weight);

class ButtonColorAnimation : public Component {
  REFLECTED;

 public:
  UiColor animatedColor{0xFFFFFFFF};
  UiColor defaultColor{0xFFFFFFFF};
  float changeSpeed = 1;
  float repeatSpeed = 1;
  bool recoursive = false;  // colours the child widgets too

  // The colour at a game time in seconds.
  UiColor ColorAt(float seconds) const;
  const std::vector<Ref<TkWidget>>& Widgets() const { return widgets_; }

  void Awake() override;
  void Update() override;

 private:
  Ref<UIButtonQor> buttonOld_;
  Ref<NoBindingButton> button_;
  std::vector<Ref<TkWidget>> widgets_;
};

class ButtonColorHighlighter : public Component {
  REFLECTED;

 public:
  static constexpr UiColor kLit{0x008000FF};  // (0, 0.5, 0)
  static constexpr UiColor kDark{0x000000FF};

  void Start() override;

 private:
  void Next();
  Ref<TkSprite> background_;
  bool toLit_ = true;
};

class Curve : public Component {
  REFLECTED;

 public:
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  std::string comment;
  float Evaluate(float t) const { return curve.Evaluate(t); }
};

class CurveAsset : public Object {
  REFLECTED;

 public:
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  float Evaluate(float t) const { return curve.Evaluate(t); }
};
