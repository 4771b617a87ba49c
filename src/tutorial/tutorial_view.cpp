#include "tutorial/tutorial_view.h"

#include <algorithm>

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "tutorial/highlighters.h"
#include "tutorial/tutorial_element.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

REFLECT(TutorialMessagePopup, MessagePopup, OPTIONAL(popup), FIELD(tutorialContinueButton));
REFLECT(TutorialElementsSelector, Component, FIELD(highlighters), OPTIONAL(tutorialView));
REFLECT(TutorialView, Component, FIELD(blockPanel), FIELD(blockDim), FIELD(messagePopup),
        FIELD(tutorialElementsSelector));

// --- TutorialMessagePopup ---

void TutorialMessagePopup::Init(const std::string& headerText, const TutorialStage& stage) {
  SetHeader(headerText);
  if (!stage.MessageLocalizationKey().empty()) {
    SetMessage(stage.MessageLocalizationKey(), stage.MessageAligment());
  } else if (label) {
    label->SetText({});
  }
  if (!popup) popup = GetComponent<UiRect>();
  if (UiRect* r = popup.get()) {
    const glm::vec4& size = stage.MessageSize();
    // A stage may give a height too, for a short message that must fit a narrow gap between
    // the words it leaves in sight; otherwise the height is the template's.
    if (!popupHeight_) popupHeight_ = r->Size().y;
    r->SetSize({size.z > 0 ? size.z : r->Size().x, size.w > 0 ? size.w : *popupHeight_});
    r->SetPos({size.x, size.y});
  }
}

TutorialButton* TutorialMessagePopup::TutorialContinueButton() const {
  return tutorialContinueButton.get();
}

void TutorialMessagePopup::ShowContinueButton() {
  if (!tutorialContinueButton) return;
  tutorialContinueButton->GameObject()->SetActive(true);
  FitMessage(true);
}

void TutorialMessagePopup::HideContinueButton() {
  if (!tutorialContinueButton) return;
  tutorialContinueButton->GameObject()->SetActive(false);
  FitMessage(false);
}

void TutorialMessagePopup::FitMessage(bool besideButton) {
  UiRect* text = label ? label->GameObject()->GetComponent<UiRect>() : nullptr;
  if (!text) return;
  if (!messageMargin_) messageMargin_ = text->margin;
  StopAllRoutines();
  text->SetMargin(*messageMargin_);
  if (besideButton) StartRoutine(FitBesideButton());
}

Routine TutorialMessagePopup::FitBesideButton() {
  // The button takes its size from its text as it is laid out, so the fit follows it while the
  // button is shown.
  for (;;) {
    co_await NextFrame{};
    UiRect* text = label ? label->GameObject()->GetComponent<UiRect>() : nullptr;
    UiRect* box = GetComponent<UiRect>();
    SceneObject* shown = tutorialContinueButton ? tutorialContinueButton->GameObject() : nullptr;
    if (!text || !box || !shown || !shown->ActiveInHierarchy() || !messageMargin_) co_return;
    UiRect* button = shown->GetComponent<UiRect>();
    if (!button) co_return;
    // The button stands in the bottom right corner: the lines end short of its left edge.
    glm::vec4 margin = *messageMargin_;
    margin.z = std::max(margin.z, box->LocalRect().x1 - button->LocalRect().x0 + ButtonGap);
    if (margin != text->margin) text->SetMargin(margin);
  }
}

// --- TutorialElementsSelector ---

void TutorialElementsSelector::Awake() {
  if (Runtime* rt = Runtime::Current())
    rt->scene_unloading += {this, &TutorialElementsSelector::OnSceneUnloading};
}

void TutorialElementsSelector::OnDestroy() {
  DeactivateInteractables();
  if (Runtime* rt = Runtime::Current()) rt->scene_unloading.RemoveOwner(this);
}

CanvasInputModule* TutorialElementsSelector::InputModule() const {
  if (!DependencyInjector::Has<UIManager>()) return nullptr;
  return DependencyInjector::Resolve<UIManager>()->InputModule();
}

void TutorialElementsSelector::SetFocusableElements(const TutorialElements& elements) {
  focusableElements_ = elements;
}

