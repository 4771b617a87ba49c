#include "shop/products/product_tile_loader.h"

#include <string>

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "rewards/crates/crate_views.h"
#include "shop/goods/car_cogs_offer_tile.h"
#include "shop/goods/emoji_pack_product_tile.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/invest/invest_offer_views.h"
#include "shop/premium/product_tile_placeholder.h"
#include "shop/products/product_tile_career_offer.h"
#include "shop/products/product_tile_currency.h"
#include "shop/products/product_tile_drift_offer.h"
#include "shop/products/product_tile_free_stuff.h"
#include "shop/products/product_tile_license_unlock.h"
#include "shop/products/product_tile_prizebox.h"
#include "shop/products/product_tile_reward.h"
#include "shop/products/product_tile_subscription.h"
#include "shop/products/shop_scroll_garage_parts.h"
#include "shop/products/shop_scroll_race_pass.h"
#include "shop/products/shop_scroll_subscriptions.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/record.h"

REFLECT(ProductTileLoader, Object);
SERVICE(ProductTileLoader)

template <class T>
T* ProductTileLoader::Load(std::string_view path, SceneObject* parent) {
  T* tile = uiAssetManager ? uiAssetManager->InstantiatePrefab<T>(path, parent) : nullptr;
  if (!tile) Log::Warning("No product tile in the template " + std::string(path));
  return tile;
}

ProductTilePrizebox* ProductTileLoader::LoadPrizebox(const Ptr<wire::PurchasePrizeBox>& box,
                                                     SceneObject* parent) {
  if (!box || !parent) {
    Log::Warning(Format("LoadPrizebox. Invalid agruments {0}, {1}", box ? box->Id() : "null",
                        parent ? parent->Name() : "null"));
    return nullptr;
  }
  ProductTilePrizebox* tile = LoadPrizebox(parent);
  if (tile) tile->Init(box);
  return tile;
}

ProductTilePrizebox* ProductTileLoader::LoadPrizebox(SceneObject* parent) {
  return Load<ProductTilePrizebox>(PrizeboxTemplate, parent);
}

CarCogsOfferTile* ProductTileLoader::LoadCarCogsOfferTile(SceneObject* parent,
                                                          bool sizeParentToTile) {
  CarCogsOfferTile* tile = uiAssetManager
                               ? uiAssetManager->InstantiatePrefab<CarCogsOfferTile>(
                                     CarCogsOfferTile::TemplatePath, parent, sizeParentToTile)
                               : nullptr;
  if (!tile)
    Log::Warning(std::string("No product tile in the template ") + CarCogsOfferTile::TemplatePath);
  return tile;
}

Crates::CratesView* ProductTileLoader::LoadLootboxes(SceneObject* parent) {
  return Load<Crates::CratesView>(LootboxesTemplate, parent);
}

ProductTileFreeStuff* ProductTileLoader::LoadFreeStuff(SceneObject* parent) {
  return Load<ProductTileFreeStuff>(FreeStuffTemplate, parent);
}

ProductTilePrizebox* ProductTileLoader::LoadPrizebox(const Ptr<wire::PurchasePrizeBox>& box,
                                                     ProductTilePlaceholder* placeholder) {
  if (!box || !placeholder) {
    Log::Warning(Format("LoadPrizebox. Invalid agruments {0}, {1}", box ? box->Id() : "null",
                        placeholder ? placeholder->GameObject()->Name() : "null"));
    return nullptr;
  }
  ProductTilePrizebox* tile = LoadPrizebox(box, placeholder->DisablePlaceholder());
  if (tile) placeholder->SetUpLayout(tile->GameObject());
  return tile;
}

ProductTileFreeStuff* ProductTileLoader::LoadFreeStuff(ProductTilePlaceholder* placeholder) {
  if (!placeholder) return nullptr;
  ProductTileFreeStuff* tile = LoadFreeStuff(placeholder->DisablePlaceholder());
  if (tile) placeholder->SetUpLayout(tile->GameObject());
  return tile;
}

ProductTileCurrency* ProductTileLoader::LoadCurrency(const Ptr<InAppProductInfo>& product,
                                                     ProductTilePlaceholder* placeholder) {
  if (!product || !product->Product || !placeholder) {
    Log::Warning(Format("LoadCurrency. Invalid agruments {0}, {1}",
                        product ? product->ToString() : "null",
                        placeholder ? placeholder->GameObject()->Name() : "null"));
    return nullptr;
  }
  ProductTileCurrency* tile =
      LoadCurrency(product->Product->CurrencyType(), placeholder->DisablePlaceholder());
  if (!tile) return nullptr;
  placeholder->SetUpLayout(tile->GameObject());
  tile->Init(product);
  return tile;
}

ProductTileCurrency* ProductTileLoader::LoadCurrency(wire::CurrencyType currency,
                                                     SceneObject* parent) {
  return Load<ProductTileCurrency>(
      std::string(CurrencyTemplate) + std::string(wire::EnumName(currency)), parent);
}

