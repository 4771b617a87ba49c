/*
 * Measures how far a target's centre lies from the view's centre, turns that into a share of the
 * content's overhang and moves the scroll's normalized position by it. The position is written at
 * once or spread over frames by the Glide routine. All smooth scrolls share one generation
 * counter, whichever scroll rectangle they move. BringRowIntoView works apart from this, in canvas
 * units and relative moves.
 */
#include "ui/widgets/scroll_helper.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"

namespace ScrollHelper {

namespace {
// Raised by every smooth scroll; a glide that sees another number was stopped.
int g_generation = 0;

const UiRect* ViewOf(const UiScrollRect& scroll) {
  return scroll.GetComponent<UiRect>();
}

// The rectangle in its own units: from its top left corner.
ui::Rect OwnRect(const UiRect& rect) {
  const ui::Rect r = rect.WorldRect();
  return {0, 0, r.Width(), r.Height()};
}

Routine Glide(Ref<UiScrollRect> scroll, float target, int generation, Callback<> done) {
  const float start = scroll ? scroll->NormalizedPosition().x : 0;
  float timer = 0;
  while (true) {
    // Checked before every write, so a glide that was replaced never moves the content again, and
    // one whose scroll has gone ends without its callback.
    if (generation != g_generation || !scroll) co_return;
    timer += static_cast<float>(Time::deltaTime());
    const float t = std::clamp(timer / ScrollToCenterSmoothTime, 0.0f, 1.0f);
    glm::vec2 p = scroll->NormalizedPosition();
    p.x = start + t * (target - start);
    scroll->SetNormalizedPosition(p);
    // Noted before the wait, so the end position stands for a frame before the loop ends and
    // `done` fires.
    const bool reached = timer >= ScrollToCenterSmoothTime;
    co_await NextFrame{};
    if (reached) break;
  }
  // Another scroll may have started during that last wait; this one then stays silent.
  if (generation == g_generation) done.Fire();
}
}  // namespace

ui::Rect TransformBoundsTo(const UiRect* source, const UiRect& target) {
  if (!source) return {};
  // Both as the canvas lays them out, axis-aligned; the target's units start at its corner.
  const ui::Rect from = source->WorldRect();
  const ui::Rect to = target.WorldRect();
  // A source from x 150 to 250 and a target that starts at 100 give 50 to 150.
  return {from.x0 - to.x0, from.y0 - to.y0, from.x1 - to.x0, from.y1 - to.y0};
}

float NormalizeScrollDistance(const UiScrollRect& scroll, int axis, float distance) {
  if (axis < 0 || axis > 2) throw std::out_of_range("axis");
  const UiRect* view = ViewOf(scroll);
  if (!view) return 0;
  const ui::Rect content = TransformBoundsTo(scroll.content.get(), *view);
  const ui::Rect viewport = OwnRect(*view);
  float contentSize = 0, viewSize = 0;
  if (axis == 0) {
    contentSize = scroll.content ? content.Width() : 0;
    viewSize = viewport.Width();
  } else if (axis == 1) {
    contentSize = scroll.content ? content.Height() : 0;
    viewSize = viewport.Height();
  }
  // Content of 1000 in a view of 400 overhangs by 600, so a distance of 150 is a share of 0.25.
  // Axis 2 leaves both sizes at 0 and, like content exactly as large as the view, gives 0 without
  // dividing.
  const float overhang = contentSize - viewSize;
  return overhang != 0 ? distance / overhang : 0;
}

void BringRowIntoView(UiScrollRect& scroll, std::span<const UiRect* const> rows, size_t k,
                      bool pinnedCopies, float ringRoom) {
  const UiRect* view = ViewOf(scroll);
  if (!view || k >= rows.size() || !rows[k]) return;
  auto box = [&](size_t i) -> std::optional<ui::Rect> {
    if (i >= rows.size() || !rows[i]) return std::nullopt;
    return rows[i]->WorldRect();
  };
  // Canvas y grows downward: above the view is a smaller y.
  const ui::Rect row = *box(k), v = view->WorldRect();
  // The strip kept clear at both the top and the bottom of the view.
  const float inset = (pinnedCopies ? row.Height() : 0.0f) + ringRoom;
  const std::optional<ui::Rect> above = k > 0 ? box(k - 1) : std::nullopt, below = box(k + 1);
  float top = above ? above->y0 : row.y0;
  float bottom = below ? below->y1 : row.y1;
  // In a view 300 high with an inset of 20, three rows of 100 need 300 but have 260, so just the
  // row itself is brought in.
  if (bottom - top > v.Height() - 2 * inset) {
    top = row.y0;
    bottom = row.y1;
  }
  // With the view's top at 100, an inset of 20 and the rows starting at 90, the list moves by 30.
  // Rows already inside are not moved.
  if (top < v.y0 + inset)
    scroll.MoveRelative({0, v.y0 + inset - top});
  else if (bottom > v.y1 - inset)
    scroll.MoveRelative({0, v.y1 - inset - bottom});
  scroll.StopMovement();
}

float GetHorizontalNormalizedPosition(const UiScrollRect& scroll, const UiRect& target) {
  const UiRect* view = ViewOf(scroll);
  if (!view) return scroll.NormalizedPosition().x;
  const ui::Rect r = OwnRect(*view);
  const ui::Rect b = TransformBoundsTo(&target, *view);
  // Negative when the target lies right of the centre, so subtracting its share raises the
  // position: a centre at 350 in a view of 400 gives -150, which adds 0.25 when the overhang is
  // 600.
  const float distance = (r.x0 + r.Width() / 2) - b.Center().x;
  return scroll.NormalizedPosition().x - NormalizeScrollDistance(scroll, 0, distance);
}

float GetVerticalNormalizedPosition(const UiScrollRect& scroll, const UiRect& target) {
  const UiRect* view = ViewOf(scroll);
  if (!view) return scroll.NormalizedPosition().y;
  const ui::Rect r = OwnRect(*view);
  const ui::Rect b = TransformBoundsTo(&target, *view);
  const float distance = (r.y0 + r.Height() / 2) - b.Center().y;
  return scroll.NormalizedPosition().y - NormalizeScrollDistance(scroll, 1, distance);
}

void ScrollToCenterForce(UiScrollRect& scroll, const UiRect& target) {
  glm::vec2 p = scroll.NormalizedPosition();
  // A target near either end cannot reach the middle; the clamp stops at the edge of the content.
  p.x = std::clamp(GetHorizontalNormalizedPosition(scroll, target), 0.0f, 1.0f);
  scroll.SetNormalizedPosition(p);
}

void ScrollToCenterSmooth(UiScrollRect& scroll, const UiRect& target, Component& runner,
                          Callback<> done) {
  // Worked out once, here: the glide does not follow a target that moves later.
  const float to = std::clamp(GetHorizontalNormalizedPosition(scroll, target), 0.0f, 1.0f);
  // Raising the number is what stops the glide before it, which compares its own copy each frame.
  runner.StartRoutine(Glide(Ref<UiScrollRect>(&scroll), to, ++g_generation, std::move(done)));
}

}  // namespace ScrollHelper

namespace UIExtensions {

void ScrollToCenter(UiScrollRect& scroll, const UiRect& target, int axis) {
  if (axis == 0) {
    ScrollHelper::ScrollToCenterForce(scroll, target);
    return;
  }
  // Any axis other than 0 and 1 is ignored, whereas NormalizeScrollDistance accepts 2 and throws
  // for the rest.
  if (axis != 1) return;
  glm::vec2 p = scroll.NormalizedPosition();
  p.y = std::clamp(ScrollHelper::GetVerticalNormalizedPosition(scroll, target), 0.0f, 1.0f);
  scroll.SetNormalizedPosition(p);
}

}  // namespace UIExtensions
