// One good of the server's catalogue as the shop, its popups and the celebration show it: its
// title, slogan and tint, its prizes, its promotion stickers, its restriction timers and locks,
// and its price as buttons that buy it with game currency, for free or by watching videos.
//
//   view->Init(good, /*displayPrice*/ true, /*displayRestrictions*/ true, "", false, true);
//   view->RebuildRequested += {this, &Owner::Rebuild};   // after a purchase or a timer's end
//
// A view is initialised once; its owner refreshes it by building it again. Components on
// objects of a template; the fields keep the names the template sets. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/CurrencyType.h"
#include "wire/wire_fwd.h"

class InAppPurchaseManager;
class PriceManager;
class PurchaseGoodPrizeView;
class Settings;
class ShopScrollManager;
class SystemTools;
class TickersManager;
class Timer;
class UIManager;
class UiButton;
class UiPlate;
class UiRect;
class UiText;
class VideoOffersManager;

// A price button: its press fires Clicked; its overlay marks a good that cannot be had now.
class PurchaseGoodPriceButtonView : public Component {
  REFLECTED;

 public:
  Ref<UiButton> button;
  Ref<SceneObject> disabledOverlayRoot;
  Event<> Clicked;

  void SetEnabledOverlay(bool isEnabled);
  // The button's press.
  void OnPriceButtonPressed();

 protected:
  virtual void OnButtonClicked() {}
};

// A price in one currency, or a store's price text, with the old price struck out when the
// good's promotion names one for this platform.
class PurchaseGoodPriceButtonAmountView : public PurchaseGoodPriceButtonView {
  REFLECTED;

 public:
  Ref<UiText> priceText;
  Ref<SceneObject> oldPriceRoot;
  Ref<UiText> oldPriceText;
  Ref<SceneObject> oldPriceCrossRoot;
  Inject<SystemTools> systemTools{this};

  void Init(const Ptr<wire::Price>& price, wire::CurrencyType currency,
            const Ptr<wire::GoodPromo>& promo);
  void Init(const std::string& text, double price, const Ptr<wire::GoodPromo>& promo);
  // The old price of a store price `price` at a discount in per cent: a whole price stays
  // whole (rounded up), any other ends in ".99".
  static std::string OldStorePrice(double price, double discountPercent);

 private:
  void ShowOldPrice(const std::string& text);
};

// Buy by watching videos: "{label} {watched}/{needed}", or the wait until the next video.
class PurchaseGoodPriceButtonAdView : public PurchaseGoodPriceButtonView {
  REFLECTED;

 public:
  Ref<SceneObject> adIcon;
  Ref<UiText> labelText;
  Ref<Timer> timerToNextPurchasing;
  std::string labelLocalizeId = "labelRaceResultGetBonusBannerTop";
  Inject<Settings> settings{this};
  Inject<VideoOffersManager> videoOffersManager{this};

  void Init(const Ptr<wire::PurchaseGood>& good, bool showText);

 private:
  Ptr<wire::PurchaseGood> good_;
};

// The buttons of a good's price, made under `root` from the button templates.
class PurchaseGoodPriceView : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> root;
  std::string amountButtonTemplate, adButtonTemplate, freeButtonTemplate;
  // Shown instead of a button for a good sold for real money: this platform has no store.
  Ref<SceneObject> storeOnlyRoot;

  Inject<Settings> settings{this};
  Inject<ShopScrollManager> shopScrollManager{this};
  Inject<PriceManager> priceManager{this};
  Inject<InAppPurchaseManager> inAppPurchaseManager{this};
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<UIManager> uiManager{this};

  Event<> RebuildRequested, PurchaseSuccess, PurchaseFailed;

  void Init(const Ptr<wire::PurchaseGood>& good, bool showCelebrationPopup);
  const std::vector<Ref<PurchaseGoodPriceButtonView>>& Buttons() const { return buttons_; }
  // A purchase with currency has left this view and not yet ended in success or failure. Its
  // answer may bring a new catalogue while the celebration is up: an owner that rebuilds on that
  // waits until this is false, or the view would be gone before it heard of its success.
  bool Purchasing() const { return purchasing_; }

  // Whether a click may go on; otherwise one ticker says why.
  bool CheckIsAvailable();
  void PurchaseWithCurrency();
  void PurchaseWithAd();

 private:
  template <class T>
  T* MakeButton(const std::string& templateName);
  bool VideosReady();

  Ptr<wire::PurchaseGood> purchaseGood_;
  bool showCelebrationPopup_ = true;
  bool purchasing_ = false;
  std::vector<Ref<PurchaseGoodPriceButtonView>> buttons_;
};

