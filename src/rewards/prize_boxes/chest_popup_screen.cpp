/*
 * Fills a popup that offers one prize box, then carries a purchase through to the opening of the
 * box. Init stores the box and its source, and the buying steps return early without a box.
 * BuyPrizeBox hands Purchase to the funds check as a callback; Purchase takes the input lock and
 * sends the request with one callback for success and one for refusal. The success callback is
 * shared with OpenOnceTold, which runs it later when the answer was lost but the purchase went
 * through. The lock moves on to the box opener on success and is released on failure or when the
 * popup closes.
 */
#include "rewards/prize_boxes/chest_popup_screen.h"

#include <cctype>

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_manager.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_awaitables.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "wire/Price.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/record.h"

REFLECT(ChestOpenScreen, PlanimatedScreen, METHOD(OpenPrizeBox));
REFLECT(ChestPopupScreen, PlanimatedScreen, FIELD(headerText), FIELD(chestPrice),
        FIELD(screen1_1Text), FIELD(screen1_2Text), FIELD(screen2_1Text), FIELD(screen2_2Text),
        FIELD(screen3_1Text), FIELD(screen3_2Text), FIELD(screen4_1Text), FIELD(screen4_2Text),
        FIELD(prizeBoxImage), FIELD(basicPackUpgradesGO), FIELD(proPackUpgradesGO),
        FIELD(elitePackUpgradesGO), FIELD(buyButton), FIELD(closeButton), METHOD(BuyPrizeBox),
        METHOD(Close));

