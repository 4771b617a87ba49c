/*
 * Builds the filter's items, tracks their marks and writes the player's choice into the filter
 * data shared through VMLeaderboard. Showing the screen rebuilds the context's list from the
 * dealer's cars and the stored filter, then makes one scene object per entry, so an entry's index,
 * its object and its click handler belong together. A press changes the marks in the context
 * first, and ShowMarks then copies them to the scene. The stored filter changes only in
 * ApplyFilter, so marks made before Back are dropped at the next rebuild.
 */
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
                 const std::vector<VMLeaderboardFilterScreenContext::Item>& items) {
  SceneObject* apply = screen ? screen->Find("Button-Apply") : nullptr;
  auto* applyControl = apply ? apply->GetComponent<UiSelectable>() : nullptr;
  if (!applyControl || items.empty()) return;
  const UiLayout* grid = list ? list->GetComponent<UiLayout>() : nullptr;
  // A missing layout or a column count of zero is taken as a single column, so only the last item
  // then leads down to Apply.
  const size_t columns = grid && grid->columns > 0 ? static_cast<size_t>(grid->columns) : 1;
  for (size_t i = 0; i < items.size(); ++i) {
    SceneObject* object = items[i].object.get();
    auto* control = object ? object->GetComponent<UiSelectable>() : nullptr;
    // True when no item stands one row below. With 7 items in 3 columns, item 3 has item 6 under
    // it (3 + 3 < 7), while items 4, 5 and 6 go to Apply.
    if (control && i + columns >= items.size()) control->nav_down = apply;
  }
  applyControl->nav_up = items.back().object;
}

}  // namespace

// --- VMLeaderboardFilterScreenContext ---

void VMLeaderboardFilterScreenContext::SetClassList(const std::vector<Ptr<Cars::Car>>& shopCars,
                                                    const LeaderboardFilterData& filter,
                                                    bool showInAllTiers) {
  ItemsList.clear();
  // These two pushes must stay first and in this order, because kAllClassesItem and
  // kCurrentCarItem are indexes into the list. "All classes" starts unmarked whatever the filter
  // holds.
  ItemsList.push_back({std::nullopt, nullptr, false});
  ItemsList.push_back({std::nullopt, nullptr, filter.FilterCarId().has_value()});
  const auto& chosen = filter.FilterClasses();
  for (const ClassTier& pair :
       VMFilterScreenContext::GetClassesList(shopCars, showInAllTiers, false)) {
    // A null class list in the filter marks nothing. Class and tier must both match, so the same
    // class in another tier stays unmarked.
    const bool selected = chosen && std::any_of(chosen->begin(), chosen->end(), [&](const auto& c) {
                            return c && c->CarClass() == pair.carClass && c->Tier() == pair.tier;
                          });
    ItemsList.push_back({pair, nullptr, selected});
  }
}

void VMLeaderboardFilterScreenContext::OnItemSelected(int index) {
  // The first two items carry no mark to toggle: OnItemPressed applies them at once.
  if (index == kAllClassesItem || index == kCurrentCarItem || index < 0 ||
      index >= static_cast<int>(ItemsList.size()))
    return;
  Item& item = ItemsList[index];
  item.selected = !item.selected;
  if (item.selected) DeselectMetaItems();
}

Ptr<List<Ptr<wire::CarClassTier>>> VMLeaderboardFilterScreenContext::GetSelectedClasses() const {
  auto classes = New<List<Ptr<wire::CarClassTier>>>();
  for (const Item& item : ItemsList) {
    // The current-car item can be marked but has no class, so it adds nothing here. With no class
    // marked the result is an empty list, not null.
    if (!item.selected || !item.classTier) continue;
    auto pair = New<wire::CarClassTier>();
    pair->SetCarClass(item.classTier->carClass);
    pair->SetTier(item.classTier->tier);
    classes->Add(pair);
  }
  return classes;
}

void VMLeaderboardFilterScreenContext::DeselectAll() {
  for (Item& item : ItemsList) item.selected = false;
}

void VMLeaderboardFilterScreenContext::DeselectMetaItems() {
  // The list is empty until SetClassList has run, hence the size check.
  if (static_cast<int>(ItemsList.size()) > kCurrentCarItem)
    ItemsList[kCurrentCarItem].selected = false;
}

// --- VMLeaderboardFilterScreen ---

void VMLeaderboardFilterScreen::OnShow() {
  context_->SetFilterList(carPurchaseManager->ShopCars(), VMLeaderboard::FilterData());
  ShowItems();
}

void VMLeaderboardFilterScreen::ShowItems() {
  SceneObject* list = itemsList.get();
  TransformExtensions::DestroyEachChild(list);
  Ptr<Template> item = Resources::LoadTemplate(ITEM_TEMPLATE);
  std::vector<VMLeaderboardFilterScreenContext::Item>& items = context_->ItemsList;
  if (!list || !item) return;
  for (size_t i = 0; i < items.size(); ++i) {
    const int index = static_cast<int>(i);
    Ptr<SceneObject> object = item->Instantiate(list);
    object->SetName(Format("Item-{0:D2}", index));
    SceneObject* label = object->Find("Label");
    SceneObject* badge = object->Find("Badge");
    if (const std::optional<ClassTier>& classTier = items[i].classTier) {
      if (label) label->SetActive(false);
      if (badge) ClassBadges::Show(*badge, classTier->carClass, classTier->tier);
    } else {
      if (badge) badge->SetActive(false);
      if (UiText* text = label ? label->GetComponent<UiText>() : nullptr)
        text->SetText(
            Localize(index == kCurrentCarItem ? "buttonLabelCurrentCar" : "buttonLabelAllClasses"));
    }
    // The index is captured by value, since the handler runs long after this loop has ended.
    UIExtensions::ListenClick(*object, {this, [this, index] { OnItemPressed(index); }});
    // ShowMarks and LinkToApply reach the scene through this reference, so both must come after
    // the loop.
    items[i].object = object.get();
  }
  ShowMarks();
  if (!items.empty() && items.front().object) SelectedItem = items.front().object.get();
  LinkToApply(GameObject(), list, items);
}

void VMLeaderboardFilterScreen::ShowMarks() {
  for (const VMLeaderboardFilterScreenContext::Item& item : context_->ItemsList)
    if (SceneObject* mark = item.object ? item.object->Find("Mark") : nullptr)
      mark->SetActive(item.selected);
}

void VMLeaderboardFilterScreen::OnItemPressed(int index) {
  if (index < 0 || index >= static_cast<int>(context_->ItemsList.size())) return;
  context_->OnItemSelected(index);
  if (index == kAllClassesItem || index == kCurrentCarItem) {
    filterByCar_ = index == kCurrentCarItem;
    // The marks must go before ApplyFilter reads them: for "all classes" this is what makes
    // GetSelectedClasses return an empty list.
    context_->DeselectAll();
    ApplyFilter();
  }
  ShowMarks();
}

// Sets one kind of filter and clears the other, so a car id and a class list are never stored
// together. With no current car the car branch leaves both unset.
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
    filter.SetFilterClasses(context_->GetSelectedClasses());
  }
  CloseScreen();
}
