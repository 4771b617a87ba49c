/*
 * Turns template paths into live shop tiles, with the asset manager making the copy and LoadTile
 * logging what could not be made. The loaders come in two layers: those given a parent mostly hand
 * back a bare tile that the caller must initialise, while those given a placeholder hide it, load
 * under the object it returns and then let it lay the tile out. Some also call Init with the
 * product or box. The loader keeps no list of the tiles it makes, so each call makes a new one.
 */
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
T* ProductTileLoader::LoadTile(std::string_view path, SceneObject* parent, bool sizeToParent) {
  // T decides which component is looked for, so a path and a type that do not belong together end
  // as null. An absent asset manager takes the same way out, with the same warning as a missing
  // template.
  T* tile =
      uiAssetManager ? uiAssetManager->InstantiatePrefab<T>(path, parent, sizeToParent) : nullptr;
  if (!tile) Log::Warning("No product tile in the template " + std::string(path));
  return tile;
}

ProductTilePrizebox* ProductTileLoader::LoadPrizebox(const Ptr<wire::PurchasePrizeBox>& box,
                                                     SceneObject* parent) {
  // Both arguments are checked before anything is copied, so a bad call leaves no stray tile in
  // the scene. The warning prints "null" for whichever is missing.
  if (!box || !parent) {
    Log::Warning(Format("LoadPrizebox. Invalid agruments {0}, {1}", box ? box->Id() : "null",
                        parent ? parent->Name() : "null"));
    return nullptr;
  }
  ProductTilePrizebox* tile = LoadPrizebox(parent);
  // The tile is null when the template failed; LoadTile has already logged that, so nothing more
  // is said here.
  if (tile) tile->Init(box);
  return tile;
}

ProductTilePrizebox* ProductTileLoader::LoadPrizebox(SceneObject* parent) {
  // No box is set at this point: until the caller runs Init, a press on the tile only logs a
  // warning.
  return LoadTile<ProductTilePrizebox>(PrizeboxTemplate, parent);
}

CarCogsOfferTile* ProductTileLoader::LoadCarCogsOfferTile(SceneObject* parent,
                                                          bool sizeParentToTile) {
  return LoadTile<CarCogsOfferTile>(CarCogsOfferTile::TemplatePath, parent, sizeParentToTile);
}

Crates::CratesView* ProductTileLoader::LoadLootboxes(SceneObject* parent) {
  return LoadTile<Crates::CratesView>(LootboxesTemplate, parent);
}

ProductTileFreeStuff* ProductTileLoader::LoadFreeStuff(SceneObject* parent) {
  return LoadTile<ProductTileFreeStuff>(FreeStuffTemplate, parent);
}

ProductTilePrizebox* ProductTileLoader::LoadPrizebox(const Ptr<wire::PurchasePrizeBox>& box,
                                                     ProductTilePlaceholder* placeholder) {
  if (!box || !placeholder) {
    Log::Warning(Format("LoadPrizebox. Invalid agruments {0}, {1}", box ? box->Id() : "null",
                        placeholder ? placeholder->GameObject()->Name() : "null"));
    return nullptr;
  }
  // DisablePlaceholder hides the placeholder and gives the parent for the tile. It runs before the
  // load, so the placeholder stays hidden even if the load fails.
  ProductTilePrizebox* tile = LoadPrizebox(box, placeholder->DisablePlaceholder());
  // The layout step needs the finished tile's object, so it can only follow the load. The box was
  // already set inside the overload called above, so here Init precedes the layout.
  if (tile) placeholder->SetUpLayout(tile->GameObject());
  return tile;
}

ProductTileFreeStuff* ProductTileLoader::LoadFreeStuff(ProductTilePlaceholder* placeholder) {
  // A null placeholder is turned away without a warning, unlike in the prize box and currency
  // loaders.
  if (!placeholder) return nullptr;
  ProductTileFreeStuff* tile = LoadFreeStuff(placeholder->DisablePlaceholder());
  if (tile) placeholder->SetUpLayout(tile->GameObject());
  return tile;
}

