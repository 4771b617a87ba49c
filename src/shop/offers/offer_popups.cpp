/*
 * Fills two unrelated popups, one from a shop good and one from a server notification. The first
 * gets its good through Init and closes itself when the buy button reports success. The second
 * reads its notification on show, taking texts, discount and icon from fixed positions in the
 * parameter list. It keeps the two time texts so that each Update can rebuild the countdown
 * without parsing them again.
 */
#include "shop/offers/offer_popups.h"

#include <cstdint>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "shop/views/purchase_good_view.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/GoodPrize.h"
#include "wire/Prize.h"
#include "wire/PurchaseGood.h"
#include "wire/ServerNotification.h"
#include "wire/Variant.h"

REFLECT(PurchasingNoAdsOfferScreen, OnceShownInAppPopup, FIELD(inAppPriceInfo), FIELD(vipAmount),
        FIELD(buyButton), METHOD(Close));
REFLECT(CustomizableOfferPopupController, ToolkitScreenController, FIELD(labelHeader),
        FIELD(labelMessage1), FIELD(labelDiscount), FIELD(labelMessage2), FIELD(labelTimeLeft),
        FIELD(labelMainButtonText), FIELD(icons), METHOD(OnMainButtonPressed));

// ---- the ad-free offer ----

void PurchasingNoAdsOfferScreen::OnAwake() {
  OnceShownInAppPopup::OnAwake();
  // Sent on awake and not from Init, so the event carries neither good nor placement.
  OnboardingFunnelAnalytics::SendEvent(InvestOfferShownAnalyticsEvent);
}

void PurchasingNoAdsOfferScreen::Init(const Ptr<wire::PurchaseGood>& good,
                                      wire::GoodPopupPlacement placement,
                                      const std::string& screenOpenedFrom, Callback<> closedAction,
                                      bool isPopup) {
  DependencyInjector::InjectObject(*this);
  OnceShownInAppPopup::Init(good, placement, screenOpenedFrom, std::move(closedAction), isPopup);
  const auto& prizes = good ? good->Prizes() : nullptr;
  const Ptr<wire::GoodPrize>& first = prizes && !prizes->empty() ? (*prizes)[0] : nullptr;
  // Only the first prize counts. Without one the label is hidden; 50 points show as "+50".
  vipAmount->GameObject()->SetActive(first && first->Prize());
  if (first && first->Prize()) vipAmount->SetText(Format("+{0}", first->Prize()->VipPoints()));
  inAppPriceInfo->Init(good);
  buyButton->Init(good, true);
  buyButton->PurchaseSuccess += {this, [this] { CloseScreen(); }};
}

// ---- the notification's offer ----

namespace {

Ptr<wire::Variant> Parameter(const wire::ServerNotification& note, size_t index) {
  const auto& params = note.Parameters();
  // A missing list and a list that is too short both give null: with 8 parameters, index 10 falls
  // through to the default icon.
  return params && index < params->size() ? (*params)[index] : nullptr;
}

std::string TextOf(const wire::ServerNotification& note, size_t index) {
  Ptr<wire::Variant> value = Parameter(note, index);
  return value ? LocalizationExtensions::ParseServerLocalization(value) : std::string();
}

void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

}  // namespace

void CustomizableOfferPopupController::OnShow() {
  ToolkitScreenController::OnShow();
  if (!notification) {
    CloseScreen();
    return;
  }
  const wire::ServerNotification& note = *notification;
  // The indexes are the contract with the server: 0 is the discount, 1 to 4 and 7 are label texts,
  // 5 and 6 the time texts and 10 the icon name. Missing texts become empty labels.
  SetText(labelHeader, TextOf(note, 1));
  SetText(labelMessage1, TextOf(note, 2));
  SetText(labelMessage2, TextOf(note, 4));
  SetText(labelMainButtonText, TextOf(note, 7));
  Ptr<wire::Variant> discount = Parameter(note, 0);
  // Parameter 3 is a pattern that receives the discount number, or 0 when parameter 0 is missing.
  SetText(labelDiscount, Format(TextOf(note, 3), discount ? discount->Value_i32() : 0));
  Ptr<wire::Variant> icon = Parameter(note, 10);
  const std::string iconName = icon ? icon->Value_string() : std::string();
  bool matched = false;
  // The loop runs to the end even after a match, because the other icons have to be switched off.
  for (const Ptr<SceneObject>& icon : icons->Children()) {
    const bool on = !iconName.empty() && icon->Name() == iconName;
    icon->SetActive(on);
    matched = matched || on;
  }
  if (!matched && !icons->Children().empty()) icons->Children().front()->SetActive(true);
  // Both must be stored before UpdateTimeLeft, which shows an empty label while either is empty.
  timeLeftFormat = TextOf(note, 5);
  timeLeftSuffix = TextOf(note, 6);
  UpdateTimeLeft();
}

void CustomizableOfferPopupController::UpdateTimeLeft() {
  UiText* label = labelTimeLeft.get();
  if (!label) return;
  if (timeLeftFormat.empty() || timeLeftSuffix.empty() || !notification || !settings) {
    label->SetText("");
    return;
  }
  const int64_t left = notification->ExpirationTime() - settings->CurrentServerTimestamp();
  // Each remainder feeds the next smaller unit: 93784 seconds give 1 day, 2 hours and 3 minutes,
  // and the last 4 seconds are dropped.
  const int64_t days = left / 86400;
  const int64_t hours = left % 86400 / 3600;
  const int64_t minutes = left % 3600 / 60;
  label->SetText(Format(timeLeftFormat, days, hours, minutes) + " " + timeLeftSuffix);
}

void CustomizableOfferPopupController::Update() {
  if (Shown()) UpdateTimeLeft();
}

void CustomizableOfferPopupController::OnBackPressed() {
  CloseScreen();
}

void CustomizableOfferPopupController::OnMainButtonPressed() {
  // The UI manager is held on its own, and the callback captures it instead of this popup, which
  // has closed by the time the shop opens.
  Ref<UIManager> ui = uiManager.get();
  CloseScreen({{Keep{ui.get()}, [ui] {
                  if (UIManager* m = ui.get()) m->Open<ShopScrollMainScreen>();
                }}});
}
