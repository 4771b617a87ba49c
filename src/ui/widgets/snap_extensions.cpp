/*
 * Moves a scrolled content so that a chosen point of it, or of one of its tiles, meets the same
 * point of a view. The SnapRect functions set the position directly, while the SnapTile functions
 * go through SnapScroll, which keeps only the scroll axis and clamps the result. Offsets are
 * measured on the canvas and turned into the units of the content's parent before they are added
 * to a position.
 */
#include "ui/widgets/snap_extensions.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/log.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"

namespace SnapExtensions {

namespace {
enum class Point { Min, Max, Center };

glm::vec2 PointOf(const UiRect& rect, Point which) {
  const ui::Rect r = rect.WorldRect();
  switch (which) {
    case Point::Min:
      return {r.x0, r.y0};
    case Point::Max:
      return {r.x1, r.y1};
    case Point::Center:
      break;
  }
  return r.Center();
}

// A view that scrolls both ways, or neither way, counts as horizontal for each helper that picks
// an axis.
bool Vertical(const UiScrollRect& scroll) {
  return scroll.vertical && !scroll.horizontal;
}

std::string Text(glm::vec2 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// A move measured on the canvas in the units of the content's position: those of its parent,
// which may be scaled (a popup that grows in, a scaled list).
glm::vec2 InContentUnits(const UiRect& content, glm::vec2 canvasOffset) {
  const UiRect* parent = content.ParentRect();
  if (!parent) return canvasOffset;
  const ui::Affine toParent = parent->ToCanvas().Inverse();
  // Subtracting the mapped origin drops the parent's translation and leaves its scale and
  // rotation: under a parent scaled by 0.5, a canvas offset of 10 becomes 20.
  return toParent.Apply(canvasOffset) - toParent.Apply({0, 0});
}

void SnapRect(const UiRect& mask, Point maskPoint, UiRect& content, Point contentPoint,
              glm::vec2 axisSensor) {
  // Target minus current point, so adding it brings the content's point onto the mask's; no scroll
  // bounds apply here.
  const glm::vec2 offset = PointOf(mask, maskPoint) - PointOf(content, contentPoint);
  content.SetPos(content.Pos() + InContentUnits(content, offset) * axisSensor);
}

void SnapScroll(UiScrollRect& scroll, const UiRect& scrollRect, Point scrollPoint,
                const UiRect& tile, Point tilePoint) {
  UiRect* content = scroll.content.get();
  if (!content) return;
  scroll.StopMovement();
  const glm::vec2 offset = AxisSensor(
      scroll,
      InContentUnits(*content, PointOf(scrollRect, scrollPoint) - PointOf(tile, tilePoint)));
  // Because of the clamp, a tile near either end of the content may stop short of the requested
  // point.
  content->SetPos(ClampContentPositionInScrollBounds(scroll, scrollRect, content->Pos() + offset));
}
}  // namespace

glm::vec2 AxisSensor(const UiScrollRect& scroll) {
  return Vertical(scroll) ? VerticalSensor : HorizontalSensor;
}
glm::vec2 AxisSensor(const UiScrollRect& scroll, glm::vec2 v) {
  return v * AxisSensor(scroll);
}
glm::vec2 InverseAxisSensor(const UiScrollRect& scroll, glm::vec2 v) {
  return v * (Vertical(scroll) ? HorizontalSensor : VerticalSensor);
}
float CoordinateSensor(const UiScrollRect& scroll, glm::vec2 raw) {
  return Vertical(scroll) ? raw.y : raw.x;
}

void SnapRectMin(const UiRect& mask, UiRect& content, glm::vec2 axisSensor) {
  SnapRect(mask, Point::Min, content, Point::Min, axisSensor);
}
void SnapRectMax(const UiRect& mask, UiRect& content, glm::vec2 axisSensor) {
  SnapRect(mask, Point::Max, content, Point::Max, axisSensor);
}
void SnapRectCenter(const UiRect& mask, UiRect& content, glm::vec2 axisSensor) {
  SnapRect(mask, Point::Center, content, Point::Center, axisSensor);
}

void SnapTileMin(UiScrollRect& scroll, const UiRect& tile) {
  if (const UiRect* own = scroll.GetComponent<UiRect>())
    SnapScroll(scroll, *own, Point::Min, tile, Point::Min);
}
void SnapTileMax(UiScrollRect& scroll, const UiRect& tile) {
  if (const UiRect* own = scroll.GetComponent<UiRect>())
    SnapScroll(scroll, *own, Point::Max, tile, Point::Max);
}
void SnapTileCenter(UiScrollRect& scroll, const UiRect& tile) {
  if (const UiRect* own = scroll.GetComponent<UiRect>())
    SnapScroll(scroll, *own, Point::Center, tile, Point::Center);
}

glm::vec2 ClampContentPositionInScrollBounds(const UiScrollRect& scroll, const UiRect& scrollRect,
                                             glm::vec2 position) {
  const UiRect* content = scroll.content.get();
  if (!content) return position;
  const glm::vec2 sensor = AxisSensor(scroll);
  const ui::Rect view = scrollRect.WorldRect();
  const ui::Rect box = content->WorldRect();
  const glm::vec2 viewSize = sensor * glm::vec2(view.Width(), view.Height());
  const glm::vec2 contentSize = sensor * glm::vec2(box.Width(), box.Height());
  // Shorter content has nothing to scroll, so only its scroll-axis part is zeroed. Equal lengths
  // pass on, and both edges below then coincide.
  if (glm::length(contentSize) < glm::length(viewSize)) return position - position * sensor;
  // With a view from 0 to 100 and an unscaled content from 0 to 300 at position 0, minEdge is 0
  // and maxEdge is 100 - 300 = -200.
  const glm::vec2 minEdge =
      sensor * InContentUnits(*content, glm::vec2(view.x0, view.y0) - glm::vec2(box.x0, box.y0)) +
      content->Pos();
  const glm::vec2 maxEdge =
      sensor * InContentUnits(*content, glm::vec2(view.x1, view.y1) - glm::vec2(box.x1, box.y1)) +
      content->Pos();
  if (LogEnabled)
    Log::InfoFormat("Original min edge {0} \t max edge {1}", Text(minEdge), Text(maxEdge));
  // For content longer than the view, maxEdge is the smaller, and std::clamp needs its bounds in
  // order. With the edges 0 and -200, a position of 50 becomes 0 and -250 becomes -200.
  const float lo = std::min(CoordinateSensor(scroll, minEdge), CoordinateSensor(scroll, maxEdge));
  const float hi = std::max(CoordinateSensor(scroll, minEdge), CoordinateSensor(scroll, maxEdge));
  glm::vec2 result = position;
  if (Vertical(scroll)) {
    result.y = std::clamp(position.y, lo, hi);
  } else {
    result.x = std::clamp(position.x, lo, hi);
  }
  if (LogEnabled) Log::InfoFormat("Original position {0} result {1}", Text(position), Text(result));
  return result;
}

}  // namespace SnapExtensions
