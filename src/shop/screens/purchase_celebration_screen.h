// After a good was bought: the good as it was sold, without its price, and an OK that closes
// the screen; the rest of the purchase goes on once it has closed. A good that paid out funds
// or premium funds counts the top bar's wallet up from what the player held before.
#pragma once

#include <string>

#include "shop/goods/in_app_purchase_manager.h"
#include "ui/screens/screen_controller.h"

class UiText;

class PurchaseCelebrationScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr const char* OkBtnDefaultTextLocalizationKey = "buttonLabelOk";
  static constexpr const char* LiveopsCogsOfferId = "auto.liveops.cogs";

  // Set from the template.
  Ref<SceneObject> productTileRoot;
  Ref<SceneObject> okBtn;
  Ref<UiText> okBtnText;
  std::string purchaseGoodView;  // the goods view template the bought good is shown in

  void Init(const InAppProductInfo::PrePurchaseState& prePurchaseState);
  const InAppProductInfo::PrePurchaseState& PrePurchase() const { return prePurchaseState_; }
  void CloseScreenByOkButton();
  void OnBackPressed() override { CloseScreenByOkButton(); }

 protected:
  void OnShow() override;

 private:
  void LoadProduct();
  void CreateGood(const Ptr<InAppProductInfo>& product);
  void LocalizeOkButton();

  InAppProductInfo::PrePurchaseState prePurchaseState_;
  bool counted_ = false;
};
