#pragma once
// Three small popups of the team screens.
//
// BigMessagePopupController: a title, a long message and one button; leaving it by the button
// or by back runs its action once. ConfirmTimePayPopupController: two lines, the time left on a
// running timer, the premium price and a pay button that runs the positive action when the
// player can pay (or opens the not-enough-premium screen); back runs the negative action. It
// spends nothing itself. JoinTeamPopupController: invites a player without a team to find one;
// its button leads to the team search.
//
//   auto* popup = uiManager->Open<ConfirmTimePayPopupController>();
//   popup->Init(end, "labelSendPaidRequest1", "labelSendPaidRequest2",
//               "labelSendPaidRequestButton", price, {this, &X::Back}, {this, &X::Join});
//
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/runtime/delegate.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class UiText;

class BigMessagePopupController : public ToolkitScreenController {
  REFLECTED;

 public:
  Ref<UiText> title, button, message;

  void Init(const std::string& titleLocKey, const std::string& messageLocKey,
            const std::string& buttonLocKey, Callback<> onButtonPressedCallback);
  void OnButtonPressed();
  void OnBackPressed() override;

 private:
  Callback<> buttonPressedCallback_;
};

class ConfirmTimePayPopupController : public ToolkitScreenController {
  REFLECTED;

 public:
  Ref<UiText> message1, message2, timer, priceLabel, buttonLabel;
  bool buttonLabelToUpper = true;

  void Init(int32_t ts, const std::string& locKey1, const std::string& locKey2,
            const std::string& button, const Ptr<wire::Price>& price, Callback<> negative,
            Callback<> positive);
  void OnButtonPressed();
  void OnBackPressed() override;
  void FixedUpdate() override;

 private:
  int32_t timeStamp_ = 0;
  Ptr<wire::Price> currentPrice_;
  Callback<> onNegative_, onPositive_;
};

class JoinTeamPopupController : public ToolkitScreenController {
  REFLECTED;

 public:
  void OnJoinClicked();
  void OnBackPressed() override;
};