namespace {

void SetShown(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

void SetText(const Ref<UiText>& text, const std::string& value) {
  if (UiText* t = text.get()) t->SetText(value);
}

}  // namespace

std::string ChestPopupScreen::GetPrizeBoxName(wire::PrizeBoxType type) {
  std::string name(wire::EnumName(type));
  // For example, ELITE becomes "Elite", the spelling the localization keys are built with. The
  // casts to unsigned char are needed because toupper and tolower are undefined for negative char
  // values.
  for (size_t i = 0; i < name.size(); ++i)
    name[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(name[i]))
                                       : std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

std::string ChestPopupScreen::GetPrizeBoxNameLocalized(wire::PrizeBoxType type) {
  return Localize("labelCrateName" + GetPrizeBoxName(type));
}

std::string ChestPopupScreen::PageText(const char* key, wire::PrizeBoxType type) {
  std::string k = key;
  // Only the first "{0}" is replaced, and 3 is its length. For PRO, "labelBoxName{0}MoneyTitle"
  // becomes "labelBoxNameProMoneyTitle"; a key without the placeholder is looked up unchanged.
  if (size_t at = k.find("{0}"); at != std::string::npos) k.replace(at, 3, GetPrizeBoxName(type));
  return Localize(k);
}

void ChestPopupScreen::OnClose() {
  ReleaseLock();
  PlanimatedScreen::OnClose();
}

void ChestPopupScreen::Init(const Ptr<wire::PurchasePrizeBox>& prizeBox,
                            wire::PurchaseSource source) {
  // Stored before the null check, so that after a null box the buy button does nothing instead of
  // buying an earlier one.
  prizeBox_ = prizeBox;
  source_ = source;
  if (!prizeBox_) {
    Log::Warning("prize box data is null");
    return;
  }
  const wire::PrizeBoxType type = prizeBox_->Type();
  // Each group is set on or off explicitly, so a second Init with another type also hides the
  // group shown before.
  SetShown(elitePackUpgradesGO, type == wire::PrizeBoxType::ELITE);
  SetShown(proPackUpgradesGO, type == wire::PrizeBoxType::PRO);
  SetShown(basicPackUpgradesGO, type == wire::PrizeBoxType::BASIC);
  // Title and description for each of the four pages. The pairs point at the Ref members, so
  // nothing is copied and the loop below can treat all eight texts alike.
  const std::pair<const Ref<UiText>*, const char*> pages[] = {
      {&screen1_1Text, "labelBoxName{0}MoneyTitle"}, {&screen1_2Text, "labelBoxName{0}MoneyDescr"},
      {&screen2_1Text, "labelBoxName{0}ConsTitle"},  {&screen2_2Text, "labelBoxName{0}ConsDescr"},
      {&screen3_1Text, "labelBoxName{0}CardsTitle"}, {&screen3_2Text, "labelBoxName{0}CardsDescr"},
      {&screen4_1Text, "labelBoxName{0}SpinTitle"},  {&screen4_2Text, "labelBoxName{0}SpinDescr"}};
  for (const auto& [text, key] : pages) SetText(*text, PageText(key, type));
  SetText(headerText, GetPrizeBoxNameLocalized(type));
  if (spriteManager)
    if (Ptr<UiSprite> picture = spriteManager->GetPrizeboxBackground(type);
        picture && prizeBoxImage)
      picture->ApplyTo(prizeBoxImage.get());
  // A box without a price shows "0".
  const int32_t premium = prizeBox_->Price() ? prizeBox_->Price()->PremiumAmount() : 0;
  SetText(chestPrice, std::to_string(premium));
}

void ChestPopupScreen::BuyPrizeBox() {
  // A held lock means a purchase is already under way, so a second tap is dropped here.
  if (!prizeBox_ || !priceManager || inputLock_) return;
  priceManager->CheckFunds(prizeBox_->Price(), {{this, &ChestPopupScreen::Purchase}}, {}, false,
                           false);
}

void ChestPopupScreen::Purchase() {
  // Checked again because this runs as a callback of the funds check, and the state may have
  // changed since the tap.
  if (!prizeBox_ || !prizeBoxManager || inputLock_) return;
  if (uiManager) inputLock_ = uiManager->LockInput();
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // Read before the request is sent and captured by value, because the profile may already show
  // the new balance when the answer comes. With 500 premium and a price of 100, the analytics
  // event reports 500.
  const double fundsBefore = profile ? profile->Funds() : 0;
  const double premiumBefore = profile ? profile->PremiumFunds() : 0;
  auto bought = [this, fundsBefore, premiumBefore] {
    if (analytics) {
      DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
      balance["premium_funds"] = premiumBefore;
      balance["funds"] = fundsBefore;
      DataScienceAnalytics::Dictionary parameters = {
          {"source", std::string(wire::EnumName(source_))}};
      analytics->TrackSpendVirtualCurrency(prizeBox_->Price(), "prize_box", prizeBox_->Id(),
                                           balance, parameters);
    }
    // The opener releases the lock once it is up; the popup goes when the opening ends.
    Ptr<InputLock> lock = inputLock_.Pass();
    // The manager picks the box from the profile's list itself; the id of the bought box is not
    // passed on.
    prizeBoxManager->OpenFirstClosedPrizeBox(false, {{this, [this] { CloseScreen(); }}}, lock);
  };
  // Kept in a variable because two paths need it: the answered purchase and the lost answer below.
  Callback<> onBought{{this, bought}};
  prizeBoxManager->PurchasePrizeBox(
      prizeBox_, source_, onBought,
      // A refusal has been told to the player by the error handler; the popup stays and
      // takes input again. A box whose answer was lost and that a sync found sold is the
      // player's, as the alert says: it opens as after the purchase, and the popup goes.
      {{this, [this, onBought](const Failure& failure) {
          const auto* lost = FailureAs<AnswerLost>(failure);
          // The alert takes input meanwhile.
          ReleaseLock();
          // Any other failure, or a lost answer with a different outcome, ends here with the popup
          // still open.
          if (lost && lost->GetOutcome() == AnswerLost::Outcome::Applied)
            StartRoutine(OpenOnceTold(onBought));
        }}});
}

// The callback is taken by value so that the coroutine owns a copy; the failure handler that
// started it has returned long before the alert closes.
Routine ChestPopupScreen::OpenOnceTold(Callback<> bought) {
  // The alert comes up once the failure has been handed over, a frame later at the latest.
  co_await NextFrame{};
  // With no alert showing, the routine goes straight on to the opening.
  if (Alert* alert = uiManager ? uiManager->GetAlert() : nullptr; alert && alert->Shown())
    co_await Closed(alert);
  // Held until the opener is up, as after an answered purchase.
  if (uiManager) inputLock_ = uiManager->LockInput();
  // Must come after the lock is taken, since this callback passes the lock to the opener.
  bought.Fire();
}

void ChestPopupScreen::ReleaseLock() {
  inputLock_.Release();
}

void ChestOpenScreen::OpenPrizeBox() {
  if (!prizeBoxManager) return;
  // The flag has no effect while the callback is set: RuletOnClose fires the callback and returns
  // before it looks at the flag. There is no input lock to hand over, hence the null.
  prizeBoxManager->OpenFirstClosedPrizeBox(true,
                                           {{this,
                                             [this] {
                                               // Copied to a local first, so that the call after
                                               // CloseScreen does not depend on a member of a
                                               // screen that is closing.
                                               Callback<> closed = OnPrizeClosed;
                                               CloseScreen();
                                               closed.Fire();
                                             }}},
                                           nullptr);
}
