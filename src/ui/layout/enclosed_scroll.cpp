/*
 * Lets a scroll view inside another give up drags that run across its own direction. Init derives
 * the outer view's axis from the inner one, and OnEvent compares the pointer's movement with it
 * when a drag begins. That decision is held in scrollParent_ until the drag ends, so a drag does
 * not change hands midway.
 */
#include "ui/layout/enclosed_scroll.h"

#include <cmath>

#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "ui/canvas/snap_list.h"

REFLECT(EnclosedScroll, UiEventHandler, OPTIONAL(parentScrollRect), OPTIONAL(parentSnapList),
        METHOD(Init));

// With no parent set yet, the first event runs Init instead.
void EnclosedScroll::Awake() {
  if (parentScrollRect || parentSnapList) Init();
}

// A scroll rect given directly wins over the snap list's.
UiScrollRect* EnclosedScroll::Outer() const {
  if (UiScrollRect* outer = parentScrollRect.get()) return outer;
  if (SnapList* list = parentSnapList.get()) return list->Scroll();
  return nullptr;
}

void EnclosedScroll::Init() {
  currentScrollRect_ = GetComponent<UiScrollRect>();
  UiScrollRect* own = currentScrollRect_.get();
  // An inner view that scrolls both ways counts as vertical. The checks below only log; drags are
  // still handed over.
  isParentScrollHorizontal_ = own ? own->vertical : false;
  UiScrollRect* outer = Outer();
  if (isParentScrollHorizontal_) {
    if (own && own->horizontal) {
      Log::Info(
          "You have added the SecondScrollRect to a scroll view that already has both directions "
          "selected");
    }
    if (outer && !outer->horizontal)
      Log::Info("The other scroll rect doesnt support scrolling horizontally");
  } else if (outer && !outer->vertical) {
    Log::Info("The other scroll rect doesnt support scrolling vertically");
  }
}

float EnclosedScroll::VerticalNormalizedPosition() const {
  UiScrollRect* own = currentScrollRect_.get();
  return own ? own->NormalizedPosition().y : 0;
}

void EnclosedScroll::SetVerticalNormalizedPosition(float value) {
  if (UiScrollRect* own = currentScrollRect_.get()) {
    // Read first so that the horizontal position is kept.
    glm::vec2 p = own->NormalizedPosition();
    p.y = value;
    own->SetNormalizedPosition(p);
  }
}

bool EnclosedScroll::Handles(UiEventKind kind) const {
  return kind == UiEventKind::BeginDrag || kind == UiEventKind::Drag ||
         kind == UiEventKind::EndDrag;
}

void EnclosedScroll::OnEvent(UiEventKind kind, UiPointer& pointer) {
  if (!currentScrollRect_) Init();
  UiScrollRect* own = currentScrollRect_.get();
  UiScrollRect* outer = Outer();
  switch (kind) {
    case UiEventKind::BeginDrag: {
      const float dx = std::abs(pointer.position.x - pointer.press_position.x);
      const float dy = std::abs(pointer.position.y - pointer.press_position.y);
      // With a vertical inner view, a move of 12 across and 5 down goes to the outer one. A tie
      // stays with the inner view.
      const bool handOver = isParentScrollHorizontal_ ? dx > dy : dx < dy;
      if (!handOver || !outer) return;
      scrollParent_ = true;
      if (own) {
        // The inner view may have heard this begin already: it lets go before it is switched
        // off, so it does not stay in a drag of its own.
        own->OnEvent(UiEventKind::EndDrag, pointer);
        own->StopMovement();
        own->SetEnabled(false);
      }
      // The outer view's drag event reaches a snapping list on it as well.
      outer->OnEvent(UiEventKind::BeginDrag, pointer);
      break;
    }
    case UiEventKind::Drag:
      if (scrollParent_ && outer) outer->OnEvent(UiEventKind::Drag, pointer);
      break;
    case UiEventKind::EndDrag:
      // A drag that was never handed over leaves the inner view untouched. Otherwise it is
      // switched on again even if the outer view has gone.
      if (!scrollParent_) return;
      scrollParent_ = false;
      if (own) own->SetEnabled(true);
      if (outer) outer->OnEvent(UiEventKind::EndDrag, pointer);
      break;
    default:
      break;
  }
}
