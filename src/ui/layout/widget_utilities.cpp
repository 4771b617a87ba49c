/*
 * Holds the geometry and filtering behind a few toolkit screen helpers. The tint works out its
 * band twice: PlaceColliders in the shared parent's units with y up, for presses, and Fill in the
 * drawing rectangle's units with y down, for the mesh. Both need exactly four colliders, and
 * LateUpdate triggers both after a move. A dragged element has its limits read in OnPress, so a
 * press must come before OnDrag when they are taken from the parent. The name filter shares one
 * character test, Accepts, between both kinds of input field.
 */
#include "ui/layout/widget_utilities.h"
#include "engine/ui/toolkit/tk_collider.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_mesh_builder.h"
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/text/utf8_text.h"
#include "engine/ui/toolkit/tk_input.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"

REFLECT(TintMeshController, TkWidget, FIELD(innerRect), FIELD(outerRect), FIELD(colliderPaths));
REFLECT(EnableOnlyFitInPanelChild, Component, FIELD(panel), FIELD(onlyOneChildActive));
REFLECT(UIDraggableElement, Component, FIELD(parentRect), FIELD(moveX), FIELD(posXInterval),
        FIELD(getPosXIntervalFromParentRect), FIELD(moveY), FIELD(posYInterval),
        FIELD(getPosYIntervalFromParentRect), METHOD(OnPress), METHOD(OnDrag));
REFLECT(TeamNameValidator, Component);

namespace UIExtensions {

bool FitInPanel(const TkWidget* widget, const TkPanel* panel) {
  if (!widget || !panel) return false;
  // Used as centre x, centre y, width, height. A region {0, 0, 400, 200} spans -200 to 200 across,
  // so a 100 wide widget centred at 150 just fits and one at 151 does not.
  const glm::vec4 r = panel->FinalClipRegion();
  if (r == glm::vec4(0)) return false;
  // The widget's box in the panel's space: its position below the panel plus its centre.
  glm::vec3 p{0};
  for (const SceneObject* o = widget->GameObject(); o && o != panel->GameObject();
       o = o->Parent()) {
    // Only positions are summed, so scale or rotation on the objects between the widget and the
    // panel does not enter the result.
    p += o->LocalPosition();
  }
  const glm::vec2 c = glm::vec2(p) + widget->CenterOffset();
  const glm::vec2 half = widget->Size() / 2.0f;
  return c.x - half.x >= r.x - r.z / 2 && c.x + half.x <= r.x + r.z / 2 &&
         c.y - half.y >= r.y - r.w / 2 && c.y + half.y <= r.y + r.w / 2;
}

}  // namespace UIExtensions

void EnableOnlyFitInPanelChild::OnEnable() {
  Apply();
}

// Tested anew every frame, because scrolling changes what fits without any call reaching this
// component.
void EnableOnlyFitInPanelChild::Update() {
  Apply();
}

void EnableOnlyFitInPanelChild::Apply() {
  if (!panel) panel = GameObject()->GetComponentInParent<TkPanel>();
  // Collected once, while the list is empty. Children added after that are not picked up, and a
  // list that was already filled is kept as it is.
  if (childs.empty()) {
    for (const auto& c : GameObject()->Children()) {
      if (auto* w = c.get() ? c->GetComponent<TkWidget>() : nullptr) childs.emplace_back(w);
    }
  }
  bool shown = false;
  for (const auto& ref : childs) {
    TkWidget* w = ref.get();
    if (!w) continue;
    const bool fits = UIExtensions::FitInPanel(w, panel.get());
    // With `onlyOneChildActive` the first fitting widget in list order wins and later ones are
    // hidden even if they fit.
    const bool on = fits && (!onlyOneChildActive || !shown);
    // A hidden child stays in the list, so it is measured again next frame and can come back.
    w->GameObject()->SetActive(on);
    shown = shown || on;
  }
}

// Starts from the released state, the same one OnPress(false) restores.
void UIDraggableElement::Awake() {
  for (const auto& c : componentsToEnableOnlyWhilePressing) {
    if (Component* comp = c.get()) comp->SetEnabled(false);
  }
}

