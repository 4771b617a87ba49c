// The confirmation in front of a purchase that costs much premium currency: the message of the
// config, the confirm button, the close button and an optional second cancel button. The
// screen keeps its own copy of the config it was given.
#pragma once

#include "shop/funds/price_manager.h"
#include "ui/screens/screen_controller.h"

class UiText;

namespace STV {

class ConfirmPurchaseScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> closeScreenButton, additiveCancelButton, confirmButton;
  Ref<UiText> additiveCancelButtonLabel, messageLabel;

  void Init(ConfirmPurchaseScreenConfig config);
  // Fires the confirm action, then closes unless the config leaves closing to its owner.
  void Confirm();
  // Fires the decline action, then closes.
  void Decline();
  void OnBackPressed() override;

  const ConfirmPurchaseScreenConfig& Config() const { return config_; }

 private:
  ConfirmPurchaseScreenConfig config_;
};

}  // namespace STV
