/*
 * Both handlers ask for the close before firing, so listeners run with it already requested; Back
 * takes Exit's path.
 */
#include "customization/screens/draft_saved_alert_screen.h"

namespace STV {

REFLECT(DraftSavedAlertScreen, PlanimatedScreen, FIELD(exitButton), FIELD(openCartButton),
        METHOD(Exit), METHOD(OpenCart));

void DraftSavedAlertScreen::Exit() {
  CloseScreen();
  OnClosedEvent.Fire();
}

void DraftSavedAlertScreen::OpenCart() {
  CloseScreen();
  OnCartRequested.Fire();
}

}  // namespace STV
