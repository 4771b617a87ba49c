// Makes the shop's product tiles from their templates ("shop/Products/Element-ProductTile-..."):
// each load copies the template under the given parent and hands back the tile's component, or
// null (with a warning) when the template or the component is missing or an argument is. A
// service; main thread only.
#pragma once

#include <string_view>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/CurrencyType.h"
#include "wire/wire_fwd.h"

namespace Crates {
class CratesView;
}
class CarCogsOfferTile;
class InAppProductInfo;
class ProductTileCareerOffer;
class ProductTileDriftOffer;
class ProductTileCurrency;
class ProductTileFreeStuff;
class ProductTileLicenseUnlock;
class ProductTilePlaceholder;
class ProductTilePrizebox;
class ProductTileSubscription;
class ProductTileVipTime;
class SubscriptionStatusTileWide;
class SubscriptionsStatusTileWide;
class ShopScrollElementGarageParts;
class ShopScrollElementInvestOffer;
class ShopScrollElementSubscriptions;
class RacePassProductTile;
class BoughtInvestOfferBanner;
class BoughtSubscriptionBanner;
class EmojiPackProductTile;
class ProductTileReward;
class SceneObject;
class UIAssetManager;

class ProductTileLoader : public Object {
  REFLECTED;

 public:
  static constexpr const char* PrizeboxTemplate = "shop/Products/Element-ProductTile-Prizebox";
  static constexpr const char* FreeStuffTemplate = "shop/Products/Element-ProductTile-FreeStuff";
  static constexpr const char* CurrencyTemplate = "shop/Products/Element-ProductTile-Currency-";
  static constexpr const char* LicenseUnlockTemplate =
      "shop/Products/Element-ProductTile-LicenseUnlock";
  static constexpr const char* DriftOfferTemplate = "shop/Products/Element-ProductTile-DriftOffer";
  static constexpr const char* CareerOfferTemplate =
      "shop/Products/Element-ProductTile-CareerOfferPremium";
  static constexpr const char* InvestOfferTemplate =
      "shop/Products/Element-ProductTile-InvestOffer";
  static constexpr const char* BoughtInvestOfferBannerTemplate =
      "shop/Products/Element-ProductTile-InvestOfferBought";
  static constexpr const char* LootboxesTemplate = "shop/Products/Element-ProductTile-Crates";
  static constexpr const char* SubscriptionTemplate =
      "shop/Products/Element-ProductTile-Subscription";
  static constexpr const char* SubscriptionsTemplate = "shop/Element-ProductTile-Subscriptions";
  static constexpr const char* RacePassTemplate = "shop/Products/Element-ProductTile-RacePass";
  static constexpr const char* VipTimeTemplate = "shop/Products/Element-ProductTile-VipTime";
  static constexpr const char* SubscriptionStatusTemplate =
      "shop/Products/Element-StatusTile-SubscriptionWide";
  static constexpr const char* RewardTileTemplate = "shop/Products/Element-ProductTile-Reward";
  static constexpr const char* BoughtSubscriptionTemplate =
      "shop/Products/Element-ProductTile-SubscriptionBought";
  static constexpr const char* SubscriptionsStatusTemplate =
      "shop/Products/Element-StatusTile-SubscriptionsWide";
  static constexpr const char* GaragePartsTemplate =
      "shop/Products/Element-ProductTile-GarageParts";
  static constexpr const char* UnavailableOverlayTemplate =
      "shop/Products/Element-Overlay-NotAvailable";

  Inject<UIAssetManager> uiAssetManager{this};

