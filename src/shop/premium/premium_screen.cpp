/*
 * Fills the premium shop's five pages with product tiles and keeps them current. PremiumScreen
 * waits for the store, picks the starting tab from the special products, then tells each page to
 * load; until the store is ready only the prize-box page is filled. A page collects its
 * placeholders once in Init, puts tiles into them by index in LoadTiles and refreshes them in
 * UpdatePage, which also runs whenever the page is enabled again. A purchase on the gold or cash
 * page refreshes both of them and the VIP bar.
 */
#include "shop/premium/premium_screen.h"
#include "core/device/system_tools.h"
#include "shop/funds/subscriptions_manager.h"

#include <string>

#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/product_tile_pollfish.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "rewards/vip/vip_progress_bar_controller.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/premium/product_tile_placeholder.h"
#include "shop/products/product_tile_career_offer.h"
#include "shop/products/product_tile_currency.h"
#include "shop/products/product_tile_license_unlock.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/product_tile_prizebox.h"
#include "shop/products/product_tile_subscription.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/SubscriptionSubType.h"
#include "wire/UniqueGoodType.h"

REFLECT(PremiumScreenPage, Component);
REFLECT(PremiumScreenCurrencyPage, PremiumScreenPage, FIELD(Currency));
REFLECT(PremiumScreenLuxuryPage, PremiumScreenPage);
REFLECT(PremiumScreenPrizeBoxPage, PremiumScreenPage);
REFLECT(PremiumScreenFreePage, PremiumScreenPage);
// The two marks are optional in the template, so the code tests them before use; the pages and the
// VIP bar are required and mostly used without a test.
REFLECT(PremiumScreen, ScreenController, FIELD(scrollSnapRect), FIELD(goldPage), FIELD(cashPage),
        FIELD(prizeBoxPage), FIELD(luxuryPage), FIELD(freePage), OPTIONAL(goldMark),
        OPTIONAL(creditsMark), FIELD(vipProgressBar),
        reflect::Field<Self, &Self::pageButtonPaths>("pageButtons"), METHOD(GoToPage),
        METHOD(ShowGoldPage), METHOD(ShowCashPage), METHOD(ShowPrizeBoxPage),
        METHOD(ShowLuxuryPage), METHOD(ShowFreePage));

// --- PremiumScreenPage ---

void PremiumScreenPage::Awake() {
  // LoadProducts may already have run Init on a page that was not yet awake, so it is not repeated
  // here.
  if (!initialized_) Init();
}

void PremiumScreenPage::OnEnable() {
  // Enabling refreshes the tiles already there and loads none; before Init there is nothing to
  // refresh.
  if (initialized_) UpdatePage();
}

void PremiumScreenPage::Init() {
  DependencyInjector::InjectObject(*this);
  placeholders_.clear();
  // The flag includes inactive objects, so places on a hidden page are found too. The order found
  // here is the index by which pages assign their tiles.
  for (ProductTilePlaceholder* p :
       GameObject()->GetComponentsInChildren<ProductTilePlaceholder>(true))
    placeholders_.emplace_back(p);
  initialized_ = true;
}

void PremiumScreenPage::LoadProducts() {
  // The screen may load a page before its Awake, and LoadTiles needs the placeholders.
  if (!initialized_) Init();
  LoadTiles();
  UpdatePage();
}

// Products beyond the last place are logged and not shown: 8 products on 6 places leave two out.
void PremiumScreenPage::LogOverflow(size_t count) const {
  Log::Info("Prem shop page " + GameObject()->Name() + ". Has " +
            std::to_string(placeholders_.size()) + " placeholder places, but there are " +
            std::to_string(count) + " products to display.");
}

// --- Currency pages ---

