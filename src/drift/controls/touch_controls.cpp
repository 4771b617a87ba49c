/*
 * Turns pointer events and device tilt into button states, steering and pedal values for the drift
 * HUD. A TouchControlArea on the parent passes events to its AppearingTouchControl, which keeps
 * the ids of the fingers down and fires OnDown, OnMove and OnUp. CapturedPointer listens to those
 * for the wheel and the steering slider, which turn the sideways drag since the press into
 * steering. The gyroscope reads gravity instead, and the acceleration slider handles its own
 * events. Steering is computed as 1 - 2t, where t runs from 0 at full left to 1 at full right.
 */
#include "drift/controls/touch_controls.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "ui/sprites/ui_asset_manager.h"

REFLECT(AppearingTouchControl, Component, FIELD(Interactable));
REFLECT(TouchControlArea, UiEventHandler, OPTIONAL(control));
REFLECT(WheelControl, Component, FIELD(rect), FIELD(sideTurnInPixels));
REFLECT(SteeringSliderControl, Component, FIELD(track), FIELD(knob));
REFLECT(GyroscopeControl, Component, OPTIONAL(indicator));
REFLECT(AccelerationBrakeControl, UiEventHandler, FIELD(track), FIELD(knob), FIELD(icon));

namespace {

// Flat at both ends and symmetric about the middle: 0.25 gives 0.156, while 0.5 stays 0.5, so a
// centred control still steers 0.
float SmoothStep(float t) {
  return t * t * (3 - 2 * t);
}

float Ease(const std::function<float(float)>& ease, float t) {
  return ease ? ease(t) : SmoothStep(t);
}

// Pixels per canvas unit of the canvas a rectangle is drawn on.
float ScaleOf(const UiRect* rect) {
  // Falls back to 1 without a rectangle, a canvas or a positive scale, so callers can divide by
  // the result.
  const UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
  return canvas && canvas->Scale() > 0 ? canvas->Scale() : 1.0f;
}

}  // namespace

// ---- AppearingTouchControl ----

UiRect* AppearingTouchControl::Rect() const {
  return GameObject()->GetComponent<UiRect>();
}

void AppearingTouchControl::Awake() {
  if (UiRect* r = Rect()) r->SetAlpha(HIGHLIGHT_ALPHA);
}

void AppearingTouchControl::Start() {
  // The control's screen area takes the presses anywhere inside it.
  SceneObject* parent = GameObject()->Parent();
  if (!parent) return;
  TouchControlArea* area = parent->GetComponent<TouchControlArea>();
  // Added on demand, so a template can be placed under a bare rectangle, as HudControlsBuilder
  // does.
  if (!area) area = parent->AddComponent<TouchControlArea>().get();
  area->control = this;
  if (UiRect* r = parent->GetComponent<UiRect>()) r->blocks_pointer = true;
}

void AppearingTouchControl::Highlight(bool on) {
  SetAlpha(on ? HIGHLIGHT_ALPHA : FADE_ALPHA);
}

void AppearingTouchControl::SetAlpha(float alpha) {
  if (UiRect* r = Rect()) r->SetAlpha(alpha);
}

float AppearingTouchControl::Alpha() const {
  const UiRect* r = Rect();
  return r ? r->Alpha() : 0;
}

void AppearingTouchControl::PointerDown(const UiPointer& pointer) {
  if (!Interactable) return;
  // A repeated press of the same id is ignored, which keeps one stored entry, and later one OnUp,
  // per finger.
  if (std::find(pointers_.begin(), pointers_.end(), pointer.id) != pointers_.end()) return;
  pointers_.push_back(pointer.id);
  // The button shows up where the finger lands inside its area.
  UiRect* rect = Rect();
  SceneObject* parent = GameObject()->Parent();
  UiRect* area = parent ? parent->GetComponent<UiRect>() : nullptr;
  if (rect && area) {
    // Pointer positions are screen pixels and are scaled to canvas units first. At scale 2 a press
    // at (600, 400) is (300, 200); with the area's centre at (250, 220) the button moves to (50,
    // -20).
    const glm::vec2 at = pointer.position / ScaleOf(area);
    rect->SetPos(at - area->WorldRect().Center());
  }
  if (rect) rect->SetAlpha(HIGHLIGHT_ALPHA);
  OnDown.Fire(pointer);
}

void AppearingTouchControl::PointerMove(const UiPointer& pointer) {
  // The newest press is last in the list; once it is lifted, moves of the one before it are
  // reported again.
  if (!pointers_.empty() && pointers_.back() == pointer.id) OnMove.Fire(pointer);
}

