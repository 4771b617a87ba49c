// The filter screens of the storage and the market. Each edits the market service's live
// filter of its list: stars, the blueprint categories and suspension, and for the storage
// also the current car, its class and tier and what is on sale; the improver filter has the
// current car (storage only) and the stars (three stars only for rerolls). Back undoes the
// edits; OK keeps them only when at least one entry of the list still passes, and otherwise
// says so with a ticker and stays.
//
//   auto* filter = uiManager->Open<FilterMarketController>();
//   filter->OnClosed += ...;                // the opener draws its list again
//
// Main thread only.
#pragma once

#include <memory>

#include "core/injector.h"
#include "shop/market/market_manager.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/UpgradeCategory.h"

class CarAssetManager;
class InventoryItemModel;
class TickersManager;
class UiPicture;

// What the blueprint filters share: their markers and buttons.
class BlueprintFilterScreen : public ToolkitScreenController {
  REFLECTED;

 public:
  Inject<TickersManager> tickersManager{this};
  Inject<MarketManager> inventoryManager{this};

  // Set from the template: the marks that show a chosen filter.
  Ref<SceneObject> selectionFilterOneStarRect, selectionFilterTwoStarsRect,
      selectionFilterThreeStarsRect, selectionFilterDrivetrainRect, selectionFilterEngineRect,
      selectionFilterInductionRect, selectionFilterIntakeRect, selectionFilterNitroRect,
      selectionFilterTiresRect, selectionFilterWeightRect, selectionFilterSuspensionRect;

  void ButtonResetFilters();
  void ButtonFilterOneStar();
  void ButtonFilterTwoStars();
  void ButtonFilterThreeStars();
  void ButtonFilterEngine();
  void ButtonFilterInduction();
  void ButtonFilterDrivetrain();
  void ButtonFilterIntake();
  void ButtonFilterTires();
  void ButtonFilterWeight();
  void ButtonFilterNitro();
  void ButtonFilterSuspension();
  virtual void ButtonOk() = 0;
  void OnBackPressed() override;

  virtual MarketManager::InventoryBlueprintsFilter& Filter() = 0;

 protected:
  void OnStart() override;
  virtual void UpdateMarkers();
  void SwitchCategory(wire::UpgradeCategory category);
  void Accept(bool anyPasses);

  MarketManager::InventoryBlueprintsFilter previousFilter;
};

class FilterMarketController : public BlueprintFilterScreen {
  REFLECTED;

 public:
  MarketManager::InventoryBlueprintsFilter& Filter() override;
  void ButtonOk() override;
  // Whether a market lot passes the filter as it stands.
  bool Passes(const InventoryItemModel& lot) const;

 protected:
  void OnAwake() override;
};

class FilterStorageController : public BlueprintFilterScreen {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};

  Ref<UiPicture> carBrandTexture;
  Ref<SceneObject> selectionFilterCurrentCarRect, selectionFilterOnlyOnSaleRect;

  void ButtonFilterCurrentCar();
  void ButtonFilterCarClassTier();
  void ButtonFilterOnlyOnSale();
  MarketManager::InventoryBlueprintsFilter& Filter() override;
  void ButtonOk() override;
  bool Passes(const InventoryItemModel& model) const;

 protected:
  void OnStart() override;
  void UpdateMarkers() override;
};

class FilterUpgradeCardController : public ToolkitScreenController {
  REFLECTED;

 public:
  Inject<TickersManager> tickersManager{this};
  Inject<MarketManager> inventoryManager{this};

  bool Rerolls = true;        // rerolls, else improvers
  bool MarketFilters = true;  // the market's filter, else the storage's
  Ref<SceneObject> selectionFilterByCarRect, selectionFilterOneStarRect,
      selectionFilterTwoStarsRect, selectionFilterThreeStarsRect, buttonFilterByCarGO,
      buttonFilterThreeStarsGO, buttonsLayout;

  MarketManager::InventoryImproversFilter& Filter();
  void ButtonFilterByCar();
  void ButtonResetFilters();
  void ButtonFilterOneStar();
  void ButtonFilterTwoStars();
  void ButtonFilterThreeStars();
  void ButtonOk();
  void OnBackPressed() override;
  bool Passes(const InventoryItemModel& model) const;

 protected:
  void OnStart() override;

 private:
  void UpdateMarkers();
  void Accept(bool anyPasses);
  MarketManager::InventoryImproversFilter previousFilter;
};
