/*
 * Arranges child boxes in rows and columns, first measuring them all and then placing them. Two
 * passes are needed because a column's width depends on every row. Reposition runs at Start and
 * again in LateUpdate whenever the flag is set.
 */
#include "engine/ui/toolkit/tk_table.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"

REFLECT(TkTable, Component, FIELD(columns), FIELD(direction), FIELD(padding), FIELD(sorting),
        FIELD(hide_inactive), FIELD(reposition_now), METHOD(Reposition));

void TkTable::Start() {
  Reposition();
}

void TkTable::LateUpdate() {
  if (reposition_now) Reposition();
}

void TkTable::Reposition() {
  // Cleared first, so a request made by a `repositioned` handler survives until the next
  // LateUpdate.
  reposition_now = false;
  SceneObject* o = GameObject();
  if (!o) return;
  tk::ChildList(*o, hide_inactive, sorting, children_);
  const size_t n = children_.size();
  const size_t cols = columns > 0 ? static_cast<size_t>(columns) : std::max<size_t>(n, 1);
  // Rounds up: 7 children in 3 columns take 3 rows. With no children there are no rows, the extent
  // is zero and the event still fires.
  const size_t rows = (n + cols - 1) / cols;
  widths_.assign(cols, 0);
  heights_.assign(rows, 0);
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 s = tk::BoxSize(*children_[i]);
    widths_[i % cols] = std::max(widths_[i % cols], s.x);
    heights_[i / cols] = std::max(heights_[i / cols], s.y);
  }
  const float sign = direction == TkTableDirection::down ? -1.0f : 1.0f;
  float y = 0;
  extent_ = {0, 0};
  for (size_t r = 0; r < rows; ++r) {
    float x = 0;
    y += padding.y;
    for (size_t c = 0; c < cols && r * cols + c < n; ++c) {
      x += padding.x;
      // Each child sits at the top left (bottom left, upward) of its cell.
      const glm::vec2 corner =
          direction == TkTableDirection::down ? glm::vec2(0, 0) : glm::vec2(0, 1);
      tk::PlaceBox(*children_[r * cols + c], {x, sign * y}, corner);
      // Padding counts on both sides of a cell. With padding 5 and widths of 100 and 60, the
      // children start at 5 and 115 and the row ends at 180.
      x += widths_[c] + padding.x;
    }
    extent_.x = std::max(extent_.x, x);
    y += heights_[r] + padding.y;
  }
  extent_.y = y;
  repositioned.Fire();
}