void TutorialElementsSelector::ActivateInteractableElements(const TutorialElements& elements) {
  interactableElements_ = elements;
  std::vector<SceneObject*> targets;
  for (auto& element : interactableElements_) {
    if (!element) continue;
    element->Pressed += {this, &TutorialElementsSelector::OnElementPressed};
    element->Activate();
    if (element->GameObject() && element->GameObject()->ActiveInHierarchy())
      targets.push_back(element->GameObject());
  }
  if (CanvasInputModule* input = InputModule()) input->SetRestrictedNavigationTargets(targets);
}

void TutorialElementsSelector::RestoreNavigation() {
  std::vector<SceneObject*> targets;
  for (auto& element : interactableElements_)
    if (element && element->GameObject() && element->GameObject()->ActiveInHierarchy())
      targets.push_back(element->GameObject());
  if (CanvasInputModule* input = InputModule()) {
    if (targets.empty())
      input->ClearRestrictedNavigationTargets();
    else
      input->SetRestrictedNavigationTargets(targets);
  }
}

void TutorialElementsSelector::DeactivateInteractables() {
  for (auto& element : interactableElements_) {
    if (!element) continue;
    element->Pressed -= {this, &TutorialElementsSelector::OnElementPressed};
    element->Deactivate();
  }
  interactableElements_.clear();
}

void TutorialElementsSelector::OnElementPressed(TutorialElement* element) {
  DeactivateInteractables();
  focusableElements_.clear();
  if (CanvasInputModule* input = InputModule()) input->ClearRestrictedNavigationTargets();
  TutorialElementInteracted.Fire(element);
}

void TutorialElementsSelector::ShowSelector() {
  if (!highlighters) return;
  highlighters->CreateHighlighters(focusableElements_.size());
  highlighters->UpdatePositions(focusableElements_);
  highlighters->ShowHighlighters(focusableElements_.size());
}

void TutorialElementsSelector::HideSelector() {
  if (highlighters) highlighters->HideHighlighters();
  focusableElements_.clear();
}

void TutorialElementsSelector::ClearSelector() {
  DeactivateInteractables();
  if (CanvasInputModule* input = InputModule()) input->ClearRestrictedNavigationTargets();
  if (highlighters) highlighters->Clear();
}

void TutorialElementsSelector::LateUpdate() {
  // The frames follow controls that move or animate, but not while the loading overlay hides
  // the screen.
  if (focusableElements_.empty() || !highlighters) return;
  if (DependencyInjector::Has<UIManager>() &&
      DependencyInjector::Resolve<UIManager>()->IsLoadingShown())
    return;
  highlighters->UpdatePositions(focusableElements_);
}

void TutorialElementsSelector::OnSceneUnloading(Scene*) {
  HideSelector();
  ClearSelector();
  if (tutorialView) {
    tutorialView->HideTutorial();
    tutorialView->UnlockInput();
  }
}

// --- TutorialView ---

void TutorialView::Awake() {
  if (tutorialElementsSelector && !tutorialElementsSelector->tutorialView)
    tutorialElementsSelector->tutorialView = this;
  blockPanel->SetActive(false);
  if (messagePopup) {
    messagePopup->Hide();
    messagePopup->HideContinueButton();
  }
}

void TutorialView::OnDestroy() {
  UnlockInput();
}

void TutorialView::StartTutorial() {
  UnlockInput();
  if (uiManager_) inputLock_ = uiManager_->LockInput();
}

bool TutorialView::HoldsInputLock() const {
  return inputLock_ && inputLock_->IsValid();
}

void TutorialView::Update() {
  // An alert comes over the tutorial and is answered first, by mouse, keys or pad: while one is
  // up the tutorial's lock and its narrowed navigation give way, and come back once it is gone.
  UIManager* ui = uiManager_.get();
  Alert* alert = ui && ui->IsInitialized() ? ui->GetAlert() : nullptr;
  const bool alertUp = alert && alert->Shown();
  if (alertUp && !yieldedToAlert_ && HoldsInputLock()) {
    yieldedToAlert_ = true;
    inputLock_.Release();
    if (CanvasInputModule* input = ui->InputModule()) {
      input->ClearRestrictedNavigationTargets();
      if (SceneObject* choice = alert->DefaultChoice()) input->SetSelected(choice);
    }
  } else if (!alertUp && yieldedToAlert_) {
    yieldedToAlert_ = false;
    inputLock_.Take(ui);
    if (TutorialElementsSelector* selector = tutorialElementsSelector.get())
      selector->RestoreNavigation();
  }
}

