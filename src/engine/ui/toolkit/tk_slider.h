// The widget toolkit's slider: a value from 0 to 1, optionally in steps, shown by a foreground
// that fills (a filled sprite's amount, or a widget's width or height) and a thumb that moves
// along it. The foreground's box at start is the track; the thumb is its sibling. Pressing or
// dragging on the slider's collider sets the value from where the pointer is on its box.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

class TkWidget;

enum class TkSliderDirection : uint8_t {
  left_to_right,
  right_to_left,
  bottom_to_top,
  top_to_bottom
};
REFLECT_ENUM(TkSliderDirection, left_to_right, right_to_left, bottom_to_top, top_to_bottom);

class TkSlider : public Component {
  REFLECTED;

 public:
  float value = 1;
  int number_of_steps = 0;  // 0 or 1: continuous
  TkSliderDirection direction = TkSliderDirection::left_to_right;
  Ref<TkWidget> foreground;  // the bar that fills; its full size is the track
  Ref<TkWidget> thumb;

  Event<float> changed;

  float Value() const { return value; }
  void SetValue(float v);
  // Sets the value from a screen point over the track (pixels, top left).
  void SetValueFromScreen(glm::vec2 pixel);

  // The foreground's width and height at its full length: what a drag is measured against,
  // since a foreground that fills by its size shrinks with the value.
  glm::vec2 TrackSize() const;

  void OnPress(bool pressed);
  void OnDrag(glm::vec2 delta);

  void Start() override;

 private:
  void Show();
  bool measured_ = false;
  glm::vec2 track_start_{0, 0};  // the track's left (bottom) end, in the foreground's parent
  float track_length_ = 0;
  int full_ = 0;               // the foreground's size along the track at start
  glm::vec2 full_size_{0, 0};  // the foreground's width and height at start
};
