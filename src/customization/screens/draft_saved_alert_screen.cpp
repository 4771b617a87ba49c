#include "customization/screens/draft_saved_alert_screen.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"

namespace STV {

REFLECT(DraftSavedAlertScreen, PlanimatedScreen, FIELD(exitButton), FIELD(openCartButton),
        METHOD(Exit), METHOD(OpenCart));

void DraftSavedAlertScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  auto bind = [this](SceneObject* object, void (DraftSavedAlertScreen::*action)()) {
    if (!object) return;
    if (auto* button = object->GetComponent<UiButton>()) button->clicked += {this, action};
  };
  bind(exitButton.get(), &DraftSavedAlertScreen::Exit);
  bind(openCartButton.get(), &DraftSavedAlertScreen::OpenCart);
}

void DraftSavedAlertScreen::Exit() {
  CloseScreen();
  OnClosedEvent.Fire();
}

void DraftSavedAlertScreen::OpenCart() {
  CloseScreen();
  OnCartRequested.Fire();
}

}  // namespace STV
