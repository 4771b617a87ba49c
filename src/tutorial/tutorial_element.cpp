/*
 * Turns presses on buttons, toggles and plain areas into one Pressed event, raised only between
 * Activate and Deactivate. The subclasses differ just in where the press comes from; they all end
 * in Press, which checks the active flag. Activate and Deactivate also borrow or create the canvas
 * group.
 */
#include "tutorial/tutorial_element.h"

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "ui/canvas/canvas_group.h"
#include "ui/ui_extensions.h"

REFLECT(TutorialElement, UiEventHandler, OPTIONAL(rectTransform), FIELD(maskOffset));
REFLECT(TutorialButton, TutorialElement, OPTIONAL(button));
REFLECT(TutorialToggle, TutorialElement, FIELD(toggle));
REFLECT(TutorialClickableElement, TutorialElement);

UiRect* TutorialElement::Rect() const {
  // An assigned rectangle wins, so the frame can surround something larger than the pressed
  // control.
  if (rectTransform) return rectTransform.get();
  return GameObject() ? GameObject()->GetComponent<UiRect>() : nullptr;
}

void TutorialElement::SetRect(UiRect* rect) {
  rectTransform = rect;
}

void TutorialElement::Activate() {
  if (!group_ && GameObject()) {
    CanvasGroup* found = GameObject()->GetComponent<CanvasGroup>();
    // Records who made the group: Deactivate destroys one added here, but leaves a found one in
    // place and gives it back its old flag.
    ownsGroup_ = !found;
    group_ = found ? found : GameObject()->AddComponent<CanvasGroup>().get();
  }
  if (group_) {
    groupIgnoredParents_ = ownsGroup_ ? false : group_->ignoreParentGroups;
    group_->SetIgnoreParentGroups(true);
  }
  isActive_ = true;
}

void TutorialElement::Deactivate() {
  isActive_ = false;
  if (!group_) return;
  if (ownsGroup_) {
    Destroy(group_.get());
  } else {
    group_->SetIgnoreParentGroups(groupIgnoredParents_);
  }
  group_ = nullptr;
  ownsGroup_ = false;
}

void TutorialElement::OnDestroy() {
  isActive_ = false;
}

void TutorialElement::Press() {
  if (isActive_) Pressed.Fire(this);
}

void TutorialButton::Awake() {
  if (!button && GameObject()) button = GameObject()->GetComponent<UiButton>();
  // Joins the button it is put on, beside the button's own `on_click`.
  if (button) UIExtensions::ListenClick(*button, {this, [this] { Press(); }});
}

void TutorialToggle::Awake() {
  if (!toggle && GameObject()) toggle = GameObject()->GetComponent<UiToggle>();
  toggle->changed += {this, [this](bool) { Press(); }};
}

bool TutorialClickableElement::Handles(UiEventKind kind) const {
  // Clicks are claimed only while active; other event kinds are not claimed at all.
  return IsActive() && kind == UiEventKind::Click;
}

void TutorialClickableElement::OnEvent(UiEventKind kind, UiPointer&) {
  if (kind == UiEventKind::Click) Press();
}
