// Inventory tiles: the designer-made views of one item of the upgrade economy, spawned from
// "inventory/Element-<class>" under a parent and filled once by Init from the item and
// the player's state at that moment. The parameter row shared by the blueprint and suspension
// tiles lives here too. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/wire_fwd.h"

class Settings;
namespace Upgrade {
class Parameter;
}
class UiText;

class InventoryItemTile : public Component {
  REFLECTED;

 public:
  static constexpr const char* PathPrefix = "inventory/Element-";

  Inject<::Settings> settings{this};
  Ptr<wire::InventoryItem> Item;  // the item shown; null until Init

  // The ground of a plus-point count, a wild card's type number, a suspension level or a star
  // count: grey, blue, yellow, black; grey for anything else.
  static UiColor BackgroundColor(int32_t key);

  // Every tile overrides it and calls the base first.
  virtual void Init(const Ptr<wire::InventoryItem>& item);

  // A new tile of class T under `parent`, active and not yet initialised; null when its
  // template is missing.
  template <class T>
  static T* Spawn(SceneObject* parent) {
    return static_cast<T*>(SpawnOfType(T::StaticType(), parent));
  }
  static InventoryItemTile* SpawnOfType(const TypeInfo& type, SceneObject* parent);
  // The big tile of the item's kind, initialised with it; null when no big tile shows that kind.
  static InventoryItemTile* Spawn(const Ptr<wire::InventoryItem>& item, SceneObject* parent);
  // The small tile of the item's kind, initialised with it; null (with a log line) when no
  // small tile shows that kind.
  static InventoryItemTile* SpawnSmall(const Ptr<wire::InventoryItem>& item, SceneObject* parent);
};

// One parameter row of a tile: its object with the texts "Text-Name" and "Text-Value".
struct BlueprintParameterView {
  Ref<SceneObject> root;
  Ref<UiText> statName, value;

  // One view per child of the pool, in order, each child activated.
  static std::vector<BlueprintParameterView> CollectViews(SceneObject* pool);
  // Shows the row with the localized name and the value.
  BlueprintParameterView& SetTexts(std::string_view nameKey, std::string valueText);
  void Disable();
  // White texts, regular value.
  void PaintValueAbsolute();
  // The value gains a coloured mark ("=", or the up or down arrow); both texts take the
  // relative colour and the value turns bold.
  void PaintValueRelative(bool valueZero, bool arrowUp, bool upgradePositive);
  // The parameter's name and change. The change is against the car when forced or when the
  // blueprint is for the current car's model (`currentCarId`, a catalogue id), and painted
  // relative then; otherwise it is the blueprint's own change, painted absolute.
  void FormatUpgradeBlueprint(const Upgrade::Parameter& parameter, int32_t currentCarId,
                              const wire::UpgradeBlueprint& blueprint, bool forceRelative);
};