std::vector<Ptr<InAppProductInfo>> PremiumScreenCurrencyPage::LoadTiles() {
  loadedTiles_.clear();
  std::vector<Ptr<InAppProductInfo>> products;
  if (productManager)
    for (const Ptr<InAppProductInfo>& product : productManager->InappProducts()) {
      const wire::PurchaseProduct* record = product->Product.get();
      // Takes the products of this page's currency. One with a subscription type is left out even
      // when its currency matches, since the luxury page sells passes.
      if (record && record->HasCurrencyType() && record->CurrencyType() == Currency &&
          !record->HasSubscriptionType())
        products.push_back(product);
    }
  const std::vector<Ref<ProductTilePlaceholder>>& places = Placeholders();
  size_t i = 0;
  for (; i < places.size() && i < products.size(); ++i) {
    ProductTileCurrency* tile =
        TileLoader ? TileLoader->LoadCurrency(products[i], places[i].get()) : nullptr;
    // The index moves on even if a tile fails to load, so product 3 still goes to place 3 and the
    // name suffix matches both.
    if (!tile) continue;
    tile->GameObject()->SetName(tile->GameObject()->Name() + "-" + std::to_string(i));
    loadedTiles_.emplace_back(tile);
  }
  // i stopped at the smaller of the two counts, so with 4 products on 6 places this disables
  // places 4 and 5.
  for (size_t j = i; j < places.size(); ++j)
    if (ProductTilePlaceholder* p = places[j].get()) p->DisablePlaceholder();
  if (products.size() > places.size()) LogOverflow(products.size());
  return products;
}

void PremiumScreenCurrencyPage::UpdatePage() {
  // The references do not keep tiles alive, so one destroyed meanwhile is skipped.
  for (const Ref<ProductTileCurrency>& tile : loadedTiles_)
    if (ProductTileCurrency* t = tile.get()) t->UpdateTile();
}

// --- Luxury page ---

std::vector<Ptr<InAppProductInfo>> PremiumScreenLuxuryPage::LoadTiles() {
  // The places are fixed by index: 0 for the licence unlock, 1 for the pass, 2 for the career
  // offer and 3 for the plans. Reordering the template's placeholders would move the tiles.
  const std::vector<Ref<ProductTilePlaceholder>>& places = Placeholders();
  Ptr<InAppProductInfo> licence;
  if (productManager)
    for (const Ptr<InAppProductInfo>& product : productManager->InappProducts())
      if (product->UniqueGoodType() == wire::UniqueGoodType::ACCESS_ALL_LICENSES) {
        licence = product;
        // The first matching product is used; there is one place for it.
        break;
      }
  if (!places.empty()) {
    if (licence && TileLoader)
      TileLoader->LoadLicenseUnlock(licence, places[0].get());
    else if (ProductTilePlaceholder* p = places[0].get())
      p->DisablePlaceholder();
  }
  // Must be read before LoadCareerOfferTile, which chooses between the offer's tile and the cover
  // by this field.
  careerOffer_ = productManager ? productManager->GetPendingCareerOffer() : std::nullopt;
  LoadSubscriptionTile();
  LoadCareerOfferTile();
  LoadInvestmentTile();
  // Holds one entry, which is null when no licence product was found. LoadProducts does not use
  // the result.
  return {licence};
}

void PremiumScreenLuxuryPage::LoadInvestmentTile() {
  const std::vector<Ref<ProductTilePlaceholder>>& places = Placeholders();
  // A template with fewer than four places simply has no plans tile.
  ProductTilePlaceholder* place = places.size() > 3 ? places[3].get() : nullptr;
  if (!place || !TileLoader) return;
  // The plans' wide tile stands where the device sells plans and the catalogue has some.
  auto subscriptions = DependencyInjector::Resolve<SubscriptionsManager>();
  if (!subscriptions || !subscriptions->IsSupported() ||
      subscriptions->GetAllInvestmentSubscriptionProducts().empty()) {
    place->DisablePlaceholder();
    return;
  }
  if (SubscriptionsStatusTileWide* tile = TileLoader->LoadSubscriptionsStatus(place)) {
    tile->Init();
    investmentTile_ = tile;
  }
}

