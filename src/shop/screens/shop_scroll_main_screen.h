// The shop: the server's goods catalogue, one category per tab of its shop, with the game's
// own offerings (offers, unique products, subscriptions, prize boxes) on one scrolling strip
// under a tab bar. It opens on a category or good it is asked for, or by itself on the first
// category with something new; it marks the tabs whose content is new or unseen, and builds
// itself again whenever a new catalogue arrives or a purchase changed what it sells.
//
//   auto* shop = uiManager->Open<ShopScrollMainScreen>();
//   shop->RequestOpenCategory(ShopScrollMainScreen::CategoryType::Goldpack);
//
// A good, offer or product that names something this client does not know is left out with a
// log line; the rest of the shop shows. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "shop/screens/shop_scroll_layout.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class PurchaseGoodPopupPlacement;
class GiftsManager;
class InAppPurchaseManager;
class ProductManager;
class PurchaseGoodsStorage;
class ShopScrollManager;
class ShopScrollProductLootboxes;
class ShopScrollTabs;
class ShopScrollTileViewInfos;
class SubscriptionsManager;
class VideoOffersManager;
class VipProgressBarController;

class ShopScrollMainScreen : public PlanimatedScreen, public IShopScrollController {
  REFLECTED;

 public:
  enum class CategoryType : int32_t {
    Goldpack = 0,
    Cashpacks = 1,
    prizebox = 2,
    subscriptions = 3,
    special = 4,
    offers = 5
  };
  static constexpr int32_t StartingStageForInstallingNitro = 4;
  // The most goods of one server tab that get a tile. A tile is a whole view (prizes, price
  // buttons, timers): a catalogue of tens of thousands would cost gigabytes and seconds to
  // build and to leave, and no player pages through more than a few dozen screens of one tab.
  static constexpr int32_t MaxTilesOfATab = 100;
  static constexpr const char* LiveopsCogsOfferId = "auto.liveops.cogs";
  static constexpr const char* CarsTabName = "CARS";
  // The cars tab that the strip shows ("CARS" is not among the categories it shows).
  static constexpr const char* ShownCarsTabName = "CARS2";
  static constexpr int64_t PacksViewInterval = 259200;  // seconds: three days

  Inject<ProductManager> productManager{this};
  Inject<InAppPurchaseManager> inAppPurchaseManager{this};
  Inject<ShopScrollManager> shopScrollManager{this};
  Inject<SubscriptionsManager> subscriptionsManager{this};
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<GiftsManager> giftsManager{this};
  Inject<PurchaseGoodsStorage> goodsStorage{this};

  // Set from the template.
  Ref<ShopScrollLayout> layout;
  Ref<ShopScrollTabs> tabs;
  Ref<ShopScrollTileViewInfos> viewInfos;
  std::string defaultTileTemplate;
  std::string careerOfferTileTemplate;
  std::string driftOfferTileTemplate;
  std::string driftUpgradeOfferTileTemplate;
  std::string blueprintOfferTileTemplate;
  std::string goldForAdTileTemplate;
  // The paid-survey tile that the free tab shows while surveys are switched on.
  std::string surveyTileTemplate;
  // Says that the shop has nothing to show.
  Ref<SceneObject> emptyRoot;
  Ref<VipProgressBarController> vipProgressBarController;  // may be unset

  bool IsSomethingPurchased = false;
  bool IsReady() const { return isReady_; }
  // The crates tile's descriptor of the last build, when the shop sells crates; else null.
  Ptr<ShopScrollProductLootboxes> LootboxesProduct;

  // The strip glides to the element (a category or a good id) once the screen is ready and
  // shown, and the finish action runs when it arrives; an element the strip lacks is passed
  // over. The screen no longer picks a category by itself.
  void RequestOpenElement(const std::string& elementName, SnapList::SnapAlignment alignment,
                          const std::string& openFromScreen, Callback<> onFinished = {});
  void RequestOpenCategory(CategoryType category);
  void RequestOpenCategory(const std::string& category);
  void RequestOpenGood(const std::string& goodId, bool openPopup,
                       const std::string& openFromScreen);

  void RequestRebuild() override { rebuildRequested_ = true; }
  void RequestRefresh() override;
  void PurchaseSuccess() override;
  void DisableScroll();

  // The descriptors of every category the catalogue and the game's offerings fill now.
  ShopScrollProductInfos CreateProductInfos();
  // The first category with something new to see, or none.
  std::optional<std::string> CategoryRequiredToView();
  // Marks the tabs (only the named one when given) and the top bar's shop badge.
  void RefreshNotifications(const std::string& requestedCategory = {});

  void Update() override;

 protected:
  void OnStart() override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

 private:
  [[nodiscard]] Routine RebuildRoutine(int32_t generation);
  void Rebuild();
  // A tile of the strip waits for its purchase's answer: the strip is built again after it.
  bool PurchaseUnderway() const;
  void OnCategoryPositionChanged(const std::string& category);
  // Whether the middle of a control of the strip lies inside the strip's view.
  bool InView(SceneObject* control) const;
  void FollowSelection();
  void KeysBackToTheirTile();
  // The shop's goods popups, each opened once in the screen's life.
  void ShowPopups();
  // The bundle offer of the good on the tile the strip last glided to.
  void OpenSnappedGood();
  void AddServerTabs(ShopScrollProductInfos& infos);
  void AddOffers(ShopScrollProductInfos& infos);
  void AddSubscriptions(ShopScrollProductInfos& infos);
  void AddPrizeBoxes(ShopScrollProductInfos& infos);
  // The season's cogs offer at the end of the cars tab, while a drag stage runs: the shown
  // "CARS2" tab when the catalogue has one, else a "CARS" tab.
  void AddCogsOffer(ShopScrollProductInfos& infos);
  glm::vec2 TileSize(int32_t span) const;
  void SetMark(const std::string& tab, bool marked);

  bool isReady_ = false;
  bool rebuildRequested_ = false;
  // The strip's tile and control the keys were on last, while they are in use: a strip built
  // again after a screen over the shop (a purchase's celebration) gives them back.
  std::string keysTile_, keysControl_;
  int32_t rebuildGeneration_ = 0;  // a newer rebuild ends the one running
  bool openElementRequested_ = false;
  std::string openElementName_;
  std::string openFromScreen_;
  std::string openElementNamePrevious_;
  SnapList::SnapAlignment openAlignment_ = SnapList::SnapAlignment::MinBound;
  Callback<> openFinishAction_;
  bool openCategoryRequestedToView_ = true;
  std::string previousCategoryName_ = "Cashpacks";
  Ref<SceneObject> followedSelection_;
  Ptr<PurchaseGoodPopupPlacement> popupPlacement_;  // the shop's goods popups (STORE)
};
REFLECT_ENUM(ShopScrollMainScreen::CategoryType, Goldpack, Cashpacks, prizebox, subscriptions,
             special, offers);
