// Suspension upgrade cards: the big card names the upgrade, its car and maker and what installing
// costs; the small one shows, for the current car, how far the upgrade moves its suspension
// against what the car has installed of that type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "upgrades/cards/item_cards.h"

class ItemBigSuspensionSubcontroller : public AbstractItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiPicture> iconSprite;
  Ref<UiText> installPriceCash;
  // TODO(SuspensionParametersSubcontroller): the suspension parameters block of the upgrade.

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

  void Init(const wire::SuspensionTuningUpgrade& upgrade, bool saleLock);

  // The level's percentage in the suspension tuning configuration (0 when it has none).
  static int32_t LevelPercent(const Settings& settings, wire::SuspensionTuningLevel level);
};

// "c7p<type − 1>", the picture of a suspension upgrade type.
std::string SuspensionIconName(wire::SuspensionTuningType type);
