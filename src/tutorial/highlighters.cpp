#include "tutorial/highlighters.h"

#include <algorithm>

#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_rect.h"
#include "tutorial/tutorial_element.h"

REFLECT(Highlighter, Component, FIELD(mask), FIELD(frameRoot), FIELD(frame), FIELD(dim),
        FIELD(expandFramePadding), FIELD(extensionTime), FIELD(constrictionTime),
        FIELD(delayBeforeAnimation));
REFLECT(Highlighters, Component, FIELD(highlighterPrefab), FIELD(highlighterParent));

namespace {

void Place(UiRect* target, const ui::Rect& world, glm::vec2 grow, UiRect* parent) {
  if (!target) return;
  ui::Rect origin = parent ? parent->WorldRect() : ui::Rect{};
  glm::vec2 size = world.Size() + grow;
  target->SetAnchor(Anchor::top_left);
  target->pivot = {0.5f, 0.5f};
  target->SetPos(world.Center() - glm::vec2(origin.x0, origin.y0));
  target->SetSize(size);
}

}  // namespace

void Highlighter::SetUpHighlighter(TutorialElement& element) {
  UiRect* rect = element.Rect();
  if (!rect) return;
  UiRect* parent = mask ? mask->ParentRect() : nullptr;
  Place(mask.get(), rect->WorldRect(), element.MaskOffset(), parent);
  // A frame root kept inside the mask follows it; one moved beside it is placed the same way.
  if (frameRoot && frameRoot->ParentRect() != mask.get())
    Place(frameRoot.get(), rect->WorldRect(), element.MaskOffset(), parent);
}

void Highlighter::SetFrameSize(glm::vec2 sizeOffset) {
  frameOffset_ = sizeOffset;
  if (frame)
    frame->SetMargin({-sizeOffset.x / 2, -sizeOffset.y / 2, -sizeOffset.x / 2, -sizeOffset.y / 2});
}

void Highlighter::Enable(bool withDim) {
  if (mask) mask->GameObject()->SetActive(true);
  if (frameRoot) frameRoot->GameObject()->SetActive(true);
  if (dim) dim->SetActive(withDim);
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
