/*
 * Shows two cash amounts and passes on a single answer, with Init supplying the callbacks and
 * clearing the flag that both buttons and the back key share.
 */
#include "rewards/gifts/double_reward_popup_screen.h"

#include <string>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "ui/text/ui_format.h"

REFLECT(DoubleRewardPopupScreen, PlanimatedScreen, FIELD(baseAmountTxt), FIELD(increasedAmountTxt),
        FIELD(watchButton), FIELD(declineButton), METHOD(OnWatchAdPressed), METHOD(DeclinePressed));

namespace {
std::string Cash(int32_t amount) {
  return std::string(UiFormat::CASH_ICON_SDF) + Format(UiFormat::PRICE_FORMAT, amount);
}
}  // namespace

void DoubleRewardPopupScreen::Init(int32_t baseAmount, int32_t increasedAmount,
                                   Callback<> watchAdPressed, Callback<> onDeclined) {
  watchAdPressed_ = std::move(watchAdPressed);
  onDeclined_ = std::move(onDeclined);
  answered_ = false;
  baseAmountTxt->SetText(Cash(baseAmount));
  increasedAmountTxt->SetText(Cash(increasedAmount));
}

void DoubleRewardPopupScreen::OnWatchAdPressed() {
  if (answered_) return;
  // Set before closing, so that a second press, or the other button while the screen goes away,
  // cannot fire another callback.
  answered_ = true;
  CloseScreen();
  watchAdPressed_.Fire();
}

void DoubleRewardPopupScreen::DeclinePressed() {
  if (answered_) return;
  answered_ = true;
  CloseScreen();
  onDeclined_.Fire();
}

// Back counts as declining, so the caller still gets an answer.
void DoubleRewardPopupScreen::OnBackPressed() {
  DeclinePressed();
}