ProductTileCurrency* ProductTileLoader::LoadCurrency(const Ptr<InAppProductInfo>& product,
                                                     ProductTilePlaceholder* placeholder) {
  // The inner Product record is checked as well, because the currency that selects the template is
  // read from it below.
  if (!product || !product->Product || !placeholder) {
    Log::Warning(Format("LoadCurrency. Invalid agruments {0}, {1}",
                        product ? product->ToString() : "null",
                        placeholder ? placeholder->GameObject()->Name() : "null"));
    return nullptr;
  }
  ProductTileCurrency* tile =
      LoadCurrency(product->Product->CurrencyType(), placeholder->DisablePlaceholder());
  // Both later steps use the tile, so a failed load leaves here. Layout comes before Init in this
  // loader, the reverse of the prize box one.
  if (!tile) return nullptr;
  placeholder->SetUpLayout(tile->GameObject());
  tile->Init(product);
  return tile;
}

ProductTileCurrency* ProductTileLoader::LoadCurrency(wire::CurrencyType currency,
                                                     SceneObject* parent) {
  // The enum's name completes the path: GOLD gives
  // "shop/Products/Element-ProductTile-Currency-GOLD". A currency therefore needs a template of
  // exactly that name, or the result is null. The joined string is a temporary that lives until
  // the call returns, long enough for the string_view parameter.
  return LoadTile<ProductTileCurrency>(
      std::string(CurrencyTemplate) + std::string(wire::EnumName(currency)), parent);
}

ProductTileLicenseUnlock* ProductTileLoader::LoadLicenseUnlock(
    const Ptr<InAppProductInfo>& product, ProductTilePlaceholder* placeholder) {
  if (!product || !placeholder) {
    Log::Warning(Format("LoadLicenseUnlock. Invalid agruments {0}, {1}",
                        product ? product->ToString() : "null", placeholder != nullptr));
    // With no product the placeholder is still hidden, so no empty slot remains on the page.
    // LoadCurrency, by contrast, leaves it as it was.
    if (placeholder) placeholder->DisablePlaceholder();
    return nullptr;
  }
  ProductTileLicenseUnlock* tile = LoadLicenseUnlock(placeholder->DisablePlaceholder());
  if (!tile) return nullptr;
  placeholder->SetUpLayout(tile->GameObject());
  // Init accepts only the product that unlocks all licences; with another one the tile is still
  // returned, but its price and sale mark stay as the template has them.
  tile->Init(product);
  return tile;
}

ProductTileLicenseUnlock* ProductTileLoader::LoadLicenseUnlock(SceneObject* parent) {
  return LoadTile<ProductTileLicenseUnlock>(LicenseUnlockTemplate, parent);
}

ProductTileCareerOffer* ProductTileLoader::LoadCareerOffer(SceneObject* parent) {
  return LoadTile<ProductTileCareerOffer>(CareerOfferTemplate, parent);
}

ProductTileDriftOffer* ProductTileLoader::LoadDriftOffer(SceneObject* parent) {
  return LoadTile<ProductTileDriftOffer>(DriftOfferTemplate, parent);
}

ShopScrollElementGarageParts* ProductTileLoader::LoadGarageParts(SceneObject* parent) {
  return LoadTile<ShopScrollElementGarageParts>(GaragePartsTemplate, parent);
}

ShopScrollElementInvestOffer* ProductTileLoader::LoadInvestOffer(SceneObject* parent) {
  return LoadTile<ShopScrollElementInvestOffer>(InvestOfferTemplate, parent);
}

BoughtInvestOfferBanner* ProductTileLoader::LoadBoughtInvestOfferBanner(SceneObject* parent) {
  BoughtInvestOfferBanner* banner =
      LoadTile<BoughtInvestOfferBanner>(BoughtInvestOfferBannerTemplate, parent);
  // This banner gets its Init here because it needs no product or other data from the caller.
  if (banner) banner->Init();
  return banner;
}

