#include "ui/layout/widget_utilities.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_input.h"
#include "engine/ui/toolkit/tk_panel.h"
#include "engine/ui/toolkit/tk_widget.h"

REFLECT(EnableOnlyFitInPanelChild, Component, FIELD(panel), FIELD(onlyOneChildActive));
REFLECT(UIDraggableElement, Component, FIELD(parentRect), FIELD(moveX), FIELD(posXInterval),
        FIELD(getPosXIntervalFromParentRect), FIELD(moveY), FIELD(posYInterval),
        FIELD(getPosYIntervalFromParentRect), METHOD(OnPress), METHOD(OnDrag));
REFLECT(TeamNameValidator, Component);

namespace UIExtensions {

bool FitInPanel(const TkWidget* widget, const TkPanel* panel) {
  if (!widget || !panel) return false;
  const glm::vec4 r = panel->FinalClipRegion();
  if (r == glm::vec4(0)) return false;
  // The widget's box in the panel's space: its position below the panel plus its centre.
  glm::vec3 p{0};
  for (const SceneObject* o = widget->GameObject(); o && o != panel->GameObject();
       o = o->Parent()) {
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

void EnableOnlyFitInPanelChild::Update() {
  Apply();
}

void EnableOnlyFitInPanelChild::Apply() {
  if (!panel) panel = GameObject()->GetComponentInParent<TkPanel>();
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
    const bool on = fits && (!onlyOneChildActive || !shown);
    w->GameObject()->SetActive(on);
    shown = shown || on;
  }
}

void UIDraggableElement::Awake() {
  for (const auto& c : componentsToEnableOnlyWhilePressing) {
    if (Component* comp = c.get()) comp->SetEnabled(false);
  }
}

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
}

uint32_t TeamNameValidator::Validate(std::string, int, uint32_t c) {
  return Accepts(c) ? c : 0;
}
