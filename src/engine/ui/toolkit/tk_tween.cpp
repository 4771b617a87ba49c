/*
 * Moves a value of a scene object between two ends over time. Each Update turns elapsed time into
 * a linear factor, wraps, reflects or ends it by style, and Sample eases it into a share for the
 * concrete tween's OnUpdate. The Begin functions take the present value as `from` and reuse the
 * object's tween of that kind, so a second Begin redirects it. Direction is the sign of
 * amount_per_delta_, and a negative start_time_ means the delay has not begun counting.
 */
#include "engine/ui/toolkit/tk_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

REFLECT(TkTween, Component, FIELD(duration), FIELD(delay), FIELD(style), FIELD(method),
        FIELD(curve), FIELD(ignore_time_scale), FIELD(tween_group), METHOD(PlayForward),
        METHOD(PlayReverse), METHOD(ResetToBeginning));
REFLECT(TkTweenAlpha, TkTween, FIELD(from), FIELD(to));
REFLECT(TkTweenPosition, TkTween, FIELD(from), FIELD(to));
REFLECT(TkTweenScale, TkTween, FIELD(from), FIELD(to));
REFLECT(TkTweenColor, TkTween, FIELD(from), FIELD(to));
REFLECT(TkTweenValue, TkTween, FIELD(from), FIELD(to), FIELD(value));

namespace tk {

namespace {
// Four parabolas that meet at 1 on their borders, since 7.5625 is 2.75 squared: t = 1/2.75 gives
// 1. The later arcs dip to 0.75, 0.9375 and 0.984375, and t = 1 ends at 0.015625 + 0.984375 = 1.
float BounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}
}  // namespace

// At f = 0.5 ease_in gives about 0.29, ease_out 0.71 and ease_in_out 0.5. The curve method falls
// to the linear case, which Sample relies on when the curve has no keys.
float Ease(TkEase method, float f) {
  constexpr float kPi = 3.14159265f;
  switch (method) {
    case TkEase::ease_in:
      return 1 - std::sin(0.5f * kPi * (1 - f));
    case TkEase::ease_out:
      return std::sin(0.5f * kPi * f);
    case TkEase::ease_in_out:
      return 0.5f - 0.5f * std::cos(kPi * f);
    case TkEase::bounce_in:
      return 1 - BounceOut(1 - f);
    case TkEase::bounce_out:
      return BounceOut(f);
    case TkEase::linear:
    case TkEase::curve:
    default:
      return f;
  }
}

}  // namespace tk

// Widget and panel are asked before the rectangle because a widget's object carries a UiRect too.
// A rectangle's y is turned: pos {10, 20} reads as {10, -20, 0}. SetLocalPositionOf must keep the
// same order, or a tween would read one place and write another.
glm::vec3 tk::LocalPositionOf(const SceneObject& object) {
  if (auto* w = object.GetComponent<TkWidget>()) return w->LocalPosition();
  if (auto* p = object.GetComponent<TkPanel>()) return p->LocalPosition();
  if (auto* r = object.GetComponent<UiRect>()) return {r->Pos().x, -r->Pos().y, 0};
  return object.LocalPosition();
}

void tk::SetLocalPositionOf(SceneObject& object, glm::vec3 position) {
  if (auto* w = object.GetComponent<TkWidget>()) {
    w->SetLocalPosition(position);
  } else if (auto* p = object.GetComponent<TkPanel>()) {
    p->SetLocalPosition(position);
  } else if (auto* r = object.GetComponent<UiRect>()) {
    r->SetPos({position.x, -position.y});
  } else {
    object.SetLocalPosition(position);
  }
}

float tk::AlphaOf(const SceneObject& object) {
  if (auto* w = object.GetComponent<TkWidget>()) return w->Alpha();
  if (auto* p = object.GetComponent<TkPanel>()) return p->Alpha();
  if (auto* r = object.GetComponent<UiRect>()) return r->Alpha();
  return 1;
}

