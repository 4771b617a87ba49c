// The list of the car select screen: headers (a brand, a class, the latest cars, or the allowed
// and not-allowed cars of an event) with one empty placeholder per car. A pool of 24 tiles is
// lent to the placeholders that scroll into view and filled there, at most two moved a frame,
// so a garage of any size costs what a screenful does.
//
//   list->OnPlayerCarSelected += {this, &Screen::ShowCar};   // a tile was chosen
//   list->OnCarChanged += {this, &Screen::SendCarSelect};    // its car became the current car
//   list->LoadClass(groups, true);
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cars/garage/car_select_tile.h"
#include "cars/garage/pool_placement_queue.h"
#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/ui/ui_color.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "ui/canvas/canvas_pool.h"
#include "wire/CarClassTierCode.h"

class CarAssetManager;
class PlayerCar;
class Settings;
class UIManager;
class UiGraphic;
class UiRect;
class UiScrollRect;
class UiText;
class UiToggleGroup;

// Sorts by a key, highest first, keeping the order of equal keys.
template <class Key>
void SortDescendingStable(std::vector<Ptr<PlayerCar>>& cars, Key key) {
  std::vector<std::pair<Ptr<PlayerCar>, size_t>> indexed;
  indexed.reserve(cars.size());
  for (size_t i = 0; i < cars.size(); ++i) indexed.emplace_back(cars[i], i);
  std::sort(indexed.begin(), indexed.end(), [&key](const auto& a, const auto& b) {
    auto ka = key(*a.first), kb = key(*b.first);
    return ka != kb ? ka > kb : a.second < b.second;
  });
  for (size_t i = 0; i < cars.size(); ++i) cars[i] = indexed[i].first;
}

// One header of the list.
class CarSelectCategory : public Component {
  REFLECTED;

 public:
  struct BrandListInfo;

  Inject<::Settings> settings{this};

  // Set from the template; the collection block may be left out.
  Ref<UiText> title, collectionCounterRoot;
  Ref<SceneObject> titleImage;      // a class badge
  std::vector<std::string> colors;  // paths below the header of the graphics to tint
  Ref<SceneObject> collectionRoot, collectionCompleteRoot;
  // The tint of each kind of header.
  struct CategoryColorSettings {
    UiColor BrandColor{0x1C6DF5FF}, ClassColor{0x6670BEFF}, ApplicableCars{0x00FFBFFF},
        NotApplicableCars{0xFF7A80FF}, FavouriteCars{0xD4FF2AFF};
    static bool ParseData(const DataNode& node, CategoryColorSettings& out, ParseContext& ctx);
  };
  CategoryColorSettings colorSettings;

  void InitBrand(const std::string& brandName, const BrandListInfo& brandsInfo);
  void InitClass(wire::CarClassTierCode classCode);
  void InitCustomFilter(CarSelectTile::CAR_SUITABILITY carSuitability);
  void InitFavoutiteCars();
  void SetColors(UiColor color);
  // "3/12", or "12/3" in a language written right to left.
  static std::string CollectionText(int32_t owned, int32_t total, bool rightToLeft);
};

class CarSelectListManager : public Component {
  REFLECTED;

 public:
  using Content = Ptr<CarSelectTile::TileContent>;
  using Group = std::pair<std::string, std::vector<Ptr<PlayerCar>>>;
  using ClassGroup = std::pair<wire::CarClassTierCode, std::vector<Ptr<PlayerCar>>>;

  static constexpr int PoolSize = 24;
  static constexpr int MovesPerFrame = 2;

  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<UiScrollRect> scroll;
  Ref<UiRect> scrollMask;
  std::string categoryPrefab, tilePrefab, tilePlaceholder;  // templates
  Ref<SceneObject> listRoot, poolRoot, carShopTile;
  Ref<UiToggleGroup> toggleGroup;

  Event<> OnCarChanged;
  Event<const Ptr<Cars::Car>&> OnStockSelected;
  Event<const Ptr<PlayerCar>&> OnPlayerCarSelected;

  void LoadBrands(const CarSelectCategory::BrandListInfo& brandsInfo, bool loadFavourites);
  void LoadClass(const std::vector<ClassGroup>& classes, bool loadFavourites);
  void LoadCustomFilter(const std::vector<Ptr<PlayerCar>>& suitableCars,
                        const std::vector<Ptr<PlayerCar>>& partSuitableCars,
                        const std::vector<Ptr<PlayerCar>>& notSuitableCars,
                        const std::vector<int32_t>& stockModelsAllowed,
                        Callback<> onCurrentCarSelected);
  void RefreshCarName();
  // Every tile in use that shows `car` fills itself again, so that its marks and its action
  // follow what became of the car (a repaired engine, made current); the others mark the
  // current car anew.
  void RefreshCar(const Ptr<PlayerCar>& car);
  // For the tutorial: the first tile in view whose car has the class level, or its button.
  SceneObject* GetCarByClass(wire::CarClassLevel carClass);
  SceneObject* GetCarSelectorByClass(wire::CarClassLevel carClass);

  // The tiles lent to placeholders now, in the pool's order.
  std::vector<CarSelectTile*> TilesInUse() const;

  void Awake() override;
  void Update() override;

 private:
  void ResetPool();
  void Layout();
  SceneObject* AddHeader(const std::string& name);
  void AddPlaceholder(SceneObject* header, Content content);
  void AddFavourites();
  void AddCars(SceneObject* header, std::vector<Ptr<PlayerCar>> cars, bool byRank,
               CarSelectTile::CAR_SUITABILITY suitability, const Callback<>& onSelected);
  void OnTileToggled(CarSelectTile* tile, bool on);
  void OnCurrentCarRefresh();
  void FollowKeys();

  CanvasPool<CarSelectTile, Content> pool_;
  PoolPlacementQueue poolPlacementQueue;
  std::vector<Ref<CarSelectTile>> currentCars_;
  Content selectedToggle_;
  Ref<SceneObject> shopTileHome_;
  Ref<CarSelectTile> followedTile_;  // the tile the keys last came to, brought to the middle
  bool isScrollVertical_ = false, isScrollHorizontal_ = true;
  bool poolMade_ = false;
};

// The brand grouping handed from the screen to the list.
struct CarSelectCategory::BrandListInfo {
  std::vector<CarSelectListManager::Group> PlayerCars;  // in brand-name order
  std::map<std::string, int32_t> TotalBrandCars;
  std::map<std::string, int32_t> UniqueBrandCars;
  std::map<std::string, std::vector<Ptr<Cars::Car>>> MissingCars;  // only brands with some
};
