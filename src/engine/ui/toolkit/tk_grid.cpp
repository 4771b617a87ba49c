/*
 * Lays out an object's children in cells of equal size. Reposition collects the children, works
 * out the block of rows and columns, shifts it by the pivot and centres each child's box in its
 * cell. The helpers in `tk` do the collecting and placing and keep no state of their own.
 */
#include "engine/ui/toolkit/tk_grid.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"

REFLECT(TkGrid, Component, FIELD(arrangement), FIELD(cell_width), FIELD(cell_height),
        FIELD(max_per_line), FIELD(pivot), FIELD(sorting), FIELD(hide_inactive),
        FIELD(reposition_now), METHOD(Reposition));

namespace tk {

void ChildList(SceneObject& object, bool hide_inactive, TkSorting sorting,
               std::vector<SceneObject*>& out) {
  out.clear();
  for (const auto& c : object.Children()) {
    if (c && (!hide_inactive || c->ActiveSelf())) out.push_back(c.get());
  }
  if (sorting == TkSorting::alphabetic) {
    // Insertion sort: stable, and child lists are short.
    for (size_t i = 1; i < out.size(); ++i) {
      SceneObject* v = out[i];
      size_t j = i;
      // The strict comparison leaves children of equal name in their original order.
      while (j > 0 && v->Name() < out[j - 1]->Name()) {
        out[j] = out[j - 1];
        --j;
      }
      out[j] = v;
    }
  }
}

glm::vec2 BoxSize(const SceneObject& child) {
  if (auto* w = child.GetComponent<TkWidget>()) return w->Size();
  return {0, 0};
}

// Corner shares count y down while positions count it up. With a 100 by 40 box, corner (0, 0) and
// `at` (0, 0), the box's centre lands on (50, -20). A child without a widget has no size, so its
// position lands on `at` itself.
void PlaceBox(SceneObject& child, glm::vec2 at, glm::vec2 corner) {
  glm::vec2 centre_offset{0, 0}, size{0, 0};
  TkWidget* w = child.GetComponent<TkWidget>();
  if (w) {
    centre_offset = w->CenterOffset();
    size = w->Size();
  }
  // The box's centre, then the object's pivot from it.
  const glm::vec2 centre = at + glm::vec2((0.5f - corner.x) * size.x, (corner.y - 0.5f) * size.y);
  const glm::vec3 p{centre - centre_offset, child.LocalPosition().z};
  if (w) {
    w->SetLocalPosition(p);
  } else {
    child.SetLocalPosition(p);
  }
}

}  // namespace tk

void TkGrid::Start() {
  Reposition();
}

void TkGrid::LateUpdate() {
  if (reposition_now) Reposition();
}

void TkGrid::Reposition() {
  // Cleared first, so a `repositioned` handler that sets it again gets another pass at a later
  // LateUpdate.
  reposition_now = false;
  SceneObject* o = GameObject();
  if (!o) return;
  tk::ChildList(*o, hide_inactive, sorting, children_);
  const int n = static_cast<int>(children_.size());
  // At least 1, since an object without children would otherwise divide by zero below.
  const int per_line = max_per_line > 0 ? max_per_line : std::max(n, 1);
  // Rounds up: 7 children at 3 per line take (7 + 2) / 3 = 3 lines.
  const int lines = (n + per_line - 1) / per_line;
  const bool rows = arrangement == TkArrangement::horizontal;
  const int cols = rows ? std::min(n, per_line) : lines;
  const int rws = rows ? lines : std::min(n, per_line);
  // The block's top left, so that the pivot's corner of the block is at the origin.
  const glm::vec2 share = tk::PivotShare(pivot);
  const glm::vec2 block{cols * cell_width, rws * cell_height};
  // A share of (0.5, 0.5) and a block of 600 by 400 give (-300, 200), which centres the block on
  // the origin.
  const glm::vec2 top_left{-share.x * block.x, share.y * block.y};
  for (int i = 0; i < n; ++i) {
    // `a` counts along the line and `b` counts lines. With 3 per line, child 5 has a = 2 and b =
    // 1: column 2, row 1 when horizontal, column 1, row 2 when vertical.
    const int a = i % per_line, b = i / per_line;
    const int x = rows ? a : b, y = rows ? b : a;
    // Each child is centred in its cell.
    const glm::vec2 centre =
        top_left + glm::vec2((x + 0.5f) * cell_width, -(y + 0.5f) * cell_height);
    tk::PlaceBox(*children_[static_cast<size_t>(i)], centre, {0.5f, 0.5f});
  }
  repositioned.Fire();
}