// A widget passes its alpha on to its rectangle itself, so the rectangle is written from here only
// when there is neither widget nor panel.
void tk::SetAlphaOf(SceneObject& object, float alpha) {
  auto* w = object.GetComponent<TkWidget>();
  auto* p = object.GetComponent<TkPanel>();
  if (w) w->SetAlpha(alpha);
  if (p) p->SetAlpha(alpha);
  if (w || p) return;
  if (auto* r = object.GetComponent<UiRect>()) r->SetAlpha(alpha);
}

// The rectangle is written as well because a widget's LateUpdate compares position only and would
// not notice a new scale.
void tk::SetScaleOf(SceneObject& object, glm::vec3 scale) {
  object.SetLocalScale(scale);
  if (auto* r = object.GetComponent<UiRect>()) r->SetScale({scale.x, scale.y});
}

void TkTween::OnEnable() {
  start_time_ = -1;
}

// factor_ stays as it is, so a tween turned round halfway runs back from there, after its delay.
void TkTween::Play(bool forward) {
  amount_per_delta_ = std::abs(amount_per_delta_) * (forward ? 1.0f : -1.0f);
  start_time_ = -1;
  SetEnabled(true);
}

void TkTween::ResetToBeginning() {
  start_time_ = -1;
  factor_ = Forward() ? 0.0f : 1.0f;
  Sample(factor_, false);
}

void TkTween::Sample(float factor, bool is_finished) {
  factor_ = std::clamp(factor, 0.0f, 1.0f);
  const float f = factor_;
  const float share =
      method == TkEase::curve && !curve.Keys().empty() ? curve.Evaluate(f) : tk::Ease(method, f);
  OnUpdate(share, is_finished);
}

void TkTween::AddOnFinished(Callback<> callback, bool one_shot) {
  (one_shot ? one_shots_ : kept_).push_back(std::move(callback));
}

void TkTween::Update() {
  const float dt =
      static_cast<float>(ignore_time_scale ? Time::unscaledDeltaTime() : Time::deltaTime());
  const float now = static_cast<float>(ignore_time_scale ? Time::unscaledTime() : Time::time());
  // The first Update after a start only fixes the moment to begin; movement comes on a later one.
  if (start_time_ < 0) {
    start_time_ = now + delay;
    return;
  }
  if (now < start_time_) return;
  // With duration 0.5 and dt 0.1 the factor moves by 0.2; without a duration, a speed of 1000
  // crosses the whole range in any frame longer than a millisecond.
  const float speed = duration > 0 ? 1.0f / duration : 1000.0f;
  factor_ += (amount_per_delta_ >= 0 ? 1.0f : -1.0f) * speed * dt;
  if (style == TkTweenStyle::loop) {
    // Taking off the floor keeps the overshoot: 1.3 goes on at 0.3, and -0.2, running backward, at
    // 0.8.
    if (factor_ > 1) factor_ -= std::floor(factor_);
    if (factor_ < 0) factor_ -= std::floor(factor_);
  } else if (style == TkTweenStyle::ping_pong) {
    if (factor_ > 1) {
      // Reflects the overshoot and turns round: 1.2 becomes 0.8, heading down.
      factor_ = 2 - factor_;
      amount_per_delta_ = -std::abs(amount_per_delta_);
    } else if (factor_ < 0) {
      factor_ = -factor_;
      amount_per_delta_ = std::abs(amount_per_delta_);
    }
  }
  // The test is strict: a factor landing exactly on an end is sampled as a normal step, and the
  // tween finishes on the next step that passes it.
  if (style == TkTweenStyle::once && (factor_ > 1 || factor_ < 0)) {
    Sample(factor_ > 1 ? 1.0f : 0.0f, true);
    Finish();
    return;
  }
  Sample(factor_, false);
}

void TkTween::Finish() {
  // Switched off before the callbacks, so one that plays the tween again leaves it running.
  SetEnabled(false);
  // One-shot callbacks are taken out first: one of them may add another for the next play.
  std::vector<Callback<>> once;
  once.swap(one_shots_);
  finished.Fire();
  for (size_t i = 0; i < kept_.size(); ++i) kept_[i].Fire();
  for (const Callback<>& c : once) c.Fire();
}