ProductTileLicenseUnlock* ProductTileLoader::LoadLicenseUnlock(
    const Ptr<InAppProductInfo>& product, ProductTilePlaceholder* placeholder) {
  if (!product || !placeholder) {
    Log::Warning(Format("LoadLicenseUnlock. Invalid agruments {0}, {1}",
                        product ? product->ToString() : "null", placeholder != nullptr));
    if (placeholder) placeholder->DisablePlaceholder();
    return nullptr;
  }
  ProductTileLicenseUnlock* tile = LoadLicenseUnlock(placeholder->DisablePlaceholder());
  if (!tile) return nullptr;
  placeholder->SetUpLayout(tile->GameObject());
  tile->Init(product);
  return tile;
}

ProductTileLicenseUnlock* ProductTileLoader::LoadLicenseUnlock(SceneObject* parent) {
  return Load<ProductTileLicenseUnlock>(LicenseUnlockTemplate, parent);
}

ProductTileCareerOffer* ProductTileLoader::LoadCareerOffer(SceneObject* parent) {
  return Load<ProductTileCareerOffer>(CareerOfferTemplate, parent);
}

ProductTileDriftOffer* ProductTileLoader::LoadDriftOffer(SceneObject* parent) {
  return Load<ProductTileDriftOffer>(DriftOfferTemplate, parent);
}

ShopScrollElementGarageParts* ProductTileLoader::LoadGarageParts(SceneObject* parent) {
  return Load<ShopScrollElementGarageParts>(GaragePartsTemplate, parent);
}

ShopScrollElementInvestOffer* ProductTileLoader::LoadInvestOffer(SceneObject* parent) {
  return Load<ShopScrollElementInvestOffer>(InvestOfferTemplate, parent);
}

BoughtInvestOfferBanner* ProductTileLoader::LoadBoughtInvestOfferBanner(SceneObject* parent) {
  BoughtInvestOfferBanner* banner =
      Load<BoughtInvestOfferBanner>(BoughtInvestOfferBannerTemplate, parent);
  if (banner) banner->Init();
  return banner;
}

ProductTileSubscription* ProductTileLoader::LoadSubscription(SceneObject* parent) {
  return Load<ProductTileSubscription>(SubscriptionTemplate, parent);
}

ShopScrollElementSubscriptions* ProductTileLoader::LoadSubscriptions(SceneObject* parent) {
  return Load<ShopScrollElementSubscriptions>(SubscriptionsTemplate, parent);
}

RacePassProductTile* ProductTileLoader::LoadRacePassProductTile(SceneObject* parent) {
  return Load<RacePassProductTile>(RacePassTemplate, parent);
}

ProductTileVipTime* ProductTileLoader::LoadVipTime(SceneObject* parent) {
  return Load<ProductTileVipTime>(VipTimeTemplate, parent);
}

SubscriptionStatusTileWide* ProductTileLoader::LoadSubscriptionStatus(SceneObject* parent) {
  return Load<SubscriptionStatusTileWide>(SubscriptionStatusTemplate, parent);
}

SubscriptionStatusTileWide* ProductTileLoader::LoadSubscriptionStatus(
    ProductTilePlaceholder* placeholder) {
  if (!placeholder) return nullptr;
  SubscriptionStatusTileWide* tile = LoadSubscriptionStatus(placeholder->DisablePlaceholder());
  if (tile) placeholder->SetUpLayout(tile->GameObject());
  return tile;
}

RacePassProductTile* ProductTileLoader::LoadRacePass() {
  return Load<RacePassProductTile>(RacePassTemplate, nullptr);
}

EmojiPackProductTile* ProductTileLoader::LoadEmojiPack(SceneObject* parent) {
  return Load<EmojiPackProductTile>(ShopScrollProductEmojiPack::TileTemplate, parent);
}

EmojiPackProductTile* ProductTileLoader::LoadEmojiPackProductTile(SceneObject* parent) {
  return LoadEmojiPack(parent);
}

ProductTileReward* ProductTileLoader::LoadRewardTile(SceneObject* parent) {
  return Load<ProductTileReward>(RewardTileTemplate, parent);
}

BoughtSubscriptionBanner* ProductTileLoader::LoadBoughtSubscription(SceneObject* parent) {
  return Load<BoughtSubscriptionBanner>(BoughtSubscriptionTemplate, parent);
}

SubscriptionsStatusTileWide* ProductTileLoader::LoadSubscriptionsStatus(
    ProductTilePlaceholder* placeholder) {
  if (!placeholder) return nullptr;
  SubscriptionsStatusTileWide* tile = Load<SubscriptionsStatusTileWide>(
      SubscriptionsStatusTemplate, placeholder->DisablePlaceholder());
  if (tile) placeholder->SetUpLayout(tile->GameObject());
  return tile;
}

SceneObject* ProductTileLoader::LoadUnavailableOverlay(SceneObject* parent) {
  Ptr<SceneObject> overlay =
      uiAssetManager ? uiAssetManager->InstantiatePrefab(UnavailableOverlayTemplate, parent)
                     : nullptr;
  if (!overlay) Log::Warning(std::string("No template ") + UnavailableOverlayTemplate);
  return overlay.get();
}
