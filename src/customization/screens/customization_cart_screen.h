// The customization cart: every priced change of the session, line by line with its price, the
// total in gold, the customization coupons, and the ways out: buy (through the funds check, for
// free at a total of 0, or after a free-customization video), discard every change, delete
// one, or go back keeping them as the draft. A bought styling leaves the scene for the garage
// (when the player came from there) or the lobby; a failed one keeps the funds and the draft,
// tells the player and gives the input back. Main thread only.
#pragma once

#include <vector>

#include "core/injector.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"

class ApplicationEventDispatcher;
class CarAssetManager;
class CustomizationAction;
class CustomizationManager;
class DecalLibrary;
class InputLock;
class PriceManager;
class TickersManager;
class UiPicture;
class UiScrollRect;
class UiText;
class VideoOffersManager;

// One line of the cart: the kind's icon with its colour, the name of the change and its price.
class CustomizationCartListItemSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::CarAssetManager> carAssetManager{this};
  Inject<::DecalLibrary> decalLibrary{this};

  // Set from the template.
  Ref<SceneObject> priceFreeGO, priceGO, swatch;
  Ref<UiText> priceLabel, actionNameLabel;
  Ref<SceneObject> icon;

  Ptr<CustomizationAction> Action;
  void Init(const Ptr<CustomizationAction>& action);
  void OnDelete();

  void Awake() override;

 private:
  void ShowPictureOf(const CustomizationAction& action, UiPicture& picture);
};

// The cart's list of changes, on the list's scroll panel: one row per action of the session, in
// action order, named "Item-0000" on. It owns its rows: a fill takes idle rows back before it
// makes new ones, and rows left over stay hidden for the next fill.
class CustomizationCartListSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::CustomizationManager> customizationManager{this};

  // Set from the template: the row made for each action.
  std::string rowTemplate = "customization/cart_row";

  // The rows again from the session's actions; the first fill opens the list at its top.
  void Refill();
  // The list back at its first row.
  void ResetScrollView();
  // The rows shown, in action order.
  const std::vector<Ref<CustomizationCartListItemSubcontroller>>& Rows() const {
    return actionItems_;
  }
  // The object the rows are made under: the scroll panel's content.
  SceneObject* Content() const;

  void Awake() override;

 private:
  UiScrollRect* scrollView() const;

  std::vector<Ref<CustomizationCartListItemSubcontroller>> actionItems_, pool_;
  bool firstFill_ = true;
};

class VMCustomizationCart : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr float kDiscountLineOffset = 110;

  Inject<::CustomizationManager> customizationManager{this};
  Inject<::VideoOffersManager> videoOffersManager{this};
  Inject<::PriceManager> priceManager{this};
  Inject<::CarAssetManager> carAssetManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::ApplicationEventDispatcher> eventDispatcher{this};

  // Set from the template.
  Ref<SceneObject> useCouponButton, buttonBuyGO, buttonBuyFreeGO, buttonBuyWithAd, discountInfoGO,
      actionsListContainerWidget;
  Ref<CustomizationCartListSubcontroller> cartList;
  // A price shows as the currency's mark and, beside it, the bare number.
  Ref<UiText> leftCouponsCountLabel, totalPriceLabel, totalPriceCurrencyLabel,
      usedCouponsCountLabel, discountTotalLabel, discountCurrencyLabel;

  void Buy();
  void BuyWithAd();
  void UseCoupon();
  void DiscardAllUsedCoupons();
  void Discard();
  void DeleteAction(const Ptr<CustomizationAction>& action);
  void OnBackPressed() override;

  void UpdateCost();
  bool PurchaseUnderWay() const { return purchaseLock_ != nullptr; }

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void StartSequence();
  void Purchase();
  void OnPurchaseSuccess();
  void OnPurchaseError();
  void OnScreenClosed();
  void OnScreenSizeChanged();
  void ReleasePurchaseLock();

  HeldInputLock purchaseLock_;
  bool restartWhenShown_ = false;
  float listBottom_ = 0;  // the list frame's own lower margin, without the discount line
};
