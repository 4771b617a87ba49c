/*
 * Turns a pointer position or a given number into a value from 0 to 1 and shows it on a foreground
 * bar and a thumb. Start measures the foreground while it still has its full size, and Show later
 * scales from those measurements. Pointer messages go through SetValueFromScreen to SetValue,
 * which clamps, snaps, redraws and then raises the event.
 */
#include "engine/ui/toolkit/tk_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_camera.h"
#include "engine/ui/toolkit/tk_sprite.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

REFLECT(TkSlider, Component, FIELD(value), FIELD(number_of_steps), FIELD(direction),
        FIELD(foreground), FIELD(thumb), METHOD(SetValue), METHOD(OnPress), METHOD(OnDrag));

namespace {
bool Horizontal(TkSliderDirection d) {
  return d == TkSliderDirection::left_to_right || d == TkSliderDirection::right_to_left;
}
bool Reversed(TkSliderDirection d) {
  return d == TkSliderDirection::right_to_left || d == TkSliderDirection::top_to_bottom;
}
}  // namespace

void TkSlider::Start() {
  if (TkWidget* fg = foreground.get()) {
    // Measuring has to come before Show, which may shrink the foreground. The centre offset is
    // added so that the track ends are right wherever the widget's pivot is: a centre at x = 0 and
    // a width of 200 start the track at -100.
    const bool h = Horizontal(direction);
    full_ = h ? fg->Width() : fg->Height();
    full_size_ = {static_cast<float>(fg->Width()), static_cast<float>(fg->Height())};
    const glm::vec2 centre = glm::vec2(fg->LocalPosition()) + fg->CenterOffset();
    track_length_ = static_cast<float>(full_);
    track_start_ = h ? glm::vec2(centre.x - track_length_ / 2, centre.y)
                     : glm::vec2(centre.x, centre.y - track_length_ / 2);
    measured_ = true;
  }
  Show();
}

void TkSlider::SetValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (number_of_steps > 1) {
    // N steps leave N - 1 gaps. With 5 steps, 0.6 becomes 2.4 gaps, rounds to 2 and gives 0.5.
    const float steps = static_cast<float>(number_of_steps - 1);
    v = std::round(v * steps) / steps;
  }
  // Compared after snapping, so a drag within one step raises no event.
  if (v == value) return;
  value = v;
  Show();
  changed.Fire(value);
}

glm::vec2 TkSlider::TrackSize() const {
  if (measured_) return full_size_;
  const TkWidget* fg = foreground.get();
  return fg ? glm::vec2(static_cast<float>(fg->Width()), static_cast<float>(fg->Height()))
            : glm::vec2(0);
}

void TkSlider::SetValueFromScreen(glm::vec2 pixel) {
  UiRect* box = GameObject()->GetComponent<UiRect>();
  UiCanvas* canvas = box ? box->Canvas() : nullptr;
  if (!canvas) return;
  const ui::Rect r = box->WorldRect();
  const glm::vec2 p = canvas->ToUnits(pixel);
  // Canvas y runs downward, so height is measured up from y1. On a box from x = 100 to 300, a
  // pointer at 150 gives 0.25, or 0.75 when reversed. A box without extent gives 0 instead of
  // dividing by zero, and points outside are clamped by SetValue.
  float t = Horizontal(direction) ? (r.Width() > 0 ? (p.x - r.x0) / r.Width() : 0)
                                  : (r.Height() > 0 ? (r.y1 - p.y) / r.Height() : 0);
  SetValue(Reversed(direction) ? 1 - t : t);
}

void TkSlider::OnPress(bool pressed) {
  if (pressed) SetValueFromScreen(TkCamera::LastTouchPosition());
}

void TkSlider::OnDrag(glm::vec2) {
  SetValueFromScreen(TkCamera::LastTouchPosition());
}

void TkSlider::Show() {
  TkWidget* fg = foreground.get();
  if (fg) {
    if (auto* sprite = dynamic_cast<TkSprite*>(fg);
        sprite && sprite->type == TkSpriteType::filled) {
      sprite->fill_direction =
          Horizontal(direction) ? TkFillDirection::horizontal : TkFillDirection::vertical;
      sprite->invert = Reversed(direction);
      sprite->SetFillAmount(value);
    } else if (measured_) {
      // A resized foreground waits for the measurement: before Start full_ is 0, and setting that
      // size would destroy the length Start has to read. A filled sprite keeps its size and needs
      // no such wait.
      const int size = static_cast<int>(std::lround(static_cast<float>(full_) * value));
      if (Horizontal(direction)) {
        fg->SetWidth(size);
      } else {
        fg->SetHeight(size);
      }
    }
  }
  if (TkWidget* t = thumb.get(); t && measured_) {
    // Counted from the left or bottom end, so reversed directions use the complement: value 0.25
    // on a reversed track of 200 puts the thumb at 150. The other coordinates of the thumb stay as
    // they were.
    const float along = (Reversed(direction) ? 1 - value : value) * track_length_;
    glm::vec3 p = t->LocalPosition();
    if (Horizontal(direction)) {
      p.x = track_start_.x + along;
    } else {
      p.y = track_start_.y + along;
    }
    t->SetLocalPosition(p);
  }
}
