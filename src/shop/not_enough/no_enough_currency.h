// The popups that stand in for a purchase the player cannot pay: what is missing, and the ways
// to get it.
//
// NotEnoughFundsScreen and NotEnoughPremiumScreen show the missing amount of their currency as
// a reward card and offer the shop, or, where the caller allows it and the video offer of the
// screen's kind is running and covers the amount, a rewarded video that grants it. Open one and
// set it up at once:
//
//   if (auto* popup = uiManager->Open<NotEnoughFundsScreen>())
//     popup->Init(missing, {this, &Me::AfterShop}, {this, &Me::Cancelled}, allowVideoAd);
//
// `shop` fires when the player leaves the shop that the popup opened, `cancel` when the popup
// is closed by its close button or by back (or when no shop can be opened, by the shop button);
// a granted video closes the popup and fires neither. Both may be empty. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/binding/bindable.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"
#include "wire/VideoOfferType.h"

class BigRewardController;
class UiButton;
class VideoOffersManager;

// What a not-enough block binds: the missing amount as text and its premium price. Designer
// blocks bind it; no screen of the shop fills it.
class ViewDataNotEnough : public BindingContext {
  REFLECTED;

 public:
  Property<std::string> NeededMoneyProperty{this, "NeededMoney"};
  Property<int> PremiumProperty{this, "Premium", 0};
};

class NoEnoughCurrency : public ScreenController {
  REFLECTED;

 public:
  Inject<VideoOffersManager> _videoOffersManager{this};

  // Set from the template.
  wire::VideoOfferType _videoOfferType = wire::VideoOfferType::NOT_ENOUGH_CASH;
  std::string _shopCategoryType;     // the shop category the shop button opens
  Ref<BigRewardController> _reward;  // the card that shows the missing amount
  Ref<UiButton> _shopButton, _adsButton, _closeButton;

  Callback<> OnShop;
  Callback<> OnCancel;

  // The one set-up call, right after the screen is opened.
  void Init(int32_t notEnoughAmount, Callback<> shop, Callback<> cancel, bool allowVideoAd);

  int32_t NotEnoughAmount() const { return _notEnoughAmount; }
  // Whether the rewarded video may stand in for the shop.
  bool IsAdAvailable(bool allowVideoAd);

  void OnAdPressed();
  void OnShopPressed();
  void OnBackPressed() override;

 protected:
  // The display item of the missing amount in the screen's currency.
  virtual Ptr<Object> MissingPrize() const = 0;
  void InitReward();
  void InitButtons(bool allowVideoAd);

  int32_t _notEnoughAmount = 0;

 private:
  bool answered_ = false;
};

// The player lacks funds.
class NotEnoughFundsScreen : public NoEnoughCurrency {
  REFLECTED;

 protected:
  Ptr<Object> MissingPrize() const override;
};

// The player lacks premium funds.
class NotEnoughPremiumScreen : public NoEnoughCurrency {
  REFLECTED;

 protected:
  Ptr<Object> MissingPrize() const override;
};
