/*
 * Drives the car select screen by pressing its objects and then waits for labels, scene objects or
 * the player's own data to show the result. Scenarios put the offline world in order first, by
 * owning cars, blowing an engine or adding a catalogue car, and open the screen afterwards so that
 * it is filled from the changed data. Tiles are reached through one path: Placeholder turns a
 * group and an id into an object path, and PressTile scrolls there and presses what it finds. The
 * profile and catalogue are shared with the running game through the injector, so changes made by
 * a scenario act on the live objects.
 */
#include "automation/scenarios/ui_test_car_select.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "cars/car_info_view.h"
#include "cars/garage/car_select_screen.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/restrictions/event_restrictions.h"
#include "lobby/lobby_screen.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/snap_extensions.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/crew_racer_screen.h"
#include "wire/Car.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/EventRestrictions.h"
#include "wire/codec.h"

REFLECT(UITestCarSelect, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestCarSelect)
UI_SET_UP(UITestCarSelect, Init)
UI_TEST(UITestCarSelect, QuickInfoUpdate)
UI_TEST(UITestCarSelect, FavouritePanel)
UI_TEST(UITestCarSelect, TileActions)
UI_TEST(UITestCarSelect, Filters)
UI_TEST(UITestCarSelect, EventFilter)
UI_TEST(UITestCarSelect, RenameCar)

namespace {

// The label at the path (found as the scenarios find objects) shows the text.
Ptr<WaitCondition> LabelShows(const std::string& path, const std::string& text) {
  // Path and text are captured by value because the condition is evaluated after this function has
  // returned. A missing object, an object without a text and a different text all count as not
  // yet, so the wait goes on instead of failing.
  return New<Predicate>("LabelShows(" + path + ", " + text + ")", [path, text] {
    SceneObject* o = FindActiveObject(path);
    UiText* label = o ? o->GetComponent<UiText>() : nullptr;
    return label && label->Text() == text;
  });
}

Settings& Offline() {
  return *DependencyInjector::Resolve<Settings>();
}

// Goes through the profile on each call and dereferences without a check, so a profile with its
// cars must be in place before a scenario uses it.
PlayerCars& Owned() {
  return *Offline().Profile()->PlayerCars;
}

// Null as long as the screen does not exist, which EventFilter uses as its waiting condition and
// PressTile checks before scrolling.
CarSelectScreen* Screen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<CarSelectScreen>();
}

}  // namespace

// The text doubles as the group name in object paths when the list is grouped by brand, so it must
// match what the screen shows. A car without catalogue data gives an empty string.
std::string UITestCarSelect::BrandOf(const PlayerCar& car) {
  Ptr<Cars::Car> stock = car.StockCar();
  return stock ? CarInfoView::BrandText(*stock) : std::string();
}

// Placeholder("Favourite", 12) gives
// List/Element-Category-Favourite/Element-CarTile-Placeholder-12. One owned car can stand in both
// the favourite group and its brand group, so the category decides which place is meant.
std::string UITestCarSelect::Placeholder(const std::string& category, int64_t id) {
  return Format(PLACEHOLDER_PATH, category, id);
}

Ptr<Cars::Car> UITestCarSelect::AdditionalBrandCar() {
  Ptr<Cars::Car> stock = Owned().CurrentCar()->StockCar();
  // The clone keeps brand and name, and only the copy's id is changed, so the current car's own
  // catalogue entry stays as it was. The current car must have catalogue data.
  Ptr<wire::Car> copy = wire::Clone(stock->Thrift());
  // The shifted id makes the copy a separate catalogue car: with a stock id of 1000 it becomes
  // 334, which the player does not own.
  copy->SetId(stock->Id() - 666);
  auto car = New<Cars::Car>(copy);
  Offline().Cars()->AddCar(car);
  return car;
}

