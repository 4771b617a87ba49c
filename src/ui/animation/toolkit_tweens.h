// Three tweens of the widget toolkit, each started by its Begin:
//
//   TweenPanelOffset::Begin(panel, 0.16f, {0, 300});     // scrolls a clipped panel's content
//   TweenAlphaPingPong::Begin(item, 0.1f, 4);            // blinks a widget four steps
//   TweenLabelScaleAndDigits::Begin(label, 1, 0.25f, 1, 1.2f, 10, 250);  // counts and pulses
//
// A duration of 0 or less applies the end state at once and leaves the tween switched off.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/toolkit/tk_tween.h"

class TkPanel;
class TkLabel;
class TkWidget;
class UiText;

// Blinks the widget's alpha between 0 and 1 in `count` equal steps.
class TweenAlphaPingPong : public TkTween {
  REFLECTED;

 public:
  int count = 0;
  int countPassed = 0;  // kept from a previous run
  float from = 0, to = 1;

  static TweenAlphaPingPong* Begin(SceneObject* object, float step_duration, int count);

 protected:
  void OnUpdate(float share, bool is_finished) override;

 private:
  Ref<TkWidget> widget_;
};

// Counts a label's number from start to target while its scale swings between two values. The
// label is a toolkit label or a canvas label (the race result panels count their ratings on
// one); a canvas label swings through its rectangle's scale.
class TweenLabelScaleAndDigits : public TkTween {
  REFLECTED;

 public:
  Ref<TkLabel> label;
  Ref<UiText> canvasLabel;
  float minScale = 1, maxScale = 1;
  float scaleFactorPiece = 1;  // share of the run one swing lasts
  int startNum = 0, targetNum = 0;

  static TweenLabelScaleAndDigits* Begin(TkLabel* label, float total_duration, float scale_duration,
                                         float min_scale, float max_scale, int start, int target);
  static TweenLabelScaleAndDigits* Begin(UiText* label, float total_duration, float scale_duration,
                                         float min_scale, float max_scale, int start, int target);

 protected:
  void OnUpdate(float share, bool is_finished) override;
};

// Tweens a sprite's fill amount.
class TweenSpriteFillAmount : public TkTween {
  REFLECTED;

 public:
  float from = 1, to = 1;
  static TweenSpriteFillAmount* Begin(SceneObject* object, float duration, float fill);

 protected:
  void OnUpdate(float share, bool is_finished) override;
};

// Moves a panel's clip offset, and its object the opposite way, so the content slides in a
// window that stays in place.
class TweenPanelOffset : public TkTween {
  REFLECTED;

 public:
  Ref<TkPanel> panel;
  glm::vec2 OffsetFrom{0}, OffsetTo{0};

  // A running tween with exactly this target is returned untouched.
  static TweenPanelOffset* Begin(TkPanel* panel, float duration, glm::vec2 target);
  static TweenPanelOffset* Begin(SceneObject* object, float duration, glm::vec2 target);

 protected:
  void OnUpdate(float share, bool is_finished) override;
};
