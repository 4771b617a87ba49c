// A pack of gold or cash from the product catalogue: its picture, title and badge, the amount
// with the bonus (an old amount struck through when there is one), the VIP points it brings and
// its store price, with the full price struck through during a sale. A running special offer
// for the product adds its bonus percentage to the amount and may override the badge.
//
// The packs are sold for real money by the phone's store, which this computer does not have: the
// tile says so and its button does nothing. A component on the tile template's root. Main thread
// only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "wire/wire_fwd.h"

class ProductManager;
class Settings;
class UIAssetManager;
class UiButton;
class UiPicture;
class UiText;
class VipManager;

class ProductTileCurrency : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<ProductManager> productManager{this};
  Inject<VipManager> vipManager{this};
  Inject<UIAssetManager> uiAssetManager{this};

  // Set from the template.
  Ref<UiButton> button;
  Ref<UiPicture> background;
  Ref<SceneObject> markerRoot;
  Ref<UiText> markerText;
  Ref<UiText> realPriceText;
  Ref<UiText> titleText;
  Ref<UiText> baseAmountText;
  Ref<SceneObject> vipRoot;
  Ref<UiText> vipPointsTxt;
  Ref<UiText> oldAmountText;
  Ref<UiText> oldPriceText;
  Ref<SceneObject> saleBannerGo;
  Ref<SceneObject> shineAnimation;
  // Says that the phone's store sells the pack.
  Ref<SceneObject> storeOnlyRoot;

  Event<Ptr<InAppProductInfo>> OnClick;
  // The button: OnClick with the tile's product.
  void OnPressed() { OnClick.Fire(product_); }

  void Init(const Ptr<InAppProductInfo>& product);
  void UpdateTile();
  // The amounts: base plus the offer's bonus percentage (rounded up), plus the product's bonus.
  void UpdateValues(const Ptr<wire::SpecialOffer>& offer, int32_t base, int32_t bonus);
  // How a purchase looked before it was made, for a celebration; the button is off.
  void InitPrePurchase(const InAppProductInfo::PrePurchaseState& state);

  // ceil(base x percent / 100), the product in whole numbers and the rest in single precision.
  static int32_t OfferBonus(int32_t base, int32_t bonusInPercent);

  const Ptr<InAppProductInfo>& Product() const { return product_; }
  bool BadgeOverridden() const { return bageOverridden_; }

  void Awake() override;

 private:
  void UpdateView();
  void UpdateVip(int32_t points);

  Ptr<InAppProductInfo> product_;
  bool bageOverridden_ = false;
};
