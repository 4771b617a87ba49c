// A special offer of one upgrade for one of the player's cars on the shop's strip: a blueprint
// ("offer_blueprint") or a drift suspension upgrade ("offer_drift_upgrade"). The tile shows the
// item, the car it is for, the time left and the price (the full price beside it during a sale);
// its button checks the funds (a dear one is confirmed, a short one opens the not-enough popup)
// and buys it with in-game currency. A bought offer is celebrated with a view-only copy of the
// tile and leaves the strip on its rebuild, as does one whose time runs out.
//
//   descriptor = New<ShopScrollProductBlueprint>(screen, "offer_blueprint", tileTemplate, offer,
//                                                 size);
//
// A failed purchase leaves the tile as it was and fires nothing. Main thread only.
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "shop/goods/shop_scroll_element.h"
#include "wire/wire_fwd.h"

class BlueprintSmall;
class DataScienceAnalytics;
class MarketManager;
class Object;
class OfferTimer;
class PriceManager;
class Profile;
class ScreenController;
class Settings;
class TickersManager;
class UIManager;
class UiButton;
class UiText;

// What the two tiles share: the labels, the timer, the prices and the buy step.
class UpgradeOfferTile : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<MarketManager> marketManager{this};
  Inject<PriceManager> priceManager{this};
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};

  // Set from the template.
  Ref<UiButton> button;
  Ref<OfferTimer> timer;
  Ref<UiText> carBrandName, carModelName, nowPriceText, oldPriceText;
  Ref<SceneObject> oldPriceRoot;

  Event<> PurchaseSuccess;

  // The tile of `offer`, counting down to its end, when `onOfferEnded` runs.
  void Init(const Ptr<wire::SpecialOffer>& offer, Callback<> onOfferEnded);
  // The same picture without timer, its button showing the price but taking no press, for
  // the celebration.
  void InitViewOnly(const Ptr<wire::SpecialOffer>& offer);
  // The funds check, then the purchase.
  void Buy();
  const Ptr<wire::SpecialOffer>& Offer() const { return offer_; }

  void Awake() override;

 protected:
  struct Prices {
    Ptr<wire::Price> discount, full;
    int32_t discountInPercent = 0;
  };
  // The offer's part that this tile sells; both are null for an offer of another kind.
  virtual Prices PricesOf(const wire::SpecialOffer& offer) const = 0;
  // The car's brand and model, and the item's view.
  virtual void ShowItem(const wire::SpecialOffer& offer) = 0;

 private:
  void Show(const wire::SpecialOffer& offer);
  void Purchase();
  Ptr<wire::SpecialOffer> offer_;
  bool purchasing_ = false;
};

// A blueprint for a car of the catalogue.
class BlueprintOfferTile : public UpgradeOfferTile {
  REFLECTED;

 public:
  Ref<BlueprintSmall> blueprintSmall;

 protected:
  Prices PricesOf(const wire::SpecialOffer& offer) const override;
  void ShowItem(const wire::SpecialOffer& offer) override;
};

// A drift suspension upgrade for a car the player owns; its view is placed under `root`.
class CarOfferDriftUpgradeTile : public UpgradeOfferTile {
  REFLECTED;

 public:
  Ref<SceneObject> root;

 protected:
  Prices PricesOf(const wire::SpecialOffer& offer) const override;
  void ShowItem(const wire::SpecialOffer& offer) override;
};

// The element of either offer: a fresh tile on every refresh, a celebration after a purchase.
class ShopScrollElementUpgradeOffer : public ShopScrollElement {
  REFLECTED;

 public:
  std::string ElementName() const override { return productInfoName_; }
  // `controller` is the screen that shows the strip; it must be an IShopScrollController.
  void Init(ScreenController* controller, std::string productInfoName, std::string tileTemplate,
            Ptr<wire::SpecialOffer> offer);
  void Refresh() override;
  UpgradeOfferTile* Tile() const { return tile_.get(); }

