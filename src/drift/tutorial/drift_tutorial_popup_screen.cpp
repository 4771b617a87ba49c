#include "drift/tutorial/drift_tutorial_popup_screen.h"

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"

REFLECT(DriftTutorialPopupScreen, ScreenController, FIELD(bigPopupText), FIELD(retryButton),
        OPTIONAL(driftMarkerGo), FIELD(showMarkerStep), METHOD(Retry));
template const TypeInfo& ScreenType<DriftTutorialPopupScreen>();

void DriftTutorialPopupScreen::OnAwake() {
  ScreenController::OnAwake();
  if (SceneObject* m = driftMarkerGo.get()) m->SetActive(false);
}

void DriftTutorialPopupScreen::GamepadNavigationShown() {
  ScreenController::GamepadNavigationShown();
  // The tutorial is driven by keys as often as by presses: its one button is chosen from the
  // start, so that a single Return goes on. A mouse press elsewhere takes the choice away.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* button = retryButton.get();
  if (input && !input->Selected() && button && button->ActiveInHierarchy() &&
      input->IsRaycastable(button))
    input->SetSelected(button);
}

void DriftTutorialPopupScreen::Init(TutorialSequence step) {
  Init(SeqExtension::Name(step));
  if (SceneObject* m = driftMarkerGo.get()) m->SetActive(step == showMarkerStep);
}

void DriftTutorialPopupScreen::Init(const std::string& key) {
  text_ = Localize(key);
  bigPopupText->SetText(text_);
}

void DriftTutorialPopupScreen::Retry() {
  CloseScreen();
}
