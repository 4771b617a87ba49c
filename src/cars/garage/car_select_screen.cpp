/*
 * Runs the car select screen: it groups the player's cars by brand, by class or by an event's
 * restrictions, hands the groups to the list and sends a newly chosen car to the server. Once the
 * show animation ends, LoadAfterShow takes either the restricted path or the stored filter mode,
 * and the keys are then led to a tile. The list answers through the events wired in OnStart, or
 * through the callback given to it in restricted mode; both end in SendCarSelect. The screen
 * closes only when the selection succeeds, and a failure puts the last confirmed car back.
 */
#include "cars/garage/car_select_screen.h"

#include "cars/dealer/car_shop_screen.h"

#include <algorithm>
#include <set>

#include "cars/car_class_level_extensions.h"
#include "cars/car_info_view.h"
#include "cars/car_purchase_manager.h"
#include "cars/garage/car_select_info.h"
#include "cars/garage/car_select_list_manager.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_text.h"
#include "events/restrictions/event_restrictions.h"
#include "net/requests/common_requests.h"
#include "offline/garage/offline_car_purchase_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/scene_extensions.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/PurchaseGoods.h"
#include "wire/network_common_constants.h"

REFLECT(CarSelectScreen, PlanimatedScreen, FIELD(carInfo), FIELD(filter), FIELD(filterValue),
        FIELD(filterValuesDropdown), FIELD(carListManager), METHOD(OnFilterPressed));

namespace {

// Empty both for a car without a stock entry and for a stock car without a code. LoadClasses
// leaves such cars out, while LoadRestricted sorts them as code value 0.
std::optional<wire::CarClassTierCode> CodeOf(const PlayerCar& car) {
  Ptr<Cars::Car> stock = car.StockCar();
  return stock ? stock->CarClassTierCode() : std::nullopt;
}

// Cars without a stock entry share the empty name, so LoadBrands gathers them in one group instead
// of dropping them.
std::string BrandOf(const PlayerCar& car) {
  Ptr<Cars::Car> stock = car.StockCar();
  return stock ? CarInfoView::BrandText(*stock) : std::string();
}

}  // namespace

CarSelectScreen::CarSelectScreen() = default;
CarSelectScreen::~CarSelectScreen() = default;

// LoadRestricted dereferences eventRestriction_ unchecked, relying on this test having been made
// by LoadAfterShow.
bool CarSelectScreen::Restricted() const {
  return static_cast<bool>(eventRestriction_);
}

CarSelectListManager* CarSelectScreen::CarSelectManager() const {
  return carListManager.get();
}

// sF ranks -1 whatever its own value, so it falls below each code with a value of 0 or more; a
// code of value 5 simply ranks 5.
int CarSelectScreen::ClassRank(wire::CarClassTierCode code) {
  return code == wire::CarClassTierCode::sF ? -1 : static_cast<int>(code);
}

void CarSelectScreen::OpenDealer(UIManager& ui) {
  ui.LoadScene<CarShopScreen>(SceneName::Shop);
}

// Must run before the show animation ends, because LoadAfterShow decides then which content to
// load. A null restriction leaves the screen in its ordinary brand and class modes.
void CarSelectScreen::InitCustomFilter(const Ptr<EventRestrictions>& eventRestriction,
                                       Callback<> onCurrentCarChosen) {
  eventRestriction_ = eventRestriction;
  onCurrentCarChosen_ = std::move(onCurrentCarChosen);
}