// Refreshes `parentRect` from the nearest widget above. Without one the stored value is returned,
// so bounds set in data still work. A 300x100 widget centred on its origin gives {-150, -50, 300,
// 100}.
glm::vec4 UIDraggableElement::ParentRect() {
  SceneObject* parent = GameObject()->Parent();
  auto* w = parent ? parent->GetComponentInParent<TkWidget>() : nullptr;
  if (w) {
    const glm::vec2 c = w->CenterOffset(), s = w->Size();
    parentRect = {c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
  }
  return parentRect;
}

void UIDraggableElement::OnPress(bool pressed) {
  for (const auto& c : componentsToEnableOnlyWhilePressing) {
    if (Component* comp = c.get()) comp->SetEnabled(pressed);
  }
  if (!pressed) return;
  const glm::vec4 r = ParentRect();
  // Turns left and width into a lowest and highest position, {-150, 300} into -150 to 150. Reading
  // it at each press takes in a parent resized since the last drag. The limits apply to the
  // element's position, not to its edges.
  if (getPosXIntervalFromParentRect) posXInterval = {r.x, r.x + r.z};
  if (getPosYIntervalFromParentRect) posYInterval = {r.y, r.y + r.w};
}

void UIDraggableElement::OnDrag(glm::vec2 delta) {
  if (!Enabled()) return;
  auto clamp = [](float v, glm::vec2 range) {
    if (v < range.x) return range.x;
    if (v > range.y) return range.y;
    return v;
  };
  glm::vec3 p = GameObject()->LocalPosition();
  // The clamped position is what gets stored, so overshoot does not pile up: at 140 with a limit
  // of 150, a delta of 30 gives 150, and a following -10 gives 140 at once.
  if (moveX) p.x = clamp(p.x + delta.x, posXInterval);
  if (moveY) p.y = clamp(p.y + delta.y, posYInterval);
  GameObject()->SetLocalPosition(p);
}

bool TeamNameValidator::Accepts(uint32_t c) {
  // The names the server accepts: "^[-a-zA-Z0-9_ ]*$".
  return c == '-' || c == '_' || c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9');
}

void TeamNameValidator::Awake() {
  if (auto* in = GameObject()->GetComponent<TkInput>()) {
    in->validator =
        Func<uint32_t(std::string, int, uint32_t)>::Handler{this, &TeamNameValidator::Validate};
  }
  // A canvas field takes what is typed and says so: what it took that a name may not hold
  // leaves again at once. Text a screen sets itself is the screen's to judge.
  if (auto* field = GameObject()->GetComponent<UiInputField>())
    field->changed += {this, &TeamNameValidator::Filter};
}

void TeamNameValidator::Filter(std::string typed) {
  auto* field = GameObject()->GetComponent<UiInputField>();
  // Only typing is filtered. Text set while the field is not being edited passes through
  // unchanged.
  if (!field || !field->Editing()) return;
  // Works on whole code points, so a refused character of several bytes is dropped entirely and
  // never cut in the middle.
  const std::u32string all = text::DecodeUtf8(typed);
  std::u32string kept;
  for (char32_t c : all)
    if (Accepts(static_cast<uint32_t>(c))) kept.push_back(c);
  // Filtering only removes, so equal lengths mean equal text. Writing back only on a difference
  // also ends the chain if SetText raises `changed` again: the second pass finds nothing to
  // remove.
  if (kept.size() != all.size()) field->SetText(text::EncodeUtf8(kept));
}

// Hands an accepted character back unchanged and answers 0 for a refused one. Text and position
// play no part.
uint32_t TeamNameValidator::Validate(std::string, int, uint32_t c) {
  return Accepts(c) ? c : 0;
}

// --- TintMeshController ---

namespace {

// A widget's box in its parent's toolkit space (y up): left, bottom, right, top.
glm::vec4 BoxInParent(const TkWidget& w) {
  const glm::vec3 p = w.LocalPosition();
  const glm::vec2 c = w.CenterOffset(), half = w.Size() / 2.0f;
  return {p.x + c.x - half.x, p.y + c.y - half.y, p.x + c.x + half.x, p.y + c.y + half.y};
}

// A box of the canvas, in the units `rect` draws in.
ui::Rect ToRectUnits(const UiRect& rect, const ui::Rect& world) {
  // Goes from canvas units back through the inverse of the placement of `rect`. Min and max then
  // restore the corner order, which a mirrored placement would swap.
  const ui::Affine to_local = rect.ToCanvas().Inverse();
  const glm::vec2 a = to_local.Apply({world.x0, world.y0}),
                  b = to_local.Apply({world.x1, world.y1});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

void TintMeshController::Awake() {
  // The base class wakes first. With no `colliderPaths` the list in `colliders` is left as it was
  // set.
  TkWidget::Awake();
  SceneObject* parent = GameObject()->Parent();
  if (!parent || colliderPaths.empty()) return;
  colliders.clear();
  for (const std::string& path : colliderPaths) {
    SceneObject* o = parent->Find(path);
    // A path that finds nothing still adds an empty entry. Skipping it would shift the later
    // colliders onto the wrong side and break the count of four.
    colliders.emplace_back(o ? o->GetComponent<TkCollider>() : nullptr);
  }
}

void TintMeshController::LateUpdate() {
  TkWidget* inner = innerRect.get();
  TkWidget* outer = outerRect.get();
  if (!inner || !outer) return;
  // The stored positions start far outside any layout, so the first pass with both rectangles
  // present always builds. After that only a change of position counts, not one of size.
  if (inner->LocalPosition() != builtInner_ || outer->LocalPosition() != builtOuter_) {
    PlaceColliders();
    MarkAsChanged();
  }
}

void TintMeshController::PlaceColliders() {
  TkWidget* inner = innerRect.get();
  TkWidget* outer = outerRect.get();
  if (!inner || !outer || colliders.size() != 4) return;
  builtInner_ = inner->LocalPosition();
  builtOuter_ = outer->LocalPosition();
  const glm::vec4 O = BoxInParent(*outer), I = BoxInParent(*inner);  // left, bottom, right, top
  const float outerX = builtOuter_.x, innerY = builtInner_.y;
  const float outerW = static_cast<float>(outer->Width());
  const float innerH = static_cast<float>(inner->Height());
  // Same order as `colliders`. With centred pivots, a 400x300 outer box and a 100x100 hole, both
  // at 0, the top piece sits at y = 50 + (150 - 50) / 2 = 100 and measures 400x100; the left one
  // sits at x = -125 and measures 150x100. Top and bottom take the full width and the sides only
  // the hole's height, so the corners are not covered twice.
  const glm::vec2 at[4] = {{outerX, I.w + (O.w - I.w) / 2},
                           {outerX, O.y + (I.y - O.y) / 2},
                           {O.x + (I.x - O.x) / 2, innerY},
                           {I.z + (O.z - I.z) / 2, innerY}};
  const glm::vec2 size[4] = {
      {outerW, O.w - I.w}, {outerW, I.y - O.y}, {I.x - O.x, innerH}, {O.z - I.z, innerH}};
  for (int k = 0; k < 4; ++k) {
    TkCollider* c = colliders[static_cast<size_t>(k)].get();
    if (!c) continue;
    c->GameObject()->SetLocalPosition({at[k], 0});
    // The object's position already carries the offset; a centre left over from data would add to
    // it.
    c->center = {0, 0, 0};
    c->size = {size[k], 0};
    c->Refresh();
  }
}

void TintMeshController::Fill(ui::UiMeshBuilder& builder, const UiRect& rect) {
  TkWidget* inner = innerRect.get();
  TkWidget* outer = outerRect.get();
  UiRect* innerBox = inner ? inner->GetComponent<UiRect>() : nullptr;
  UiRect* outerBox = outer ? outer->GetComponent<UiRect>() : nullptr;
  if (!innerBox || !outerBox || colliders.size() != 4) return;
  // The two boxes belong to other objects, so they are brought through canvas space into the units
  // of `rect` before they are compared.
  const ui::Rect O = ToRectUnits(rect, outerBox->WorldRect());
  const ui::Rect I = ToRectUnits(rect, innerBox->WorldRect());
  // The core counts y down: the top piece is the one above the hole.
  const ui::Rect pieces[4] = {{O.x0, O.y0, O.x1, I.y0},
                              {O.x0, I.y1, O.x1, O.y1},
                              {O.x0, I.y0, I.x0, I.y1},
                              {I.x1, I.y0, O.x1, I.y1}};
  for (const ui::Rect& r : pieces) {
    // Where the hole reaches an outer edge, the piece on that side has no area and needs no quad.
    if (r.Empty()) continue;
    const glm::vec2 corners[4] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}};
    builder.Quad(corners, color);
  }
}
