// After a good was bought: the good as the server's answer booked it (the catalogue's good when
// the answer names none), without its price, and an OK that closes the screen; the rest of the
// purchase goes on once it has closed. A good that paid out funds or premium funds counts the
// top bar's wallet up from what the player held before.
//
// OK is the screen's one answer, so Return, Space or the pad's A close it at once, as back does,
// even before the keys stand on OK: a good bought by mouse and acknowledged by keys takes one
// press, not a first that only rings OK and leaves the screen standing.
#pragma once

#include <string>

#include "shop/goods/in_app_purchase_manager.h"
#include "ui/screens/screen_controller.h"

class UiText;

class PurchaseCelebrationScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr const char* OkBtnDefaultTextLocalizationKey = "buttonLabelOk";
  // The caption under the title for a bought emoji pack, in place of the garage and storage one.
  static constexpr const char* EmojiPackSubtitleKey = "labelShopBoughtEmojiPackSubtitle";
  // The title for a good taken at no price, in place of the bought one.
  static constexpr const char* FreeTitleKey = "labelShopTakenFree";
  static constexpr const char* LiveopsCogsOfferId = "auto.liveops.cogs";

  // Set from the template.
  Ref<SceneObject> productTileRoot;
  Ref<SceneObject> okBtn;
  Ref<UiText> okBtnText;
  std::string purchaseGoodView;  // the goods view template the bought good is shown in

  // `granted` is the good of the purchase's answer; null shows the bought product's own good.
  void Init(const InAppProductInfo::PrePurchaseState& prePurchaseState,
            const Ptr<wire::PurchaseGood>& granted = nullptr);
  const InAppProductInfo::PrePurchaseState& PrePurchase() const { return prePurchaseState_; }
  void CloseScreenByOkButton();
  void OnBackPressed() override { CloseScreenByOkButton(); }
  void Update() override;

 protected:
  void OnShow() override;

 private:
  void LoadProduct();
  void CreateGood(const Ptr<InAppProductInfo>& product);
  void LocalizeOkButton();

  // The good shown: what the server granted, else the catalogue's.
  const Ptr<wire::PurchaseGood>& ShownGood() const;

  InAppProductInfo::PrePurchaseState prePurchaseState_;
  Ptr<wire::PurchaseGood> granted_;
  bool counted_ = false;
  bool closing_ = false;
};