void AppearingTouchControl::PointerUp(const UiPointer& pointer) {
  if (!Interactable) return;
  auto it = std::find(pointers_.begin(), pointers_.end(), pointer.id);
  if (it == pointers_.end()) return;
  // Removed before OnUp fires, because listeners such as CapturedPointer ask Pressed() to learn
  // whether another finger remains.
  pointers_.erase(it);
  if (pointers_.empty() && !deviceHeld_) Release();
  OnUp.Fire();
}

void AppearingTouchControl::SetHeldByDevice(bool held) {
  if (held == deviceHeld_) return;
  deviceHeld_ = held;
  if (held) {
    SetAlpha(HIGHLIGHT_ALPHA);
  } else if (pointers_.empty()) {
    Release();
  }
}

void AppearingTouchControl::Release() {
  if (UiRect* r = Rect()) {
    r->SetAlpha(FADE_ALPHA);
    // Zero is the home place, since PointerDown positions the button as an offset from the area's
    // centre.
    r->SetPos({0, 0});
    r->SetRotation(0);
  }
}

void AppearingTouchControl::OnDisable() {
  // A control taken away mid-press lets go of everything it held.
  if (!Interactable || pointers_.empty()) return;
  // Counted before clearing, so listeners see the fingers gone yet still get one OnUp per OnDown:
  // two fingers held give two.
  const size_t held = pointers_.size();
  pointers_.clear();
  Release();
  for (size_t i = 0; i < held; ++i) OnUp.Fire();
}

// ---- TouchControlArea ----

bool TouchControlArea::Handles(UiEventKind kind) const {
  return kind == UiEventKind::PointerDown || kind == UiEventKind::PointerUp ||
         kind == UiEventKind::BeginDrag || kind == UiEventKind::Drag ||
         kind == UiEventKind::EndDrag;
}

void TouchControlArea::OnEvent(UiEventKind kind, UiPointer& pointer) {
  AppearingTouchControl* c = control.get();
  // The area can stay active while the control inside it is hidden; events are dropped then.
  if (!c || !c->GameObject()->ActiveInHierarchy()) return;
  switch (kind) {
    case UiEventKind::PointerDown:
      c->PointerDown(pointer);
      break;
    case UiEventKind::PointerUp:
      c->PointerUp(pointer);
      break;
    // The three drag kinds all count as moves, so the position at the end of a drag is followed
    // too.
    default:
      c->PointerMove(pointer);
      break;
  }
}

// ---- CapturedPointer ----

void CapturedPointer::Follow(AppearingTouchControl& control, Object* owner, Callback<> pressed,
                             Callback<> released) {
  Ref<AppearingTouchControl> touch(&control);
  // The handlers keep this pointer, so the CapturedPointer must not move or die before they do;
  // here it is a member of the owner. A newer press takes over the capture with its own starting
  // point, so Dx begins at 0 again.
  control.OnDown += {owner, [this, pressed](const UiPointer& p) {
                       *this = {true, p.id, p.position, p.position};
                       pressed.Fire();
                     }};
  control.OnMove += {owner, [this](const UiPointer& p) {
                       if (held && p.id == id) now = p.position;
                     }};
  control.OnUp += {owner, [this, touch, released] {
                     // With another finger down, or a key driving the button, the capture stays
                     // and released does not run yet.
                     if (touch.get() && touch->Pressed()) return;
                     held = false;
                     released.Fire();
                   }};
}

// ---- WheelControl ----

void WheelControl::Awake() {
  // The wheel's picture must be assigned before Awake, which uses it without a check.
  rect->SetRotation(0);
  touch_ = GameObject()->GetComponent<AppearingTouchControl>();
  if (AppearingTouchControl* touch = touch_.get())
    pointer_.Follow(*touch, this, {{this, [this] { Update(); }}},
                    {{this, [this] { rect->SetRotation(0); }}});
}

float WheelControl::Steering() const {
  if (!Enabled() || !GameObject()->ActiveInHierarchy() || !pointer_.held) return 0;
  const float p = static_cast<float>(sideTurnInPixels);
  // Measured in raw screen pixels, not canvas units. With 220 a drag of 110 to the right gives 330
  // / 440 = 0.75, eased to 0.844 by default, so the steering is about -0.69.
  const float t = p == 0 ? 0 : std::clamp((pointer_.Dx() + p) / (2 * p), 0.0f, 1.0f);
  return 1 - 2 * std::clamp(Ease(ease, t), 0.0f, 1.0f);
}

void WheelControl::Update() {
  // Turned counter-clockwise for the left.
  if (UiRect* r = rect.get(); r && pointer_.held) r->SetRotation(-Steering() * 90);
}

// ---- SteeringSliderControl ----

void SteeringSliderControl::Awake() {
  touch_ = GameObject()->GetComponent<AppearingTouchControl>();
  SetValue(0.5f);
  // A press starts from the middle, and a release goes back there.
  if (AppearingTouchControl* touch = touch_.get())
    pointer_.Follow(*touch, this,
                    {{this,
                      [this] {
                        SetValue(0.5f);
                        Update();
                      }}},
                    {{this, [this] { SetValue(0.5f); }}});
}

