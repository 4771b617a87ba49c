#include "teams/leaderboards/leaderboard_filter_screen.h"

#include <algorithm>

#include "career/class_badges.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/vm_filter_screen.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "teams/leaderboards/leaderboard_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/CarClassTier.h"

REFLECT(VMLeaderboardFilterScreen, ToolkitScreenController, FIELD(itemsList), METHOD(ApplyFilter));

namespace {

// Apply stands at the screen's corner, too far beside the items for the arrows to find it below
// them: down from an item with none under it goes to Apply, and up from Apply to the last item.
void LinkToApply(SceneObject* screen, SceneObject* list,
                 const std::vector<VMLeaderboardFilterScreen::Item>& items) {
  SceneObject* apply = screen ? screen->Find("Button-Apply") : nullptr;
  auto* applyControl = apply ? apply->GetComponent<UiSelectable>() : nullptr;
  if (!applyControl || items.empty()) return;
  const UiLayout* grid = list ? list->GetComponent<UiLayout>() : nullptr;
  const size_t columns = grid && grid->columns > 0 ? static_cast<size_t>(grid->columns) : 1;
  for (size_t i = 0; i < items.size(); ++i) {
    SceneObject* object = items[i].object.get();
    auto* control = object ? object->GetComponent<UiSelectable>() : nullptr;
    if (control && i + columns >= items.size()) control->nav_down = apply;
  }
  applyControl->nav_up = items.back().object;
}

}  // namespace

void VMLeaderboardFilterScreen::OnShow() {
  SetFilterList();
}

void VMLeaderboardFilterScreen::SetFilterList() {
  SceneObject* list = itemsList.get();
  TransformExtensions::DestroyEachChild(list);
  items_.clear();
  const LeaderboardFilterData& filter = VMLeaderboard::FilterData();
  AddItem(std::nullopt, false);
  AddItem(std::nullopt, filter.FilterCarId().has_value());
  const std::vector<ClassTier> classes =
      VMFilterScreenContext::GetClassesList(carPurchaseManager->ShopCars(), false, false);
  for (const ClassTier& pair : classes) {
    const auto& chosen = filter.FilterClasses();
    const bool selected = chosen && std::any_of(chosen->begin(), chosen->end(), [&](const auto& c) {
                            return c && c->CarClass() == pair.carClass && c->Tier() == pair.tier;
                          });
    AddItem(pair, selected);
  }
  if (!items_.empty() && items_.front().object) SelectedItem = items_.front().object.get();
  LinkToApply(GameObject(), list, items_);
}

void VMLeaderboardFilterScreen::AddItem(std::optional<ClassTier> classTier, bool selected) {
  SceneObject* list = itemsList.get();
  Ptr<Template> item = Resources::LoadTemplate(ITEM_TEMPLATE);
  if (!list || !item) return;
  const int index = static_cast<int>(items_.size());
  Ptr<SceneObject> object = item->Instantiate(list);
  object->SetName(Format("Item-{0:D2}", index));
  SceneObject* label = object->Find("Label");
  SceneObject* badge = object->Find("Badge");
  if (classTier) {
    if (label) label->SetActive(false);
    if (badge) ClassBadges::Show(*badge, classTier->carClass, classTier->tier);
  } else {
    if (badge) badge->SetActive(false);
    if (UiText* text = label ? label->GetComponent<UiText>() : nullptr)
      text->SetText(
          Localize(index == kCurrentCarItem ? "buttonLabelCurrentCar" : "buttonLabelAllClasses"));
  }
  UIExtensions::ListenClick(*object, {this, [this, index] { OnItemPressed(index); }});
  items_.push_back({classTier, object.get(), false});
  ShowSelected(items_.back(), selected);
}

void VMLeaderboardFilterScreen::ShowSelected(Item& item, bool selected) {
  item.selected = selected;
  if (SceneObject* mark = item.object ? item.object->Find("Mark") : nullptr)
    mark->SetActive(selected);
}

void VMLeaderboardFilterScreen::DeselectAll() {
  for (Item& item : items_) ShowSelected(item, false);
}

void VMLeaderboardFilterScreen::OnItemPressed(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  if (index != kAllClassesItem && index != kCurrentCarItem) {
    ShowSelected(items_[index], !items_[index].selected);
    return;
  }
  filterByCar_ = index == kCurrentCarItem;
  DeselectAll();
  ApplyFilter();
}

void VMLeaderboardFilterScreen::ApplyFilter() {
  LeaderboardFilterData& filter = VMLeaderboard::FilterData();
  if (filterByCar_) {
    const Ptr<::Profile>& profile = settings->Profile();
    Ptr<PlayerCar> car =
        profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
    filter.SetFilterCarId(car ? std::optional<int32_t>(car->CarId()) : std::nullopt);
    filter.SetFilterClasses(nullptr);
  } else {
    filter.SetFilterCarId(std::nullopt);
    filter.SetFilterClasses(GetSelectedClasses());
  }
  CloseScreen();
}

Ptr<List<Ptr<wire::CarClassTier>>> VMLeaderboardFilterScreen::GetSelectedClasses() const {
  auto classes = New<List<Ptr<wire::CarClassTier>>>();
  for (const Item& item : items_) {
    if (!item.selected || !item.classTier) continue;
    auto pair = New<wire::CarClassTier>();
    pair->SetCarClass(item.classTier->carClass);
    pair->SetTier(item.classTier->tier);
    classes->Add(pair);
  }
  return classes;
}
