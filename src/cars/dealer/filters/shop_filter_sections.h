#pragma once

// The three sections of the dealer's filters screen. A section is the content of one tab: it
// shows or hides that content and rebuilds its items from the dealer's cars each time it is
// shown. ShopFilterSection<> is the part the screen drives; ShopFilterSection<T> keeps the
// items of one kind and raises Selected with the one clicked.

#include <string>
#include <vector>

#include "cars/dealer/filters/filter_items.h"
#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "player/catalogue/cars.h"

class CarAssetManager;
class CarConditionManager;
class CarShopFiltersSettings;
class SceneObject;
class Settings;

template <class T = void>
class ShopFilterSection;

template <>
class ShopFilterSection<void> : public Component {
  REFLECTED;

 public:
  // Set from the template: the tab's content, where items go and the item's template.
  Ref<SceneObject> _section;
  Ref<SceneObject> _filterItemParent;
  std::string _filterItemPrefab;

  void Init(Ptr<::Settings> settings, Ptr<::CarConditionManager> carConditionManager);
  // Rebuilds the items for the dealer's cars.
  virtual void UpdateFilters(const std::vector<Ptr<::Cars::Car>>& cars) = 0;
  void Enable();
  void Disable();
  // The whole catalogue.
  const Ptr<::Cars>& Cars() const;

 protected:
  Ptr<::Settings> _settings;
  Ptr<::CarConditionManager> _carConditionManager;
  // A new item of the template under the item parent, switched on; null when the template
  // holds no item of the kind asked for.
  FilterItem* Instantiate(const TypeInfo& kind);
};

template <class T>
class ShopFilterSection : public ShopFilterSection<> {
 public:
  Event<T*> Selected;
  const std::vector<Ref<T>>& Items() const { return _filterItems; }

  void UpdateFilters(const std::vector<Ptr<::Cars::Car>>&) override {
    for (Ref<T>& item : _filterItems) {
      if (T* i = item.get()) {
        i->Selected.Clear();
        Destroy(i->GameObject());
      }
    }
    _filterItems.clear();
  }

 protected:
  T* CreateFilter() {
    T* item = static_cast<T*>(Instantiate(T::StaticType()));
    if (!item) return nullptr;
    item->GameObject()->SetName("Filter-" + std::to_string(_filterItems.size()));
    item->Selected +=
        {this, [this](FilterItem* clicked) { Selected.Fire(static_cast<T*>(clicked)); }};
    _filterItems.emplace_back(item);
    return item;
  }

  std::vector<Ref<T>> _filterItems;
};

// Every brand of the dealer's cars by name, then the tuning ateliers among them.
class BrandSection : public ShopFilterSection<BrandFilterItem> {
  REFLECTED;

 public:
  Inject<::CarAssetManager> carAssetManager{this};
  void UpdateFilters(const std::vector<Ptr<::Cars::Car>>& cars) override;
};

// Every class and tier among the dealer's cars, the fun class included.
class ClassSection : public ShopFilterSection<ClassFilterItem> {
  REFLECTED;

 public:
  void UpdateFilters(const std::vector<Ptr<::Cars::Car>>& cars) override;
};

// The promotions that some car of the whole catalogue qualifies for; the dealer's own list
// does not count here.
class PromoSection : public ShopFilterSection<PromoFilterItem> {
  REFLECTED;

 public:
  std::string _filtersSettings = "Config/CarShopFiltersSettings";
  void UpdateFilters(const std::vector<Ptr<::Cars::Car>>& cars) override;
  // The kinds offered now, in the screen's order.
  std::vector<PromoFilterType> AvailablePromos() const;
};
