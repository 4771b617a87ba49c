#include "engine/ui/ui_plate.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_theme.h"

REFLECT(UiPlate, UiGraphic, FIELD(fill), FIELD(horizontal), FIELD(lean), FIELD(radius),
        FIELD(border), FIELD(border_color), FIELD(glow), FIELD(glow_blur), FIELD(glow_opacity),
        FIELD(shadow), FIELD(overlay), FIELD(tail), FIELD(edge), FIELD(edge_color), FIELD(ring),
        FIELD(ring_color), FIELD(ring_glow), FIELD(ring_width), FIELD(ring_outset), FIELD(inset),
        FIELD(fill_amount), FIELD(shares_edge), PROPERTY(FillAmount));

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The plate's box inside its rectangle and the tangent of its lean: on its parent plate's
// leaning sides when it shares them.
ui::Rect Box(const UiPlate& plate, const UiRect& rect, float& t) {
  const glm::vec4& inset = plate.inset;
  ui::Rect box = rect.LocalRect().Inset(inset.x, inset.y, inset.z, inset.w);
  t = std::tan(plate.lean * kDegrees);
  if (!plate.shares_edge) return box;
  const UiRect* parent = rect.ParentRect();
  const UiPlate* under = parent ? parent->GameObject()->GetComponent<UiPlate>() : nullptr;
  if (!under) return box;
  // A child's rectangle is laid out in its parent's units: the parent's leaning sides lie
  // tan(lean) right of its rectangle's for each unit above its middle.
  const ui::Rect outer =
      parent->LocalRect().Inset(under->inset.x, under->inset.y, under->inset.z, under->inset.w);
  t = std::tan(under->lean * kDegrees);
  const float shift = t * (outer.Center().y - box.Center().y);
  box.x0 += shift;
  box.x1 += shift;
  return box;
}
}  // namespace

void UiPlate::SetFill(std::string f) {
  if (f == fill) return;
  fill = std::move(f);
  MarkDirty();
}

void UiPlate::SetFillAmount(float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fill_amount) return;
  fill_amount = amount;
  MarkDirty();
}

bool UiPlate::Hit(const UiRect& rect, glm::vec2 p) const {
  // Inside the leaning box: undo the lean about the middle, then test the box.
  float t = 0;
  const ui::Rect box = Box(*this, rect, t);
  float x = p.x + t * (p.y - box.Center().y);
  return x >= box.x0 && x < box.x1 && p.y >= box.y0 && p.y < box.y1;
}

void UiPlate::ResolveStops() {
  if (resolved_ == fill && !stops_.empty()) return;
  stops_.clear();
  if (UiTheme* theme = UiTheme::Current()) theme->Fill(fill, stops_);
  if (stops_.empty()) {
    // Colours may also be listed, top to bottom, separated by commas.
    std::string_view rest = fill;
    do {
      const size_t comma = rest.find(',');
      UiColor c;
      stops_.push_back(UiColor::Parse(rest.substr(0, comma), c) ? c.rgba : 0xFF00FFFF);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    } while (!rest.empty());
  }
  if (stops_.size() > 3) stops_.resize(3);
  resolved_ = fill;
}

bool UiPlate::SeeThrough() {
  ResolveStops();
  const uint32_t tint = color.rgba;
  return std::all_of(stops_.begin(), stops_.end(), [tint](uint32_t c) {
    const uint32_t alpha = (tint == 0xFFFFFFFF ? c : ui::Multiply(c, tint)) & 0xFF;
    return alpha > 0 && alpha < 0xFF;
  });
}

bool UiPlate::Opaque() {
  ResolveStops();
  const uint32_t tint = color.rgba;
  return std::all_of(stops_.begin(), stops_.end(), [tint](uint32_t c) {
    return ((tint == 0xFFFFFFFF ? c : ui::Multiply(c, tint)) & 0xFF) == 0xFF;
  });
}

