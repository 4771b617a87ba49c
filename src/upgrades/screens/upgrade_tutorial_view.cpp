/*
 * Shows a hint balloon and points one of its two arrows. Both placing overloads of Show end in
 * Show(text), which goes back to the downward arrow and recentres the balloon, so
 * ShowHorizontalArrow has to come after it. From then on Update keeps placing the sideways arrow
 * and the balloon again, until another Show clears the pivot.
 */
#include "upgrades/screens/upgrade_tutorial_view.h"

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

REFLECT(UpgradeTutorialView, Component, OPTIONAL(backgroundSprite), FIELD(infoLabel),
        OPTIONAL(arrowContainer), OPTIONAL(horizontalArrowContainer), OPTIONAL(popupContainer),
        FIELD(horizontalArrowEdge));

namespace {

UiRect* RectOf(SceneObject* object) {
  return object ? object->GetComponent<UiRect>() : nullptr;
}

// Puts a centre-anchored rectangle's centre on a canvas point.
void PlaceCentre(UiRect& rect, glm::vec2 canvasPoint) {
  UiRect* parent = rect.ParentRect();
  // A centre anchor measures from the parent's centre, so that is taken off the canvas point:
  // under a parent centred on (960, 540), the point (300, 200) becomes (-660, -340).
  const glm::vec2 origin = parent ? parent->WorldRect().Center() : glm::vec2{0, 0};
  rect.anchor = Anchor::center;
  rect.SetPos(canvasPoint - origin);
}

}  // namespace

void UpgradeTutorialView::Show(SceneObject* parent, const std::string& text) {
  if (parent && parent != GameObject()->Parent()) GameObject()->SetParent(parent, false);
  if (UiRect* rect = RectOf(GameObject())) {
    rect->anchor = Anchor::center;
    rect->SetPos({0, 0});
  }
  Show(text);
}

void UpgradeTutorialView::Show(float x, float y, const std::string& text) {
  if (UiRect* rect = RectOf(GameObject())) PlaceCentre(*rect, {x, y});
  Show(text);
}

void UpgradeTutorialView::Show(const std::string& text) {
  GameObject()->SetActive(true);
  if (arrowContainer) arrowContainer->SetActive(true);
  if (horizontalArrowContainer) horizontalArrowContainer->SetActive(false);
  // Without a pivot PlaceHorizontalArrow returns early, so Update leaves the balloon centred.
  horizontalArrowPivot_ = nullptr;
  if (popupContainer) {
    popupContainer->SetActive(true);
    if (UiRect* balloon = RectOf(popupContainer.get())) {
      balloon->anchor = Anchor::center;
      balloon->SetPos({0, 0});
    }
  }
  if (infoLabel) infoLabel->SetText(text);
}

void UpgradeTutorialView::HidePopup() {
  if (popupContainer) popupContainer->SetActive(false);
}

void UpgradeTutorialView::Hide() {
  GameObject()->SetActive(false);
}

void UpgradeTutorialView::ShowHorizontalArrow(SceneObject* pivot, glm::vec2 shift) {
  horizontalArrowPivot_ = pivot;
  shift_ = shift;
  if (arrowContainer) arrowContainer->SetActive(false);
  if (horizontalArrowContainer) horizontalArrowContainer->SetActive(true);
  PlaceHorizontalArrow();
}

void UpgradeTutorialView::Update() {
  PlaceHorizontalArrow();
}

void UpgradeTutorialView::PlaceHorizontalArrow() {
  SceneObject* arrow = horizontalArrowContainer.get();
  UiRect* pivot = RectOf(horizontalArrowPivot_.get());
  UiRect* arrowRect = RectOf(arrow);
  if (!pivot || !arrowRect || !arrow->ActiveInHierarchy()) return;
  // Like the shift's source, its y counts upwards: a negative y moves the arrow up the canvas.
  const glm::vec2 at = pivot->WorldRect().Center() + glm::vec2{-shift_.x, shift_.y};
  PlaceCentre(*arrowRect, at);
  UiRect* balloon = RectOf(popupContainer.get());
  if (!balloon) return;
  const float halfWidth = backgroundSprite ? backgroundSprite->WorldRect().Width() / 2
                                           : balloon->WorldRect().Width() / 2;
  // This distance between the two centres leaves the arrow horizontalArrowEdge inside the
  // balloon's near edge. With a half width of 200 and an edge of 40, an arrow at x 300 in the left
  // half puts the balloon's centre at 460, so it runs from 260 to 660.
  const float w = halfWidth - horizontalArrowEdge;
  UiCanvas* canvas = arrowRect->Canvas();
  // Without a canvas the middle is the arrow's own x, so the comparison below fails and the
  // balloon opens to the left.
  const float screenMiddle = canvas ? canvas->CanvasSize().x / 2 : at.x;
  opensRight_ = at.x < screenMiddle;
  const float y = balloon->WorldRect().Center().y;
  PlaceCentre(*balloon, {opensRight_ ? at.x + w : at.x - w, y});
}