void PremiumScreenLuxuryPage::LoadSubscriptionTile() {
  const std::vector<Ref<ProductTilePlaceholder>>& places = Placeholders();
  ProductTilePlaceholder* place = places.size() > 1 ? places[1].get() : nullptr;
  // A cover already in place settles the matter, so a repeated load does not stack a second one.
  if (!place || !TileLoader || subscriptionOverlay_) return;
  // The gold pass tile, unless the player holds the lifetime pass or the catalogue sells none.
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // Any one of the three passes in the catalogue is enough to show the tile.
  const bool anyPass =
      productManager &&
      (productManager->GetSubscriptionInApp(wire::SubscriptionSubType::GOLD_PASS_LIFETIME) ||
       productManager->GetSubscriptionInApp(wire::SubscriptionSubType::GOLD_PASS_MONTH) ||
       productManager->GetSubscriptionInApp(wire::SubscriptionSubType::GOLD_PASS_YEAR));
  // An existing tile is refreshed instead of loaded twice, which is why UpdatePage clears the
  // reference before it calls this method to swap the tile for the cover.
  if (subscriptionTile_) {
    subscriptionTile_->InitGenericView();
    return;
  }
  if (anyPass && !(profile && profile->IsLifetimeSubBought())) {
    // DisablePlaceholder returns the object that the tile is created under; SetUpLayout then fits
    // the tile to the place.
    if (ProductTileSubscription* tile = TileLoader->LoadSubscription(place->DisablePlaceholder())) {
      place->SetUpLayout(tile->GameObject());
      tile->InitGenericView();
      subscriptionTile_ = tile;
      return;
    }
  }
  // Reached when no pass is sold, when the lifetime pass is held, or when the tile could not be
  // loaded: the place gets a cover and is not left blank.
  subscriptionOverlay_ = TileLoader->LoadUnavailableOverlay(place->DisablePlaceholder());
  if (SceneObject* overlay = subscriptionOverlay_.get()) place->SetUpLayout(overlay);
}

void PremiumScreenLuxuryPage::LoadCareerOfferTile() {
  const std::vector<Ref<ProductTilePlaceholder>>& places = Placeholders();
  ProductTilePlaceholder* place = places.size() > 2 ? places[2].get() : nullptr;
  if (!place || !TileLoader) return;
  SceneObject* parent = place->DisablePlaceholder();
  if (careerOffer_) {
    if (ProductTileCareerOffer* tile = TileLoader->LoadCareerOffer(parent)) {
      place->SetUpLayout(tile->GameObject());
      careerOfferTile_ = tile;
      // The end callback leads to OnCareerOfferEnded, which swaps this tile for the cover.
      tile->Init({{this, &PremiumScreenLuxuryPage::OnCareerOfferEnded}});
      return;
    }
  }
  // Serves both the lack of an offer and a tile that failed to load.
  careerOfferUnavailableOverlay_ = TileLoader->LoadUnavailableOverlay(parent);
  if (SceneObject* overlay = careerOfferUnavailableOverlay_.get()) place->SetUpLayout(overlay);
}

// Puts the cover in place and removes the ended tile. careerOffer_ keeps its value on purpose of
// the flow: together with the cover it makes the next UpdatePage ask for a newer offer.
void PremiumScreenLuxuryPage::OnCareerOfferEnded(ProductTileCareerOffer* tile) {
  const std::vector<Ref<ProductTilePlaceholder>>& places = Placeholders();
  ProductTilePlaceholder* place = places.size() > 2 ? places[2].get() : nullptr;
  if (place && TileLoader && !careerOfferUnavailableOverlay_) {
    careerOfferUnavailableOverlay_ =
        TileLoader->LoadUnavailableOverlay(place->DisablePlaceholder());
    if (SceneObject* overlay = careerOfferUnavailableOverlay_.get()) place->SetUpLayout(overlay);
  }
  if (tile) Destroy(tile->GameObject());
  careerOfferTile_ = nullptr;
}

void PremiumScreenLuxuryPage::UpdatePage() {
  if (ProductTileSubscription* tile = subscriptionTile_.get()) {
    // A lifetime pass bought meanwhile leaves nothing to sell here: the cover takes the place.
    const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
    if (profile && profile->IsLifetimeSubBought()) {
      Destroy(tile->GameObject());
      // Cleared before the call below, which would otherwise find the reference and only refresh
      // it.
      subscriptionTile_ = nullptr;
      LoadSubscriptionTile();
    } else {
      tile->InitGenericView();
    }
  }
  if (SubscriptionsStatusTileWide* tile = investmentTile_.get()) tile->UpdateTile();
  // A new offer since the page loaded takes the cover's place again.
  if (careerOffer_ && careerOfferUnavailableOverlay_) {
    Destroy(careerOfferUnavailableOverlay_.get());
    careerOfferUnavailableOverlay_ = nullptr;
    // The manager is asked afresh. If it has no offer, LoadCareerOfferTile puts a cover back, and
    // the now empty careerOffer_ keeps this branch from running again until the page reloads.
    careerOffer_ = productManager ? productManager->GetPendingCareerOffer() : std::nullopt;
    LoadCareerOfferTile();
  }
}

