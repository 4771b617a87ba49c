// Lines up a scrolled content, or one of its tiles, with the edges or the middle of its view,
// along the scroll axis only and inside the content's scroll bounds. Points are in canvas
// units as laid out ("min" is a rectangle's top left corner, "max" its bottom right). Main
// thread only.
#pragma once

#include <glm/vec2.hpp>

class UiRect;
class UiScrollRect;

namespace SnapExtensions {

// Logs the edges and results of every clamp.
inline bool LogEnabled = false;
inline constexpr glm::vec2 VerticalSensor{0, 1};
inline constexpr glm::vec2 HorizontalSensor{1, 0};

// The scroll axis of the view: vertical for a view that scrolls only up and down.
glm::vec2 AxisSensor(const UiScrollRect& scroll);
glm::vec2 AxisSensor(const UiScrollRect& scroll, glm::vec2 v);
glm::vec2 InverseAxisSensor(const UiScrollRect& scroll, glm::vec2 v);
float CoordinateSensor(const UiScrollRect& scroll, glm::vec2 raw);

// Moves the content so that its corner or middle meets the mask's, along the sensor's axes.
void SnapRectMin(const UiRect& mask, UiRect& content, glm::vec2 axisSensor);
void SnapRectMax(const UiRect& mask, UiRect& content, glm::vec2 axisSensor);
void SnapRectCenter(const UiRect& mask, UiRect& content, glm::vec2 axisSensor);

// Stops the view's glide and scrolls so that the tile's corner or middle meets the view's.
void SnapTileMin(UiScrollRect& scroll, const UiRect& tile);
void SnapTileMax(UiScrollRect& scroll, const UiRect& tile);
void SnapTileCenter(UiScrollRect& scroll, const UiRect& tile);

// The content position with its scroll-axis part kept between the positions that put the
// content's ends at the view's; 0 there when the content is shorter than the view.
glm::vec2 ClampContentPositionInScrollBounds(const UiScrollRect& scroll, const UiRect& scrollRect,
                                             glm::vec2 position);

}  // namespace SnapExtensions
