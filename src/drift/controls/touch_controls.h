#pragma once

// The drift HUD's on-screen controls, each the visible part of a control's screen area (its
// parent rectangle, placed by the controls layout):
//
// - `AppearingTouchControl`: a button (pedal, handbrake, arrow) that shows up where the finger
//   or the mouse lands inside its area, bright while held, and fades back to its place on
//   release. Two fingers on one button are two presses. A key or a pad that drives the same
//   input shows it bright too, in its place.
// - `WheelControl`: a wheel turned by dragging sideways from the press point.
// - `SteeringSliderControl`: a slider dragged sideways from the press point; it recentres on
//   release.
// - `GyroscopeControl`: steering by tilting the device.
// - `AccelerationBrakeControl`: one slider, right of its centre accelerates, left brakes; it
//   stays where it is left.
//
// Steering is positive to the left, from -1 to 1; pedals from 0 to 1. Positions and sizes are
// in canvas units. Main thread.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/ui/ui_events.h"

class UIAssetManager;
class UiPicture;
class UiRect;

class AppearingTouchControl : public Component {
  REFLECTED;

 public:
  static constexpr float FADE_ALPHA = 0.1f;
  static constexpr float HIGHLIGHT_ALPHA = 0.5f;

  bool Interactable = true;
  Event<const UiPointer&> OnDown;
  Event<> OnUp;
  // The pointer of the newest press still held, as it moved; for the wheel and sliders.
  Event<const UiPointer&> OnMove;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  // Held by a pointer, or shown held for a key or a pad that drives the same input.
  bool Pressed() const { return !pointers_.empty() || deviceHeld_; }
  // A key or a pad drives this control's input: the button shows pressed at its home place
  // while it does, and fades on release unless a pointer still holds it. No press or release
  // events fire: the input collector reads keys and pads itself.
  void SetHeldByDevice(bool held);
  bool HeldByDevice() const { return deviceHeld_; }
  void Highlight(bool on);
  // The button's alpha, as a pulse runs it.
  void SetAlpha(float alpha);
  float Alpha() const;
  // From the control's screen area.
  void PointerDown(const UiPointer& pointer);
  void PointerUp(const UiPointer& pointer);
  void PointerMove(const UiPointer& pointer);

 private:
  void Release();
  UiRect* Rect() const;
  std::vector<int> pointers_;
  bool deviceHeld_ = false;
};

// The control's screen area: hands its pointer events to the control drawn inside it.
class TouchControlArea : public UiEventHandler {
  REFLECTED;

 public:
  Ref<AppearingTouchControl> control;
  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
};

// A pointer held on a control: where it was pressed and where it is, in screen pixels.
struct CapturedPointer {
  bool held = false;
  int id = 0;
  glm::vec2 press{0}, now{0};
  float Dx() const { return held ? now.x - press.x : 0; }
  // Follows the control's pointer for `owner`: a press captures it and `pressed` runs, moves of
  // that pointer follow, and a release that leaves the control unpressed lets it go before
  // `released` runs.
  void Follow(AppearingTouchControl& control, Object* owner, Callback<> pressed,
              Callback<> released);
};

class WheelControl : public Component {
  REFLECTED;

 public:
  Ref<UiRect> rect;  // the wheel's picture
  int sideTurnInPixels = 220;
  std::function<float(float)> ease;  // none: smooth-step from 0 to 1

  void Awake() override;
  void Update() override;
  float Steering() const;

 private:
  Ref<AppearingTouchControl> touch_;
  CapturedPointer pointer_;
};

class SteeringSliderControl : public Component {
  REFLECTED;

 public:
  Ref<UiRect> track, knob;  // the knob slides along the track, centred at rest

  void Awake() override;
  void Update() override;
  float Steering() const;
  // 0 full left .. 1 full right.
  float Value() const { return value_; }

 private:
  void SetValue(float v);
  Ref<AppearingTouchControl> touch_;
  CapturedPointer pointer_;
  float value_ = 0.5f;
};

class GyroscopeControl : public Component {
  REFLECTED;

 public:
  static inline float GyroSensitivity = 3.75f;
  Ref<UiRect> indicator;  // may be unset: turned with the steering
  std::function<float(float)> ease;

  void Awake() override;
  void Update() override;
  float Steering() const;
};

class AccelerationBrakeControl : public UiEventHandler {
  REFLECTED;

 public:
  Inject<UIAssetManager> assetManager{this};
  Ref<UiRect> track, knob;  // the knob lies where the pointer left it along the track
  // "BrakeSlider" while braking, else "AccelerationSlider", from the HUDDrift atlas; the
  // template's own picture stays when the atlas lacks one.
  Ref<UiPicture> icon;

  void Awake() override;
  void Update() override;
  bool Handles(UiEventKind kind) const override;
  void OnEvent(UiEventKind kind, UiPointer& pointer) override;
  float Acceleration() const;
  float Brake() const;
  // 0 full brake .. 0.5 neither .. 1 full throttle.
  float Value() const { return value_; }
  void SetValue(float v);

 private:
  void Follow(const UiPointer& pointer);
  float value_ = 0.5f;
  std::string lastIcon_;
};