void CarSelectScreen::OnStart() {
  // The starting point for a refusal: until a selection has succeeded, SendCarSelect falls back to
  // the car that was current here.
  if (const auto& profile = settings ? settings->Profile() : nullptr;
      profile && profile->PlayerCars)
    lastConfirmedCar_ = profile->PlayerCars->CurrentCar();
  if (CarSelectInfo* info = carInfo.get()) info->UpdateInfo();
  if (UiDropdown* dropdown = filterValuesDropdown.get())
    dropdown->changed += {this, &CarSelectScreen::OnDropdownChanged};
  if (CarSelectListManager* list = carListManager.get()) {
    list->OnPlayerCarSelected += {this, [this](const Ptr<PlayerCar>& car) {
                                    if (CarSelectInfo* info = carInfo.get()) info->UpdateInfo(car);
                                  }};
    list->OnStockSelected += {this, [this](const Ptr<Cars::Car>& car) {
                                if (CarSelectInfo* info = carInfo.get()) info->UpdateInfo(car);
                              }};
    list->OnCarChanged += {this, [this] { SendCarSelect(false); }};
  }
  if (CarSelectInfo* info = carInfo.get()) {
    info->OnCarNameChanged += {this, [this] {
                                 if (CarSelectListManager* list = carListManager.get())
                                   list->RefreshCarName();
                               }};
  }
  if (UiText* value = filterValue.get()) value->SetText({});
  if (UiDropdown* dropdown = filterValuesDropdown.get()) dropdown->ClearOptions();
}

void CarSelectScreen::AnimateShow(Callback<> done) {
  // The show ends with the animation; the content loads after it under locks of its own, which
  // are released however the load ends (a screen closed meanwhile must not keep the input).
  PlanimatedScreen::AnimateShow({{this, [this, done] {
                                    // Whoever waits for the show is told before the load begins,
                                    // so the load does not hold them up.
                                    done.Fire();
                                    StartRoutine(LoadAfterShow());
                                  }}});
}

// Waits for a steady frame rate, fills the list, then waits again. The callbacks write to a local
// of this routine by reference, so it must not finish before they have run.
Routine CarSelectScreen::LoadAfterShow() {
  bool settled = false;
  BehaviourExtensions::WaitFrameRateStabilized(*this, {{this, [&settled] { settled = true; }}},
                                               true);
  co_await WaitUntil{[&settled] { return settled; }};
  if (Restricted()) {
    LoadRestricted();
  } else {
    LoadStoredMode();
  }
  // Runs beside this routine rather than inside it, since it may poll for many frames while the
  // second wait goes on.
  StartRoutine(KeysToCurrentCar());
  // Without this reset the second wait would pass at once on the result of the first.
  settled = false;
  BehaviourExtensions::WaitFrameRateStabilized(*this, {{this, [&settled] { settled = true; }}},
                                               true);
  co_await WaitUntil{[&settled] { return settled; }};
}

Routine CarSelectScreen::KeysToCurrentCar() {
  // The list lends its tiles to the cars in view a few a frame: the keys start on the current
  // car's tile once it is placed (on the first tile placed, should the current car not be in
  // view), rather than on the top bar.
  auto currentOrFirst = [this]() -> CarSelectTile* {
    CarSelectListManager* list = carListManager.get();
    if (!list) return nullptr;
    std::vector<CarSelectTile*> tiles = list->TilesInUse();
    for (CarSelectTile* tile : tiles)
      if (tile->IsCurrentPlayerCar()) return tile;
    return tiles.empty() ? nullptr : tiles.front();
  };
  // Shown by the keys before its list had a tile, the screen gave them its first control (the
  // filter); unless they have moved since, they go on to the car once its tile is placed.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  // Remembered before any frame passes; finding the same object selected afterwards shows that the
  // player has not moved the keys.
  const Ref<SceneObject> keysBefore = input ? input->Selected() : nullptr;
  CarSelectTile* choice = currentOrFirst();
  // Only the current car's tile ends the loop early. A first-tile fallback is looked up again each
  // frame, as the pool may have placed more by then, and is accepted once KeysChoiceFrames have
  // passed.
  for (int frame = 0; frame < KeysChoiceFrames && !(choice && choice->IsCurrentPlayerCar());
       ++frame) {
    co_await NextFrame{};
    choice = currentOrFirst();
  }
  if (!choice) co_return;
  SelectedItem = choice->GameObject();
  input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* now = input ? input->Selected() : nullptr;
  auto onThisScreen = [this](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == GameObject()) return true;
    return false;
  };
  auto onATile = [](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o->GetComponent<CarSelectTile>()) return true;
    return false;
  };
  // The keys are moved only if they are in use, still where they were before the wait, on this
  // screen and not already on a tile or something inside one. Otherwise the player's own position
  // stands.
  if (input && now && input->KeysInUse() && now == keysBefore.get() && onThisScreen(now) &&
      !onATile(now)) {
    input->SetSelected(choice->GameObject());
    co_return;
  }
  // Opened by the mouse from the top bar, the keys would start from the bar's button that was
  // clicked; they start from the car instead.
  if (input && now && !input->KeysInUse() && !onThisScreen(now)) input->SetSelected(nullptr);
  if (Shown()) GamepadNavigationShown();
}

