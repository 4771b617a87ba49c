// The caption of one group of the crew mechanic's blueprint list: what the blueprints after it
// share. A car shows its class badge, its brand and its model; a category its colour and name;
// a number of plus points that many blueprint stars in the colour of the count and its name.
// Lists keep a few of these and fill one per group in view. Main thread only.
//
//   auto* block = assets->InstantiatePrefab<FilterBlock>(FilterBlock::Path, parent);
//   block->Init(entry.Key);
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "upgrades/model/mechanic_inventory_filter.h"

class CarAssetManager;
class Settings;
class UIAssetManager;
class UiGraphic;
class UiPicture;
class UiRect;
class UiText;

class FilterBlock : public Component {
  REFLECTED;

 public:
  static constexpr const char* Path = "inventory/Element-FilterBlock";

  Inject<::Settings> settings{this};
  Inject<CarAssetManager> carAssets{this};
  Inject<UIAssetManager> uiAssets{this};

  Ref<UiGraphic> background;
  // Paths below the block of its pictures: the badge or the colour block, then the stars.
  std::vector<std::string> images;
  Ref<UiText> boldText, italicText;

  MechanicInventoryFilter::FilterKey Model;

  // Throws std::out_of_range for a key that names nothing.
  void Init(const MechanicInventoryFilter::FilterKey& key);
  UiRect* Rect();

 private:
  void InitByCar(int32_t stockCarId);
  void InitByCategory(wire::UpgradeCategory category);
  void InitByPlusPoints(int32_t plusPoints);
  // The pictures, every one hidden.
  std::vector<UiPicture*> HideImages();
  Ref<UiRect> rect_;
};
