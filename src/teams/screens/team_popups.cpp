/*
 * Runs the three popups by holding their callbacks until the player answers. Init fills the labels
 * and stores the actions, and a button or back press takes the action out of its field before
 * firing it, so one answer cannot run it twice. The pay popup also redraws its time left on each
 * fixed update and compares the price with the profile's funds when the button is pressed.
 */
#include "teams/screens/team_popups.h"

#include <algorithm>

#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/not_enough/no_enough_currency.h"
#include "teams/screens/search_team_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "wire/Price.h"

REFLECT(BigMessagePopupController, ToolkitScreenController, FIELD(title), FIELD(button),
        FIELD(message), METHOD(OnButtonPressed));
REFLECT(ConfirmTimePayPopupController, ToolkitScreenController, FIELD(message1), FIELD(message2),
        FIELD(timer), FIELD(priceLabel), FIELD(buttonLabel), FIELD(buttonLabelToUpper),
        METHOD(OnButtonPressed));
REFLECT(JoinTeamPopupController, ToolkitScreenController, METHOD(OnJoinClicked));

namespace {

void SetLabel(UiText* label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

// --- BigMessagePopupController ---

void BigMessagePopupController::Init(const std::string& titleLocKey,
                                     const std::string& messageLocKey,
                                     const std::string& buttonLocKey,
                                     Callback<> onButtonPressedCallback) {
  SetLabel(title.get(), Localize(titleLocKey));
  SetLabel(button.get(), Localize(buttonLocKey));
  SetLabel(message.get(), Localize(messageLocKey));
  buttonPressedCallback_ = std::move(onButtonPressedCallback);
}

void BigMessagePopupController::OnButtonPressed() {
  // The action is moved to a local and the field emptied first, so a press that arrives while the
  // action runs or the screen closes finds nothing to repeat.
  Callback<> action = std::move(buttonPressedCallback_);
  buttonPressedCallback_ = {};
  action.Fire();
  CloseScreen();
}

void BigMessagePopupController::OnBackPressed() {
  // Back counts as the button here: this message has one outcome, and leaving it must still run
  // the action.
  OnButtonPressed();
}

// --- ConfirmTimePayPopupController ---

void ConfirmTimePayPopupController::Init(int32_t ts, const std::string& locKey1,
                                         const std::string& locKey2, const std::string& button,
                                         const Ptr<wire::Price>& price, Callback<> negative,
                                         Callback<> positive) {
  onNegative_ = std::move(negative);
  onPositive_ = std::move(positive);
  timeStamp_ = ts;
  SetLabel(message1.get(), Localize(locKey1));
  SetLabel(message2.get(), Localize(locKey2));
  std::string text = Localize(button);
  // The upper case is applied to the localized text, since changing the key itself would break the
  // lookup.
  if (buttonLabelToUpper) std::transform(text.begin(), text.end(), text.begin(), ::toupper);
  SetLabel(buttonLabel.get(), text);
  currentPrice_ = price;
  SetLabel(priceLabel.get(), std::to_string(price ? price->PremiumAmount() : 0));
  // Draws the time left at once, so the label does not show the template's text until the next
  // tick. `timeStamp_` must be set before this call.
  FixedUpdate();
}

void ConfirmTimePayPopupController::FixedUpdate() {
  if (!timer) return;
  timer->SetText(DateUtils::GetTimeLeft(timeStamp_,
                                        static_cast<int32_t>(settings->CurrentServerTimestamp()),
                                        DateUtils::TimeFormat::DHMS));
}

void ConfirmTimePayPopupController::OnButtonPressed() {
  const Ptr<::Profile>& profile = settings->Profile();
  // Without a price the label reads 0, but the button does nothing; a missing price is not treated
  // as free.
  if (!currentPrice_ || !profile) return;
  if (PriceChecks::IsEnoughPremiumFunds(currentPrice_.get(), profile.get())) {
    Callback<> positive = std::move(onPositive_);
    onPositive_ = {};
    // Both actions are dropped, so closing cannot lead to the negative one. The positive one waits
    // in a local and fires after the popup has closed.
    onNegative_ = {};
    CloseScreen();
    positive.Fire();
    return;
  }
  // The popup and its callbacks stay in place, so the player can get funds and press again. The
  // screen is given the shortfall: a price of 50 with funds of 20 passes 30.
  if (auto* screen = uiManager->Open<NotEnoughPremiumScreen>())
    screen->Init(currentPrice_->PremiumAmount() - profile->PremiumFunds(), {}, {}, false);
}

void ConfirmTimePayPopupController::OnBackPressed() {
  Callback<> negative = std::move(onNegative_);
  onNegative_ = {};
  onPositive_ = {};
  negative.Fire();
  CloseScreen();
}

// --- JoinTeamPopupController ---

void JoinTeamPopupController::OnJoinClicked() {
  // The search is handed to CloseScreen as a callback and not opened here. The lambda looks up the
  // UI manager itself, so it reads no member of this popup.
  CloseScreen(
      {{this, [] { DependencyInjector::Resolve<UIManager>()->Open<SearchTeamController>(); }}});
}

void JoinTeamPopupController::OnBackPressed() {
  CloseScreen();
}
