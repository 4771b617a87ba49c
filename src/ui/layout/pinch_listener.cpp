/*
 * Turns one captured pointer and a second point into pinch events. OnEvent records which pointer
 * pressed the object, and Update then polls the input: its first frame with both ends stores their
 * distance as the baseline, later ones report the change, and losing either end goes through Drop.
 */
#include "ui/layout/pinch_listener.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

REFLECT(PinchListener, UiEventHandler);

bool PinchListener::Handles(UiEventKind kind) const {
  return kind == UiEventKind::PointerDown || kind == UiEventKind::PointerUp;
}

void PinchListener::OnEvent(UiEventKind kind, UiPointer& pointer) {
  // A later press replaces the captured pointer, and the release of any other pointer is ignored.
  if (kind == UiEventKind::PointerDown) capturedPointer_ = pointer.id;
  if (kind == UiEventKind::PointerUp && capturedPointer_ == pointer.id) capturedPointer_.reset();
}

std::optional<glm::vec2> PinchListener::CapturedPosition() const {
  Input* in = Input::Current();
  if (!in || !capturedPointer_) return std::nullopt;
  // Negative ids stand for the mouse, which has no entry among the touches.
  if (*capturedPointer_ < 0) return in->MousePosition();
  for (const Touch& t : in->Touches()) {
    if (t.fingerId == *capturedPointer_) return t.position;
  }
  return std::nullopt;
}

glm::vec2 PinchListener::ScreenCenter() const {
  const UiRect* rect = GetComponent<UiRect>();
  const UiCanvas* canvas = rect ? rect->Canvas() : nullptr;
  if (!rect || !canvas) return glm::vec2(GameObject()->Position());
  const glm::vec2 px = canvas->ToPixels(rect->WorldRect().Center());
  // Canvas pixels count y downwards and the input counts it upwards: on a screen 1080 high, y 200
  // becomes 880.
  return {px.x, float(canvas->ScreenPixels().y) - px.y};
}

void PinchListener::Drop() {
  // A pinch that ended before its first update has no delta and finishes without an event.
  if (initialDiff_ && delta_) OnFinished.Fire(*delta_);
  initialDiff_.reset();
  delta_.reset();
}

void PinchListener::Update() {
  IsPinching = false;
  Input* in = Input::Current();
  const bool alt = in && in->GetKey(Key::LeftAlt);
  const int touches = in ? in->TouchCount() : 0;
  const std::optional<glm::vec2> p1 = CapturedPosition();
  if (!capturedPointer_ || !p1 || (touches < 2 && !alt)) {
    Drop();
    return;
  }
  IsPinching = true;
  glm::vec2 p2{0};
  if (alt) {
    // With the centre at x 500, a pointer at 620 puts the other end at 380.
    p2 = 2.0f * ScreenCenter() - *p1;
  } else {
    const auto& all = in->Touches();
    // Without Alt, the check above has made sure of at least two touches.
    p2 = all[0].fingerId == *capturedPointer_ ? all[1].position : all[0].position;
  }
  const glm::vec2 diff{std::abs(p1->x - p2.x), std::abs(p1->y - p2.y)};
  if (!initialDiff_) {
    initialDiff_ = diff;
    OnStarted.Fire();
    return;
  }
  // Ends that go from 200 to 260 apart on an axis give 30, the distance each one moved if both
  // moved equally.
  delta_ = (diff - *initialDiff_) * 0.5f;
  OnUpdate.Fire(*delta_);
}