  // The tile of one prize box, initialised with it.
  ProductTilePrizebox* LoadPrizebox(const Ptr<wire::PurchasePrizeBox>& box, SceneObject* parent);
  // The template alone.
  ProductTilePrizebox* LoadPrizebox(SceneObject* parent);
  ProductTileFreeStuff* LoadFreeStuff(SceneObject* parent);
  // The placeholder's parent takes the tile; the placeholder goes hidden.
  ProductTilePrizebox* LoadPrizebox(const Ptr<wire::PurchasePrizeBox>& box,
                                    ProductTilePlaceholder* placeholder);
  ProductTileFreeStuff* LoadFreeStuff(ProductTilePlaceholder* placeholder);
  // A gold or cash pack ("...-Currency-GOLD" or "-CASH"), initialised with the product.
  ProductTileCurrency* LoadCurrency(const Ptr<InAppProductInfo>& product,
                                    ProductTilePlaceholder* placeholder);
  ProductTileCurrency* LoadCurrency(wire::CurrencyType currency, SceneObject* parent);
  ProductTileLicenseUnlock* LoadLicenseUnlock(const Ptr<InAppProductInfo>& product,
                                              ProductTilePlaceholder* placeholder);
  ProductTileLicenseUnlock* LoadLicenseUnlock(SceneObject* parent);
  ProductTileCareerOffer* LoadCareerOffer(SceneObject* parent);
  // A drift offer's tile, not initialised yet.
  ProductTileDriftOffer* LoadDriftOffer(SceneObject* parent);
  // The invest offer's strip element, not initialised yet.
  ShopScrollElementInvestOffer* LoadInvestOffer(SceneObject* parent);
  // The invest offer's banner in the celebration of its purchase, initialised.
  BoughtInvestOfferBanner* LoadBoughtInvestOfferBanner(SceneObject* parent);
  // The cogs offer tile, not initialised yet; with `sizeParentToTile` the parent first takes the
  // tile's size.
  CarCogsOfferTile* LoadCarCogsOfferTile(SceneObject* parent, bool sizeParentToTile);
  // The crates tile, whose crate view sets itself up.
  Crates::CratesView* LoadLootboxes(SceneObject* parent);
  // A gold pass tile, not initialised yet.
  ProductTileSubscription* LoadSubscription(SceneObject* parent);
  // The investment subscriptions' strip element, not initialised yet.
  ShopScrollElementSubscriptions* LoadSubscriptions(SceneObject* parent);
  // The banner of a plan the player holds.
  BoughtSubscriptionBanner* LoadBoughtSubscription(SceneObject* parent);
  // The race pass tile, not initialised yet.
  RacePassProductTile* LoadRacePassProductTile(SceneObject* parent);
  // The race pass tile at the top level, under no parent.
  RacePassProductTile* LoadRacePass();
  // An emoji pack's tile; the two names load the same template.
  EmojiPackProductTile* LoadEmojiPack(SceneObject* parent);
  EmojiPackProductTile* LoadEmojiPackProductTile(SceneObject* parent);
  // A tile whose root takes reward views.
  ProductTileReward* LoadRewardTile(SceneObject* parent);
  // The extended storage's shop element, not yet initialised.
  ShopScrollElementGarageParts* LoadGarageParts(SceneObject* parent);
  // A VIP time tile, not initialised yet.
  ProductTileVipTime* LoadVipTime(SceneObject* parent);
  // The wide gold pass or VIP status tile, not initialised yet; with a placeholder, in its place.
  SubscriptionStatusTileWide* LoadSubscriptionStatus(SceneObject* parent);
  SubscriptionStatusTileWide* LoadSubscriptionStatus(ProductTilePlaceholder* placeholder);
  // The wide tile of the investment plans, in the placeholder's place and size.
  SubscriptionsStatusTileWide* LoadSubscriptionsStatus(ProductTilePlaceholder* placeholder);
  // The cover that stands where something is not available.
  SceneObject* LoadUnavailableOverlay(SceneObject* parent);

  // What every loader above does: the template made under the parent (sized to it when asked)
  // and its component of the kind asked for; a missing one is logged and gives null.
  template <class T>
  T* LoadTile(std::string_view path, SceneObject* parent, bool sizeToParent = false);
};
