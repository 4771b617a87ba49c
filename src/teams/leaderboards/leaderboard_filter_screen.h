#pragma once
// The rankings' filter: "all classes", the current car, then each class and tier that the
// dealer's cars come in. The first two apply at once (every class, or only the current car's
// model) and close the screen; a class item turns its mark on or off, and Apply keeps the
// classes marked. Back closes without applying. The rankings load again when shown.
//
//   uiManager->Open<VMLeaderboardFilterScreen>();
//
// Items are "Items/Item-00" on, in that order. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "cars/dealer/cars_filter.h"
#include "core/injector.h"
#include "player/catalogue/cars.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class CarPurchaseManager;
class LeaderboardFilterData;
class UiText;

// The filter's items and their marks: "all classes", the current car, then one item for each
// class and tier the shop's cars come in.
class VMLeaderboardFilterScreenContext : public Object {
 public:
  static constexpr int kAllClassesItem = 0;
  static constexpr int kCurrentCarItem = 1;

  // One per item: the class and tier it stands for (none for the first two), and its mark.
  struct Item {
    std::optional<ClassTier> classTier;
    Ref<SceneObject> object;
    bool selected = false;
  };
  std::vector<Item> ItemsList;

  // The items for the shop's cars, marked as the filter stands; the classes in one tier each.
  void SetFilterList(const std::vector<Ptr<Cars::Car>>& shopCars,
                     const LeaderboardFilterData& filter) {
    SetClassList(shopCars, filter, false);
  }
  // With showInAllTiers a class is offered in street and race.
  void SetClassList(const std::vector<Ptr<Cars::Car>>& shopCars,
                    const LeaderboardFilterData& filter, bool showInAllTiers);
  // A class item turns its mark on or off; marking one takes the current car's mark away, as
  // applying the classes ends the car's filter.
  void OnItemSelected(int index);
  // The class and tier of every marked class item, in list order.
  Ptr<List<Ptr<wire::CarClassTier>>> GetSelectedClasses() const;
  void DeselectAll();
  // Takes the mark off the current-car item.
  void DeselectMetaItems();
};

class VMLeaderboardFilterScreen : public ToolkitScreenController {
  REFLECTED;

 public:
  static constexpr const char* ITEM_TEMPLATE = "teams/leaderboards/Element-LeaderboardFilterItem";
  static constexpr int kAllClassesItem = VMLeaderboardFilterScreenContext::kAllClassesItem;
  static constexpr int kCurrentCarItem = VMLeaderboardFilterScreenContext::kCurrentCarItem;

  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Ref<SceneObject> itemsList;

  void ApplyFilter();
  void OnItemPressed(int index);
  void OnBackPressed() override { CloseScreen(); }

  VMLeaderboardFilterScreenContext& Context() { return *context_; }
  const std::vector<VMLeaderboardFilterScreenContext::Item>& Items() const {
    return context_->ItemsList;
  }

 protected:
  void OnShow() override;

 private:
  void ShowItems();
  void ShowMarks();

  Ptr<VMLeaderboardFilterScreenContext> context_ = New<VMLeaderboardFilterScreenContext>();
  bool filterByCar_ = false;
};
