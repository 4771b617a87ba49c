// The alert that tells the player the unpaid styling was kept as a draft: leave, or open the
// cart to buy it now. Its owner listens to the two events; the screen closes itself first.
// The template's two buttons call Exit and OpenCart (on_click), so no code wires them.
#pragma once

#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"

namespace STV {

class DraftSavedAlertScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> exitButton, openCartButton;

  Event<> OnClosedEvent;
  Event<> OnCartRequested;

  void Exit();
  void OpenCart();
  void OnBackPressed() override { Exit(); }
};

}  // namespace STV
