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
  if (auto* label = messageLabel.get()) label->SetText(config_.message);
  if (auto* label = additiveCancelButtonLabel.get()) {
    label->SetText(config_.additiveCancelButtonMessage);
    label->GameObject()->SetActive(config_.hasAddiveCancelButton);
  }
  if (auto* button = additiveCancelButton.get()) button->SetActive(config_.hasAddiveCancelButton);
}

void ConfirmPurchaseScreen::Confirm() {
  config_.confirmAction.Fire();
  if (!config_.closedByInvoker) CloseScreen();
}

void ConfirmPurchaseScreen::Decline() {
  config_.declineAction.Fire();
  CloseScreen();
}

void ConfirmPurchaseScreen::OnBackPressed() {
  Decline();
}

}  // namespace STV
