// The changes a blueprint would bring to a player's car: the car-rank difference with its up or
// down mark, and one row per changed attribute, each against what the car has installed. The
// blueprint screen and the mechanic's tooltip show it. Its rows are the children of the pool,
// each with the texts "Text-Name" and "Text-Value"; a blueprint that changes more attributes
// than there are rows shows the first ones. Main thread only.
#pragma once

#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "wire/wire_fwd.h"

class PlayerCar;
class SceneObject;
class UiText;

class BlueprintRelativeParamsPanel : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> cprValue;
  Ref<SceneObject> cprUp, cprDown, paramsPool;

  // The item's blueprint against the car; an item without a blueprint empties the panel.
  void UpdateRelativePanel(const wire::InventoryItem& item, const PlayerCar& car);

  void Awake() override;

 private:
  std::vector<BlueprintParameterView> paramsCache_;
};