// A good's promotion: the sticker and the marker of its promoted prize or of the promotion.
class PurchaseGoodPromoView : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> stickerRoot;
  Ref<UiText> stickerText;
  Ref<UiPlate> stickerBackground;
  Ref<SceneObject> markerRoot;
  Ref<UiText> markerText;
  Ref<UiPlate> markerBackground;
  Ref<SceneObject> installPriceRoot;
  Ref<UiText> installPriceText;
  bool showInstallPrice = true;

  void Init(const Ptr<wire::PurchaseGood>& good);
};

// A good's waits, counts and locks: the timer to the end of a pause or of the offer, how many
// are left, and why it cannot be bought.
class PurchaseGoodRestrictionsView : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> timerRoot;
  Ref<Timer> timer;
  Ref<UiText> timerText;         // the countdown's label; may be unset
  Ref<UiPlate> timerBackground;  // may be unset
  Ref<SceneObject> timerMarkerRoot;
  Ref<UiText> timerMarkerText;
  Ref<UiPlate> timerMarkerBackground;  // may be unset
  // The timer's colours unless the good's promotion badge names its own.
  std::string defaultMarkerBackgroundColor = "ink@0.7";
  UiColor defaultMarkerTextColor{0xFFFFFFFF};
  Ref<SceneObject> noticeRoot;
  Ref<UiText> noticeText;
  Ref<SceneObject> lockRoot;
  Ref<UiText> lockText;
  Ref<UiText> purchaseLimitedText;

  Inject<ShopScrollManager> shopScrollManager{this};
  Event<> RebuildRequested;

  void Init(const Ptr<wire::PurchaseGood>& good);
  // Shows none of them.
  void Hide();
  // Why the good is locked, as the lock shows it.
  std::string LockText(const wire::PurchaseGood& good) const;
  // The smallest number of purchases left under the limits that are set; 0 for none.
  static int32_t RemainingCount(const wire::PurchaseGood& good);

 private:
  void OnTimerEnded();
  // The timer's label and plate in the promotion badge's colours, else the defaults.
  void PaintTimer(const wire::PurchaseGood& good);
};

class PurchaseGoodView : public Component {
  REFLECTED;

 public:
  Ref<UiText> titleText;
  Ref<SceneObject> descriptionRoot;
  Ref<UiText> descriptionText;
  bool showDescription = true;
  Ref<PurchaseGoodPriceView> purchaseGoodPrice;
  Ref<PurchaseGoodPrizeView> purchaseGoodPrize;
  Ref<PurchaseGoodPromoView> promoView;
  Ref<PurchaseGoodRestrictionsView> restrictionsView;
  Ref<UiPlate> toneGraphic;
  Ref<SceneObject> priceBand;  // the dark band the price sits on, shown with the price

  Inject<UIManager> uiManager{this};

  Event<> RebuildRequested;

  void Init(const Ptr<wire::PurchaseGood>& good, bool displayPrice, bool displayRestrictions,
            const std::string& screenOpenedFrom, bool isPopup, bool showCelebrationPopup);
  const Ptr<wire::PurchaseGood>& Good() const { return good_; }
  // Some corner of the view lies on the screen.
  bool IsVisible() const;
  // Reports the good as seen, while the view is shown.
  void LogWatchedToDS();

 private:
  Ptr<wire::PurchaseGood> good_;
  std::string screenOpenedFrom_;
  bool isPopup_ = false;
};
