/*
 * Turns the UI's pointer events into messages by name on the collider's own object. While enabled,
 * the collider makes the object's UiRect block the pointer; Handles then filters the event kinds,
 * and OnEvent records the hit in TkCamera before it sends the message. Without a UiRect the
 * methods do nothing or return neutral values.
 */
#include "engine/ui/toolkit/tk_collider.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_camera.h"
#include "engine/ui/toolkit/tk_widget.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"

REFLECT(TkCollider, UiEventHandler, FIELD(center), FIELD(size));

namespace tk {

bool SendMessageUpwards(SceneObject* object, std::string_view method,
                        const std::vector<Value>& args) {
  bool any = false;
  // SendMessage stands before `|| any` so that it runs at every level; the other way round, the
  // first object that answers would cut off its parents.
  for (SceneObject* o = object; o; o = o->Parent()) any = o->SendMessage(method, args) || any;
  return any;
}

}  // namespace tk

UiRect* TkCollider::Rect() const {
  SceneObject* o = GameObject();
  return o ? o->GetComponent<UiRect>() : nullptr;
}

void TkCollider::Awake() {
  SceneObject* o = GameObject();
  if (!o->GetComponent<UiRect>()) o->AddComponent<UiRect>();
}

void TkCollider::OnEnable() {
  UiRect* r = Rect();
  if (!r) return;
  Refresh();
  r->blocks_pointer = true;
  r->MarkLayoutDirty();
}

void TkCollider::Refresh() {
  UiRect* r = Rect();
  // A widget on the object places the shared UiRect itself, so the collider's own size and center
  // are ignored then.
  if (!r || GameObject()->GetComponent<TkWidget>()) return;
  tk::Place(*GameObject(), *r, {0.5f, 0.5f}, {size.x, size.y});
  // Center counts y up and the rectangle counts it down: a center of (10, 20) moves the box by
  // (10, -20).
  r->pos += glm::vec2(center.x, -center.y);
  r->MarkLayoutDirty();
}

void TkCollider::OnDisable() {
  if (UiRect* r = Rect()) {
    r->blocks_pointer = false;
    r->MarkLayoutDirty();
  }
}

glm::vec2 TkCollider::ScreenCenter() const {
  UiRect* r = Rect();
  UiCanvas* canvas = r ? r->Canvas() : nullptr;
  if (!canvas) return {0, 0};
  return r->WorldRect().Center() * canvas->Scale();
}

bool TkCollider::Handles(UiEventKind kind) const {
  if (!TkCamera::EventsEnabled()) return false;
  switch (kind) {
    case UiEventKind::PointerDown:
    case UiEventKind::PointerUp:
    case UiEventKind::Click:
    case UiEventKind::BeginDrag:
    case UiEventKind::Drag:
    case UiEventKind::EndDrag:
    case UiEventKind::Scroll:
      return true;
    default:
      return false;
  }
}

void TkCollider::OnEvent(UiEventKind kind, UiPointer& pointer) {
  SceneObject* o = GameObject();
  // Set before any message goes out, so a handler that asks TkCamera for the last hit or position
  // gets this event's.
  TkCamera::SetLastHit(o);
  TkCamera::SetLastTouchPosition(pointer.position);
  auto send = [o](std::string_view method, const std::vector<Value>& args = {}) {
    o->SendMessage(method, args);
  };
  switch (kind) {
    case UiEventKind::PointerDown:
      send("OnPress", {true});
      break;
    case UiEventKind::PointerUp:
      send("OnPress", {false});
      break;
    case UiEventKind::Click:
      send("OnClick");
      break;
    case UiEventKind::BeginDrag:
      send("OnDragStart");
      break;
    case UiEventKind::Drag: {
      // Pixels to toolkit units, y up.
      UiRect* r = Rect();
      // At a canvas scale of 2, a move of 10 pixels right and 6 down is sent as (5, -3). Without a
      // canvas the scale is 1 and the move stays in pixels.
      UiCanvas* canvas = r ? r->Canvas() : nullptr;
      const float scale = canvas ? canvas->Scale() : 1.0f;
      send("OnDrag", {glm::vec2(pointer.delta.x / scale, -pointer.delta.y / scale)});
      break;
    }
    case UiEventKind::EndDrag:
      send("OnDragEnd");
      break;
    case UiEventKind::Scroll:
      send("OnScroll", {pointer.scroll.y});
      break;
    default:
      break;
  }
}
