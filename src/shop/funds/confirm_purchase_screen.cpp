/*
 * Copies a purchase question into the screen's texts and passes the answer to the config's
 * actions, so Init must run before Confirm or Decline can fire anything.
 */
#include "shop/funds/confirm_purchase_screen.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"

namespace STV {

REFLECT(ConfirmPurchaseScreen, PlanimatedScreen, FIELD(closeScreenButton),
        FIELD(additiveCancelButton), FIELD(confirmButton), FIELD(additiveCancelButtonLabel),
        FIELD(messageLabel), METHOD(Confirm), METHOD(Decline));

void ConfirmPurchaseScreen::Init(ConfirmPurchaseScreenConfig config) {
  config_ = std::move(config);
  messageLabel->SetText(config_.message);
  additiveCancelButtonLabel->SetText(config_.additiveCancelButtonMessage);
  // One flag switches both label and button, so neither shows alone.
  additiveCancelButtonLabel->GameObject()->SetActive(config_.hasAddiveCancelButton);
  additiveCancelButton->SetActive(config_.hasAddiveCancelButton);
}

void ConfirmPurchaseScreen::Confirm() {
  config_.confirmAction.Fire();
  if (!config_.closedByInvoker) CloseScreen();
}

void ConfirmPurchaseScreen::Decline() {
  config_.declineAction.Fire();
  CloseScreen();
}

// Leaving with back counts as a refusal.
void ConfirmPurchaseScreen::OnBackPressed() {
  Decline();
}

}  // namespace STV
