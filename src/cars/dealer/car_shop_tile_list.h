#pragma once

// The dealer's row of car tiles. `CarTileShop` is one dealer tile: the car's brand, name,
// class, picture and a badge (a server badge, sale, atelier, custom build, new, out of stock,
// in stock). `CarDealerUICarsPool` makes each tile once per listed entry and parks the tiles not
// shown. `CarShopTileList` fills the row from the dealer's filter: the in-stock cars, then a
// button that appends the out-of-stock ones; it reports every change of the selected car.
//
//   list->OnCarSelected += {this, &CarShopScreen::OnCarSelected};
//   list->ListUpdated += ...;   // the row is laid out
//   list->Init();
//
// A tile's object is "Element-CarTile-Shop-<car id>", "-cb" added for a custom build, and its
// badge "Badge-Layer/Badge-Back". Main thread only.

#include <string>
#include <utility>
#include <vector>

#include "cars/dealer/cars_filter.h"
#include "cars/tiles/car_tiles.h"
#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/ui/ui_color.h"

class BadgeColorConfig;
class CarConditionManager;
class CarPictureRenderer;
class PriceManager;
class Settings;
class SnapList;
class UiPlate;

class CarTileShop : public CarTileBase {
  REFLECTED;

 public:
  static constexpr const char* NamePrefix = "Element-CarTile-Shop-";

  Inject<::Settings> settings{this};
  Inject<::PriceManager> priceManager{this};
  Inject<::CarConditionManager> carConditionManager{this};

  // Set from the template; each may be left out.
  Ref<UiText> cprLabel;
  Ref<SceneObject> classBadge;  // a ui/kit/class_badge
  Ref<SceneObject> offerBackground;
  Ref<SceneObject> badgeRoot;
  Ref<UiPlate> badgeBackground;
  Ref<UiText> badgeText;
  UiColor outOfStockCarColor{0xFFFFFF59};
  UiColor bestForDrag{0xFFFFFFFF}, bestForDrift{0xFFFFFFFF}, bestForDriftDrag{0xFFFFFFFF};

  // The tile's whole state for one listed entry.
  void Init(const Ptr<FilteredCar>& car);
  const Ptr<FilteredCar>& Entry() const { return entry_; }
  // The entry's picture: a custom build's rendered one, else its car's.
  void SetEntryIcon();
  // The tile's object name for an entry.
  static std::string NameFor(const Cars::CustomBuildOrStock& entry);

 private:
  void SetBadge();
  void ShowBadge(const std::string& text, UiColor background, UiColor color);
  Ptr<FilteredCar> entry_;
  Ptr<BadgeColorConfig> badges_;
};

class CarDealerUICarsPool : public Component {
  REFLECTED;

 public:
  Inject<::UIAssetManager> uiAssetManager{this};

  // Set from the template: the tile template (its root carries a CarTileShop) and the parent
  // the parked tiles wait under.
  std::string tileTemplate;
  Ref<SceneObject> poolParent;

  using Condition = bool (*)(const CarsFilter& filter, const Cars::CustomBuildOrStock& entry);
  // Makes and parks a tile for every car the condition accepts.
  void CreateAllCarsPool(const std::vector<Ptr<FilteredCar>>& cars, const CarsFilter& filter,
                         Condition condition);
  bool PoolCreated() const { return poolCreated_; }
  // The tile of that very entry, made and parked when there is none yet; null when it cannot
  // be made.
  CarTileShop* GetElement(const Ptr<FilteredCar>& car);
  // The first tile, in storing order, of that car and custom build id ("" for the stock car).
  CarTileShop* GetElement(int32_t carId, const std::string& customBuildId) const;
  Ptr<FilteredCar> GetElement(const CarTileShop* tile) const;
  void AddElementToPool(CarTileShop* tile);
  int Count() const { return static_cast<int>(tiles_.size()); }

 private:
  CarTileShop* Make(const Ptr<FilteredCar>& car);
  std::vector<std::pair<Ptr<FilteredCar>, Ref<CarTileShop>>> tiles_;
  bool poolCreated_ = false;
};

class CarShopTileList : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::CarPictureRenderer> carPictureRenderer{this};
  Inject<::CarsFilter> carsFilter{this};
  Inject<::UIManager> uiManager{this};

  // Set from the template.
  Ref<CarDealerUICarsPool> pool;
  Ref<SnapList> snapList;
  std::string showAllCarsButtonTemplate;

  Event<> OnCarSelected;
  Event<> ListUpdated;

  // Fills the row, or reuses it while the filter has not changed.
  void Init();
  void SelectStartCar();
  bool TrySelectCar(const Ptr<FilteredCar>& car);
  bool TrySelectWithCustomId(int32_t carId, const std::string& customBuildId);
  void SelectFirstCarInList();
  void RefillList();
  // Fills the selected tile again (after a discount ended).
  void UpdateSelected();
  void OnClose();

  const Ptr<FilteredCar>& SelectedCar() const { return selected_.first; }
  CarTileShop* SelectedCarTile() const { return selected_.second.get(); }
  const Ptr<FilteredCars>& GetFilteredCars() const { return filteredCars_; }
  // The tiles shown, in row order.
  std::vector<CarTileShop*> ShownTiles() const;
  SceneObject* ShowAllCarsButton() const { return showAll_.get(); }
  // Appends the out-of-stock cars (the show-all button's action).
  void ShowAllCars();

  // No custom build while the custom flag is set, and never one of an atelier car.
  static bool IsInitialCarButtonAvailable(const CarsFilter& filter,
                                          const Cars::CustomBuildOrStock& entry);

  void OnDestroy() override;

 private:
  void AddTiles(const std::vector<Ptr<FilteredCar>>& cars);
  bool SelectCar(CarTileShop* tile);
  void OnTilePressed(CarTileShop* tile);
  void OnCarRendered();
  [[nodiscard]] Routine LayOut();

  Ptr<FilteredCars> filteredCars_;
  std::vector<std::pair<Ptr<FilteredCar>, Ref<CarTileShop>>> shown_;
  std::pair<Ptr<FilteredCar>, Ref<CarTileShop>> selected_;
  Ref<SceneObject> showAll_;
  bool listeningToRenderer_ = false;
};