void UITestCarSelect::OwnEveryCar() {
  DependencyInjector::Resolve<OfflineGarageBuilders>()->AddDealerCars(
      OfflineModeManager::StockCarsForTesting());
  // The ownership test keeps the garage free of duplicates, so a second call over the same
  // catalogue adds nothing.
  for (const Ptr<Cars::Car>& stock : Offline().Cars()->Active())
    if (!Owned().HasStockCar(stock->Id()))
      Owned().Add(DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(stock));
}

void UITestCarSelect::AddEveryCarToFavourite() {
  // The loop runs over its own vector while SetCurrentCar changes the player's cars. Making a car
  // current is what puts it among the latest: after A, B, C, D, E the current car is E and the
  // latest are E, D, C, B.
  std::vector<Ptr<PlayerCar>> cars = Owned().Items();
  for (const Ptr<PlayerCar>& car : cars) Owned().SetCurrentCar(car);
}

// Returns once the screen has appeared, which does not yet mean that its list is filled. Callers
// therefore pause briefly or wait for a particular object next.
Routine UITestCarSelect::OpenCarSelect() {
  co_await Press(CAR_BUTTON);
  co_await WaitScreenAppeared<CarSelectScreen>();
}

// The arguments are taken by value so that the coroutine owns them across its waits, as callers
// pass temporaries such as the result of BrandOf.
Routine UITestCarSelect::PressTile(std::string category, int64_t id) {
  const std::string path = Placeholder(category, id);
  // The condition is kept in a variable because it also hands over the object it found, which is
  // needed for the scrolling below.
  auto placed = New<ObjectAppeared>(path);
  co_await WaitFor(placed);
  // Only the places in view carry a tile: bring this one to the view's start first.
  CarSelectScreen* screen = Screen();
  UiScrollRect* scroll =
      screen ? screen->GameObject()->Find("Panel/ScrollRect")->GetComponent<UiScrollRect>()
             : nullptr;
  if (UiRect* rect = placed->Found()->GetComponent<UiRect>(); scroll && rect)
    SnapExtensions::SnapTileMin(*scroll, *rect);
  // The place is looked up again on each check and counts as ready once it has a child. Without
  // this wait, Child(0) below could be asked for before the scrolled list has put a tile there.
  co_await WaitFor(New<Predicate>("TileIn(" + path + ")", [path] {
    SceneObject* p = FindActiveObject(path);
    return p && p->ChildCount() > 0;
  }));
  co_await Press(FindActiveObject(path)->Child(0));
}

Routine UITestCarSelect::ChooseItem(std::string item) {
  co_await Press("FilterLine/Dropdown");
  co_await WaitFor(New<ObjectAppeared>("Dropdown List"));
  // An item named by its number alone ("Item 1") is the one whose name begins "Item 1: ".
  const size_t cut = item.rfind('/');
  // "Dropdown List/Viewport/Content/Item 1" splits into the folder "Dropdown
  // List/Viewport/Content" and the name "Item 1". The path must contain a slash, since without one
  // both halves would be the whole text.
  const std::string folder = item.substr(0, cut), last = item.substr(cut + 1);
  // A colon in the last part means the caller gave the full name, such as "Item 2: " and a brand,
  // and the path is pressed as it stands.
  if (last.find(':') == std::string::npos) {
    // The prefix compared includes the colon and space, so "Item 1" does not match "Item 10: ". A
    // list that is not there yet gives false and is looked for again.
    co_await WaitFor(New<Predicate>("ItemIn(" + item + ")", [folder, last] {
      SceneObject* list = FindActiveObject(folder);
      for (int i = 0; list && i < list->ChildCount(); ++i)
        if (list->Child(i)->Name().rfind(last + ": ", 0) == 0) return true;
      return false;
    }));
    // The wait above has just seen the list and a matching child, so neither is checked again. The
    // short name is replaced by the child's full one, because Press needs the exact path.
    SceneObject* list = FindActiveObject(folder);
    for (int i = 0; i < list->ChildCount(); ++i)
      if (list->Child(i)->Name().rfind(last + ": ", 0) == 0)
        item = folder + "/" + list->Child(i)->Name();
  }
  co_await Press(item);
  co_await Seconds{0.2f};
}

