/*
 * Measures an element's children and places them in a row, column or grid. Measuring recurses:
 * Preferred asks PreferredOf for each child, which asks Preferred again when the child has a
 * layout of its own. FitSelf writes the measured size into the element, while Arrange measures the
 * children again for the real rectangle and hands each its box through PlaceByLayout. Nothing is
 * cached between these calls, so measuring and placing must pass the same width limits and walk
 * the same children.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

REFLECT(UiLayout, Component, FIELD(kind), FIELD(gap), FIELD(line_gap), FIELD(padding), FIELD(align),
        FIELD(cross), FIELD(fit), FIELD(columns), FIELD(cell), FIELD(min_size), FIELD(lean));
REFLECT(UiLayoutElement, Component, FIELD(min), FIELD(preferred), FIELD(flexible));

namespace {

// The one filter for children that take part. Counts, sums and placement all go through it, so the
// indices and gaps of one pass fit those of the next.
template <class F>
void ForEachPlaced(UiRect& self, F&& f) {
  SceneObject* o = self.GameObject();
  if (!o) return;
  for (const auto& child : o->Children()) {
    if (!child || !child->ActiveSelf()) continue;
    UiRect* r = child->GetComponent<UiRect>();
    if (r && r->Enabled() && !r->ignore_layout) f(*r);
  }
}

}  // namespace

void UiLayout::OnEnable() {
  if (UiRect* r = GetComponent<UiRect>()) r->MarkLayoutDirty();
}
void UiLayout::OnDisable() {
  if (UiRect* r = GetComponent<UiRect>()) r->MarkLayoutDirty();
}

// Later sources override earlier ones: the child's own size, then its layout on the fitted axes or
// else its first enabled graphic with an opinion, then the UiLayoutElement. The result is never
// negative.
glm::vec2 UiLayout::PreferredOf(UiRect& child, float max_width) {
  SceneObject* o = child.GameObject();
  glm::vec2 p = child.size;
  bool stretched_x = child.anchor_min.x != child.anchor_max.x;
  if (UiLayout* l = o->GetComponent<UiLayout>(); l && l->Enabled()) {
    glm::vec2 content = l->Preferred(child, max_width);
    if (l->fit == LayoutFit::width || l->fit == LayoutFit::both) p.x = content.x;
    if (l->fit == LayoutFit::height || l->fit == LayoutFit::both) p.y = content.y;
  } else {
    for (const auto& c : o->Components()) {
      auto* g = dynamic_cast<UiGraphic*>(c.get());
      glm::vec2 want;
      if (g && g->Enabled() && g->Preferred(max_width, want)) {
        p = want;
        break;
      }
    }
  }
  // A child stretched across with no width of its own takes the whole width on offer; a positive
  // width stands.
  if (stretched_x && max_width > 0 && p.x <= 0) p.x = max_width;
  if (auto* e = o->GetComponent<UiLayoutElement>()) {
    if (e->preferred.x >= 0) p.x = e->preferred.x;
    if (e->preferred.y >= 0) p.y = e->preferred.y;
    // The default minimum of -1 changes nothing here, because the return raises negative sizes to
    // 0 anyway.
    p = glm::max(p, e->min);
  }
  return glm::max(p, glm::vec2(0));
}

glm::vec2 UiLayout::Preferred(UiRect& self, float max_width) {
  const float px = padding.x + padding.z, py = padding.y + padding.w;
  float inner_max = max_width > 0 ? std::max(0.0f, max_width - px) : 0;
  glm::vec2 total{0, 0};
  int n = 0;
  if (kind == LayoutKind::grid) {
    glm::vec2 c = cell;
    ForEachPlaced(self, [&](UiRect& r) {
      glm::vec2 p = PreferredOf(r, 0);
      // An axis with a fixed cell size keeps it; an open one grows to the largest child.
      if (cell.x <= 0) c.x = std::max(c.x, p.x);
      if (cell.y <= 0) c.y = std::max(c.y, p.y);
      ++n;
    });
    if (n == 0) return glm::max(min_size, glm::vec2(px, py));
    // One gap is added to the width because n columns have only n - 1 gaps: 320 wide with cells of
    // 100 and a gap of 10 gives 330 / 110 = 3 columns. With no width limit all children go in one
    // row. The lower bound of 1 on the divisor prevents a division by zero.
    int cols = columns > 0 ? columns
               : inner_max > 0
                   ? std::max(1, static_cast<int>((inner_max + gap) / std::max(c.x + gap, 1.0f)))
                   : n;
    cols = std::min(cols, n);
    // Rounds up, so a part-filled last row counts: 7 children in 3 columns take 3 rows.
    int rows = (n + cols - 1) / cols;
    float lg = line_gap >= 0 ? line_gap : gap;
    total = {cols * c.x + (cols - 1) * gap, rows * c.y + (rows - 1) * lg};
  } else {
    const int main = kind == LayoutKind::row ? 0 : 1;
    ForEachPlaced(self, [&](UiRect& r) {
      // Only a column passes its width on as a limit; children of a row are measured unlimited,
      // since they share that width.
      glm::vec2 p = PreferredOf(r, main == 1 ? inner_max : 0);
      total[main] += p[main];
      total[1 - main] = std::max(total[1 - main], p[1 - main]);
      ++n;
    });
    if (n > 1) total[main] += gap * static_cast<float>(n - 1);
  }
  return glm::max(min_size, total + glm::vec2(px, py));
}

// Changes only axes whose anchors coincide. On a stretched x axis the parent's width serves as the
// limit for measuring, so that the height can follow from wrapped content.
void UiLayout::FitSelf(UiRect& self, const ui::Rect& parent) {
  if (fit == LayoutFit::none) return;
  bool stretched_x = self.anchor_min.x != self.anchor_max.x;
  float max_w = stretched_x ? parent.Width() : 0;
  glm::vec2 p = Preferred(self, max_w);
  if ((fit == LayoutFit::width || fit == LayoutFit::both) && !stretched_x) self.size.x = p.x;
  if ((fit == LayoutFit::height || fit == LayoutFit::both) &&
      self.anchor_min.y == self.anchor_max.y) {
    self.size.y = p.y;
  }
}

void UiLayout::Arrange(UiRect& self, const ui::Rect& rect) {
  const ui::Rect inner = rect.Inset(padding.x, padding.y, padding.z, padding.w);
  if (kind == LayoutKind::grid) {
    glm::vec2 c = cell;
    int n = 0;
    ForEachPlaced(self, [&](UiRect& r) {
      glm::vec2 p = PreferredOf(r, 0);
      if (cell.x <= 0) c.x = std::max(c.x, p.x);
      if (cell.y <= 0) c.y = std::max(c.y, p.y);
      ++n;
    });
    if (n == 0) return;
    int cols =
        columns > 0
            ? columns
            : std::max(1, static_cast<int>((inner.Width() + gap) / std::max(c.x + gap, 1.0f)));
    // Columns beyond the number of children would count as used width and throw off centre and end
    // alignment.
    cols = std::min(cols, n);
    float lg = line_gap >= 0 ? line_gap : gap;
    float used = cols * c.x + (cols - 1) * gap;
    float x0 = inner.x0;
    if (align == LayoutAlign::center) x0 += (inner.Width() - used) / 2;
    if (align == LayoutAlign::end) x0 += inner.Width() - used;
    int i = 0;
    ForEachPlaced(self, [&](UiRect& r) {
      int col = i % cols, row = i / cols;
      float x = x0 + col * (c.x + gap), y = inner.y0 + row * (c.y + lg);
      r.PlaceByLayout({x, y, x + c.x, y + c.y});
      ++i;
    });
    return;
  }

  const int main = kind == LayoutKind::row ? 0 : 1;
  const int crs = 1 - main;
  const float inner_len[2] = {inner.Width(), inner.Height()};
  const float inner_min[2] = {inner.x0, inner.y0};
  // Preferred sizes and flexible shares, in child order.
  float total = 0, flex_total = 0;
  int n = 0;
  // The first pass only adds up lengths and shares; the room left over must be known before any
  // child can be placed.
  ForEachPlaced(self, [&](UiRect& r) {
    glm::vec2 p = PreferredOf(r, main == 1 ? inner.Width() : 0);
    total += p[main];
    if (auto* e = r.GameObject()->GetComponent<UiLayoutElement>()) flex_total += e->flexible[main];
    ++n;
  });
  if (n == 0) return;
  float spacing = gap;
  // May be negative when the children overflow. With 300 inside, three children of 80 and a gap of
  // 10, 40 is left.
  float free = inner_len[main] - total - gap * static_cast<float>(n - 1);
  float offset = 0;
  // Alignment matters only when no flexible child absorbs the room. With 40 free and three
  // children, center starts at 20, end at 40, and space_between widens each gap by 20. On
  // overflow, center spills evenly over both ends.
  if (flex_total <= 0 || free <= 0) {
    if (align == LayoutAlign::center) offset = free / 2;
    if (align == LayoutAlign::end) offset = free;
    if (align == LayoutAlign::space_between && n > 1 && free > 0) {
      spacing += free / static_cast<float>(n - 1);
    }
  }
  float at = inner_min[main] + offset;
  // A leaning column moves each child across so that its slanted sides continue the first
  // child's: back by the lean's slope for every unit its middle lies below the first's.
  const float slope = main == 1 ? std::tan(lean * 3.14159265f / 180.0f) : 0.0f;
  float first_middle = 0;
  bool first = true;
  ForEachPlaced(self, [&](UiRect& r) {
    glm::vec2 p = PreferredOf(r, main == 1 ? inner.Width() : 0);
    float len = p[main];
    if (flex_total > 0 && free > 0) {
      if (auto* e = r.GameObject()->GetComponent<UiLayoutElement>()) {
        // Shares divide only spare room, so children never shrink: with 40 free, shares of 1 and 3
        // add 10 and 30.
        len += free * e->flexible[main] / flex_total;
      }
    }
    float across = cross == LayoutAlign::stretch ? inner_len[crs] : p[crs];
    float c0 = inner_min[crs];
    if (cross == LayoutAlign::center) c0 += (inner_len[crs] - across) / 2;
    if (cross == LayoutAlign::end) c0 += inner_len[crs] - across;
    ui::Rect placed;
    if (main == 0) {
      placed = {at, c0, at + len, c0 + across};
    } else {
      const float middle = at + len / 2;
      if (first) first_middle = middle;
      first = false;
      // Measured between middles, so the first child stays put. At a lean of 45 degrees the slope
      // is 1, and a child whose middle lies 50 lower moves 50 to the left.
      const float shift = -slope * (middle - first_middle);
      placed = {c0 + shift, at, c0 + shift + across, at + len};
    }
    r.PlaceByLayout(placed);
    at += len + spacing;
  });
}
