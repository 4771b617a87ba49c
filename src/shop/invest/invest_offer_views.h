// The invest offer on the shop's strip. The element shows the offer's car and one of two views:
// before the player has the offer, its pitch and price, and a button that opens the offer popup;
// afterwards, what the next stage pays (or that a prize is ready, with the claim mark) and a
// button that opens the stages screen. Once every stage is claimed the element asks the shop to
// leave it out. The bought banner shows the offer in the celebration after its purchase. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "player/catalogue/cars.h"
#include "shop/goods/shop_scroll_element.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class InAppPriceInfoView;
class InAppProductInfo;
class ProductTileLoader;
class ScreenController;
class Settings;
class ShopScrollManager;
class UIManager;
class UiButton;
class UiPicture;
class UiPlate;
class UiText;

// What the two views share on the element.
class InvestOfferCommonElements : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> discountGO, claimGO, priceGO;
  Ref<UiText> description, stageLabel;

  SceneObject* DiscountGO() const;
  SceneObject* ClaimGO() const;
  SceneObject* PriceGO() const;
  UiText* Description() const;
  UiText* StageLabel() const;
};

class ActiveInvestOfferStateView : public Component {
  REFLECTED;

 public:
  static constexpr const char* LabelStageKey = "labelStage";

  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<InvestOfferCommonElements> commonElements;
  Ref<UiText> descriptionLabel;
  Ref<UiButton> openOfferButton;
  Ref<UiPlate> openOfferButtonImage;
  UiColor notReadyStageButtonColor{0x8C94C6FF};
  UiColor readyStageButtonColor{0xD4FF2AFF};

  void Init();

 private:
  void OpenStages();
};

class PurchasingInvestOfferStateView : public Component {
  REFLECTED;

 public:
  Inject<UIManager> uiManager{this};
  Inject<ShopScrollManager> shopScrollManager{this};
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<InvestOfferCommonElements> commonElements;
  Ref<InAppPriceInfoView> inAppPriceInfo;
  Ref<UiText> descriptionLabel;
  Ref<UiButton> openOfferButton;

  // The catalogue's good of the product, its pitch for the car and its price.
  void Init(const Ptr<InAppProductInfo>& product, const Ptr<Cars::Car>& car);
  const Ptr<wire::PurchaseGood>& Good() const { return good_; }

 private:
  void OpenOffer();
  Ptr<wire::PurchaseGood> good_;
};

class BoughtInvestOfferBanner : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template.
  Ref<UiText> header;
  Ref<UiPicture> carImage;

  void Init();
};

class ShopScrollElementInvestOffer : public ShopScrollElement {
  REFLECTED;

 public:
  Inject<::Settings> _settings{this};
  Inject<CarAssetManager> carAssetManager{this};

  // Set from the template.
  Ref<PurchasingInvestOfferStateView> _purchasingState;
  Ref<ActiveInvestOfferStateView> _activeState;
  Ref<UiPicture> _carImage;

  // Fired when every stage is claimed: the strip is built again without the element.
  Event<> Destroyed;

  std::string ElementName() const override { return "invest_offer"; }
  void Init(const Ptr<InAppProductInfo>& product);
  void Init();
  void Refresh() override { Init(); }
  void OnEnable() override;

 private:
  Ptr<Cars::Car> offerCar_;
  Ptr<InAppProductInfo> product_;
};

class ShopScrollProductInvestOffer : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductInvestOffer() = default;
  ShopScrollProductInvestOffer(ScreenController* controller, Ptr<InAppProductInfo> product,
                               glm::vec2 tileSize);

  Inject<ProductTileLoader> tileLoader{this};
  Ptr<InAppProductInfo> Product;
  glm::vec2 TileSize{1000, 600};

  ShopScrollElement* Build(SceneObject* parent) override;

 private:
  Ref<ScreenController> controller_;
};