// The event follows a fixed delay after the load, not a signal from the list. LoadStoredMode and
// LoadRestricted each start it; picking a single brand or class from the dropdown does not.
Routine CarSelectScreen::RaiseListInited() {
  co_await Seconds{ListInitedDelay};
  OnCarsListInited.Fire();
}

void CarSelectScreen::LoadStoredMode() {
  UiDropdown* dropdown = filterValuesDropdown.get();
  // The loaders below append their entries, so old ones have to go first; otherwise the dropdown's
  // positions would no longer match the keys of classFilterOptions_.
  if (dropdown) dropdown->ClearOptions();
  classFilterOptions_.clear();
  const int32_t stored = Options::CarSelectFilter();
  if (stored == static_cast<int32_t>(FilterMode::Class)) {
    LoadClasses();
  } else if (stored == static_cast<int32_t>(FilterMode::Brand)) {
    // The empty brand stands for all brands.
    LoadBrands({}, true, true);
  } else {
    Log::Info("ArgumentOutOfRangeException");
    return;
  }
  if (UiText* value = filterValue.get()) {
    value->SetText(Localize("labelFilter") + " " +
                   (stored == static_cast<int32_t>(FilterMode::Class) ? "Class" : "Brand"));
  }
  // A notifying set could come back through OnDropdownChanged(0), which calls this method again.
  if (dropdown) dropdown->SetValueWithoutNotify(0);
  StartRoutine(RaiseListInited());
}

void CarSelectScreen::OnFilterPressed() {
  // Alternates between the two stored values: (0 + 1) % 2 is 1 and (1 + 1) % 2 is 0. It is stored
  // before the load because LoadStoredMode reads it back.
  Options::SetCarSelectFilter((Options::CarSelectFilter() + 1) % 2);
  LoadStoredMode();
}

// Entry 0 is the "all" entry and reloads the whole mode. Any other entry narrows the list to one
// group and leaves the dropdown's entries alone, so that another can be picked next.
void CarSelectScreen::OnDropdownChanged(int entry) {
  if (entry == 0) {
    LoadStoredMode();
    return;
  }
  const int32_t mode = Options::CarSelectFilter();
  UiDropdown* dropdown = filterValuesDropdown.get();
  // A brand's entry text is itself the grouping key, whereas a class entry shows a display name
  // and must be turned back into its code through classFilterOptions_.
  if (mode == static_cast<int32_t>(FilterMode::Brand)) {
    if (dropdown && entry < static_cast<int>(dropdown->options.size()))
      LoadBrands(dropdown->options[entry], false, false);
  } else if (mode == static_cast<int32_t>(FilterMode::Class)) {
    auto it = classFilterOptions_.find(entry);
    if (it == classFilterOptions_.end()) return;
    const auto& profile = settings ? settings->Profile() : nullptr;
    std::vector<Ptr<PlayerCar>> cars;
    if (profile && profile->PlayerCars) {
      // A car without a code compares unequal to every class and is left out.
      for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items())
        if (CodeOf(*car) == it->second) cars.push_back(car);
    }
    if (CarSelectListManager* list = carListManager.get())
      list->LoadClass({{it->second, cars}}, false);
  }
}