void TutorialView::UnlockInput() {
  yieldedToAlert_ = false;
  // A lock already dropped elsewhere (all locks cleared after an alert) is not released again.
  if (inputLock_ && inputLock_->IsValid()) inputLock_->Unlock();
  inputLock_ = nullptr;
}

void TutorialView::ListenToSelector(bool on) {
  if (!tutorialElementsSelector || on == listening_) return;
  listening_ = on;
  if (on) {
    tutorialElementsSelector->TutorialElementInteracted +=
        {this, &TutorialView::OnTutorialElementInteracted};
  } else {
    tutorialElementsSelector->TutorialElementInteracted -=
        {this, &TutorialView::OnTutorialElementInteracted};
  }
}

void TutorialView::ActivateInteractableElements(const TutorialElements& elements) {
  if (!tutorialElementsSelector) return;
  tutorialElementsSelector->ActivateInteractableElements(elements);
  ListenToSelector(true);
}

void TutorialView::ShowTutorialElements(const TutorialElements& elements, const std::string& header,
                                        const TutorialStage* stage) {
  if (stage) {
    lastTutorialStage_ = *stage;
  } else {
    lastTutorialStage_.reset();
  }
  if (stage) {
    if (stage->HasMessage() && messagePopup) {
      messagePopup->Init(header, *stage);
      messagePopup->Show();
      StartRoutine(KeepMessageClearOf(elements, ++shown_));
    }
    if (stage->ContinueButtonAvailable() && messagePopup &&
        messagePopup->TutorialContinueButton()) {
      messagePopup->ShowContinueButton();
      ActivateInteractableElements({Ref<TutorialElement>(messagePopup->TutorialContinueButton())});
    } else {
      ActivateInteractableElements(elements);
    }
  } else {
    ActivateInteractableElements(elements);
  }
  if (tutorialElementsSelector) {
    tutorialElementsSelector->SetFocusableElements(elements);
    tutorialElementsSelector->ShowSelector();
  }
  blockPanel->SetActive(true);
  // Without a frame to darken round, the panel darkens the screen itself.
  blockDim->SetActive(elements.empty());
}

namespace {

// How much of the framed controls the message would hide, its centre `dy` parent units away
// from where the last layout left it.
float HiddenArea(const UiRect& popup, float dy, const TutorialElements& elements) {
  const UiRect* parent = popup.ParentRect();
  if (!parent) return 0;
  const ui::Rect local = popup.LocalRect();
  const ui::Affine& toCanvas = parent->ToCanvas();
  const glm::vec2 a = toCanvas.Apply({local.x0, local.y0 + dy});
  const glm::vec2 b = toCanvas.Apply({local.x1, local.y1 + dy});
  const ui::Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                     std::max(a.y, b.y)};
  float hidden = 0;
  for (const auto& element : elements) {
    SceneObject* object = element ? element->GameObject() : nullptr;
    UiRect* rect = object && object->ActiveInHierarchy() ? object->GetComponent<UiRect>() : nullptr;
    if (!rect) continue;
    const ui::Rect over = box.Intersect(rect->WorldRect());
    if (!over.Empty()) hidden += over.Width() * over.Height();
  }
  return hidden;
}

}  // namespace

