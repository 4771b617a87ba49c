#include "drift/controls/appearing_control_animator.h"

#include <algorithm>

#include "drift/controls/touch_controls.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "wire/DriftHudControl.h"

REFLECT(AppearingControlAnimator, Component);

const std::vector<wire::DriftHudControl>& AppearingControlAnimator::AllowedControls() {
  static const std::vector<wire::DriftHudControl> kinds = {
      wire::DriftHudControl::ACCELERATION_PEDAL, wire::DriftHudControl::BRAKE_PEDAL,
      wire::DriftHudControl::HANDBRAKE, wire::DriftHudControl::LEFT_ARROW,
      wire::DriftHudControl::RIGHT_ARROW};
  return kinds;
}

void AppearingControlAnimator::Init(float period, std::function<bool()> shouldPlay) {
  touch_ = GameObject()->GetComponent<AppearingTouchControl>();
  shouldPlay_ = std::move(shouldPlay);
  period_ = std::max(period, 0.05f);
  playing_ = false;
  elapsed_ = 0;
}

void AppearingControlAnimator::Update() {
  AppearingTouchControl* touch = touch_.get();
  if (!touch || !shouldPlay_) return;
  const bool wanted = shouldPlay_();
  if (!wanted) {
    if (playing_) {
      playing_ = false;
      touch->Highlight(true);
    }
    return;
  }
  if (!playing_) {
    // A held button shows it is held, not the pulse.
    if (touch->Pressed()) return;
    playing_ = true;
    elapsed_ = 0;
  }
  // The tutorial stops the game's time while it waits for the control that pulses: the pulse
  // runs on real time, or the asked-for button would sit at its faintest.
  Runtime* runtime = Runtime::Current();
  elapsed_ += runtime ? static_cast<float>(runtime->UnscaledDeltaTime()) : 0;
  const float k = std::min(1.0f, elapsed_ / period_);
  touch->SetAlpha(AppearingTouchControl::FADE_ALPHA +
                  k * (AppearingTouchControl::HIGHLIGHT_ALPHA - AppearingTouchControl::FADE_ALPHA));
  // One run ends at full highlight; the next starts in the next frame if still wanted.
  if (k >= 1) playing_ = false;
}