// Groups the owned cars by brand and compares each group with what the dealer sells. The ordered
// map gives the brand-name order that BrandListInfo promises, and the dropdown follows the same
// order. A brand of which the player owns no car gets no group, even if the dealer sells it.
void CarSelectScreen::LoadBrands(const std::string& brand, bool fillDropdown, bool latest) {
  UiDropdown* dropdown = filterValuesDropdown.get();
  std::vector<std::string> entries;
  if (fillDropdown) entries.push_back(Localize("labelFilterAll"));
  const auto& profile = settings ? settings->Profile() : nullptr;
  CarSelectCategory::BrandListInfo info;
  std::map<std::string, std::vector<Ptr<PlayerCar>>> owned;
  if (profile && profile->PlayerCars) {
    for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items()) {
      const std::string name = BrandOf(*car);
      if (!brand.empty() && name != brand) continue;
      owned[name].push_back(car);
    }
  }
  std::map<std::string, std::vector<Ptr<Cars::Car>>> dealer;
  if (carPurchaseManager) {
    for (const Ptr<Cars::Car>& car : carPurchaseManager->ShopCars())
      dealer[CarInfoView::BrandText(*car)].push_back(car);
  }
  for (auto& [name, cars] : owned) {
    if (fillDropdown) entries.push_back(name);
    // Counts models, not cars. Owning car ids 7, 7 and 9 while the dealer sells 7, 9, 11 and 12
    // gives 2 unique of 4 in total, with 11 and 12 missing.
    std::set<int32_t> ids;
    for (const Ptr<PlayerCar>& car : cars) ids.insert(car->CarId());
    // Gives each listed brand a total, even when the dealer sells none of it or there is no
    // purchase manager.
    info.TotalBrandCars[name] = 0;
    if (auto sold = dealer.find(name); sold != dealer.end()) {
      info.TotalBrandCars[name] = static_cast<int32_t>(sold->second.size());
      std::vector<Ptr<Cars::Car>> missing;
      for (const Ptr<Cars::Car>& car : sold->second)
        if (!ids.contains(car->Id())) missing.push_back(car);
      if (!missing.empty()) info.MissingCars[name] = std::move(missing);
    }
    info.UniqueBrandCars[name] = static_cast<int32_t>(ids.size());
    info.PlayerCars.emplace_back(name, cars);
  }
  if (fillDropdown && dropdown) dropdown->AddOptions(entries);
  if (CarSelectListManager* list = carListManager.get()) list->LoadBrands(info, latest);
}

void CarSelectScreen::LoadClasses() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  std::map<int, std::pair<wire::CarClassTierCode, std::vector<Ptr<PlayerCar>>>> byRank;
  if (profile && profile->PlayerCars) {
    for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items()) {
      std::optional<wire::CarClassTierCode> code = CodeOf(*car);
      if (!code) continue;
      // The negated rank makes the ascending map run from the highest class down: values 5 and 3
      // become keys -5 and -3, and sF becomes 1, after them.
      auto& group = byRank[-ClassRank(*code)];
      group.first = *code;
      group.second.push_back(car);
    }
  }
  classFilterOptions_.clear();
  std::vector<std::string> entries{Localize("labelFilterAll")};
  std::vector<CarSelectListManager::ClassGroup> groups;
  const auto& pairs = wire::network_commonConstants::CAR_CLASS_TIER();
  for (auto& [rank, group] : byRank) {
    Ptr<wire::CarClassTier> pair = pairs ? pairs->Get(group.first, nullptr) : nullptr;
    // The size before the push is the position the entry is about to take: with only "all" present
    // the first class gets 1, the index OnDropdownChanged will receive.
    classFilterOptions_[static_cast<int>(entries.size())] = group.first;
    // A class without a known pair still adds an empty entry, which keeps the later positions in
    // step.
    entries.push_back(pair ? CarClassLevelExtensions::GetNameForUser(*pair) : std::string());
    groups.push_back(group);
  }
  if (UiDropdown* dropdown = filterValuesDropdown.get()) dropdown->AddOptions(entries);
  if (CarSelectListManager* list = carListManager.get()) list->LoadClass(groups, true);
}

