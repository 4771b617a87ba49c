/*
 * Fills a slot-purchase question with its text and gold price, then reports the player's answer
 * through at most one of two callbacks.
 */
#include "shop/market/buy_slot_popup_controller.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "ui/text/ui_format.h"

REFLECT(BuySlotPopupController, ToolkitScreenController, FIELD(premium), FIELD(message),
        FIELD(okButton), FIELD(closeButton), METHOD(OnOkPressed));

void BuySlotPopupController::Init(const std::string& questionLabel, int32_t cost, Callback<> onOk,
                                  Callback<> onCancel) {
  onOk_ = std::move(onOk);
  onCancel_ = std::move(onCancel);
  answered_ = false;
  premium->SetText(std::string(UiFormat::GOLD_ICON_SDF) + std::to_string(cost));
  message->SetText(questionLabel);
}

void BuySlotPopupController::OnOkPressed() {
  // Both handlers test and set the same flag, so a double tap or a back press after OK cannot fire
  // a second callback.
  if (answered_) return;
  answered_ = true;
  CloseScreen();
  onOk_.Fire();
}

void BuySlotPopupController::OnBackPressed() {
  if (answered_) return;
  answered_ = true;
  CloseScreen();
  onCancel_.Fire();
}
