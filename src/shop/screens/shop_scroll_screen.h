// The store strip: the catalogue's gold and cash packs, the car offers and the licence unlock,
// the rewards for videos and the prize boxes, on one scrolling strip of categories with a tab
// each. It reads the product catalogue and the running offers, not the goods catalogue. A tab
// glides the strip to its category; scrolling lights the tab of the category under the reading
// line and blends the background towards that category's colour. When it starts it glides by
// itself to the first category with something new, unless one was asked for:
//
//   auto* shop = uiManager->Open<ShopScrollScreen>();
//   shop->RequestOpenCategory(ShopScrollScreen::CategoryType::Gold);
//
// An offer whose product the catalogue lacks is left out. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "shop/screens/shop_scroll_layout.h"
#include "ui/screens/screen_controller.h"
#include "wire/CurrencyType.h"

class GiftsManager;
class ProductManager;
class SubscriptionsManager;
class UiGraphic;
class UiText;
class UiToggle;
class VideoOffersManager;
class VipProgressBarController;

class ShopScrollScreen : public PlanimatedScreen, public IShopScrollController {
  REFLECTED;

 public:
  enum class CategoryType : int32_t {
    Cash = 0,
    Gold = 1,
    Prizebox = 2,
    Subscription = 3,
    Special = 4,
    Offers = 5,
    None = -1
  };

  // One category of the strip and its tab, set in the template. `Tab` is the tab's path below
  // the screen: a toggle with its badge at "Mark" and the badge's count at "Mark/Label".
  struct CategoryInfo {
    std::string Name;  // among the strip's category names, or never shown
    CategoryType Type = CategoryType::Cash;
    std::string LocalizedName;  // the title's text key
    std::string Tab;
    glm::vec4 BackgroundColor{1, 1, 1, 1};  // red, green, blue, alpha, each 0 to 1

    Ref<SceneObject> TabRoot;  // hidden while the category is empty
    Ref<UiToggle> TabToggle;
    Ref<SceneObject> NotificationRoot;
    Ref<UiText> NotificationText;
    static bool ParseData(const DataNode& node, CategoryInfo& out, ParseContext& ctx);
  };
  struct ProductInfo {
    std::string Name;
    glm::vec2 TileSize{560, 560};
    static bool ParseData(const DataNode& node, ProductInfo& out, ParseContext& ctx);
  };

  Inject<ProductManager> productManager{this};
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<GiftsManager> giftsManager{this};
  Inject<SubscriptionsManager> subscriptionsManager{this};

  // Set from the template.
  Ref<ShopScrollLayout> layout;
  Ref<VipProgressBarController> vipProgressBarController;  // may be unset
  std::string goldForAdTileTemplate;
  std::string consumableForAdTileTemplate;
  // The paid-survey tile that the free category shows while surveys are switched on.
  std::string surveyTileTemplate;
  std::string careerOfferTileTemplate;
  std::string driftOfferTileTemplate;
  std::string driftUpgradeOfferTileTemplate;
  std::string blueprintOfferTileTemplate;
  Ref<UiGraphic> background;
  float backgroundColorBlendSpeed = 1;  // colour distance per second
  std::vector<CategoryInfo> categoryInfos;
  glm::vec2 defaultTileSize{560, 560};
  std::vector<ProductInfo> productInfos;

  // The strip glides to the category when the screen is next shown; the screen no longer
  // picks one by itself.
  void RequestOpenCategory(CategoryType category);
  void SnapToCategory(CategoryType category);
  void SnapToCategory(const std::string& categoryName);
  glm::vec2 GetTileSize(const std::string& productName) const;

  void RequestRebuild() override { rebuildRequested_ = true; }
  void RequestRefresh() override;
  void PurchaseSuccess() override;

  // The descriptors of every category now; tabs of empty categories are hidden.
  ShopScrollProductInfos CreateProductInfos();
  // The category that has something new for the player, or None.
  CategoryType CategoryRequiredToView();
  void UpdateNotifications();
  CategoryType OpenCategoryType() const { return openCategoryType_; }
  const CategoryInfo* FindCategory(CategoryType type) const;

  void Update() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

 private:
  void Rebuild();
  [[nodiscard]] Routine RebuildRoutine(int32_t generation);
  [[nodiscard]] Routine BlendBackground(glm::vec4 target, float speed, int32_t generation);
  void OnCategoryPositionChanged(const std::string& category);
  void Fill(CategoryType type, std::vector<Ptr<ShopScrollProductInfo>>& list);
  void AddCurrency(wire::CurrencyType currency, std::vector<Ptr<ShopScrollProductInfo>>& list);
  void AddPrizeBoxes(std::vector<Ptr<ShopScrollProductInfo>>& list);
  void AddSubscriptions(std::vector<Ptr<ShopScrollProductInfo>>& list);
  void AddOffers(std::vector<Ptr<ShopScrollProductInfo>>& list);
  void OnTabToggled(const std::string& name, bool on);

  bool rebuildRequested_ = false;
  int32_t rebuildGeneration_ = 0;  // a newer rebuild ends the one running
  int32_t blendGeneration_ = 0;    // a newer blend ends the one running
  bool enableTabToggleSnapTo_ = false;
  bool openCategoryRequested_ = false;
  CategoryType openCategoryType_ = CategoryType::Cash;
  bool openCategoryRequestedToView_ = true;
};
REFLECT_ENUM(ShopScrollScreen::CategoryType, Cash, Gold, Prizebox, Subscription, Special, Offers,
             None);
