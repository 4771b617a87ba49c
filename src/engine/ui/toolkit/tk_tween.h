// The widget toolkit's tweens: a value driven from `from` to `to` over a duration, once, in a
// loop or back and forth, shaped by an easing or a curve. A tween runs while its component is
// enabled; played once to its end it switches itself off and calls its finish callbacks.
// Callbacks added with `AddOnFinished(..., true)` are called once and dropped.
//
//   TkTweenAlpha::Begin(panel_object, 0.3f, 0.0f)->AddOnFinished({this, &Hud::Hidden}, true);
//
// Concrete tweens: alpha (widget or panel), position (local, toolkit units), scale, colour
// (widget) and a plain value handed to a callback. Alpha, position and scale also move a plain
// canvas element, through its rectangle, and colour tints its graphic (picture, plate, text).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

enum class TkTweenStyle : uint8_t { once, loop, ping_pong };
REFLECT_ENUM(TkTweenStyle, once, loop, ping_pong);
enum class TkEase : uint8_t {
  linear,
  ease_in,
  ease_out,
  ease_in_out,
  bounce_in,
  bounce_out,
  curve
};
REFLECT_ENUM(TkEase, linear, ease_in, ease_out, ease_in_out, bounce_in, bounce_out, curve);

class SceneObject;

namespace tk {
// The eased share of a linear factor 0..1.
float Ease(TkEase method, float factor);

// What the tweens change, on a widget, a panel, or else a canvas element's rectangle. A
// rectangle's position is its `pos` with y turned up, as toolkit positions count; an object
// with none of them keeps its own local transform.
glm::vec3 LocalPositionOf(const SceneObject& object);
void SetLocalPositionOf(SceneObject& object, glm::vec3 position);
float AlphaOf(const SceneObject& object);
void SetAlphaOf(SceneObject& object, float alpha);
void SetScaleOf(SceneObject& object, glm::vec3 scale);
}  // namespace tk

class TkTween : public Component {
  REFLECTED;

 public:
  float duration = 1;  // seconds
  float delay = 0;     // seconds before it starts, each time it is played
  TkTweenStyle style = TkTweenStyle::once;
  TkEase method = TkEase::linear;
  AnimationCurve curve;  // used by the curve method: factor in, share out
  bool ignore_time_scale = true;
  int tween_group = 0;

  Event<> finished;  // every time it ends

  // Plays forward (from `from` to `to`) or backward, from where it is.
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  // Back to the start of the direction it plays in; samples it there.
  void ResetToBeginning();
  // Jumps to a factor (0..1) and applies it.
  void Sample(float factor, bool is_finished);
  float TweenFactor() const { return factor_; }
  bool Forward() const { return amount_per_delta_ >= 0; }
  // A finish callback; a one-shot one is dropped after it was called.
  void AddOnFinished(Callback<> callback, bool one_shot);

  void OnEnable() override;
  void Update() override;

 protected:
  // Applies the eased share (0 at `from`, 1 at `to`; easings may overshoot).
  virtual void OnUpdate(float share, bool is_finished) = 0;
  // Begins a tween of type T on `object`, made when it has none.
  template <class T>
  static T* BeginOn(SceneObject* object, float duration);

 private:
  void Finish();

  float factor_ = 0;
  float amount_per_delta_ = 1;
  float start_time_ = -1;
  std::vector<Callback<>> one_shots_;
  std::vector<Callback<>> kept_;
};

class TkTweenAlpha : public TkTween {
  REFLECTED;

 public:
  float from = 1, to = 1;
  static TkTweenAlpha* Begin(SceneObject* object, float duration, float alpha);

 protected:
  void OnUpdate(float share, bool is_finished) override;
};

class TkTweenPosition : public TkTween {
  REFLECTED;

 public:
  glm::vec3 from{0}, to{0};
  static TkTweenPosition* Begin(SceneObject* object, float duration, glm::vec3 position);

 protected:
  void OnUpdate(float share, bool is_finished) override;
};

class TkTweenScale : public TkTween {
  REFLECTED;

 public:
  glm::vec3 from{1}, to{1};
  static TkTweenScale* Begin(SceneObject* object, float duration, glm::vec3 scale);

 protected:
  void OnUpdate(float share, bool is_finished) override;
};

class TkTweenColor : public TkTween {
  REFLECTED;

 public:
  UiColor from{0xFFFFFFFF}, to{0xFFFFFFFF};
  static TkTweenColor* Begin(SceneObject* object, float duration, UiColor color);

 protected:
  void OnUpdate(float share, bool is_finished) override;
};

// A plain number for the caller to use: each step hands `from + (to - from) * share` on.
class TkTweenValue : public TkTween {
  REFLECTED;

 public:
  float from = 0, to = 1;
  float value = 0;
  Event<float> stepped;

 protected:
  void OnUpdate(float share, bool is_finished) override;
};