// --- Prize-box page ---

std::vector<Ptr<InAppProductInfo>> PremiumScreenPrizeBoxPage::LoadTiles() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // The boxes come from the profile and not from the in-app products, so this page can load while
  // the store is not ready.
  const auto& boxes =
      profile && profile->PurchaseProducts ? profile->PurchaseProducts->PrizeBoxes() : nullptr;
  if (!boxes) return {};
  const std::vector<Ref<ProductTilePlaceholder>>& places = Placeholders();
  for (size_t i = 0; i < boxes->size() && i < places.size(); ++i) {
    ProductTilePrizebox* tile =
        TileLoader ? TileLoader->LoadPrizebox((*boxes)[i], places[i].get()) : nullptr;
    if (!tile) continue;
    // When one tile's free claim period ends, all the page's tiles are refreshed, not just that
    // one.
    tile->OnFreeClaimOver += {this, [this](const Ptr<wire::PurchasePrizeBox>&) { UpdatePage(); }};
    tile->GameObject()->SetName(tile->GameObject()->Name() + "-" + std::to_string(i));
    tiles_.emplace_back(tile);
  }
  // The loop stopped at the last place; the boxes past it are only logged.
  if (boxes->size() > places.size()) LogOverflow(boxes->size());
  return {};
}

void PremiumScreenPrizeBoxPage::UpdatePage() {
  for (const Ref<ProductTilePrizebox>& tile : tiles_)
    if (ProductTilePrizebox* t = tile.get()) t->UpdateView();
}

// --- Free page ---

void PremiumScreenFreePage::UpdatePage() {
  // Tiles are searched for on every update, with no list kept. Without the flag this search passes
  // over inactive ones, unlike the survey search below.
  for (ProductTileRewardForAd* tile :
       GameObject()->GetComponentsInChildren<ProductTileRewardForAd>())
    tile->UpdateTile();
  // The survey tile beside them; a hidden one is found too, so that it shows again once
  // surveys are switched back on.
  for (ProductTilePollfish* survey :
       GameObject()->GetComponentsInChildren<ProductTilePollfish>(true))
    survey->UpdateTile();
}

// --- PremiumScreen ---

void PremiumScreen::OnAwake() {
  vipProgressBar->Init(VipProgressBarController::Mode::Interactive);
  // The first page is the default; HighlightAndSelectSpecialTab may replace it once the products
  // are known.
  scrollSnapRect->startingPage = 0;
  // Only the gold and cash pages report purchases to the screen.
  goldPage->OnProductPurchased += {this, &PremiumScreen::OnPurchaseSuccess};
  cashPage->OnProductPurchased += {this, &PremiumScreen::OnPurchaseSuccess};
  // Each selector glides to its page (by its template); the paged scroll marks the one shown.
  std::vector<Ref<UiButton>> buttons;
  for (const std::string& path : pageButtonPaths) {
    SceneObject* o = GameObject()->Find(path);
    // A path that finds no button still adds an empty entry, so the buttons after it keep the
    // index of their own page.
    buttons.emplace_back(o ? o->GetComponent<UiButton>() : nullptr);
  }
  scrollSnapRect->SetPageSelectionButtons(buttons);
  // The order must match the scroll's pages, because SelectFirstControl uses the scroll's current
  // page as an index into this list.
  pages_ = {Ref<PremiumScreenPage>(goldPage.get()), Ref<PremiumScreenPage>(cashPage.get()),
            Ref<PremiumScreenPage>(prizeBoxPage.get()), Ref<PremiumScreenPage>(luxuryPage.get()),
            Ref<PremiumScreenPage>(freePage.get())};
}

void PremiumScreen::OnStart() {
  SetGarageCamera();
  Init();
}

void PremiumScreen::OnShow() {
  vipProgressBar->OnShow();
}

void PremiumScreen::Init() {
  // With the store not yet up, UpdateScreen is left to its callback; otherwise it runs at once.
  if (inAppPurchaseManager && !inAppPurchaseManager->StoreInitialized()) {
    inAppPurchaseManager->InitializeStore({{this, &PremiumScreen::UpdateScreen}});
    return;
  }
  UpdateScreen();
}