// The same button switches both ways, from brands to classes and from classes to brands, so a
// caller has to know which grouping is showing.
Routine UITestCarSelect::SwitchGrouping() {
  co_await Press("FilterLine/Filters");
  co_await Seconds{0.2f};
}

Routine UITestCarSelect::QuickInfoUpdate() {
  // Has to come before AdditionalBrandCar: in the other order the added car could be taken for one
  // the player lacks and join the garage, and the last part of the scenario needs it unowned.
  OwnEveryCar();
  Ptr<PlayerCar> current = Owned().CurrentCar();
  // An unmistakable rank, set before the screen opens, so that "^666" in the panel can only come
  // from this car.
  current->SetCarRank(666);
  Ptr<Cars::Car> missing = AdditionalBrandCar();
  const std::string brand = BrandOf(*current);
  co_await LoadLobbyHome();
  co_await OpenCarSelect();
  co_await Seconds{0.2f};
  // The offline player starts in a Falke GT6.
  co_await WaitFor(LabelShows("CarName/Text-CarBrand", "Falke"));
  co_await WaitFor(LabelShows("Input-PlayerCarName/Label", "GT6"));
  co_await WaitFor(LabelShows("Text-CPR", "^666"));
  // Another owned car of another brand fills the panel with its own facts: the coupe of the
  // offline catalogue, named "R4 Coupe" in its data, and new, so of rank 0.
  Ptr<PlayerCar> other;
  for (const Ptr<PlayerCar>& car : Owned().Items())
    if (!other && car->StockCar() && car->StockCar()->AssetName() == "bmw_m4") other = car;
  // The brands must differ, otherwise the brand label would already show the expected text before
  // the tile is pressed.
  Check(other != nullptr && BrandOf(*other) != brand, "the coupe, of another brand, is owned");
  co_await PressTile(BrandOf(*other), other->Id());
  co_await WaitFor(LabelShows("CarName/Text-CarBrand", BrandOf(*other)));
  co_await WaitFor(LabelShows("Input-PlayerCarName/Label", "R4 Coupe"));
  co_await WaitFor(LabelShows("Text-CPR", "^0"));
  // A dealer car of the brand that the player lacks shows its catalogue name, and no rank.
  co_await PressTile(brand, missing->Id());
  // The name is that of the current car because the added car is its clone. It is awaited before
  // the rank, as the rank label already read "^0" for the coupe and would not show that the panel
  // has changed.
  co_await WaitFor(LabelShows("Text-StockCarName", "GT6"));
  co_await WaitFor(LabelShows("Text-CPR", "^0"));
}

Routine UITestCarSelect::FavouritePanel() {
  co_await LoadLobbyHome();
  co_await OpenCarSelect();
  co_await WaitFor(New<ObjectAppeared>("Element-Category-Favourite"));
  // Before any car is chosen, the car the player starts with already has a place among the latest.
  co_await WaitFor(New<ObjectAppeared>(Placeholder("Favourite", Owned().CurrentCar()->Id())));
  // The screen is closed before the latest cars change and opened again after, so that its list is
  // built from the new order.
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  AddEveryCarToFavourite();
  co_await OpenCarSelect();
  // At most four latest cars, the last made current first.
  const auto& latest = Owned().FavouriteCars();
  // The list is capped by the number of cars owned: with a limit of four and one car the expected
  // size is 1, with six cars it is 4.
  Check(latest.size() == std::min<size_t>(PlayerCars::FAVORITE_CARS_SIZE, Owned().Items().size()),
        "four latest cars");
  co_await WaitFor(New<ObjectAppeared>(Placeholder("Favourite", Owned().Items().back()->Id())));
}

