#pragma once

// A pulse on one of the drift HUD's touch buttons, for the tutorial's recorded stretches: while
// its predicate holds and the button is not held, the button's alpha runs from faded (0.1) to
// highlighted (0.5) over `period` seconds, again and again; once the predicate fails the pulse
// stops and the button stays highlighted.
//
//   auto* pulse = control->GameObject()->AddComponent<AppearingControlAnimator>().get();
//   pulse->Init(0.6f, [] { return playerShouldAccelerate; });
//
// Added to an object that carries an `AppearingTouchControl`; without one it does nothing.
// Main thread.

#include <functional>
#include <vector>

#include "engine/runtime/component.h"
#include "wire/wire_fwd.h"

class AppearingTouchControl;

class AppearingControlAnimator : public Component {
  REFLECTED;

 public:
  // The kinds of control that carry an `AppearingTouchControl`.
  static const std::vector<wire::DriftHudControl>& AllowedControls();

  void Init(float period, std::function<bool()> shouldPlay);
  void Update() override;
  bool Playing() const { return playing_; }

 private:
  Ref<AppearingTouchControl> touch_;
  std::function<bool()> shouldPlay_;
  float period_ = 0.6f;  // s
  float elapsed_ = 0;    // s into the current run
  bool playing_ = false;
};