 private:
  void OnPurchased();
  Ref<ScreenController> controller_;
  std::string productInfoName_;
  std::string tileTemplate_;
  Ptr<wire::SpecialOffer> offer_;
  Ref<UpgradeOfferTile> tile_;
};

// The elements of a blueprint offer and of a drift upgrade offer.
class ShopScrollElementBlueprint : public ShopScrollElementUpgradeOffer {
  REFLECTED;
};
class ShopScrollElementDriftUpgrade : public ShopScrollElementUpgradeOffer {
  REFLECTED;
};

class ShopScrollProductUpgradeOffer : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductUpgradeOffer() = default;

  std::string ProductInfoName;
  Ptr<wire::SpecialOffer> Offer;
  glm::vec2 TileSize{560, 560};

  ShopScrollElement* Build(SceneObject* parent) override;

 protected:
  // The element on a new object of the element's class name.
  virtual ShopScrollElementUpgradeOffer* AddElement(SceneObject& object) const = 0;
  ShopScrollProductUpgradeOffer(const char* objectName, ScreenController* controller,
                                std::string productInfoName, std::string tileTemplate,
                                Ptr<wire::SpecialOffer> offer, glm::vec2 tileSize);

 private:
  const char* objectName_ = "";
  Ref<ScreenController> controller_;
  std::string tileTemplate_;
};

class ShopScrollProductBlueprint : public ShopScrollProductUpgradeOffer {
  REFLECTED;

 public:
  ShopScrollProductBlueprint() = default;
  ShopScrollProductBlueprint(ScreenController* controller, std::string productInfoName,
                             std::string tileTemplate, Ptr<wire::SpecialOffer> offer,
                             glm::vec2 tileSize)
      : ShopScrollProductUpgradeOffer("ShopScrollElementBlueprint", controller,
                                      std::move(productInfoName), std::move(tileTemplate),
                                      std::move(offer), tileSize) {}

 protected:
  ShopScrollElementUpgradeOffer* AddElement(SceneObject& object) const override;
};

class ShopScrollProductDriftOfferUpgrade : public ShopScrollProductUpgradeOffer {
  REFLECTED;

 public:
  ShopScrollProductDriftOfferUpgrade() = default;
  ShopScrollProductDriftOfferUpgrade(ScreenController* controller, std::string productInfoName,
                                     std::string tileTemplate, Ptr<wire::SpecialOffer> offer,
                                     glm::vec2 tileSize)
      : ShopScrollProductUpgradeOffer("ShopScrollElementDriftUpgrade", controller,
                                      std::move(productInfoName), std::move(tileTemplate),
                                      std::move(offer), tileSize) {}

 protected:
  ShopScrollElementUpgradeOffer* AddElement(SceneObject& object) const override;
};

namespace UpgradeOffers {
// A drift upgrade for a car the player owns.
bool IsDriftUpgradeShown(const Settings& settings, const wire::SpecialOffer& offer);
// A blueprint for a car the player owns, and for an electric one only tyres or weight.
bool IsBlueprintShown(const Settings& settings, const wire::SpecialOffer& offer);
// Reports a bought offer's spending: what was paid, with the balance before the purchase and
// the offer's type, id and discount.
void ReportSpend(const wire::SpecialOffer& offer, const Ptr<wire::Price>& paid,
                 int32_t discountInPercent, int32_t fundsBefore, int32_t premiumBefore);
// Buys a running blueprint offer (it has its blueprint part) at its discount price. Short of
// gold, the not-enough screen opens for what is missing; bought, the spend is reported, the
// ticker names the bought unit and `bought` runs, all while `owner` lives. A refused purchase,
// or none made for want of a market, changes nothing.
void BuyBlueprint(const Ptr<Profile>& profile, MarketManager* market, TickersManager* tickers,
                  const Ptr<wire::SpecialOffer>& offer, Object* owner, Callback<> bought);
}  // namespace UpgradeOffers