Routine TutorialView::KeepMessageClearOf(TutorialElements elements, uint64_t shown) {
  TutorialMessagePopup* message = messagePopup.get();
  UiRect* popup = message ? message->popup.get() : nullptr;
  if (!popup) co_return;
  const glm::vec2 asked = popup->pos;
  bool across = false;  // the message stands against the opposite edge
  // A tooltip that the top bar shows for a moment where the message stands (the car's rank, as
  // the upgrades tutorial hands over) is read first: the message waits for it to go, then fades
  // in, so that neither hides the other.
  CanvasGroup* fade = popup->GetComponent<CanvasGroup>();
  bool waiting = false;
  auto waitForTooltip = [&] {
    TopPanel* bar = uiManager_ ? uiManager_->GetTopPanel() : nullptr;
    CanvasGroup* tip = bar ? bar->carRankTooltipCanvasGroup.get() : nullptr;
    UiRect* tipRect = tip ? tip->GetComponent<UiRect>() : nullptr;
    const bool over = tipRect && tip->GameObject()->ActiveInHierarchy() &&
                      !tipRect->WorldRect().Intersect(popup->WorldRect()).Empty();
    if (!fade || over == waiting) return;
    waiting = over;
    if (over) {
      CanvasGroupExtension::CancelFade(fade);
      fade->SetAlpha(0);
    } else {
      CanvasGroupExtension::CrossFadeAlpha(fade, fade->Alpha(), 1, 0.2f, 0, {});
    }
  };
  waitForTooltip();
  // The framed controls may still be on their way (a page sliding in, a strip gliding to its
  // category), and the top bar may come or go, so the choice is made again every frame while
  // the stage is shown.
  while (true) {
    co_await NextFrame{};
    if (shown != shown_ || !popup->GameObject()->ActiveInHierarchy()) {
      if (fade && waiting) fade->SetAlpha(1);
      co_return;
    }
    waitForTooltip();
    const UiRect* parent = popup->ParentRect();
    if (!parent) co_return;
    const float parentHeight = parent->LocalRect().Height();
    const ui::Rect local = popup->LocalRect();
    const glm::vec2 laid = popup->pos;  // where the last layout put it
    // How the centred message's rectangle moves in its parent's units as its position rises.
    float rise = -1;
    if (laid.y != 0) rise = ((local.y0 + local.y1) / 2 - parentHeight / 2) / laid.y;
    rise = rise < 0 ? -1.0f : 1.0f;
    // The top bar shows the player's car and funds: a message at the top stands just under it.
    const UiRect* bar = uiManager_ ? uiManager_->GetTopPanel<UiRect>() : nullptr;
    auto underBar = [&](glm::vec2 at) {
      if (!bar || !bar->GameObject()->ActiveInHierarchy() || bar->FinalAlpha() <= 0) return at;
      const ui::Rect b = bar->WorldRect();
      const float bottom = parent->ToCanvas().Inverse().Apply({b.x0, b.y1}).y;
      const float lack = bottom + MessageEdgeMargin - (local.y0 + rise * (at.y - laid.y));
      if (lack > 0) at.y += lack / rise;
      return at;
    };
    // The other place is against the opposite edge, clear of the hint lines above the bottom bar.
    const float reach = parentHeight / 2 - popup->Size().y / 2 - MessageEdgeMargin;
    const glm::vec2 placedAt = underBar(asked);
    const glm::vec2 acrossAt = underBar({asked.x, asked.y > 0 ? -reach : reach});
    const glm::vec2 now = across ? acrossAt : placedAt;
    const glm::vec2 other = across ? placedAt : acrossAt;
    const float hidden = HiddenArea(*popup, rise * (now.y - laid.y), elements);
    const float otherHidden = HiddenArea(*popup, rise * (other.y - laid.y), elements);
    if (otherHidden < hidden || (otherHidden == hidden && across)) across = !across;
    const glm::vec2 target = across ? acrossAt : placedAt;
    if (popup->pos != target) popup->SetPos(target);
  }
}

void TutorialView::HideTutorial() {
  if (blockPanel) blockPanel->SetActive(false);
  if (tutorialElementsSelector) tutorialElementsSelector->HideSelector();
  if (messagePopup) {
    messagePopup->Hide();
    messagePopup->HideContinueButton();
  }
}

void TutorialView::EndTutorial() {
  ListenToSelector(false);
  HideTutorial();
  tutorialElementsSelector->ClearSelector();
  UnlockInput();
}

void TutorialView::OnTutorialElementInteracted(TutorialElement* element) {
  ListenToSelector(false);
  if (!lastTutorialStage_ || lastTutorialStage_->HideTutorialUIBetweenStages()) HideTutorial();
  TutorialElementInteracted.Fire(element);
}