// Style goes back to once and direction to forward, so callers set a loop after Begin; delay,
// method and curve keep what they held. A duration of 0 or less applies factor 1 at once and
// leaves the component off.
template <class T>
T* TkTween::BeginOn(SceneObject* object, float duration) {
  if (!object) return nullptr;
  T* t = object->GetComponent<T>();
  if (!t) t = object->AddComponent<T>().get();
  t->duration = duration;
  t->factor_ = 0;
  t->amount_per_delta_ = 1;
  t->start_time_ = -1;
  t->style = TkTweenStyle::once;
  if (duration <= 0) {
    t->Sample(1, true);
    t->SetEnabled(false);
    return t;
  }
  t->SetEnabled(true);
  return t;
}

namespace {
float Lerp(float a, float b, float s) {
  return a + (b - a) * s;
}
}  // namespace

TkTweenAlpha* TkTweenAlpha::Begin(SceneObject* object, float duration, float alpha) {
  if (!object) return nullptr;
  const float current = tk::AlphaOf(*object);
  auto* t = object->GetComponent<TkTweenAlpha>();
  if (!t) t = object->AddComponent<TkTweenAlpha>().get();
  // Both ends are set before BeginOn, which may sample them at once.
  t->from = current;
  t->to = alpha;
  return BeginOn<TkTweenAlpha>(object, duration);
}

void TkTweenAlpha::OnUpdate(float s, bool) {
  // A curve can run past 0..1, and alpha is held inside it; position and scale let the overshoot
  // show.
  tk::SetAlphaOf(*GameObject(), std::clamp(Lerp(from, to, s), 0.0f, 1.0f));
}

TkTweenPosition* TkTweenPosition::Begin(SceneObject* object, float duration, glm::vec3 position) {
  if (!object) return nullptr;
  const glm::vec3 current = tk::LocalPositionOf(*object);
  auto* t = object->GetComponent<TkTweenPosition>();
  if (!t) t = object->AddComponent<TkTweenPosition>().get();
  t->from = current;
  t->to = position;
  return BeginOn<TkTweenPosition>(object, duration);
}

void TkTweenPosition::OnUpdate(float s, bool) {
  tk::SetLocalPositionOf(*GameObject(), from + (to - from) * s);
}

TkTweenScale* TkTweenScale::Begin(SceneObject* object, float duration, glm::vec3 scale) {
  if (!object) return nullptr;
  const glm::vec3 current = object->LocalScale();
  auto* t = object->GetComponent<TkTweenScale>();
  if (!t) t = object->AddComponent<TkTweenScale>().get();
  t->from = current;
  t->to = scale;
  return BeginOn<TkTweenScale>(object, duration);
}

void TkTweenScale::OnUpdate(float s, bool) {
  tk::SetScaleOf(*GameObject(), from + (to - from) * s);
}

TkTweenColor* TkTweenColor::Begin(SceneObject* object, float duration, UiColor color) {
  if (!object) return nullptr;
  UiColor current{0xFFFFFFFF};
  if (auto* w = object->GetComponent<TkWidget>()) {
    current = w->Color();
  } else if (auto* g = object->GetComponent<UiGraphic>()) {
    current = g->Color();
  }
  auto* t = object->GetComponent<TkTweenColor>();
  if (!t) t = object->AddComponent<TkTweenColor>().get();
  t->from = current;
  t->to = color;
  return BeginOn<TkTweenColor>(object, duration);
}

void TkTweenColor::OnUpdate(float s, bool) {
  const UiColor color = ui::Mix(from, to, std::clamp(s, 0.0f, 1.0f));
  if (auto* w = GameObject()->GetComponent<TkWidget>()) {
    w->SetColor(color);
  } else if (auto* g = GameObject()->GetComponent<UiGraphic>()) {
    g->SetColor(color);
  }
}

void TkTweenValue::OnUpdate(float s, bool) {
  // Stored before the event, so a listener reading the field sees the same number.
  value = Lerp(from, to, s);
  stepped.Fire(value);
}