void UiPlate::Fill(ui::UiMeshBuilder& b, const UiRect& rect) {
  ResolveStops();
  float t = 0;
  const ui::Rect box = Box(*this, rect, t);
  const uint32_t tint = color.rgba;
  auto tinted = [&](uint32_t c) { return tint == 0xFFFFFFFF ? c : ui::Multiply(c, tint); };

  // A plate that can be seen through would show the glow's middle through itself: the frame
  // that follows the keys' choice over a control of any look, which has no fill of its own,
  // and a see-through fill (a text field's dark glass, its marked text's tint), which the
  // glow would light up to the glow's own colour under white letters. Its glow is a few bands
  // fading outwards from the ring instead, and what lies inside stays as it is.
  const bool clear = stops_.empty() || std::any_of(stops_.begin(), stops_.end(),
                                                   [](uint32_t c) { return (c & 0xFF) != 0xFF; });
  // The plate is set out first: the halos below it leave out what it hides.
  ui::ShapeSpec s;
  s.box = box;
  s.radius = radius;
  s.lean = t;
  s.border = border;
  s.border_color = tinted(border_color);
  s.stops = static_cast<int>(stops_.size());
  for (int k = 0; k < s.stops; ++k) s.fill[k] = tinted(stops_[k]);
  s.horizontal = horizontal;
  if (fill_amount < 1) {
    // A bar that fills: the filled share of the plate; the rest is left to what lies below.
    s.box.x1 = s.box.x0 + (box.Width()) * fill_amount;
    if (s.box.Width() < 0.5f) s.box.x1 = s.box.x0;
  }
  if (ring && !clear) {
    ui::Rect r = box.Inset(-ring_outset, -ring_outset, -ring_outset, -ring_outset);
    b.Glow(r, radius + ring_outset, t, ring_glow, 10, {0, 0}, &s);
  } else if (ring) {
    constexpr float kFade[] = {0.85f, 0.6f, 0.38f, 0.2f, 0.08f};
    constexpr float kBand = kRingGlowReach / std::size(kFade);
    // Each side's step between bands: the bands' own, or less where the side has less room.
    const float line = RingLineReach();
    auto step = [&](float room) {
      return room < 0 ? kBand : std::clamp((room - line) / kRingGlowReach, 0.f, 1.f) * kBand;
    };
    const glm::vec4 steps{step(ring_room.x), step(ring_room.y), step(ring_room.z),
                          step(ring_room.w)};
    glm::vec4 outs{line};
    float out = line;
    for (float fade : kFade) {
      outs += steps;
      out += kBand;
      ui::ShapeSpec h;
      h.box = box.Inset(-outs.x, -outs.y, -outs.z, -outs.w);
      h.radius = radius + out;
      h.lean = t;
      h.border = kBand;
      h.border_color = ui::WithAlpha(ring_glow, fade);
      h.fill[0] = 0;
      b.Shape(h);
    }
  }
  if (shadow) b.Glow(box, radius, t, 0x00000080, 14, {0, 10}, &s);
  if ((glow.rgba & 0xFF) > 0) {
    b.Glow(box, radius, t, ui::WithAlpha(glow, glow_opacity), glow_blur / 2, {0, 0}, &s);
  }
  b.Shape(s);
  if ((overlay.rgba & 0xFF) > 0) {
    ui::ShapeSpec o = s;
    o.border = 0;
    o.stops = 1;
    o.fill[0] = overlay;
    b.Shape(o);
  }
  if (edge > 0 && (edge_color.rgba & 0xFF) > 0) {
    // Along the left side, leaning with it: the bar shares the plate's height, so the lean
    // about the middle moves both alike.
    ui::ShapeSpec bar;
    bar.box = {box.x0, box.y0, std::min(box.x1, box.x0 + edge), box.y1};
    bar.radius = std::min(radius, edge / 2);
    bar.lean = t;
    bar.fill[0] = tinted(edge_color);
    b.Shape(bar);
  }
  if ((tail.rgba & 0xFF) > 0) {
    // Two bars of the plate's height, leaning with it, after its right edge.
    const float h = box.Height();
    const float gap = 7, w1 = 12, w2 = 6;
    float x = box.x1 + gap;
    for (float w : {w1, w2}) {
      ui::ShapeSpec bar;
      bar.box = {x, box.y0, x + w, box.y1};
      bar.lean = t;
      bar.fill[0] = tinted(tail);
      b.Shape(bar);
      x += w + gap * 0.6f;
    }
    (void)h;
  }
  if (ring) {
    ui::ShapeSpec r;
    r.box = box.Inset(-ring_outset / 2, -ring_outset / 2, -ring_outset / 2, -ring_outset / 2);
    r.radius = radius + ring_outset / 2;
    r.lean = t;
    r.border = ring_width;
    r.border_color = ring_color;
    r.fill[0] = 0;
    b.Shape(r);
  }
}
