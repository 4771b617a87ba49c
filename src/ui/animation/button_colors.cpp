/*
 * Colours toolkit widgets in two ways. ButtonColorAnimation gathers its widgets in Awake, and its
 * Update gives them one shared colour computed from the game time alone, so objects with equal
 * settings stay in step. ButtonColorHighlighter runs as a chain: the finish of one tween calls
 * Next, which starts the following one.
 */
#include "ui/animation/button_colors.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/toolkit/tk_tween.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "ui/binding/ui_button_qor.h"

REFLECT(ButtonColorAnimation, Component, FIELD(animatedColor), FIELD(defaultColor),
        FIELD(changeSpeed), FIELD(repeatSpeed), FIELD(recoursive));
REFLECT(ButtonColorHighlighter, Component);
REFLECT(Curve, Component, FIELD(curve), FIELD(comment));
REFLECT(CurveAsset, Object, FIELD(curve));

UiColor LerpColor(UiColor from, UiColor to, float weight) {
  const float k = std::clamp(weight, 0.0f, 1.0f);
  uint32_t out = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const float a = float((from.rgba >> shift) & 0xFF);
    const float b = float((to.rgba >> shift) & 0xFF);
    const auto c = uint32_t(std::lround(a + (b - a) * k));
    out |= std::min<uint32_t>(c, 255) << shift;
  }
  return out;
}

// --- ButtonColorAnimation ---

void ButtonColorAnimation::Awake() {
  button_ = GetComponent<NoBindingButton>();
  buttonOld_ = GetComponent<UIButtonQor>();
  widgets_.clear();
  if (TkSprite* own = GetComponent<TkSprite>()) widgets_.emplace_back(own);
  if (recoursive) {
    for (const Ptr<SceneObject>& child : GameObject()->Children()) {
      for (TkWidget* w : child->GetComponentsInChildren<TkWidget>(true)) widgets_.emplace_back(w);
    }
  }
}

UiColor ButtonColorAnimation::ColorAt(float seconds) const {
  // The phase runs over 0..2 * repeatSpeed and folds back at repeatSpeed. With both speeds 1,
  // second 1.5 gives r = 1.5 and p = 1 - 0.5 = 0.5, half way between the colours. A repeatSpeed
  // above 1 holds defaultColor while p is past 1; one of 0 or less stays on animatedColor.
  const float period = 2 * repeatSpeed;
  float r = period > 0 ? std::fmod(seconds * changeSpeed, period) : 0;
  // fmod keeps the sign of its dividend, so a negative changeSpeed has to be wrapped into the
  // period.
  if (r < 0) r += period;
  r = std::clamp(r, 0.0f, std::max(period, 0.0f));
  const float p = repeatSpeed - std::abs(r - repeatSpeed);
  return LerpColor(animatedColor, defaultColor, std::clamp(p, 0.0f, 1.0f));
}

void ButtonColorAnimation::Update() {
  NoBindingButton* plain = button_.get();
  UIButtonQor* bound = buttonOld_.get();
  if (plain && bound && plain->IsHighlighted() && bound->IsHighlighted()) return;
  const UiColor c = ColorAt(float(Time::time()));
  for (const Ref<TkWidget>& w : widgets_) {
    if (TkWidget* widget = w.get()) widget->SetColor(c);
  }
}

// --- ButtonColorHighlighter ---

void ButtonColorHighlighter::Start() {
  background_ = GetComponent<TkSprite>();
  toLit_ = true;
  Next();
}

void ButtonColorHighlighter::Next() {
  // Next is also a tween's finish callback, so the chain ends here once the sprite or this
  // component is gone.
  if (!background_ || IsDestroyed()) return;
  TkTweenColor* tween = TkTweenColor::Begin(GameObject(), 0.5f, toLit_ ? kLit : kDark);
  toLit_ = !toLit_;
  if (tween) tween->AddOnFinished({{this, &ButtonColorHighlighter::Next}}, true);
}
