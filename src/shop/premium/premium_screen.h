// The premium store: five pages side by side in a paged scroll (gold packs, cash packs, prize
// boxes, luxury products, free rewards), each filling its placeholders with product tiles when
// it loads and refreshing them each time it is shown. A page selector that holds a special
// product gets a mark, and the store opens on it. The VIP bar above the pages follows what is
// bought.
//
//   if (auto* premium = uiManager->Open<PremiumScreen>())
//   premium->SelectPage(PremiumScreen::PAGE_PRIZEBOX);
//
// Tiles live as children of their page until the screen goes. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "shop/funds/product_manager.h"
#include "ui/screens/screen_controller.h"
#include "wire/CurrencyType.h"
#include "wire/wire_fwd.h"

class EnvironmentManager;
class GiftsManager;
class InAppProductInfo;
class InAppPurchaseManager;
class ProductTileCareerOffer;
class ProductTileCurrency;
class ProductTileLoader;
class ProductTilePlaceholder;
class ProductTilePrizebox;
class ProductTileSubscription;
class SubscriptionsStatusTileWide;
class ScrollSnapRect;
class VipProgressBarController;

// One page of the premium store. Its placeholders are found once, in hierarchy order.
class PremiumScreenPage : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<ProductTileLoader> TileLoader{this};

  // The tiles, then a refresh.
  void LoadProducts();
  void Init();
  const std::vector<Ref<ProductTilePlaceholder>>& Placeholders() const { return placeholders_; }
  bool Initialized() const { return initialized_; }

  // Places the tiles; the products it placed, if any.
  virtual std::vector<Ptr<InAppProductInfo>> LoadTiles() = 0;
  virtual void UpdatePage() = 0;

  void Awake() override;
  void OnEnable() override;

 protected:
  // The info line for more products than places.
  void LogOverflow(size_t count) const;

 private:
  std::vector<Ref<ProductTilePlaceholder>> placeholders_;
  bool initialized_ = false;
};

class PremiumScreenCurrencyPage : public PremiumScreenPage {
  REFLECTED;

 public:
  Inject<ProductManager> productManager{this};

  // Set from the template.
  wire::CurrencyType Currency = wire::CurrencyType::GOLD;

  Event<Ptr<InAppProductInfo>> OnProductPurchased;

  std::vector<Ptr<InAppProductInfo>> LoadTiles() override;
  void UpdatePage() override;
  const std::vector<Ref<ProductTileCurrency>>& LoadedTiles() const { return loadedTiles_; }

 private:
  std::vector<Ref<ProductTileCurrency>> loadedTiles_;
};

// The licence unlock, the gold pass and the pending career offer, by placeholder index.
class PremiumScreenLuxuryPage : public PremiumScreenPage {
  REFLECTED;

 public:
  Inject<ProductManager> productManager{this};

  std::vector<Ptr<InAppProductInfo>> LoadTiles() override;
  void UpdatePage() override;
  ProductTileCareerOffer* CareerOfferTile() const { return careerOfferTile_.get(); }
  ProductTileSubscription* SubscriptionTile() const { return subscriptionTile_.get(); }
  // The wide tile of the investment plans, where the device sells them; else null.
  SubscriptionsStatusTileWide* InvestmentTile() const { return investmentTile_.get(); }

 private:
  void LoadSubscriptionTile();
  void LoadCareerOfferTile();
  void LoadInvestmentTile();
  void OnCareerOfferEnded(ProductTileCareerOffer* tile);

  std::optional<ProductManager::CareerOffer> careerOffer_;
  Ref<ProductTileCareerOffer> careerOfferTile_;
  Ref<SceneObject> careerOfferUnavailableOverlay_;
  Ref<SceneObject> subscriptionOverlay_;
  Ref<ProductTileSubscription> subscriptionTile_;
  Ref<SubscriptionsStatusTileWide> investmentTile_;
};

class PremiumScreenPrizeBoxPage : public PremiumScreenPage {
  REFLECTED;

 public:
  std::vector<Ptr<InAppProductInfo>> LoadTiles() override;
  void UpdatePage() override;
  const std::vector<Ref<ProductTilePrizebox>>& Tiles() const { return tiles_; }

 private:
  std::vector<Ref<ProductTilePrizebox>> tiles_;
};

// Rewards for watching a video: the page's own tiles, refreshed when it is shown.
class PremiumScreenFreePage : public PremiumScreenPage {
  REFLECTED;

 public:
  std::vector<Ptr<InAppProductInfo>> LoadTiles() override { return {}; }
  void UpdatePage() override;
};

class PremiumScreen : public ScreenController {
  REFLECTED;

 public:
  static constexpr int PAGE_GOLD = 0;
  static constexpr int PAGE_CASH = 1;
  static constexpr int PAGE_PRIZEBOX = 2;
  static constexpr int PAGE_LUXURY = 3;

  Inject<InAppPurchaseManager> inAppPurchaseManager{this};
  Inject<ProductManager> productManager{this};

  // Set from the template.
  Ref<ScrollSnapRect> scrollSnapRect;
  Ref<PremiumScreenCurrencyPage> goldPage, cashPage;
  Ref<PremiumScreenPrizeBoxPage> prizeBoxPage;
  Ref<PremiumScreenLuxuryPage> luxuryPage;
  Ref<PremiumScreenFreePage> freePage;
  Ref<SceneObject> goldMark, creditsMark;
  Ref<VipProgressBarController> vipProgressBar;
  // In data `pageButtons`: the page selectors, in page order, as paths below the screen.
  std::vector<std::string> pageButtonPaths;

  bool SomethingPurchased() const { return somethingPurchased_; }
  const std::vector<Ref<PremiumScreenPage>>& Pages() const { return pages_; }

  void Init();
  void UpdateScreen();
  // Marks the page selectors that hold a special product and starts on the first of them.
  void HighlightAndSelectSpecialTab(const std::vector<Ptr<InAppProductInfo>>& products);
  void SelectPage(int index);
  void GoToPage(int index);
  // The page selectors, in page order.
  void ShowGoldPage() { GoToPage(0); }
  void ShowCashPage() { GoToPage(1); }
  void ShowPrizeBoxPage() { GoToPage(2); }
  void ShowLuxuryPage() { GoToPage(3); }
  void ShowFreePage() { GoToPage(4); }
  // Shows that page alone, with the VIP bar only informing; nothing for a page not there.
  void EnableOnlyOnePage(int page);
  void OnPurchaseSuccess(Ptr<InAppProductInfo> product);

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;

 private:
  void SetGarageCamera();
  void SelectFirstControl();

  std::vector<Ref<PremiumScreenPage>> pages_;
  bool somethingPurchased_ = false;
};
