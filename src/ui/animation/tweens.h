// Simple animations and the tweens: components that move one property from a start to an
// end value over a time, shaped by a curve.
//
// IAnimation is the contract every simple animation keeps: Play with a finish callback,
// Stop (ends at once and fires it), Cancel (ends without firing it); a new Play replaces a
// pending callback without firing it. AutoAnimation owns the timing (delay, duration, loop,
// time scale, curve); each kind writes its value in Apply. A frame step of 0.2 s or more
// counts as 0.03 s, so a hitch does not make a tween jump. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "ui/animation/anim_sound.h"
#include "ui/animation/bezier_path.h"
#include "ui/widgets/numeric_string.h"

class CanvasGroup;
class MeshImage;
class UiGraphic;
class UiRect;
class UiText;

class IAnimation : public Component {
  REFLECTED;

 public:
  virtual std::string AnimationName() const { return {}; }
  virtual void Play(Callback<> onFinish) = 0;
  virtual void Stop() = 0;
  void PlayFromEditor() { Play({}); }
};

class LoopableAnimation : public IAnimation {
  REFLECTED;

 public:
  std::string animationName;
  bool loop = false;
  std::string AnimationName() const override { return animationName; }
  void SetName(std::string name) { animationName = std::move(name); }
};

class AutoAnimation : public LoopableAnimation {
  REFLECTED;

 public:
  bool runOnStart = true;
  bool ignoreTimeScale = false;
  float time = 0.5f;  // seconds of one run
  AnimationCurve changeCurve = AnimationCurve::Linear(0, 0, 1, 1);
  bool syncRandomDelay = false;
  float delay = 0;                // seconds; counted down in place whenever it is positive
  std::vector<AnimSound> Sounds;  // timed from the start of each run

  void Play(Callback<> onFinish) override;
  void Play() { Play({}); }
  void Stop() override;
  // Ends the run; with `finalize` the end value is applied first. The callback stays.
  void Cancel(bool finalize);
  void Sample(float progress);
  void FinalizeAnimation() { Sample(1); }
  void FireCallback();
  void CopyProps(const AutoAnimation& other);

  float TotalTime() const { return time; }
  void SetTotalTime(float t) { time = t; }
  float TimeSpent() const { return timeSpent_; }
  // The sound cues of the current run that have played.
  const std::vector<const AnimSound*>* PlayedSounds() const {
    return playedSounds_ ? &*playedSounds_ : nullptr;
  }
  void SetTimeSpent(float t) { timeSpent_ = t; }
  bool Playing() const { return timeSpent_ >= 0 && timeSpent_ <= time; }
  // One step of the given seconds (the frame loop's step in Update).
  void Advance(float step);

  void Start() override;
  void Update() override;

  static float LerpUnclamped(float a, float b, float k) { return a * (1 - k) + b * k; }

 protected:
  virtual void Apply(float value) = 0;
  virtual void StartHook();

 private:
  float timeSpent_ = -1;
  std::optional<std::vector<const AnimSound*>> playedSounds_;
  Callback<> callback_;
};

class AutoAlphaCanvas : public AutoAnimation {
  REFLECTED;

 public:
  Ref<CanvasGroup> target;
  float from = 0, to = 1;
  void Play(float fromAlpha, float toAlpha, Callback<> onFinish);
  using AutoAnimation::Play;
  float Current();

 protected:
  void Apply(float k) override;

 private:
  CanvasGroup* Target();
};

enum class ColorAlgorithm : int32_t { Replace = 0, Add = 1, Multiply = 2 };
REFLECT_ENUM(ColorAlgorithm, Replace, Add, Multiply);

class AutoColor : public AutoAnimation {
  REFLECTED;

 public:
  Ref<UiGraphic> target;
  Ref<UiGraphic> grabColorFrom;
  bool IgnoreAlpha = false;
  UiColor from{0xFFFFFFFF}, to{0x000000FF};
  ColorAlgorithm algorithm = ColorAlgorithm::Replace;
  UiColor original{0xFFFFFFFF};