void SteeringSliderControl::SetValue(float v) {
  value_ = std::clamp(v, 0.0f, 1.0f);
  UiRect* t = track.get();
  // The knob's position is an offset from the track's middle: 0.75 on a track 300 wide puts it at
  // 75.
  if (UiRect* k = knob.get(); k && t) k->SetPos({(value_ - 0.5f) * t->Size().x, k->Pos().y});
}

void SteeringSliderControl::Update() {
  if (!pointer_.held) return;
  UiRect* t = track.get();
  // Half the track in screen pixels.
  const float h = t ? t->WorldRect().Width() * ScaleOf(t) / 2 : 0;
  // Dx is in pixels, so the half track is too. A 300-unit track at scale 2 has h = 300, and a drag
  // of 150 to the right gives 450 / 600 = 0.75, a steering of -0.5. Unlike the wheel, no easing is
  // applied.
  SetValue(h == 0 ? 0 : (h + std::clamp(pointer_.Dx(), -h, h)) / (2 * h));
}

float SteeringSliderControl::Steering() const {
  // A drag to the left of the press point steers left.
  return 1 - 2 * std::clamp(value_, 0.0f, 1.0f);
}

// ---- GyroscopeControl ----

void GyroscopeControl::Awake() {
  // Steering reads the gravity vector, so the sensor is switched on as soon as the control wakes.
  if (Input* input = Input::Current()) input->SetGyroscopeEnabled(true);
}

float GyroscopeControl::Steering() const {
  const Input* input = Input::Current();
  const float gx = input ? input->Gravity().x : 0;
  // At the default sensitivity and easing, a gravity x of 0.1 gives 0.6875, eased to 0.768, so the
  // steering is about -0.54, to the right. A level device gives 0.5 and steers 0.
  return 1 - 2 * std::clamp(Ease(ease, (gx * GyroSensitivity + 1) * 0.5f), 0.0f, 1.0f);
}

void GyroscopeControl::Update() {
  if (UiRect* r = indicator.get()) r->SetRotation(-Steering() * 45);
}

// ---- AccelerationBrakeControl ----

void AccelerationBrakeControl::Awake() {
  // The middle is neutral: neither Acceleration nor Brake reports anything.
  SetValue(0.5f);
}

void AccelerationBrakeControl::SetValue(float v) {
  value_ = std::clamp(v, 0.0f, 1.0f);
  UiRect* t = track.get();
  if (UiRect* k = knob.get(); k && t) k->SetPos({(value_ - 0.5f) * t->Size().x, k->Pos().y});
}

bool AccelerationBrakeControl::Handles(UiEventKind kind) const {
  return kind == UiEventKind::PointerDown || kind == UiEventKind::BeginDrag ||
         kind == UiEventKind::Drag || kind == UiEventKind::EndDrag ||
         kind == UiEventKind::PointerUp;
}

void AccelerationBrakeControl::OnEvent(UiEventKind kind, UiPointer& pointer) {
  // It stays where it is left: nothing recentres it on release.
  if (kind != UiEventKind::PointerUp) Follow(pointer);
}

void AccelerationBrakeControl::Follow(const UiPointer& pointer) {
  UiRect* t = track.get();
  if (!t) return;
  const ui::Rect box = t->WorldRect();
  const float x = pointer.position.x / ScaleOf(t);
  // Uses the absolute place on the track, so a tap makes the knob jump there. With the track from
  // 100 to 500 units, a pointer at 400 gives 0.75, half throttle. SetValue clamps positions past
  // the ends, and a track without width gives neutral.
  SetValue(box.Width() > 0 ? (x - box.x0) / box.Width() : 0.5f);
}

float AccelerationBrakeControl::Acceleration() const {
  return value_ > 0.5f ? (value_ - 0.5f) * 2 : 0;
}

float AccelerationBrakeControl::Brake() const {
  // Each half of the track is stretched to 0..1, so 0.2 brakes with 0.6 and Acceleration is 0; the
  // two are never positive together.
  return value_ < 0.5f ? (0.5f - value_) * 2 : 0;
}

void AccelerationBrakeControl::Update() {
  const std::string name = Brake() > 0 ? "BrakeSlider" : "AccelerationSlider";
  if (name == lastIcon_) return;
  // Remembered before the lookup, so a sprite the atlas lacks is not searched for again each
  // frame, only when the name changes.
  lastIcon_ = name;
  UiPicture* i = icon.get();
  UIAssetManager* assets = assetManager.get();
  if (!i || !assets) return;
  if (Ptr<UiSprite> sprite = assets->LoadSpriteFromAtlas(name, "HUDDrift")) sprite->ApplyTo(i);
}
