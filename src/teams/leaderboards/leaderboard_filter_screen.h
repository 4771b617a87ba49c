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
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class CarPurchaseManager;
class UiText;

class VMLeaderboardFilterScreen : public ToolkitScreenController {
  REFLECTED;

 public:
  static constexpr const char* ITEM_TEMPLATE = "teams/leaderboards/Element-LeaderboardFilterItem";
  static constexpr int kAllClassesItem = 0;
  static constexpr int kCurrentCarItem = 1;

  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Ref<SceneObject> itemsList;

  void ApplyFilter();
  void OnItemPressed(int index);
  void OnBackPressed() override { CloseScreen(); }

  // One per item: the class and tier it stands for (none for the first two), and its mark.
  struct Item {
    std::optional<ClassTier> classTier;
    Ref<SceneObject> object;
    bool selected = false;
  };
  const std::vector<Item>& Items() const { return items_; }
  // The class and tier of every marked class item, in list order.
  Ptr<List<Ptr<wire::CarClassTier>>> GetSelectedClasses() const;

 protected:
  void OnShow() override;

 private:
  // The items for the shop's cars, marked as the rankings' filter stands.
  void SetFilterList();
  void AddItem(std::optional<ClassTier> classTier, bool selected);
  void ShowSelected(Item& item, bool selected);
  void DeselectAll();

  std::vector<Item> items_;
  bool filterByCar_ = false;
};
