/*
 * Runs the paged scrolling of ScrollSnapRect on a TkScrollView. The overrides answer the base from
 * the two components found in Awake and hand its moves to the view. A drag starts and continues
 * through Drag, while its end comes from the view's drag_finished event, so that subscription must
 * last from Awake to OnDestroy.
 */
#include "ui/layout/toolkit_scroll_snap_rect.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_scroll_view.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"

REFLECT(ToolkitScollSnapRect, ScrollSnapRect, METHOD(Drag));

void ToolkitScollSnapRect::Awake() {
  scrollView = GetComponent<TkScrollView>();
  rectTransform = GetComponent<UiRect>();
  if (TkScrollView* view = scrollView.get()) {
    // Removing the owner first keeps a repeated Awake from subscribing twice.
    view->drag_finished.RemoveOwner(this);
    view->drag_finished += {this, &ToolkitScollSnapRect::OnEndDrag};
  }
}

void ToolkitScollSnapRect::OnDestroy() {
  if (TkScrollView* view = scrollView.get()) view->drag_finished.RemoveOwner(this);
  ScrollSnapRect::OnDestroy();
}

void ToolkitScollSnapRect::Drag() {
  if (!Dragging()) OnBeginDrag();
  OnDrag();
}

UiRect* ToolkitScollSnapRect::content() const {
  return rectTransform.get();
}

bool ToolkitScollSnapRect::horizontal() const {
  const TkScrollView* view = scrollView.get();
  return view && view->movement == TkMovement::horizontal;
}

bool ToolkitScollSnapRect::ScrollIsNotSet() const {
  return !scrollView.get();
}

void ToolkitScollSnapRect::SetScrollRectVelocityZero() {
  if (TkScrollView* view = scrollView.get()) view->StopMomentum();
}

void ToolkitScollSnapRect::SetScrollPosition(glm::vec2 p) {
  TkScrollView* view = scrollView.get();
  if (!view) return;
  const glm::vec3 local = GameObject()->LocalPosition();
  // The view takes a step, so the target becomes a difference from the current position, and z
  // returns to 0.
  view->MoveRelative({p.x - local.x, p.y - local.y, -local.z});
}
