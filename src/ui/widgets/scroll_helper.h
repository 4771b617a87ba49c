// Scrolls a canvas scroll rectangle so that an element below its content stands in the middle of
// the view, at once or over 0.3 s of game time. One smooth scroll runs at a time: a new one stops
// the last (whose callback then never comes). Main thread only.
#pragma once

#include <cstddef>
#include <span>

#include "engine/runtime/delegate.h"
#include "engine/ui/ui_geometry.h"

class Component;
class UiRect;
class UiScrollRect;

namespace ScrollHelper {

inline constexpr float ScrollToCenterSmoothTime = 0.3f;

// The horizontal normalized position that centres the target, not clamped.
float GetHorizontalNormalizedPosition(const UiScrollRect& scroll, const UiRect& target);
// The vertical one (0 at the top).
float GetVerticalNormalizedPosition(const UiScrollRect& scroll, const UiRect& target);
// Centres the target horizontally at once, within the ends of the content.
void ScrollToCenterForce(UiScrollRect& scroll, const UiRect& target);
// Glides there on `runner` (the glide ends with it) and then calls `done`.
void ScrollToCenterSmooth(UiScrollRect& scroll, const UiRect& target, Component& runner,
                          Callback<> done);
// The source's box in the target's units (from its top left corner, as laid out); empty
// without a source.
ui::Rect TransformBoundsTo(const UiRect* source, const UiRect& target);
// A distance along axis 0 (x), 1 (y) or 2 (z, no depth: 0) as a share of what the content
// overhangs the view; throws std::out_of_range for another axis.
float NormalizeScrollDistance(const UiScrollRect& scroll, int axis, float distance);
// Moves a vertical list at once so that `rows[k]` and the rows beside it lie inside the scroll's
// view, which lets the next key reach the row after it; `rows[k]` alone when the three do not
// fit. With `pinnedCopies` the list keeps one row's height clear at its top and bottom, where
// copies of the player's row are pinned over it; `ringRoom` more (units) is kept clear for the
// focus ring drawn around the row, which the list would clip at its edge. Null rows count as
// absent; a null `rows[k]` or an index out of range moves nothing. Stops the list's own glide.
void BringRowIntoView(UiScrollRect& scroll, std::span<const UiRect* const> rows, size_t k,
                      bool pinnedCopies, float ringRoom = 0);

}  // namespace ScrollHelper

namespace UIExtensions {
// Centres the target along axis 0 (across) or 1 (down), within the ends of the content.
void ScrollToCenter(UiScrollRect& scroll, const UiRect& target, int axis);
}  // namespace UIExtensions