 protected:
  void Apply(float k) override;
  void StartHook() override;

 private:
  UiGraphic* Target();
};

// Counts a label from one whole number to another, optionally as an amount of a currency.
enum class CountCurrency : int32_t { None = 0, CASH = 1, GOLD = 2 };
REFLECT_ENUM(CountCurrency, None, CASH, GOLD);

class AutoCount : public AutoAnimation {
  REFLECTED;

 public:
  int from = 0, to = 0;
  CountCurrency currency = CountCurrency::None;
  Ref<UiText> label;

  AutoCount* Count(int fromValue, int toValue);
  AutoCount* CountAsCurrency(int fromValue, int toValue, CountCurrency c);
  // A pattern for the number (clears the currency).
  void SetNumericFormat(std::string integral, std::string fractional);
  const std::string& Shown() const;

 protected:
  void Apply(float k) override;

 private:
  UiText* Label();
  std::unique_ptr<NumericString> format_;
};

class AutoPosition : public AutoAnimation {
  REFLECTED;

 public:
  Ref<UiRect> target;
  glm::vec2 from{0}, to{0};
  AnimationCurve xCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve yCurve = AnimationCurve::Linear(0, 0, 1, 1);
  void Init(UiRect* rect, glm::vec2 fromPos, glm::vec2 toPos, float duration = -1);
  // Sends the target between two places that may lie under other parents: `from` and `to`
  // become the positions at which the target's centre stands on the centre of each rectangle,
  // as the last layout pass left them. The target itself does not move.
  void InitWorldPositions(UiRect* fromPlace, UiRect* toPlace);

 protected:
  void Apply(float k) override;

 private:
  UiRect* Target();
};

class AutoRotation : public AutoAnimation {
  REFLECTED;

 public:
  Ref<UiRect> target;
  float from = 0, to = 0;  // degrees, clockwise

 protected:
  void Apply(float k) override;
};

class AutoScale : public AutoAnimation {
  REFLECTED;

 public:
  Ref<UiRect> target;
  glm::vec2 from{1}, to{1};
  AnimationCurve xCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve yCurve = AnimationCurve::Linear(0, 0, 1, 1);

 protected:
  void Apply(float k) override;
};

// The object's world position, each axis shaped by its own curve.
class AutoPosition3D : public AutoAnimation {
  REFLECTED;

 public:
  glm::vec3 From{0}, To{0};
  AnimationCurve xCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve yCurve = AnimationCurve::Linear(0, 0, 1, 1);
  AnimationCurve zCurve = AnimationCurve::Linear(0, 0, 1, 1);

 protected:
  void Apply(float k) override;
};

// Moves along a Bezier path: a UI element's anchored position (the path's x and y, in canvas
// units), any other object's world position. Without a path it makes one round where it is.
class AutoPositionBezier : public AutoAnimation {
  REFLECTED;

 public:
  BezierPath Path;
  void ResetPath();
  void Awake() override;

 protected:
  void Apply(float k) override;
};

// The sprite rectangle of a mesh image.
class AutoUV : public AutoAnimation {
  REFLECTED;

 public:
  Ref<MeshImage> target;
  glm::vec4 from{0, 0, 1, 1}, to{0, 0, 1, 1};

 protected:
  void Apply(float k) override;
};

class AutoTimeScale : public AutoAnimation {
  REFLECTED;

 public:
  float from = 1, to = 1;
  AutoTimeScale* Init(float fromScale, float toScale);

 protected:
  void Apply(float k) override;
};

// Hands the curve's value to code.
class AutoAnimationCode : public AutoAnimation {
  REFLECTED;

 public:
  Callback<float> ApplyAnimation;

 protected:
  void Apply(float k) override { ApplyAnimation.Fire(k); }
};