ProductTileSubscription* ProductTileLoader::LoadSubscription(SceneObject* parent) {
  return LoadTile<ProductTileSubscription>(SubscriptionTemplate, parent);
}

ShopScrollElementSubscriptions* ProductTileLoader::LoadSubscriptions(SceneObject* parent) {
  return LoadTile<ShopScrollElementSubscriptions>(SubscriptionsTemplate, parent);
}

RacePassProductTile* ProductTileLoader::LoadRacePassProductTile(SceneObject* parent) {
  return LoadTile<RacePassProductTile>(RacePassTemplate, parent);
}

ProductTileVipTime* ProductTileLoader::LoadVipTime(SceneObject* parent) {
  return LoadTile<ProductTileVipTime>(VipTimeTemplate, parent);
}

SubscriptionStatusTileWide* ProductTileLoader::LoadSubscriptionStatus(SceneObject* parent) {
  return LoadTile<SubscriptionStatusTileWide>(SubscriptionStatusTemplate, parent);
}

SubscriptionStatusTileWide* ProductTileLoader::LoadSubscriptionStatus(
    ProductTilePlaceholder* placeholder) {
  if (!placeholder) return nullptr;
  // The overload taking a parent does the load, so both ways in share one template. The tile still
  // has to be initialised by the caller.
  SubscriptionStatusTileWide* tile = LoadSubscriptionStatus(placeholder->DisablePlaceholder());
  if (tile) placeholder->SetUpLayout(tile->GameObject());
  return tile;
}

RacePassProductTile* ProductTileLoader::LoadRacePass() {
  // Uses the same template as LoadRacePassProductTile; the null parent is deliberate and passes
  // through LoadTile, which does not check it.
  return LoadTile<RacePassProductTile>(RacePassTemplate, nullptr);
}

EmojiPackProductTile* ProductTileLoader::LoadEmojiPack(SceneObject* parent) {
  // The path belongs to the emoji pack's shop element rather than to this class, so a change there
  // reaches this loader too.
  return LoadTile<EmojiPackProductTile>(ShopScrollProductEmojiPack::TileTemplate, parent);
}

EmojiPackProductTile* ProductTileLoader::LoadEmojiPackProductTile(SceneObject* parent) {
  return LoadEmojiPack(parent);
}

ProductTileReward* ProductTileLoader::LoadRewardTile(SceneObject* parent) {
  return LoadTile<ProductTileReward>(RewardTileTemplate, parent);
}

BoughtSubscriptionBanner* ProductTileLoader::LoadBoughtSubscription(SceneObject* parent) {
  return LoadTile<BoughtSubscriptionBanner>(BoughtSubscriptionTemplate, parent);
}

SubscriptionsStatusTileWide* ProductTileLoader::LoadSubscriptionsStatus(
    ProductTilePlaceholder* placeholder) {
  if (!placeholder) return nullptr;
  // LoadTile is called directly, as this tile has no overload that takes a parent.
  SubscriptionsStatusTileWide* tile = LoadTile<SubscriptionsStatusTileWide>(
      SubscriptionsStatusTemplate, placeholder->DisablePlaceholder());
  if (tile) placeholder->SetUpLayout(tile->GameObject());
  return tile;
}

SceneObject* ProductTileLoader::LoadUnavailableOverlay(SceneObject* parent) {
  // The overlay is loaded as a bare scene object with no component to find, so it bypasses
  // LoadTile and logs its own warning. The caller receives a plain pointer that does not own the
  // overlay.
  Ptr<SceneObject> overlay =
      uiAssetManager ? uiAssetManager->InstantiatePrefab(UnavailableOverlayTemplate, parent)
                     : nullptr;
  if (!overlay) Log::Warning(std::string("No template ") + UnavailableOverlayTemplate);
  return overlay.get();
}
