// The paged scroll over a toolkit scroll view instead of a canvas scroll rectangle: the pages are
// the children of its own object, which the scroll view moves. A release of the scroll view ends
// the drag; `Drag` starts and follows one (scenes call it from their drag messages).
//
//   components:
//     TkPanel: {clipping: soft_clip}
//     TkScrollView: {movement: horizontal}
//     ToolkitScollSnapRect: {startingPage: 0}
#pragma once

#include "engine/runtime/reflection.h"
#include "engine/ui/ui_controls.h"
#include "ui/canvas/scroll_snap_rect.h"

class TkScrollView;

class ToolkitScollSnapRect : public ScrollSnapRect {
  REFLECTED;

 public:
  Ref<TkScrollView> scrollView;
  Ref<UiRect> rectTransform;

  void Drag();
  void Awake() override;
  void OnDestroy() override;

 protected:
  UiRect* content() const override;
  bool horizontal() const override;
  bool ScrollIsNotSet() const override;
  void SetScrollRectVelocityZero() override;
  void SetScrollPosition(glm::vec2 position) override;
};