void PremiumScreen::UpdateScreen() {
  // Tested again because this also runs as the store's callback, when setup may have failed or the
  // screen may have been hidden.
  const bool ready = inAppPurchaseManager && inAppPurchaseManager->StoreInitialized();
  if (!GameObject()->ActiveInHierarchy() || !ready) {
    prizeBoxPage->LoadProducts();
    SelectFirstControl();
    return;
  }
  // The starting tab is chosen before the pages load. Without a product manager the empty list
  // switches both marks off.
  HighlightAndSelectSpecialTab(productManager ? productManager->InappProducts()
                                              : std::vector<Ptr<InAppProductInfo>>{});
  for (const Ref<PremiumScreenPage>& page : pages_)
    if (PremiumScreenPage* p = page.get()) p->LoadProducts();
  // Selecting a control here matters only to a gamepad, so touch players see no selection.
  if (systemTools && systemTools->IsGamepadPresent()) SelectFirstControl();
}

void PremiumScreen::SelectFirstControl() {
  ScrollSnapRect* scroll = scrollSnapRect.get();
  if (!scroll) return;
  const int current = scroll->CurrentPage();
  // The scroll may report a page outside the list, or the list may still be empty before OnAwake
  // has filled it.
  if (current < 0 || current >= static_cast<int>(pages_.size()) || !pages_[current]) return;
  std::vector<UiSelectable*> candidates;
  // Only controls that can be pressed are offered, so the selection does not land on a disabled
  // button.
  for (UiSelectable* s : pages_[current]->GameObject()->GetComponentsInChildren<UiSelectable>())
    if (s->Interactable()) candidates.push_back(s);
  UpdateGamepadSelected(candidates);
}

void PremiumScreen::HighlightAndSelectSpecialTab(
    const std::vector<Ptr<InAppProductInfo>>& products) {
  bool gold = false, cash = false;
  for (const Ptr<InAppProductInfo>& product : products) {
    // Featured products do not count, even when they are special.
    if (!product || !product->IsSpecial() || product->IsFeatured()) continue;
    gold = gold || product->IsGoldCurrency();
    cash = cash || product->IsCashCurrency();
  }
  if (SceneObject* mark = goldMark.get()) mark->SetActive(gold);
  if (SceneObject* mark = creditsMark.get()) mark->SetActive(cash);
  // Gold wins when both have specials: both marks light up but the gold tab is chosen. With
  // neither, the starting page stays as it was.
  if (gold || cash) SelectPage(gold ? PAGE_GOLD : PAGE_CASH);
}

void PremiumScreen::SelectPage(int index) {
  // Sets only where the scroll starts; GoToPage is the call that moves it.
  scrollSnapRect->startingPage = index;
}

void PremiumScreen::GoToPage(int index) {
  scrollSnapRect->GoToPage(index);
}

void PremiumScreen::EnableOnlyOnePage(int page) {
  ScrollSnapRect* scroll = scrollSnapRect.get();
  // A page outside the scroll's range is ignored and the VIP bar keeps its mode: with 5 pages, 0
  // to 4 are accepted.
  if (!scroll || page < 0 || page >= scroll->PagesCount()) return;
  scroll->EnableOnlyOnePage(page);
  vipProgressBar->SetMode(VipProgressBarController::Mode::Informational);
}

void PremiumScreen::OnPurchaseSuccess(Ptr<InAppProductInfo> product) {
  Log::Info("Purchase Succesfull In Premium Screen");
  somethingPurchased_ = true;
  // Both currency pages are refreshed whichever one sold the product, since a purchase can change
  // what the other shows.
  goldPage->UpdatePage();
  cashPage->UpdatePage();
  vipProgressBar->OnPurchaseSuccess();
}

void PremiumScreen::SetGarageCamera() {
  auto environments = DependencyInjector::Resolve<EnvironmentManager>();
  AbstractGarageEnvironment* garage =
      environments ? environments->GetAbstractGarageEnvironment() : nullptr;
  // Without a garage environment or a camera mover the screen opens all the same and the camera is
  // left alone.
  if (garage && garage->cameraMover) garage->cameraMover->desiredFovCenter = {0.5f, 0.5f};
}
