#include "shop/not_enough/no_enough_currency.h"

#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/views/reward_views.h"
#include "services/video_offers_manager.h"
#include "shop/not_enough/not_enough_popup.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/VideoOfferTypeConfig.h"

REFLECT(ViewDataNotEnough, BindingContext);
REFLECT(NoEnoughCurrency, ScreenController, FIELD(_videoOfferType), FIELD(_shopCategoryType),
        FIELD(_reward), FIELD(_shopButton), FIELD(_adsButton), FIELD(_closeButton),
        METHOD(OnAdPressed), METHOD(OnShopPressed), METHOD(OnBackPressed));
REFLECT(NotEnoughFundsScreen, NoEnoughCurrency);
REFLECT(NotEnoughPremiumScreen, NoEnoughCurrency);
template const TypeInfo& ScreenType<NotEnoughPremiumScreen>();

void NoEnoughCurrency::Init(int32_t notEnoughAmount, Callback<> shop, Callback<> cancel,
                            bool allowVideoAd) {
  _notEnoughAmount = notEnoughAmount;
  OnShop = std::move(shop);
  OnCancel = std::move(cancel);
  InitReward();
  InitButtons(allowVideoAd);
}

void NoEnoughCurrency::InitReward() {
  BigRewardController* reward = _reward.get();
  if (!reward) return;
  reward->SetAward(MissingPrize(), 1);
  reward->AnimateAwardState(BigRewardController::RewardState::PRESENTATION, {});
}

bool NoEnoughCurrency::IsAdAvailable(bool allowVideoAd) {
  if (!allowVideoAd || _notEnoughAmount <= 0 || !_videoOffersManager) return false;
  if (!_videoOffersManager->IsActive(_videoOfferType)) return false;
  Ptr<wire::VideoOfferTypeConfig> config =
      _videoOffersManager->GetVideoOfferConfigByType(_videoOfferType);
  return config && config->MaxAmount() >= _notEnoughAmount;
}

void NoEnoughCurrency::InitButtons(bool allowVideoAd) {
  bool ad = IsAdAvailable(allowVideoAd);
  _adsButton->GameObject()->SetActive(ad);
  _shopButton->GameObject()->SetActive(!ad);
  UiButton* first = ad ? _adsButton.get() : _shopButton.get();
  if (first) SelectedItem = first->GameObject();
}

void NoEnoughCurrency::OnAdPressed() {
  if (answered_ || !_videoOffersManager) return;
  VideoOfferDetails offer;
  offer.amount = _notEnoughAmount;
  _videoOffersManager->Activate(_videoOfferType,
                                {{this,
                                  [this](const Ptr<wire::VideoOfferOrderConfirmResponse>&) {
                                    if (answered_) return;
                                    answered_ = true;
                                    CloseScreen();
                                  }}},
                                offer);
}

namespace {
// Closes the screens above `target` from the top down, one after the other, then fires `done`.
// Each close shows the screen below it, so the last one brings `target` forward. At most one
// close per stack place: a screen that opens another as it closes cannot keep this going.
void CloseScreensAbove(Ref<UIManager> ui, Ref<ScreenController> target, size_t closesLeft,
                       Callback<> done) {
  UIManager* manager = ui.get();
  ScreenController* shop = target.get();
  ScreenController* top = manager ? manager->ActiveScreen() : nullptr;
  if (!shop || !top || top == shop || closesLeft == 0) {
    done.Fire();
    return;
  }
  top->CloseScreen({{shop, [ui, target, closesLeft, done] {
                       CloseScreensAbove(ui, target, closesLeft - 1, done);
                     }}});
}
}  // namespace

void NoEnoughCurrency::OnShopPressed() {
  if (answered_) return;
  answered_ = true;
  Callback<> shop = std::move(OnShop);
  Callback<> cancel = std::move(OnCancel);
  const std::string category = _shopCategoryType;
  Ref<UIManager> ui = uiManager.get();
  CloseScreen({{this, [ui, shop, cancel, category] {
                  // An open shop (the one this purchase began in) comes back; else one opens.
                  auto* screen = ui ? ui->Open<ShopScrollMainScreen>() : nullptr;
                  if (!screen) {
                    // Without a shop the player is back at once, with nothing bought: as a
                    // cancel, so that no caller waits for an answer that never comes.
                    cancel.Fire();
                    return;
                  }
                  // A shop under other screens (the VIP club opened from its bar) is hidden:
                  // the screens above it close so that the player sees it again.
                  Ref<ScreenController> target = screen;
                  CloseScreensAbove(ui, target, ui->Screens().size(),
                                    {{screen, [target, shop, category] {
                                        auto* open =
                                            dynamic_cast<ShopScrollMainScreen*>(target.get());
                                        if (!open) return;
                                        if (!category.empty()) open->RequestOpenCategory(category);
                                        open->OnClosed += {open, [shop] { shop.Fire(); }};
                                      }}});
                }}});
}

NoEnoughCurrency* OpenNotEnoughPopup(bool premium, int32_t notEnoughAmount, Callback<> shop,
                                     Callback<> cancel, bool allowVideoAd) {
  if (!DependencyInjector::Has<UIManager>()) return nullptr;
  auto ui = DependencyInjector::Resolve<UIManager>();
  NoEnoughCurrency* popup = premium
                                ? static_cast<NoEnoughCurrency*>(ui->Open<NotEnoughPremiumScreen>())
                                : static_cast<NoEnoughCurrency*>(ui->Open<NotEnoughFundsScreen>());
  if (popup) popup->Init(notEnoughAmount, std::move(shop), std::move(cancel), allowVideoAd);
  return popup;
}

void NoEnoughCurrency::OnBackPressed() {
  if (answered_) return;
  answered_ = true;
  Callback<> cancel = std::move(OnCancel);
  CloseScreen({{this, [cancel] { cancel.Fire(); }}});
}

Ptr<Object> NotEnoughFundsScreen::MissingPrize() const {
  auto prize = New<PrizeViewWrappers::PrizeFunds>();
  prize->Amount = _notEnoughAmount;
  return prize;
}

Ptr<Object> NotEnoughPremiumScreen::MissingPrize() const {
  auto prize = New<PrizeViewWrappers::PrizePremiumFunds>();
  prize->Amount = _notEnoughAmount;
  return prize;
}
