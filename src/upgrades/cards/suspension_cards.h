// Suspension upgrade cards: the big card names the upgrade, its car and maker and what installing
// costs; the small one shows, for the current car, how far the upgrade moves its suspension
// against what the car has installed of that type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "upgrades/cards/item_cards.h"

class ToolkitLayout;

// The range rows of a suspension upgrade: how much of its category's range it opens, as a
// plain share for another car's upgrade, or against what the current car has installed (up,
// down or equal) for its own. Only the first of the three rows is used.
class ParametersSuspensionSubcontroller : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  struct Param {
    Ref<UiText> Name;
    Ref<SceneObject> AbsoluteRoot;
    Ref<UiText> AbsoluteValue;
    Ref<SceneObject> RelativeRoot;
    Ref<UiText> RelativeValue;
    Ref<UiPicture> ArrowUp;
    Ref<SceneObject> EqualSprite;
  };
  Ref<ToolkitLayout> layout;  // optional
  // Paths below this object of the rows; each row has "Name", "Absolute/Value",
  // "Relative/Value", "Relative/Arrow" and "Relative/Equal".
  std::vector<std::string> rows;

  void Init(const wire::SuspensionTuningUpgrade& upgrade);
  Param RowAt(size_t index) const;
};

class ItemBigSuspensionSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiPicture> iconSprite;
  Ref<UiText> installPriceCash;
  // The cash mark beside the price, hidden while the upgrade is not for sale.
  Ref<SceneObject> installPriceMark;                               // optional
  Ref<ParametersSuspensionSubcontroller> parametersSubcontroller;  // optional

  void Init(const wire::MarketItem& item, bool saleLock, bool playerCarPrice);
  void Init(const wire::InventoryItem& item, bool saleLock, bool playerCarPrice);
  void Init(const wire::SuspensionTuningUpgrade& upgrade, bool saleLock, bool playerCarPrice);
};

class ItemSmallSuspensionUpgradeSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<SceneObject> simpleModeRoot, advancedModeRoot;
  Ref<SceneObject> simpleModeArrowUp, simpleModeArrowDown;
  Ref<UiText> simpleModeValue;
  std::vector<std::string> spriteIconPaths;  // in data `spriteIcons`: paths below the card
  Ref<UiText> categoryName;
  Ref<ParametersSuspensionSubcontroller> parametersSubcontroller;  // optional

  void Init(const wire::SuspensionTuningUpgrade& upgrade, bool saleLock);

  // The level's percentage in the suspension tuning configuration (0 when it has none).
  static int32_t LevelPercent(const Settings& settings, wire::SuspensionTuningLevel level);
};

// "c7p<type − 1>", the picture of a suspension upgrade type.
std::string SuspensionIconName(wire::SuspensionTuningType type);