Routine UITestCarSelect::TileActions() {
  OwnEveryCar();
  AddEveryCarToFavourite();
  Ptr<PlayerCar> current = Owned().CurrentCar();
  Ptr<PlayerCar> broken;
  // With the latest cars E, D, C, B and E current, this takes D as the broken car, and the later
  // search takes C as the sound one. Both must be among the latest, since their tiles are pressed
  // in the favourite group.
  for (const Ptr<PlayerCar>& car : Owned().FavouriteCars())
    if (!broken && car != current) broken = car;
  Check(broken != nullptr, "a latest car besides the current one");
  broken->SetEngineBlown(true);
  co_await LoadLobbyHome();
  co_await OpenCarSelect();
  co_await Seconds{0.2f};
  // A sound car that is not the current one: its button makes it current and closes the list.
  Ptr<PlayerCar> sound;
  for (const Ptr<PlayerCar>& car : Owned().FavouriteCars())
    if (!sound && car != current && car != broken) sound = car;
  Check(sound != nullptr, "a sound latest car besides the current one");
  co_await PressTile("Favourite", sound->Id());
  // Pressing the tile selects the car and brings out its Selector, whose button carries the
  // action. PressTile has just found the place and its tile, so the lookups are not checked.
  co_await Press(
      FindActiveObject(Placeholder("Favourite", sound->Id()))->Child(0)->Find("Selector"));
  // The choice is checked only after the screen has closed, when the press has taken effect.
  co_await WaitScreenDisappeared<CarSelectScreen>();
  Check(Owned().CurrentCar() == sound, "the chosen car is current");
  // A broken car offers the repair first.
  co_await OpenCarSelect();
  co_await PressTile("Favourite", broken->Id());
  // LabelShows needs a full path, so the tile's own name is read from the place and put in the
  // middle. The expected text is localized to hold in whichever language is active.
  co_await WaitFor(
      LabelShows(Placeholder("Favourite", broken->Id()) + "/" +
                     FindActiveObject(Placeholder("Favourite", broken->Id()))->Child(0)->Name() +
                     "/Selector/Button/Text",
                 Localize("labelEngineRepair")));
  co_await Press(
      FindActiveObject(Placeholder("Favourite", broken->Id()))->Child(0)->Find("Selector"));
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  // A car away with the crew racer: once his race is over its button takes the car back and
  // the racer's prize, the offline racer's 1000 cash, is claimed; while it runs it opens the
  // racer's screen.
  Ptr<PlayerCar> raced;
  // The racer's car must be neither the broken one nor the one just made current. With only A, B
  // and C owned, B is broken and A is chosen, which leaves C, the car that was current at the
  // start.
  for (const Ptr<PlayerCar>& car : Owned().Items())
    if (!raced && car != sound && car != broken) raced = car;
  Check(raced != nullptr, "a third sound car for the racer");
  auto crew = DependencyInjector::Resolve<CrewManager>();
  crew->StartRacerRace(wire::CrewRacerWorkType::RACE_ONE, raced->Id(), {});
  Check(crew->GetCrewRacerActiveWork() != nullptr, "the racer races");
  // No time left makes the race over at once, so the tile offers to take the car back without the
  // scenario having to wait.
  crew->GetCrewRacerActiveWork()->SetWorkTimeInSeconds(0);
  // Read after the race has been started and before anything is claimed, so the difference checked
  // below covers the prize.
  const int32_t funds = Offline().Profile()->Funds();
  co_await OpenCarSelect();
  co_await Seconds{0.2f};
  // Found through its brand and not the favourite group, as this car need not be among the latest
  // four.
  co_await PressTile(BrandOf(*raced), raced->Id());
  co_await Press(
      FindActiveObject(Placeholder(BrandOf(*raced), raced->Id()))->Child(0)->Find("Selector"));
  co_await WaitScreenAppeared<MultiRewardPopupScreen>();
  co_await Press("Screen-MultiRewardPopup/Panel/Claim");
  co_await WaitScreenAppeared<LobbyScreen>();
  Check(Offline().Profile()->Funds() == funds + 1000,
        Format("the racer's 1000 cash is paid: {0} cash after {1}", Offline().Profile()->Funds(),
               funds));
  // An id of 0 stands for no car away. The car has to be back before the next call sends it off
  // again.
  Check(crew->CrewRacerActiveCarId() == 0, "the racer has given the car back");
  crew->StartRacerRace(wire::CrewRacerWorkType::RACE_ONE, raced->Id(), {});
  // A minute is left on the clock so that the race is still running when the button is pressed.
  crew->GetCrewRacerActiveWork()->SetWorkTimeInSeconds(60);
  co_await OpenCarSelect();
  co_await Seconds{0.2f};
  co_await PressTile(BrandOf(*raced), raced->Id());
  co_await Press(
      FindActiveObject(Placeholder(BrandOf(*raced), raced->Id()))->Child(0)->Find("Selector"));
  co_await WaitScreenAppeared<CrewRacerScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestCarSelect::Filters() {
  OwnEveryCar();
  co_await LoadLobbyHome();
  co_await OpenCarSelect();
  co_await Seconds{0.2f};
  std::vector<std::string> brands;
  for (const Ptr<PlayerCar>& car : Owned().Items()) {
    std::string b = BrandOf(*car);
    if (std::find(brands.begin(), brands.end(), b) == brands.end()) brands.push_back(b);
  }
  // Sorted to follow the dropdown's order: item 0 is "All", item 1 is brands[0] and item 2 is
  // brands[1], which is relied on further down.
  std::sort(brands.begin(), brands.end());
  Check(brands.size() >= 2, "two brands among the player's cars");
  co_await WaitFor(New<ObjectAppeared>("Element-Category-Favourite"));
  // The favourite group carries no counter while each brand group does, which the loop below
  // checks.
  co_await WaitFor(New<ObjectDisappeared>("Element-Category-Favourite/CollectionCounter"));
  for (const std::string& b : brands) {
    co_await WaitFor(New<ObjectAppeared>("Element-Category-" + b));
    co_await WaitFor(New<ObjectAppeared>("Element-Category-" + b + "/CollectionCounter"));
  }
  // By class: the latest cars, then each class the player has, highest first, no counters.
  co_await SwitchGrouping();
  // A brand group going away is the sign that the switch has happened. The favourite group exists
  // in both groupings and proves nothing by itself, and the class names must not be read before
  // this.
  co_await WaitFor(New<ObjectDisappeared>("Element-Category-" + brands[0]));
  co_await WaitFor(New<ObjectAppeared>("Element-Category-Favourite"));
  std::vector<std::string> classes;
  SceneObject* list = FindActiveObject("Panel/ScrollRect/List");
  // Class groups are read from the list in the order shown, so classes[0] is the first class and
  // corresponds to dropdown item 1. If the list is not found the vector stays empty and the check
  // below fails.
  for (int i = 0; list && i < list->ChildCount(); ++i) {
    const std::string name = list->Child(i)->Name();
    if (name != "Element-Category-Favourite") classes.push_back(name);
  }
  Check(!classes.empty(), "class groups");
  for (const std::string& c : classes)
    co_await WaitFor(New<ObjectDisappeared>(c + "/CollectionCounter"));
  // The dropdown narrows the list to one class, and "All" brings every group back.
  co_await ChooseItem("Dropdown List/Viewport/Content/Item 1");
  co_await WaitFor(New<ObjectDisappeared>("Element-Category-Favourite"));
  co_await WaitFor(New<ObjectAppeared>(classes[0]));
  // With a single class there is no second group that could be hidden.
  if (classes.size() > 1) co_await WaitFor(New<ObjectDisappeared>(classes[1]));
  co_await ChooseItem("Dropdown List/Viewport/Content/Item 0: " + Localize("labelFilterAll"));
  co_await WaitFor(New<ObjectAppeared>("Element-Category-Favourite"));
  for (const std::string& c : classes) co_await WaitFor(New<ObjectAppeared>(c));
  // Back to brands, then one brand.
  co_await SwitchGrouping();
  co_await WaitFor(New<ObjectDisappeared>(classes[0]));
  co_await WaitFor(New<ObjectAppeared>("Element-Category-" + brands[0]));
  // Item 2 is the second brand, after "All" and brands[0]. Choosing the second lets the first
  // one's disappearance show that the filter works.
  co_await ChooseItem("Dropdown List/Viewport/Content/Item 2: " + brands[1]);
  co_await WaitFor(New<ObjectDisappeared>("Element-Category-Favourite"));
  co_await WaitFor(New<ObjectDisappeared>("Element-Category-" + brands[0]));
  co_await WaitFor(New<ObjectAppeared>("Element-Category-" + brands[1]));
  co_await ChooseItem("Dropdown List/Viewport/Content/Item 0: " + Localize("labelFilterAll"));
  co_await WaitFor(New<ObjectAppeared>("Element-Category-Favourite"));
  co_await WaitFor(New<ObjectAppeared>("Element-Category-" + brands[0]));
}

Routine UITestCarSelect::EventFilter() {
  co_await LoadLobbyHome();
  co_await Press(CAR_BUTTON);
  // Waits only until the screen object exists, as the custom filter is handed to it directly
  // below.
  co_await WaitFor(New<BoolCondition>([] { return Screen() != nullptr; }));
  auto record = New<wire::EventRestrictions>();
  auto brands = New<Set<int32_t>>();
  // Allowing just the current car's brand splits the cars into an allowed and a not allowed group.
  brands->Add(Owned().CurrentCar()->StockCar()->BrandId());
  record->SetCarBrands(brands);
  auto restrictions = New<EventRestrictions>();
  restrictions->FillRestrictions({}, record, Offline());
  Screen()->InitCustomFilter(restrictions, {});
  co_await Seconds{0.5f};
  co_await WaitFor(New<ObjectAppeared>("Element-Category-Allowed"));
  co_await WaitFor(New<ObjectAppeared>("Element-Category-NotAllowed"));
  // Grouping by an event's restrictions replaces the usual filters, so the dropdown must be gone.
  co_await WaitFor(New<ObjectDisappeared>("FilterLine/Dropdown"));
  co_await PressBack();
  co_await Press(CAR_BUTTON);
  co_await WaitFor(New<BoolCondition>([] { return Screen() != nullptr; }));
  // Restrictions that were never filled still give both groups, and the tile leading to the shop
  // is expected with them.
  Screen()->InitCustomFilter(New<EventRestrictions>(), {});
  co_await Seconds{0.2f};
  co_await WaitFor(New<ObjectAppeared>("Element-Category-Allowed"));
  co_await WaitFor(New<ObjectAppeared>("Element-Category-NotAllowed"));
  co_await WaitFor(New<ObjectAppeared>("Element-CarTile-ShopRedirect"));
}

Routine UITestCarSelect::RenameCar() {
  Ptr<Cars::Car> missing = AdditionalBrandCar();
  Ptr<PlayerCar> current = Owned().CurrentCar();
  co_await LoadLobbyHome();
  co_await OpenCarSelect();
  co_await Seconds{0.2f};
  // The car that is not owned comes first: its name is plain text, with no input field. The owned
  // car then has to swap the text for the field.
  co_await PressTile(BrandOf(*current), missing->Id());
  co_await WaitFor(New<ObjectAppeared>("Text-StockCarName"));
  co_await WaitFor(New<ObjectDisappeared>("Input-PlayerCarName"));
  co_await PressTile(BrandOf(*current), current->Id());
  co_await WaitFor(New<ObjectAppeared>("Input-PlayerCarName"));
  co_await WaitFor(New<ObjectDisappeared>("Text-StockCarName"));
  co_await SetInputValue("Input-PlayerCarName", "lalala");
  // Looks at the car itself and not at the label, so it passes only when the new name has reached
  // the player's data. The captured pointer keeps the car alive during the wait.
  co_await WaitFor(New<BoolCondition>([current] { return current->VisualName() == "lalala"; }));
}