void CarSelectScreen::LoadRestricted() {
  if (UiButton* button = filter.get()) button->SetInteractable(false);
  if (UiText* value = filterValue.get()) value->SetText(Localize("labelFilterRace"));
  if (UiDropdown* dropdown = filterValuesDropdown.get()) dropdown->GameObject()->SetActive(false);
  const auto& profile = settings ? settings->Profile() : nullptr;
  std::vector<Ptr<PlayerCar>> cars;
  if (profile && profile->PlayerCars) cars = profile->PlayerCars->Items();
  // Orders by class code, then by rank within a class, both highest first. The three groups below
  // are filled in this order and so inherit it.
  SortDescendingStable(cars, [](const PlayerCar& c) {
    return std::pair(static_cast<int>(CodeOf(c).value_or(wire::CarClassTierCode{})), c.CarRank());
  });
  const EventRestrictions& r = *eventRestriction_;
  auto listed = [](const std::vector<int64_t>& ids, int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  std::vector<Ptr<PlayerCar>> suitable, part, other;
  for (const Ptr<PlayerCar>& car : cars) {
    // The exact list is checked first, so a car named in both lists counts as suitable. A car in
    // neither goes to the last group.
    if (listed(r.ExactApplicablePlayerCarIds, car->Id())) {
      suitable.push_back(car);
    } else if (listed(r.PartialApplicablePlayerCarIds, car->Id())) {
      part.push_back(car);
    } else {
      other.push_back(car);
    }
  }
  if (CarSelectListManager* list = carListManager.get()) {
    list->LoadCustomFilter(suitable, part, other, r.CarModelsRequired,
                           {{this, [this] { SendCarSelect(true); }}});
  }
  StartRoutine(RaiseListInited());
}

// Expects the new car to be the profile's current car already, since it is read from there. Calls
// made while a request is under way are dropped, so both outcomes must clear sending_ or no later
// choice would get through.
void CarSelectScreen::SendCarSelect(bool restricted) {
  if (sending_) return;
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->PlayerCars) return;
  sending_ = true;
  // The car the server knows, put back should it refuse the new one.
  Ptr<PlayerCar> chosen = profile->PlayerCars->CurrentCar();
  Ptr<PlayerCar> previous = lastConfirmedCar_;
  CommonRequests::PlayerCarSelectRequestConfig config;
  config.OnSuccess = {{this, [this, restricted, chosen](Ptr<wire::PlayerCarSelectResponse>) {
                         sending_ = false;
                         lastConfirmedCar_ = chosen;
                         if (!restricted) {
                           CloseScreen();
                           return;
                         }
                         // The closure carries its own copy of the callback, so firing it after
                         // the close does not depend on the member.
                         Callback<> after = onCurrentCarChosen_;
                         CloseScreen({{this, [after] { after.Fire(); }}});
                       }}};
  config.OnFailure = {{this, [this, previous](Failure) {
                         sending_ = false;
                         const auto& p = settings ? settings->Profile() : nullptr;
                         // The previous car is restored only if the player still owns it; the
                         // marks of the tiles in use are refreshed either way, and the screen
                         // stays open for another choice.
                         if (p && p->PlayerCars && previous &&
                             p->PlayerCars->ContainsCar(previous->Id()))
                           p->PlayerCars->SetCurrentCar(previous);
                         if (CarSelectListManager* list = carListManager.get()) {
                           for (CarSelectTile* tile : list->TilesInUse())
                             tile->UpdateCurrentCarMark();
                         }
                       }}};
  // Offline, the choice is answered locally, as the offline purchases are.
  if (dynamic_cast<OfflineCarPurchaseManager*>(carPurchaseManager.get())) {
    CommonRequests::PlayerCarSelectRequestOfflineConfig offline;
    offline.OnSuccess = config.OnSuccess;
    offline.OnFailure = config.OnFailure;
    CommonRequests::SendPlayerCarSelectRequestOffline(offline);
    return;
  }
  CommonRequests::SendPlayerCarSelectRequest(config);
}
