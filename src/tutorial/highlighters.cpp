#include "tutorial/highlighters.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "tutorial/tutorial_element.h"

REFLECT(Highlighter, Component, FIELD(mask), FIELD(frameRoot), FIELD(frame), FIELD(dim),
        FIELD(expandFramePadding), FIELD(extensionTime), FIELD(constrictionTime),
        FIELD(delayBeforeAnimation));
REFLECT(Highlighters, Component, FIELD(highlighterPrefab), FIELD(highlighterParent));

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a framed control lies in the frame's parent: its centre, its size there (its own
// scale included, so a shrunken card gets a smaller frame) and its turn. Taken from the
// control's own transform rather than its axis-aligned bounds, which grow when it turns.
struct Placement {
  glm::vec2 centre{0, 0};
  glm::vec2 size{0, 0};
  float rotation = 0;  // degrees, clockwise
};

Placement PlacementIn(const UiRect& element, const UiRect* parent) {
  const ui::Affine toParent =
      (parent ? parent->ToCanvas().Inverse() : ui::Affine{}) * element.ToCanvas();
  const ui::Rect local = element.LocalRect();
  Placement p;
  p.centre = toParent.Apply(local.Center());
  if (parent) p.centre -= glm::vec2(parent->LocalRect().x0, parent->LocalRect().y0);
  const float sx = std::hypot(toParent.a, toParent.b), sy = std::hypot(toParent.c, toParent.d);
  p.size = {local.Width() * sx, local.Height() * sy};
  p.rotation = std::atan2(toParent.b, toParent.a) * 180.0f / kPi;
  return p;
}

// The leaning plate that draws the control, if it has one: on its own object, or on a child
// that fills it (a tile whose pressable part is drawn inside it). Such a card's top and bottom
// reach past its rectangle, and the frame leans with it.
const UiPlate* PlateOf(const UiRect& element) {
  auto leaning = [](SceneObject* o) {
    const UiPlate* plate = o ? o->GetComponent<UiPlate>() : nullptr;
    return plate && plate->Enabled() && plate->lean != 0 ? plate : nullptr;
  };
  if (const UiPlate* own = leaning(element.GameObject())) return own;
  for (const auto& child : element.GameObject()->Children()) {
    const UiRect* r = child && child->ActiveSelf() ? child->GetComponent<UiRect>() : nullptr;
    if (r && r->anchor == Anchor::stretch && r->margin == glm::vec4(0))
      if (const UiPlate* plate = leaning(child.get())) return plate;
  }
  return nullptr;
}

void Place(UiRect* target, const Placement& at, glm::vec2 size) {
  if (!target) return;
  target->SetAnchor(Anchor::top_left);
  target->pivot = {0.5f, 0.5f};
  target->SetPos(at.centre);
  target->SetSize(size);
  target->SetRotation(at.rotation);
}

}  // namespace

void Highlighter::SetUpHighlighter(TutorialElement& element) {
  UiRect* rect = element.Rect();
  if (!rect || !rect->GameObject()) return;
  UiRect* parent = mask ? mask->ParentRect() : nullptr;
  const Placement at = PlacementIn(*rect, parent);
  const glm::vec2 framed = at.size + element.MaskOffset();
  // A leaning card's top and bottom reach past its rectangle by half its lean on either side.
  // The frame leans over the card's own edges, and so do the sides of the darkening, so the
  // hole has the card's shape: neither its corners are dimmed nor a neighbour's corner is lit.
  const UiPlate* plate = PlateOf(*rect);
  const float lean = plate ? plate->lean : 0;
  Place(mask.get(), at, framed);
  // A frame root kept inside the mask follows it; one moved beside it is placed the same way.
  if (frameRoot && frameRoot->ParentRect() != mask.get()) Place(frameRoot.get(), at, framed);
  auto leanTo = [lean](SceneObject* o) {
    if (UiPlate* p = o ? o->GetComponent<UiPlate>() : nullptr; p && p->lean != lean) {
      p->lean = lean;
      p->Changed();
    }
  };
  if (frame) leanTo(frame->GameObject());
  if (dim)
    for (const char* side : {"Left", "Right"}) leanTo(dim->Find(side));
}

void Highlighter::SetFrameSize(glm::vec2 sizeOffset) {
  if (frame)
    frame->SetMargin({-sizeOffset.x / 2, -sizeOffset.y / 2, -sizeOffset.x / 2, -sizeOffset.y / 2});
}

void Highlighter::Enable(bool withDim) {
  mask->GameObject()->SetActive(true);
  frameRoot->GameObject()->SetActive(true);
  dim->SetActive(withDim);
  if (!animating_) StartRoutine(AnimateRoutine());
}

void Highlighter::Disable() {
  StopAllRoutines();
  animating_ = false;
  if (mask) mask->GameObject()->SetActive(false);
  if (frameRoot) frameRoot->GameObject()->SetActive(false);
  SetFrameSize({0, 0});
}

Routine Highlighter::AnimateRoutine() {
  animating_ = true;
  for (;;) {
    co_await Seconds{delayBeforeAnimation};
    float elapsed = 0;
    while (elapsed < extensionTime) {
      co_await NextFrame{};
      elapsed += static_cast<float>(Time::deltaTime());
      SetFrameSize(expandFramePadding * std::clamp(elapsed / extensionTime, 0.0f, 1.0f));
    }
    elapsed = 0;
    while (elapsed < constrictionTime) {
      co_await NextFrame{};
      elapsed += static_cast<float>(Time::deltaTime());
      SetFrameSize(expandFramePadding * (1 - std::clamp(elapsed / constrictionTime, 0.0f, 1.0f)));
    }
  }
}

void Highlighters::CreateHighlighters(size_t count) {
  SceneObject* parent = highlighterParent ? highlighterParent->GameObject() : GameObject();
  while (highlighters_.size() < count) {
    auto tmpl = Resources::LoadTemplate(highlighterPrefab);
    Ptr<SceneObject> made = tmpl ? tmpl->Instantiate(parent) : nullptr;
    Highlighter* h = made ? made->GetComponent<Highlighter>() : nullptr;
    if (!h) {
      Log::Error("The highlighter template " + highlighterPrefab + " has no Highlighter");
      return;
    }
    made->SetSiblingIndex(0);
    h->Disable();
    highlighters_.push_back(h);
  }
}

void Highlighters::ShowHighlighters(size_t count) {
  for (size_t i = 0; i < count && i < highlighters_.size(); ++i)
    if (highlighters_[i]) highlighters_[i]->Enable(i == 0);
}

void Highlighters::HideHighlighters() {
  for (auto& h : highlighters_)
    if (h) h->Disable();
}

void Highlighters::UpdatePositions(const std::vector<Ref<TutorialElement>>& elements) {
  for (size_t i = 0; i < elements.size() && i < highlighters_.size(); ++i)
    if (highlighters_[i] && elements[i]) highlighters_[i]->SetUpHighlighter(*elements[i]);
}

void Highlighters::Clear() {
  for (auto& h : highlighters_)
    if (h && h->GameObject()) Destroy(h->GameObject());
  highlighters_.clear();
}
