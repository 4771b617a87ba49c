#pragma once

// The tutorial overlay over the whole UI: the block panel, the frames round the controls a
// stage points at, the message popup with its continue button, and the wiring that lets only
// the pointed-at controls react. The tutorials manager drives it; the view holds one input
// lock from a tutorial's start until it ends or pauses, and releases it when it is destroyed
// or a scene is unloaded.
//
// Lifetime: components of the UI root's "Canvas/Tutorial" object.

#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "firstrun/informing_screen.h"
#include "tutorial/tutorial_elements.h"
#include "tutorial/tutorial_stages_settings.h"
#include "ui/screens/held_input_lock.h"

class CanvasInputModule;
class Highlighters;
class InputLock;
class Scene;
class TutorialButton;
class TutorialElement;
class TutorialView;
class UIManager;
class UiRect;

// The stage's message box; its continue button is a tutorial element of its own.
class TutorialMessagePopup : public MessagePopup {
  REFLECTED;

 public:
  Ref<UiRect> popup;
  Ref<TutorialButton> tutorialContinueButton;

  TutorialButton* TutorialContinueButton() const;
  // The header, the stage's message with its alignment, the stage's width and place.
  void Init(const std::string& headerText, const TutorialStage& stage);
  static constexpr float ButtonGap = 24;  // layout units between the message and the button

  // The message makes room for the continue button while it is shown.
  void ShowContinueButton();
  void HideContinueButton();

 private:
  void FitMessage(bool besideButton);
  [[nodiscard]] Routine FitBesideButton();
  std::optional<glm::vec4> messageMargin_;  // the template's, taken at the first fit
  std::optional<float> popupHeight_;        // the template's, taken at the first stage
};

class TutorialElementsSelector : public Component {
  REFLECTED;

 public:
  Ref<Highlighters> highlighters;
  Ref<TutorialView> tutorialView;

  Event<TutorialElement*> TutorialElementInteracted;

  void ShowSelector();
  void HideSelector();
  void ClearSelector();
  void SetFocusableElements(const TutorialElements& elements);
  void ActivateInteractableElements(const TutorialElements& elements);
  // Narrows the navigation to the active elements again (after an alert had it free).
  void RestoreNavigation();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnElementPressed(TutorialElement* element);
  void DeactivateInteractables();
  void OnSceneUnloading(Scene* scene);
  CanvasInputModule* InputModule() const;

  TutorialElements focusableElements_, interactableElements_;
};

class TutorialView : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> blockPanel;
  Ref<SceneObject> blockDim;  // the panel's own darkening, for stages without frames
  Ref<TutorialMessagePopup> messagePopup;
  Ref<TutorialElementsSelector> tutorialElementsSelector;

  Event<TutorialElement*> TutorialElementInteracted;

  void Init(UIManager* uiManager) { uiManager_ = uiManager; }
  // Releases a held lock, then takes a new one.
  void StartTutorial();
  void ShowTutorialElements(const TutorialElements& elements, const std::string& header,
                            const TutorialStage* stage);
  void HideTutorial();
  void EndTutorial();
  void UnlockInput();
  bool HoldsInputLock() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ActivateInteractableElements(const TutorialElements& elements);
  void OnTutorialElementInteracted(TutorialElement* element);
  void ListenToSelector(bool on);
  // While a stage is shown, its message stands where the stage puts it or against the opposite
  // edge, whichever hides less of the framed controls, so that it never hides what the player
  // must press; at the top it stands under the top bar while that shows.
  [[nodiscard]] Routine KeepMessageClearOf(TutorialElements elements, uint64_t shown);
  static constexpr float MessageEdgeMargin = 12;  // layout units between the moved message and
                                                  // the screen's edge

  Ref<UIManager> uiManager_;
  uint64_t shown_ = 0;
  HeldInputLock inputLock_;
  std::optional<TutorialStage> lastTutorialStage_;
  bool listening_ = false;
  // An alert is up over the tutorial: its lock and narrowed navigation gave way to it.
  bool yieldedToAlert_ = false;
};
