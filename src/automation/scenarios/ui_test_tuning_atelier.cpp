/*
 * Seeds an offline profile and catalogue with specially marked cars, then drives the garage,
 * lobby, market, mechanic and dealer screens to check what they show for a car's tuning atelier,
 * brand, class or promotion. The set-up creates the catalogue cars and makes five of them player
 * cars. Garage, lobby, market and mechanic scenarios make one of these current, and filter
 * scenarios press a filter and read the cars the dealer lists. Profile, crew and market data are
 * prepared before the lobby is loaded, and the screens are then reached by presses, with a wait
 * after each change of screen.
 */
#include "automation/scenarios/ui_test_tuning_atelier.h"
#include "automation/presets/offline_crew_presets.h"

#include <algorithm>
#include <map>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "cars/car_information.h"
#include "cars/dealer/car_shop_preview_screen.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/dealer/cars_filter.h"
#include "cars/dealer/filters/car_shop_filters_screen.h"
#include "cars/dealer/view_data_filter_item.h"
#include "cars/dealer/vm_filter_screen.h"
#include "cars/garage/car_select_screen.h"
#include "cars/garage/car_select_tile.h"
#include "cars/garage/garage_screen.h"
#include "core/extensions/game_domain_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "customization/screens/customization_main_screen.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_market_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "ui/binding/binding_kinds.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/ticker.h"
#include "upgrades/crew/crew_racer_screen.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "wire/CarClass.h"
#include "wire/CustomizationVariant.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Tier.h"
#include "wire/TuningAtelier.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBrand.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

REFLECT(UITestTuningAtelier, UITest);
UI_TEST_FIXTURE(UITestTuningAtelier)
UI_SET_UP(UITestTuningAtelier, Init)
UI_TEST(UITestTuningAtelier, CheckABTCarInGarage)
UI_TEST(UITestTuningAtelier, CheckLBCarInGarage)
UI_TEST(UITestTuningAtelier, CheckWCCCarInGarage)
UI_TEST(UITestTuningAtelier, CheckFOOSECarInGarage)
UI_TEST(UITestTuningAtelier, ChangeCarFromAtelierToStock)
UI_TEST(UITestTuningAtelier, NoBrockenCarIconOnCustomizationTile)
UI_TEST(UITestTuningAtelier, CustomizeTileIsUnlockedAfterRacerSwitchCar)
UI_TEST(UITestTuningAtelier, CustomizeTileIsLockedAfterRacerSwitchCar)
UI_TEST(UITestTuningAtelier, TestCarBrandFilteringInShop)
UI_TEST(UITestTuningAtelier, TestCarClassAndTierFilteringInShop)
UI_TEST(UITestTuningAtelier, TestBestForDragFilteringInShop)
UI_TEST(UITestTuningAtelier, TestBestForDriftFilteringInShop)
UI_TEST(UITestTuningAtelier, TestCustomAndTunedFilteringInShop)
UI_TEST(UITestTuningAtelier, TestNewCarsFilteringInShop)
UI_TEST(UITestTuningAtelier, TestSalesFilteringInShop)
UI_TEST(UITestTuningAtelier, TestCratesOnlyFilteringInShop)
UI_TEST(UITestTuningAtelier, TestOtherFilteringInShop)
UI_TEST(UITestTuningAtelier, AtelierCarsFilteredByBrandAndSwitching)
UI_TEST(UITestTuningAtelier, ABTCustomBuild)
UI_TEST(UITestTuningAtelier, BlueprintsSponsorAndUserSellersAreNotChanged)
UI_TEST(UITestTuningAtelier, BlueprintsAndSellerManufacturerLogoLB)
UI_TEST(UITestTuningAtelier, BlueprintsAndSellerManufacturerLogoABT)
UI_TEST(UITestTuningAtelier, BlueprintsAndSellerManufacturerLogoWCC)
UI_TEST(UITestTuningAtelier, BlueprintsAndSellerManufacturerLogoFOOSE)
UI_TEST(UITestTuningAtelier, BlueprintsManufacturerLogoInNewMechanicScreenABT)
UI_TEST(UITestTuningAtelier, BlueprintsManufacturerLogoInNewMechanicScreenLB)
UI_TEST(UITestTuningAtelier, BlueprintsManufacturerLogoInNewMechanicScreenWCC)
UI_TEST(UITestTuningAtelier, BlueprintsManufacturerLogoInNewMechanicScreenFOOSE)

using Options = OfflineStockCarOptions;

namespace {

constexpr const char* kCustomizeButtonInGarage =
    "Screen-Garage/Content/CustomAndBrand/Btn-Customize";
constexpr const char* kCustomizeTile = "Tile-Customization";
constexpr const char* kCustomizeTileLock = "Tile-Customization/Lock_Extended";

constexpr const char* kFilterTabBrands = "Screen-CarShopFilters/Tabs/Brands";
constexpr const char* kFilterTabClasses = "Screen-CarShopFilters/Tabs/Classes";
constexpr const char* kFilterTabPromos = "Screen-CarShopFilters/Tabs/Promos";
// Ends with a slash because the names of the panel's children are appended to it directly.
constexpr const char* kShopInfo = "Screen-CarShop/SelectedCarInfo/";

// The dealer's marks of a car that is best for drag, drift or both, and a tile's badge.
const std::vector<std::string> kBestForNames = {"Screen-CarShop/BestFor/Drag/Label",
                                                "Screen-CarShop/BestFor/Drift/Label",
                                                "Screen-CarShop/BestFor/DragAndDrift/Label"};
const std::vector<std::string> kBadgeNames = {"Badge-Layer/Badge-Back/Label"};

// Looked up anew at each call, and null while the screen does not exist. Code that has waited in
// between should ask again rather than keep an old pointer.
CarShopScreen* Dealer() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<CarShopScreen>();
}

CarShopFiltersScreen* Filters() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<CarShopFiltersScreen>();
}

// The items of the tab shown, as the section made them.
std::vector<FilterItem*> ShownItems(const CarShopFiltersScreen& f) {
  std::vector<FilterItem*> items;
  // The three sections hold different item types, so a generic lambda serves them all. Only the
  // section that is currently selected adds items, which means an empty result stands for "no tab
  // selected" as well as for "tab not filled yet"; the caller polls until it is neither.
  auto take = [&](const auto& section) {
    if (f.SelectedSection() != section.get()) return;
    for (const auto& item : section->Items())
      if (item) items.push_back(item.get());
  };
  take(f._brandSection);
  take(f._classSection);
  take(f._promoSection);
  return items;
}

// The dealer is up, takes input and shows its chosen car.
bool DealerReady() {
  // Polled after each step that opens the dealer or returns to it. The null test comes first since
  // the screen may not exist yet, and the car's loading is part of the condition because scenarios
  // read the selected car straight afterwards.
  CarShopScreen* d = Dealer();
  return d && d->Shown() && !d->IsLoadingCar() &&
         DependencyInjector::Resolve<UIManager>()->IsInputEnabled();
}

// Takes the text on the object itself if there is one, otherwise the first active text below it. A
// null or inactive object gives null, so callers can pass the result of a failed search straight
// in.
UiText* ActiveText(SceneObject* o) {
  if (!o || !o->ActiveInHierarchy()) return nullptr;
  if (auto* t = o->GetComponent<UiText>()) return t;
  for (UiText* t : o->GetComponentsInChildren<UiText>())
    if (t->GameObject()->ActiveInHierarchy()) return t;
  return nullptr;
}

// The strings are taken by value because they are lowered in place. The cast to unsigned char is
// needed: std::tolower is undefined for negative values, which a plain char can hold for bytes
// above 127.
bool SameIgnoringCase(std::string a, std::string b) {
  auto lower = [](std::string& s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  lower(a);
  lower(b);
  return a == b;
}

std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The dealer's English texts of its promotions: the filter's items and the tiles' badges.
std::string PromoButton(const char* key) {
  return Localize(key);
}

// One seeded catalogue car: its model name and what sets it apart.
struct SeededCar {
  std::string model;
  // A plain function pointer, so the lambdas stored here cannot capture anything. Null has a
  // meaning of its own: Init then uses the model name as the car's badge. An empty function, as
  // for classCar and stockCar, leaves the car without a mark and without that badge.
  void (*mark)(Options&);
};

// The list comes to 38 cars: nine groups of three made by add, three custom ones, five tuned ones
// and three with a badge of their own. Init looks some of them up again by model name, so a
// renamed entry has to be renamed there too.
std::vector<SeededCar> SeededCars() {
  std::vector<SeededCar> cars;
  // Adds three cars numbered from 1, so the stem "newCar" gives newCar1, newCar2 and newCar3, all
  // with the same mark.
  auto add = [&cars](const char* stem, void (*mark)(Options&)) {
    for (int i = 1; i <= 3; ++i) cars.push_back({stem + std::to_string(i), mark});
  };
  add("brandCar",
      [](Options& o) { o.brandId = UITestTuningAtelier::CAR_BRAND_ID_SPECIFIED_FOR_TEST; });
  // Needs no mark, because Init gives the class and tier under test to every seeded car.
  add("classCar", [](Options&) {});
  add("bestForDragCar", [](Options& o) { o.bestForDrag = true; });
  add("bestForDriftCar", [](Options& o) { o.bestForDrift = true; });
  // Both flags are set, so these cars are candidates for the drag filter and for the drift filter.
  // That is why either scenario also accepts the combined label.
  add("bestForDragAndDriftCar", [](Options& o) { o.bestForDrag = o.bestForDrift = true; });
  cars.push_back({"customCarA", [](Options& o) {
                    o.variant = UITestTuningAtelier::CAR_CUSTOMIZATION_VARIANT_SPECIFIED_FOR_TEST;
                  }});
  cars.push_back({"customCarB", [](Options& o) { o.variant = wire::CustomizationVariant::B; }});
  cars.push_back({"customCarC", [](Options& o) { o.variant = wire::CustomizationVariant::C; }});
  cars.push_back({"tunedCarABT", [](Options& o) {
                    o.tuningAtelier = UITestTuningAtelier::CAR_TUNING_ATELIER_SPECIFIED_FOR_TEST;
                  }});
  cars.push_back({"tunedCarLB", [](Options& o) { o.tuningAtelier = wire::TuningAtelier::LB; }});
  cars.push_back({"tunedCarWCC", [](Options& o) { o.tuningAtelier = wire::TuningAtelier::WCC; }});
  cars.push_back(
      {"tunedCarFOOSE", [](Options& o) { o.tuningAtelier = wire::TuningAtelier::FOOSE; }});
  cars.push_back({"tunedCarTOFUGARAGE",
                  [](Options& o) { o.tuningAtelier = wire::TuningAtelier::TOFUGARAGE; }});
  add("newCar", [](Options& o) { o.isNew = true; });
  add("saleCar", [](Options& o) { o.onSale = true; });
  add("cratesOnlyCar", [](Options& o) { o.obtainableFromCratesOnly = true; });
  // The other-promo cars carry their own model name as their badge.
  for (int i = 1; i <= 3; ++i) cars.push_back({"otherCar" + std::to_string(i), nullptr});
  add("stockCar", [](Options&) {});
  return cars;
}

// The last part of a picture's name, as its file would be called.
std::string PictureBaseName(const std::string& picture) {
  // For "sprites/logos/LB" this gives "LB"; a name without a slash comes back whole. The part in
  // front is dropped, so callers that care about the folder must test it themselves, as
  // CheckLogoSprite does.
  const size_t slash = picture.rfind('/');
  return slash == std::string::npos ? picture : picture.substr(slash + 1);
}

}  // namespace

// One matching expectation is enough, and an empty list of expectations lets nothing pass. With
// "SALE" expected, the text "SALE 20%" passes as FoundContainsExpected but not as Exact. The
// comparison is case-sensitive, so callers bring the expected text into the right case first.
bool PromoTextJudgement::Passes(const std::string& found, const std::vector<std::string>& expected,
                                Compare how) {
  return std::any_of(expected.begin(), expected.end(), [&](const std::string& e) {
    switch (how) {
      case Compare::Exact:
        return found == e;
      case Compare::FoundContainsExpected:
        return found.find(e) != std::string::npos;
      case Compare::ExpectedContainsFound:
        // An empty badge shows no part of any text.
        return !found.empty() && e.find(found) != std::string::npos;
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    return false;
  });
}

// A tile misses when it shows texts and none of them passes; one good text among several clears
// it. A tile that shows no text is no miss here, and PromoWalk separately demands that at least
// one tile showed something.
bool PromoTextJudgement::Misses(const std::vector<std::string>& found,
                                const std::vector<std::string>& expected, Compare how) {
  if (found.empty()) return false;
  return std::none_of(found.begin(), found.end(),
                      [&](const std::string& text) { return Passes(text, expected, how); });
}

// Builds the whole starting state from nothing: an empty garage, the seeded catalogue cars, then
// five player cars made from them. The catalogue cars have to exist first because each player car
// is created from one. The garage is replaced, so cars the profile held before play no part in a
// scenario.
Routine UITestTuningAtelier::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  shopFilter = DependencyInjector::Resolve<CarsFilter>();
  // May be null if the resolved manager is of another kind, so the scenarios test it before they
  // replace the market's items.
  marketManager = Cast<OfflineMarketManager>(DependencyInjector::Resolve<MarketManager>());
  const Ptr<::Profile>& profile = settings->Profile();
  Check(profile != nullptr, "the offline profile");
  profile->PlayerCars = New<PlayerCars>(settings->Cars());
  std::map<std::string, Ptr<Cars::Car>> byModel;
  for (const SeededCar& seeded : SeededCars()) {
    Options o;
    // All seeded cars share one asset, the first stock car for testing, and differ only in name
    // and marks. That list must not be empty.
    o.assetName = OfflineModeManager::StockCarsForTesting().front();
    o.modelName = seeded.model;
    o.carClass = CAR_CLASS_SPECIFIED_FOR_TEST;
    o.tier = CAR_TIER_SPECIFIED_FOR_TEST;
    if (seeded.mark)
      seeded.mark(o);
    else
      o.badge = seeded.model;
    Ptr<Cars::Car> car = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(o);
    settings->Cars()->AddCar(car);
    byModel[seeded.model] = car;
    // Kept for the sales scenario, which takes these ids off the list of new cars again.
    if (o.isNew) newCarIds_.push_back(car->Id());
  }
  // operator[] would insert a null car for an unknown name, so the names used here must be spelled
  // exactly as in SeededCars.
  abt_PlayerCar =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(byModel["tunedCarABT"]);
  lb_PlayerCar =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(byModel["tunedCarLB"]);
  wcc_PlayerCar =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(byModel["tunedCarWCC"]);
  foose_PlayerCar = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(
      byModel["tunedCarFOOSE"]);
  playerCar =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(byModel["stockCar1"]);
  for (const Ptr<PlayerCar>& car :
       {abt_PlayerCar, lb_PlayerCar, wcc_PlayerCar, foose_PlayerCar, playerCar})
    profile->PlayerCars->Add(car);
  // The car is added before it is made current. This is only the starting choice: scenarios that
  // depend on the current car set their own with MakeCurrent.
  profile->PlayerCars->SetCurrentCar(abt_PlayerCar);
  co_return;
}

void UITestTuningAtelier::MakeCurrent(const Ptr<PlayerCar>& car) {
  settings->Profile()->PlayerCars->SetCurrentCar(car);
}

// Gives an empty string for a null car, a car without a stock car and a stock car without an
// atelier. The enumeration's name doubles as the expected name of the logo picture in the garage
// and on the lobby tile.
std::string UITestTuningAtelier::AtelierName(const Ptr<PlayerCar>& car) const {
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  std::optional<wire::TuningAtelier> atelier = stock ? stock->TuningAtelier() : std::nullopt;
  return atelier ? std::string(wire::EnumName(*atelier)) : std::string();
}

std::vector<Ptr<PlayerCar>>
UITestTuningAtelier::TemporaryRemoveAllCarsExceptPlayerCarFromStockAndTargetedCar(
    const Ptr<PlayerCar>& targetedPlayerCar) {
  // Leaves two cars: the current one and the targeted one. Callers must therefore make the stock
  // player car current first, or it would be removed with the rest. The removed cars are returned
  // so that ReturnTemporaryRemovedCars can add them back.
  PlayerCars& cars = *settings->Profile()->PlayerCars;
  const Ptr<PlayerCar> current = cars.CurrentCar();
  std::vector<Ptr<PlayerCar>> removed;
  // Collected first and removed in a second loop, because removing a car while walking the
  // garage's own list would change that list under the loop.
  for (const Ptr<PlayerCar>& car : cars.Items())
    if (car != targetedPlayerCar && car != current) removed.push_back(car);
  for (const Ptr<PlayerCar>& car : removed) cars.RemoveCar(car->Id());
  return removed;
}

void UITestTuningAtelier::ReturnTemporaryRemovedCars(
    const std::vector<Ptr<PlayerCar>>& playerCarsForRemoving) {
  for (const Ptr<PlayerCar>& car : playerCarsForRemoving) settings->Profile()->PlayerCars->Add(car);
}

// Finds the tile by what the player sees: an active object named Text-CarModel whose text is
// exactly the car's model name. From there it climbs the parents to the nearest CarTile. It looks
// once and does not wait, so the list must already be filled. Two cars with the same model name
// could not be told apart, which the seeded names avoid.
CarTile* UITestTuningAtelier::GetCarTileForTargetedPlayerCar(
    const Ptr<PlayerCar>& targetedPlayerCar) {
  const std::string model = targetedPlayerCar->ModelName();
  Runtime* runtime = Runtime::Current();
  // Both scenes are searched, the active one first, so it does not matter which of them holds the
  // tile's screen. Either may be null.
  for (Scene* scene : {runtime->ActiveScene(), runtime->PersistentScene()}) {
    if (!scene) continue;
    for (const auto& root : scene->Roots()) {
      if (!root || !root->ActiveInHierarchy()) continue;
      for (UiText* text : root->GetComponentsInChildren<UiText>()) {
        if (text->GameObject()->Name() != "Text-CarModel" || text->Text() != model ||
            !text->GameObject()->ActiveInHierarchy())
          continue;
        // Starts at the text's own object and ends at the root. A label without a tile above it
        // gives no result, and the search goes on with the next text.
        for (SceneObject* o = text->GameObject(); o; o = o->Parent())
          if (auto* tile = o->GetComponent<CarTile>()) return tile;
      }
    }
  }
  // Fail does not return, which is why no value follows it although the method has to return a
  // tile.
  Fail(Format("Not a single car model name text was found for car model name {0}.", model));
}

Routine UITestTuningAtelier::OpenGarage() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-MyCars");
  co_await WaitFor(New<SceneLoaded>("Garage"));
  co_await WaitScreenAppeared<GarageScreen>();
}

Routine UITestTuningAtelier::SelectInCarSelect(Ptr<PlayerCar> targetedPlayerCar) {
  co_await Press("Button-CarInfo");
  co_await WaitScreenAppeared<CarSelectScreen>();
  // The tile search below reads the list once and fails if the car is missing, so the tiles need
  // to be there before it runs.
  co_await Seconds{2};
  CarTile* tile = GetCarTileForTargetedPlayerCar(targetedPlayerCar);
  // Held by reference object, not by raw pointer, because frames pass during the press and the
  // delay. If the tile is destroyed meanwhile, the check below reports it before Find is called on
  // it.
  Ref<SceneObject> tileObject = tile->GameObject();
  co_await Press(tileObject.get());
  co_await Seconds{1};
  Check(tileObject != nullptr, "the pressed car tile stays");
  // Choosing a car takes two presses: the first on the tile, the second on the tile's child named
  // Selector. The second one leads back to the garage, which the last line waits for.
  co_await Press(tileObject->Find("Selector"));
  co_await WaitScreenAppeared<GarageScreen>();
}

// Waits for the object first, then for its picture, and reads the picture anew at each poll, so a
// logo that is set a little after the object appears still passes. Folder names are ignored, but
// the last part must match exactly, including case.
Routine UITestTuningAtelier::CheckLogoImage(std::string path, std::string name) {
  auto appeared = New<ObjectAppeared>(path);
  co_await WaitFor(appeared);
  Ref<SceneObject> object = appeared->Found();
  co_await WaitFor(New<Predicate>("LogoImage(" + path + ") is " + name, [object, name] {
    UiPicture* picture = object ? object->GetComponent<UiPicture>() : nullptr;
    return picture && PictureBaseName(picture->Picture()) == name;
  }));
}

// Stricter than CheckLogoImage, since the picture must also come from an atlas: "sprites/shop/ABT"
// passes for ABT, while "logos/ABT" keeps the wait going.
Routine UITestTuningAtelier::CheckLogoSprite(std::string path, std::string name) {
  auto appeared = New<ObjectAppeared>(path);
  co_await WaitFor(appeared);
  Ref<SceneObject> object = appeared->Found();
  co_await WaitFor(New<Predicate>("LogoSprite(" + path + ") is " + name, [object, name] {
    UiPicture* picture = object ? object->GetComponent<UiPicture>() : nullptr;
    if (!picture) return false;
    // An atlas sprite's picture is named after its atlas folder: "sprites/<atlas>/<name>".
    const std::string& shown = picture->Picture();
    return shown.starts_with("sprites/") && PictureBaseName(shown) == name;
  }));
}

// Reads whatever items the market holds at that moment, so callers set the current car and rebuild
// the item list before calling this.
Routine UITestTuningAtelier::OpenMarket() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Market");
  co_await WaitScreenAppeared<VMInventory>();
}

// Looks at every child of the logo holder, not only at the wanted one. For "duzi" the child
// "duzi-logo" must be visible and every other child hidden, so a leftover logo from the lot shown
// before is caught as well.
Routine UITestTuningAtelier::CheckManufacturerLogo(std::string path, std::string logoName) {
  Ref<SceneObject> parent = FindActiveObject(path);
  Check(parent != nullptr, "no active object at " + path);
  const std::string wanted = logoName + "-logo";
  for (const Ptr<SceneObject>& child : parent->Children()) {
    // Read once: a logo that shows up only later is as wrong as one that never does.
    const bool visible =
        child->ActiveInHierarchy() && UIRectVisibilityHelper::GetVisibility(child.get());
    const std::string name = child->Name();
    const bool shouldShow = name == wanted;
    // Both values are already fixed, so this either passes at once or can never pass. The wait
    // serves to name the child and the state it should have been in.
    co_await WaitFor(New<Predicate>(path + "/" + name + (shouldShow ? " is visible" : " is hidden"),
                                    [visible, shouldShow] { return visible == shouldShow; }));
  }
}

// Reads the label once, without waiting, so it belongs after a wait that shows the lot's details
// are up. If the object carries no text of its own, LabelText is asked for the same path.
void UITestTuningAtelier::CheckSellerLabel(const std::string& expected) {
  SceneObject* object = FindActiveObject(LABEL_SELLER_NAME);
  UiText* label = object ? object->GetComponent<UiText>() : nullptr;
  const std::string shown = label ? label->Text() : LabelText(LABEL_SELLER_NAME);
  Check(shown == expected,
        std::string(LABEL_SELLER_NAME) + " shows \"" + shown + "\", not \"" + expected + "\"");
}

// The lots are made for the car that is current at the time of the call, so MakeCurrent has to
// come first; otherwise they would belong to another car.
Ptr<List<Ptr<wire::MarketItem>>> UITestTuningAtelier::CreateMarketItems() {
  const int32_t carId = settings->Profile()->PlayerCars->CurrentCar()->CarId();
  struct Lot {
    wire::UpgradeCategory category;
    wire::UpgradeUnit unit;
    int64_t sellerId;
    const char* sellerName;
    std::optional<wire::UpgradeBrand> brand;
  };
  // The order is part of the contract with the scenarios, which press the lots as Element-0000 to
  // Element-0002. The first has a sponsor brand, the second has neither brand nor seller name and
  // is expected to show the car's atelier, and the third is sold by a user with an id and a name.
  const Lot lots[] = {
      {wire::UpgradeCategory::TIRES, wire::UpgradeUnit::UNIT_1, 0, "Duzi Tires",
       wire::UpgradeBrand::DUZI},
      {wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 0, "", std::nullopt},
      {wire::UpgradeCategory::DRIVETRAIN, wire::UpgradeUnit::UNIT_2, 123456, "UserName",
       std::nullopt},
  };
  auto items = New<List<Ptr<wire::MarketItem>>>();
  for (const Lot& lot : lots)
    items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateMarketItem(
        carId, 1, 2, lot.category, lot.unit, 1, 4096, 100, 1, lot.sellerId, lot.sellerName,
        lot.brand));
  return items;
}

// Checks the unbranded lot, Element-0001, for a car of the given atelier. Both the maker's and the
// seller's logo must be the atelier's, and the seller line must read the localized "labelSeller",
// a space and the same name. The logo argument is therefore both part of an object name and
// visible text.
Routine UITestTuningAtelier::CheckAtelierBlueprintsAndSellerManufacturerLogo(
    Ptr<PlayerCar> setCurrentCar, std::string logo) {
  MakeCurrent(setCurrentCar);
  if (marketManager) marketManager->RecreateMarketItemsList(CreateMarketItems());
  co_await OpenMarket();
  co_await Press("Element-0001");
  co_await CheckManufacturerLogo(PATH_BP_MANUFACT_LOGO, logo);
  co_await CheckManufacturerLogo(PATH_BP_SELLER_LOGO, logo);
  CheckSellerLabel(Localize("labelSeller") + " " + logo);
}

Routine UITestTuningAtelier::BlueprintsAndSellerManufacturerLogoLB() {
  co_await CheckAtelierBlueprintsAndSellerManufacturerLogo(lb_PlayerCar, LB);
}

Routine UITestTuningAtelier::BlueprintsAndSellerManufacturerLogoABT() {
  co_await CheckAtelierBlueprintsAndSellerManufacturerLogo(abt_PlayerCar, ABT);
}

Routine UITestTuningAtelier::BlueprintsAndSellerManufacturerLogoWCC() {
  co_await CheckAtelierBlueprintsAndSellerManufacturerLogo(wcc_PlayerCar, WCC);
}

Routine UITestTuningAtelier::BlueprintsAndSellerManufacturerLogoFOOSE() {
  co_await CheckAtelierBlueprintsAndSellerManufacturerLogo(foose_PlayerCar, FOOSE);
}

// Walks through all three lots on one open market screen, beginning with the atelier's own. The
// sponsor's and the user's lots are thus checked after an atelier logo was showing, which proves
// that the details change with the selection.
Routine UITestTuningAtelier::BlueprintsSponsorAndUserSellersAreNotChanged() {
  MakeCurrent(abt_PlayerCar);
  if (marketManager) marketManager->RecreateMarketItemsList(CreateMarketItems());
  co_await OpenMarket();
  co_await Press("Element-0001");
  co_await CheckManufacturerLogo(PATH_BP_MANUFACT_LOGO, ABT);
  CheckSellerLabel(Localize("labelSeller") + " ABT");
  co_await Press("Element-0000");
  co_await CheckManufacturerLogo(PATH_BP_MANUFACT_LOGO, "duzi");
  co_await CheckManufacturerLogo(PATH_BP_SELLER_LOGO, "duzi");
  CheckSellerLabel(Localize("labelSeller") + " Duzi Tires");
  co_await Press("Element-0002");
  co_await WaitFor(New<ObjectAppeared>(SELLER_FACE));
  // A user's name stands alone, without the "labelSeller" text in front that the atelier and the
  // sponsor get.
  CheckSellerLabel("UserName");
  // Only the seller is different on a user's lot: the blueprint has no brand, so its maker is
  // still shown as the car's atelier.
  co_await CheckManufacturerLogo(PATH_BP_MANUFACT_LOGO, ABT);
}

// Puts an engine blueprint for the current car into the profile, along with an improver made from
// that same blueprint. It uses the current car's id, so it must run after MakeCurrent, and it adds
// to the inventory already there instead of replacing it.
void UITestTuningAtelier::CreateInventoryItems() {
  const int32_t carId = settings->Profile()->PlayerCars->CurrentCar()->CarId();
  auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
  const Ptr<List<Ptr<wire::InventoryItem>>> items = settings->Profile()->InventoryItems();
  items->Add(blueprint);
  items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateImproverRedrawForBlueprint(
      *blueprint->UpgradeBlueprint()));
}

// The car, the inventory and the mechanic are prepared before the lobby is loaded, in that order,
// because the inventory is made for the current car. After that the way leads through the lobby's
// mechanic tile to the manage page.
Routine UITestTuningAtelier::CheckAtelierBlueprintsManufacturerLogoInNewMechanicScreen(
    Ptr<PlayerCar> setCurrentCar, std::string logo) {
  MakeCurrent(setCurrentCar);
  CreateInventoryItems();
  OfflineCrewPresets::AvailableMechanic();
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("Navigation/NavigationButtons/Button-2");
  co_await Press("Grid/Tile-Mechanic");
  co_await WaitScreenAppeared<MechanicScreen>();
  co_await Press("Screen-Mechanic/Content/Main/Works/Button-Manage");
  co_await Seconds{0.7f};
  // The manage page's new-blueprint slot holds the chosen blueprint's big card.
  co_await WaitFor(New<Predicate>("NewBlueprintLogo(" + logo + ")", [logo] {
    // The slot and image are searched again at each poll, so it does not matter if the card is
    // built or replaced during the wait. FindDeep's result is also tested for being active,
    // because a hidden image must not count as a shown logo.
    SceneObject* slot = FindActiveObject("ModifyAndCompare/Slot-NewBlueprint");
    SceneObject* image = slot ? slot->FindDeep("Image-Manufacture") : nullptr;
    UiPicture* picture =
        image && image->ActiveInHierarchy() ? image->GetComponent<UiPicture>() : nullptr;
    return picture && PictureBaseName(picture->Picture()) == logo;
  }));
}

Routine UITestTuningAtelier::BlueprintsManufacturerLogoInNewMechanicScreenABT() {
  co_await CheckAtelierBlueprintsManufacturerLogoInNewMechanicScreen(abt_PlayerCar, ABT);
}

Routine UITestTuningAtelier::BlueprintsManufacturerLogoInNewMechanicScreenLB() {
  co_await CheckAtelierBlueprintsManufacturerLogoInNewMechanicScreen(lb_PlayerCar, LB);
}

Routine UITestTuningAtelier::BlueprintsManufacturerLogoInNewMechanicScreenWCC() {
  co_await CheckAtelierBlueprintsManufacturerLogoInNewMechanicScreen(wcc_PlayerCar, WCC);
}

Routine UITestTuningAtelier::BlueprintsManufacturerLogoInNewMechanicScreenFOOSE() {
  co_await CheckAtelierBlueprintsManufacturerLogoInNewMechanicScreen(foose_PlayerCar, FOOSE);
}

Routine UITestTuningAtelier::CheckCustomizeBtnInGarage(bool isActive) {
  if (isActive)
    co_await WaitFor(New<ObjectAppeared>(kCustomizeButtonInGarage));
  else
    co_await WaitFor(New<ObjectDisappeared>(kCustomizeButtonInGarage));
}

// Tests the tile in two steps: its lock state, then what a press on it does. A locked tile must
// answer with a ticker that carries the tuning warning; an unlocked one must open the
// customization screen. In the unlocked case the lobby has been left when this returns, so nothing
// that needs the lobby may follow.
Routine UITestTuningAtelier::CheckCustomizeBtnInLobby(bool shouldBeLocked) {
  auto appeared = New<ObjectAppeared>(kCustomizeTile);
  co_await WaitFor(appeared);
  Ref<SceneObject> object = appeared->Found();
  co_await WaitFor(
      New<Predicate>(Format("Tile-Customization is {0}", shouldBeLocked ? "locked" : "unlocked"),
                     [object, shouldBeLocked] {
                       auto* tile = object ? object->GetComponent<LobbyTile>() : nullptr;
                       // One comparison covers both directions: the wait ends when the lock state
                       // equals the wanted one, whether that is true or false. A tile that has
                       // gone counts as not ready.
                       return tile && tile->IsExtendLocked() == shouldBeLocked;
                     }));
  co_await Press(kCustomizeTile);
  if (shouldBeLocked) {
    co_await WaitFor(New<ComponentAppeared<Ticker>>());
    co_await WaitFor(
        New<LabelTextAppeared>("Ticker/BG-Ticker/Text", Localize("labelTuningWarning")));
  } else {
    co_await WaitScreenAppeared<VMCustomizationMain>();
  }
}

// Starts on the stock car, switches to the atelier car through car select, and then checks the
// customize button in the garage and the tile in the lobby. The caller says whether styling should
// be locked: the scenarios pass false for ABT and true for LB, WCC and FOOSE.
Routine UITestTuningAtelier::CheckAtelierCarInGarage(Ptr<PlayerCar> targetedPlayerCar,
                                                     bool locked) {
  const std::string atelier = AtelierName(targetedPlayerCar);
  // Has to precede the removal below, which spares the current car and the target: the garage then
  // holds exactly the car to start from and the car to switch to.
  MakeCurrent(playerCar);
  std::vector<Ptr<PlayerCar>> removed =
      TemporaryRemoveAllCarsExceptPlayerCarFromStockAndTargetedCar(targetedPlayerCar);
  co_await OpenGarage();
  co_await SelectInCarSelect(targetedPlayerCar);
  // Compares the objects themselves, not their names or ids. Without this check an unlocked result
  // could also come from the stock car, had the switch not happened.
  Check(settings->Profile()->PlayerCars->CurrentCar() == targetedPlayerCar,
        "the car chosen in car select is the current car");
  // Whether the atelier locks the car's styling is the seeded atelier's, not the game's say.
  if (locked) {
    co_await CheckLogoImage(LOGO_GARAGE, atelier);
    co_await CheckCustomizeBtnInGarage(false);
  } else {
    co_await CheckCustomizeBtnInGarage(true);
  }
  co_await Press(TopPanelButtonBack);
  co_await Press("NavigationButtons/Button-2");
  if (locked) {
    co_await CheckLogoImage(LOGO_CUSTOMIZE_TILE, atelier);
    // This includes the press on the tile, so the logo has to be checked before it.
    co_await CheckCustomizeBtnInLobby(true);
  } else {
    co_await CheckCustomizeBtnInLobby(false);
  }
  ReturnTemporaryRemovedCars(removed);
  MakeCurrent(playerCar);
}

Routine UITestTuningAtelier::CheckABTCarInGarage() {
  co_await CheckAtelierCarInGarage(abt_PlayerCar, false);
}

Routine UITestTuningAtelier::CheckLBCarInGarage() {
  co_await CheckAtelierCarInGarage(lb_PlayerCar, true);
}

Routine UITestTuningAtelier::CheckWCCCarInGarage() {
  co_await CheckAtelierCarInGarage(wcc_PlayerCar, true);
}

Routine UITestTuningAtelier::CheckFOOSECarInGarage() {
  co_await CheckAtelierCarInGarage(foose_PlayerCar, true);
}

// Begins with the stock player car and switches to the ABT car, for which the customize button
// must be there and the tile's lock must be gone. The scenario then follows the tile into the
// Customization scene, so an unlocked look without a working way in would not pass.
Routine UITestTuningAtelier::ChangeCarFromAtelierToStock() {
  MakeCurrent(playerCar);
  std::vector<Ptr<PlayerCar>> removed =
      TemporaryRemoveAllCarsExceptPlayerCarFromStockAndTargetedCar(abt_PlayerCar);
  co_await OpenGarage();
  co_await SelectInCarSelect(abt_PlayerCar);
  co_await Seconds{2};
  co_await CheckCustomizeBtnInGarage(true);
  co_await Press(TopPanelButtonBack);
  co_await Press("NavigationButtons/Button-2");
  co_await WaitFor(New<ObjectDisappeared>(kCustomizeTileLock));
  co_await Press(kCustomizeTile);
  co_await WaitFor(New<SceneLoaded>("Customization"));
  co_await WaitScreenAppeared<VMCustomizationMain>();
  ReturnTemporaryRemovedCars(removed);
  MakeCurrent(playerCar);
}

// Uses a car with two conditions at once: an atelier that locks styling and a blown engine. The
// broken-car mark must stay off the customization tile while the lock still holds. The engine is
// set before the lobby is loaded, so the tile is built with both conditions in place.
Routine UITestTuningAtelier::NoBrockenCarIconOnCustomizationTile() {
  lb_PlayerCar->SetEngineBlown(true);
  MakeCurrent(lb_PlayerCar);
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
  co_await WaitFor(New<Predicate>("no active Tile-Customization/BrokenCar", [] {
    return !FindActiveObject("Tile-Customization/BrokenCar");
  }));
  co_await CheckCustomizeBtnInLobby(true);
}

// Sends the racer off for the three-hour event with the car of the given list element, then
// returns to the lobby page with the customization tile. The crew must have been set up
// beforehand, and the caller must know which car stands at that place in the list.
Routine UITestTuningAtelier::StartRacerWork(std::string carsListElement) {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-3");
  co_await Press("Panel-CREW/Racer");
  co_await WaitScreenAppeared<CrewRacerScreen>();
  co_await Press("Event3h");
  co_await Press("Button_ChangeCar");
  co_await Press(carsListElement);
  co_await Press("AdditionalBtns/Button_START");
  // The racer is away with the car: the send button gives way to the finish-now one.
  co_await WaitFor(New<ObjectAppeared>("Screen-CrewRacer/LowMenu/AdditionalBtns/Button_Finish"));
  co_await Press(TopPanelButtonBack);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
}

Routine UITestTuningAtelier::CkeckCustomizeTileAfterRacerSwitchCar(Ptr<PlayerCar> targetedPlayerCar,
                                                                   bool mustBeLocked) {
  const std::string atelier = AtelierName(targetedPlayerCar);
  MakeCurrent(playerCar);
  // With two cars left, the stock car and the target, the garage has just one car to go on with
  // once the racer has taken the stock one. More cars would leave open which becomes current.
  std::vector<Ptr<PlayerCar>> removed =
      TemporaryRemoveAllCarsExceptPlayerCarFromStockAndTargetedCar(targetedPlayerCar);
  // Done before StartRacerWork loads the lobby, so the racer is available when the crew page is
  // opened.
  OfflineCrewPresets::InitCrewMemberRacer();
  // The racer takes the current car, the stock one, and the garage goes on with the target.
  co_await StartRacerWork("Element-CarTile-Racer-0");
  // Without this the unlocked case would pass as well with the stock car left current.
  Check(settings->Profile()->PlayerCars->CurrentCar() == targetedPlayerCar,
        "the garage goes on with the atelier car while the racer is away");
  if (mustBeLocked) {
    co_await CheckLogoImage(LOGO_CUSTOMIZE_TILE, atelier);
    co_await CheckCustomizeBtnInLobby(true);
  } else {
    // The lock overlay is checked by its own object here, and the way in is followed until the
    // Customization scene has loaded, a step CheckCustomizeBtnInLobby does not wait for.
    co_await WaitFor(New<ObjectDisappeared>(kCustomizeTileLock));
    co_await Press(kCustomizeTile);
    co_await WaitFor(New<SceneLoaded>("Customization"));
    co_await WaitScreenAppeared<VMCustomizationMain>();
  }
  ReturnTemporaryRemovedCars(removed);
  MakeCurrent(playerCar);
}

Routine UITestTuningAtelier::CustomizeTileIsUnlockedAfterRacerSwitchCar() {
  co_await CkeckCustomizeTileAfterRacerSwitchCar(abt_PlayerCar, false);
}

Routine UITestTuningAtelier::CustomizeTileIsLockedAfterRacerSwitchCar() {
  co_await CkeckCustomizeTileAfterRacerSwitchCar(wcc_PlayerCar, true);
}

// --- The dealer's filters ---

Routine UITestTuningAtelier::OpenShop() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-CarsDealer");
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await WaitFor(New<Predicate>("the dealer is ready", [] { return DealerReady(); }));
}

Routine UITestTuningAtelier::OpenFilteringPanelTabByButtonName(std::string tabButtonName) {
  co_await OpenShop();
  co_await Press(UITestTuningAtelier::BTN_SHOP_FILTER);
  co_await WaitScreenAppeared<CarShopFiltersScreen>();
  co_await Press(tabButtonName);
  co_await WaitScreenAppeared<CarShopFiltersScreen>();
  // The screen was already up before the tab was pressed, so waiting for the screen says nothing
  // about the tab. Only a filled item list with input enabled shows that the tab can be used.
  co_await WaitFor(New<Predicate>("the filter's tab lists its items", [] {
    CarShopFiltersScreen* f = Filters();
    return f && !ShownItems(*f).empty() &&
           DependencyInjector::Resolve<UIManager>()->IsInputEnabled();
  }));
}

Routine UITestTuningAtelier::StartPromoFilteringByButtonLabelText(std::string labelText) {
  CarShopFiltersScreen* filters = Filters();
  Check(filters != nullptr, "the dealer's filters are open");
  UiText* found = nullptr;
  // Goes through the promo section's own items instead of all texts on screen, so the same words
  // elsewhere cannot be pressed by mistake. The text must match exactly, and inactive labels are
  // passed over.
  for (const Ref<PromoFilterItem>& item : filters->_promoSection->Items()) {
    UiText* label = item ? item->_descriptionLabel.get() : nullptr;
    if (!label || !label->GameObject()->ActiveInHierarchy() || label->Text() != labelText) continue;
    found = label;
    break;
  }
  if (!found) Fail(Format("Cannot find text component with specified text {0}.", labelText));
  // The press goes to the control on the label's object or the nearest above it.
  SceneObject* button = found->GameObject();
  while (button && !button->GetComponent<UiButton>()) button = button->Parent();
  if (!button) Fail(Format("Cannot find button with specified text {0}.", labelText));
  co_await Press(button);
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await WaitFor(New<Predicate>("the dealer is ready", [] { return DealerReady(); }));
}

// A second way to a promotion filter: the filter screen is opened through the UI manager instead
// of by a press, and its entries are searched. Like the other way it ends with the dealer ready,
// so PromoWalk can go on the same after either.
Routine UITestTuningAtelier::StartPromoFilteringOnClassFilterScreen(std::string labelText) {
  co_await OpenShop();
  auto uiManager = DependencyInjector::Resolve<UIManager>();
  uiManager->Open<VMFilterScreen>();
  co_await WaitScreenAppeared<VMFilterScreen>();
  co_await WaitFor(New<ObjectAppeared>("View-FilterScreen/Items/Content/Entry-0"));
  VMFilterScreen* screen = uiManager->GetScreen<VMFilterScreen>();
  SceneObject* entry = nullptr;
  // If the screen or its context is missing the loop is skipped, and the failure below reports
  // that no entry was found.
  if (VMFilterScreenContext* context = screen ? screen->ContextFilters() : nullptr) {
    for (int i = 0; i < context->ItemsList.Count() && !entry; ++i) {
      SceneObject* o =
          FindActiveObject("View-FilterScreen/Items/Content/Entry-" + std::to_string(i));
      UiText* label = o ? ActiveText(o->Find("Label")) : nullptr;
      // Entry-i on screen is taken to show item i of the context, so the same index serves both.
      // The item must be a best-for filter as well as carry the text; the loop's condition ends
      // the search at the first such entry.
      if (context->ItemsList[i]->IsBestForFilter() && label && label->Text() == labelText)
        entry = o;
    }
  }
  if (!entry) Fail(Format("Cannot find text component with specified text {0}.", labelText));
  co_await Press(entry);
  co_await WaitScreenDisappeared<VMFilterScreen>();
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await WaitFor(New<Predicate>("the dealer is ready", [] { return DealerReady(); }));
}

Routine UITestTuningAtelier::TestCarBrandFilteringInShopRoutine(std::string brandName) {
  co_await OpenFilteringPanelTabByButtonName(kFilterTabBrands);
  // The brand's item is the one whose icon is the brand's logo.
  std::vector<SceneObject*> icons;
  for (const Ref<BrandFilterItem>& item : Filters()->_brandSection->Items()) {
    UiPicture* icon = item ? item->_icon.get() : nullptr;
    // Items with brand id 0 are left out, as are those without an icon or with an inactive one, so
    // only items standing for a brand can match the logo.
    if (!icon || !icon->GameObject()->ActiveInHierarchy() || item->BrandId == 0) continue;
    if (PictureBaseName(icon->Picture()).find(brandName) != std::string::npos)
      icons.push_back(item->GameObject());
  }
  // None and several are both failures: with two matches it would be unclear which brand the press
  // should choose. The substring search makes this matter, since a short brand name may occur
  // inside another picture's name.
  if (icons.size() != 1)
    Fail(Format("Found {0} brand icons for {1} brand - must be only 1 icon.", icons.size(),
                brandName));
  co_await Press(icons.front());
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await WaitFor(New<Predicate>("the dealer is ready", [] { return DealerReady(); }));
  const std::string path = std::string(kShopInfo) + "BatchOptimizer/Text-CarBrand";
  SceneObject* brand = FindActiveObject(path);
  if (!brand) Fail(Format("Cannot find a game object with the name {0}.", "Text-CarBrand"));
  auto* text = brand->GetComponent<UiText>();
  if (!text)
    Fail(Format("Car brand game object {0} does not contain the Text component.", brand->Name()));
  const std::string localized = Localize(brandName);
  // An atelier's car keeps its maker's name; the atelier's filter lists it under the atelier.
  CarShopScreen* d = Dealer();
  Ptr<FilteredCar> shown = d ? d->SelectedCar() : nullptr;
  const auto atelier = shown && shown->Car() ? shown->Car()->TuningAtelier() : std::nullopt;
  // A car passes in one of two ways. With "ABT" as the brand, a car whose atelier is ABT is
  // accepted whatever maker its label names; any other car must show the localized brand name
  // itself. Upper and lower case are ignored in both.
  const bool atelierCar =
      atelier && SameIgnoringCase(std::string(wire::EnumName(*atelier)), brandName);
  if (!atelierCar && !SameIgnoringCase(text->Text(), localized))
    Fail(Format("Filtered car brand name {0} does not match the specified car brand name {1}.",
                text->Text(), localized));
}

Routine UITestTuningAtelier::TestCarClassAndTierFilteringInShopRoutine(wire::CarClass carClass,
                                                                       wire::Tier tier) {
  co_await OpenFilteringPanelTabByButtonName(kFilterTabClasses);
  // The class's item names the class and, below it, the tier.
  SceneObject* button = nullptr;
  for (const Ref<ClassFilterItem>& item : Filters()->_classSection->Items()) {
    // The item is matched by the class and tier it holds, not by its labels, so the search does
    // not depend on the language. Items without such a pair are skipped.
    if (!item || !item->CarClassTier) continue;
    if (item->CarClassTier->carClass == carClass && item->CarClassTier->tier == tier) {
      button = item->GameObject();
      break;
    }
  }
  if (!button)
    Fail(
        Format("Cannot find class and tier button game object with labels for class {0} and "
               "tier {1}.",
               wire::EnumName(carClass), wire::EnumName(tier)));
  co_await Press(button);
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await WaitFor(New<Predicate>("the dealer is ready", [] { return DealerReady(); }));
  CarShopScreen* d = Dealer();
  Ptr<FilteredCar> selected = d ? d->SelectedCar() : nullptr;
  if (!selected) Fail(Format("Cannot find a game object with the name {0}.", "CarClass"));
  const Ptr<Cars::Car>& car = selected->Car();
  // The selected car is tested first, with class and tier apart, so the message says which of the
  // two is wrong. The loop at the end then holds every listed tile to the same pair.
  if (car->Class() != carClass)
    Fail(Format("Filtered car class name {0} does not match the specified car class name {1}.",
                wire::EnumName(car->Class()), wire::EnumName(carClass)));
  if (car->Tier() != tier)
    Fail(Format("Filtered car tier name {0} does not match the specified car tier name {1}.",
                wire::EnumName(car->Tier()), wire::EnumName(tier)));
  for (CarTileShop* tile : d->tileList->ShownTiles())
    Check(tile->Entry()->Car()->Class() == carClass && tile->Entry()->Car()->Tier() == tier,
          "only the chosen class and tier are listed");
}

// The shared body of the promotion scenarios. It applies the filter, presses each listed tile in
// turn, gathers the texts seen and judges them after the walk. Labels are looked up on the
// dealer's screen and describe the selected car; badges are looked up inside the tile. An empty
// list of names switches that kind off.
Routine UITestTuningAtelier::PromoWalk(std::string targetedButtonLabelText,
                                       std::vector<std::string> expectedLabelTexts,
                                       std::vector<std::string> expectedLabelNames,
                                       std::vector<std::string> expectedBudgeTexts,
                                       std::vector<std::string> expectedBudgeNames,
                                       PromoTextJudgement::Compare badgeCompare) {
  using PromoTextJudgement::Compare;
  // Decided by the names to look at, not by the expected texts; a kind that is switched off
  // gathers nothing and cannot fail the scenario.
  const bool labels = !expectedLabelNames.empty(), badges = !expectedBudgeNames.empty();
  if (promoOnClassFilterScreen_) {
    co_await StartPromoFilteringOnClassFilterScreen(targetedButtonLabelText);
  } else {
    co_await OpenFilteringPanelTabByButtonName(kFilterTabPromos);
    co_await StartPromoFilteringByButtonLabelText(targetedButtonLabelText);
  }
  co_await Seconds{2};
  // Copied into references before the walk, because each tile costs more than two seconds of
  // waiting and the shown list may change meanwhile. A tile destroyed by then reads as null and is
  // skipped.
  std::vector<Ref<CarTileShop>> tiles;
  if (CarShopScreen* d = Dealer(); d && d->tileList)
    for (CarTileShop* tile : d->tileList->ShownTiles()) tiles.push_back(tile);
  if (tiles.empty()) Fail("Not a single car tile shop was found.");
  std::vector<std::vector<std::string>> labelTexts, badgeTexts;
  for (const Ref<CarTileShop>& tile : tiles) {
    if (!tile) continue;
    // The row switches off tiles far from its view: bring the tile there first.
    if (CarShopScreen* d = Dealer())
      d->tileList->snapList->SnapCenter(tile->Rect(), SnapList::SelectType::SnapImmediate);
    co_await NextFrame{};
    // The press makes this tile's car the selected one, so the best-for labels read afterwards
    // belong to it and not to the previous tile.
    co_await Press(tile->GameObject());
    co_await Seconds{2};
    std::vector<std::string> found;
    for (const std::string& name : expectedLabelNames)
      if (UiText* t = ActiveText(FindActiveObject(name))) found.push_back(t->Text());
    // Stored even when nothing was found, so every tile that was visited has its own entry and
    // back() below refers to this tile.
    if (labels) labelTexts.push_back(found);
    found.clear();
    for (const std::string& name : expectedBudgeNames)
      if (UiText* t = tile ? ActiveText(tile->GameObject()->Find(name)) : nullptr)
        found.push_back(t->Text());
    if (badges) badgeTexts.push_back(found);
    std::string seen;
    for (const auto* list :
         {labels ? &labelTexts.back() : nullptr, badges ? &badgeTexts.back() : nullptr})
      if (list)
        for (const std::string& t : *list) seen += " [" + t + "]";
    Log::Info(tile ? tile->GameObject()->Name() + " shows" + seen : std::string("a tile is gone"));
  }
  // A walk that found no text at all looked at the wrong objects: that is no pass.
  auto anyText = [](const std::vector<std::vector<std::string>>& lists) {
    return std::any_of(lists.begin(), lists.end(), [](const auto& l) { return !l.empty(); });
  };
  // Needed because Misses lets a tile without texts through: if all lists were empty, no tile
  // would miss and the scenario would pass without having seen anything.
  Check(anyText(labelTexts) || anyText(badgeTexts), "the listed cars show the promotion's texts");
  auto anyMisses = [](const std::vector<std::vector<std::string>>& lists,
                      const std::vector<std::string>& expected, Compare how) {
    // A single missing tile is enough. For three tiles showing "NEW", nothing and "SALE", with
    // exactly "NEW" expected, the first passes, the second does not count and the third makes the
    // result true.
    return std::any_of(lists.begin(), lists.end(), [&](const std::vector<std::string>& list) {
      return PromoTextJudgement::Misses(list, expected, how);
    });
  };
  const bool labelMiss = labels && anyMisses(labelTexts, expectedLabelTexts, Compare::Exact);
  const bool badgeMiss = badges && anyMisses(badgeTexts, expectedBudgeTexts, badgeCompare);
  // With labels and badges both asked for, the walk fails only if both kinds miss, so either one
  // can vouch for the filter. With one kind asked for, that one decides, as the other's miss is
  // false. The two callers below each ask for a single kind.
  const bool failed = labels && badges ? labelMiss && badgeMiss : labelMiss || badgeMiss;
  if (failed) Fail("Some objects dont have a label with expected texts.");
}

Routine UITestTuningAtelier::TestBestForDragOrDriftFilteringInShopByLabelTextRoutine(
    std::string targetedButtonLabelText, std::vector<std::string> expectedLabelTexts,
    std::vector<std::string> expectedLabelNames) {
  // An empty request is refused before any screen is opened. Without expected texts, every tile
  // that shows something would count as a miss, and the failure would point at the dealer instead
  // of at the call.
  if (targetedButtonLabelText.empty()) Fail("Targeted button label text does not specified.");
  if (expectedLabelTexts.empty()) Fail("Expected label texts does not specified.");
  co_await PromoWalk(targetedButtonLabelText, expectedLabelTexts, expectedLabelNames, {}, {},
                     PromoTextJudgement::Compare::Exact);
}

// Judges by the tiles' badges alone. The flag picks the comparison: true demands the whole text,
// false accepts a badge that contains the expected text. The sales scenario is the one that passes
// false.
Routine UITestTuningAtelier::TestPromoFilteringInShopByBudgeLabelTextRoutine(
    std::string targetedButtonLabelText, std::vector<std::string> expectedBudgeTexts,
    std::vector<std::string> expectedBudgeNames,
    bool requireFullEquivalenceOfBudgeTextToExpectedBudgeText) {
  if (targetedButtonLabelText.empty()) Fail("Targeted button label text does not specified.");
  if (expectedBudgeTexts.empty()) Fail("Expected label texts does not specified.");
  co_await PromoWalk(targetedButtonLabelText, {}, {}, expectedBudgeTexts, expectedBudgeNames,
                     requireFullEquivalenceOfBudgeTextToExpectedBudgeText
                         ? PromoTextJudgement::Compare::Exact
                         : PromoTextJudgement::Compare::FoundContainsExpected);
}

Routine UITestTuningAtelier::TestCarBrandFilteringInShop() {
  co_await TestCarBrandFilteringInShopRoutine(CAR_BRAND_NAME_SPECIFIED_FOR_TEST);
}

Routine UITestTuningAtelier::TestCarClassAndTierFilteringInShop() {
  co_await TestCarClassAndTierFilteringInShopRoutine(CAR_CLASS_SPECIFIED_FOR_TEST,
                                                     CAR_TIER_SPECIFIED_FOR_TEST);
}

Routine UITestTuningAtelier::TestBestForDragFilteringInShop() {
  co_await TestBestForDragOrDriftFilteringInShopByLabelTextRoutine(
      PromoButton("labelBestForDrag"),
      {Localize("labelBestForDrag"), Localize("labelBestForDragAndDrift")}, kBestForNames);
}

Routine UITestTuningAtelier::TestBestForDriftFilteringInShop() {
  co_await TestBestForDragOrDriftFilteringInShopByLabelTextRoutine(
      PromoButton("labelBestForDrift"),
      {Localize("labelBestForDrift"), Localize("labelBestForDragAndDrift")}, kBestForNames);
}

Routine UITestTuningAtelier::TestCustomAndTunedFilteringInShop() {
  // Two badge texts are accepted because the filter covers two kinds of seeded cars, those with a
  // customization variant and those with an atelier; a tile needs to show just one of them.
  co_await TestPromoFilteringInShopByBudgeLabelTextRoutine(
      PromoButton("buttonLabelCTPromo"),
      {Localize("labelCusomBuildMarker"), Localize("labelTuningAtelier")}, kBadgeNames, true);
}

Routine UITestTuningAtelier::TestNewCarsFilteringInShop() {
  co_await TestPromoFilteringInShopByBudgeLabelTextRoutine(
      PromoButton("buttonLabelNewCars"), {Localize("labelNewCar")}, kBadgeNames, true);
}

Routine UITestTuningAtelier::TestSalesFilteringInShop() {
  // The sales filter lets the new cars through as well, and a new car's tile shows its own
  // badge: here the seeded new cars are no longer new, so the list holds the cars on sale.
  for (int32_t id : newCarIds_) settings->Config()->NewCars()->Remove(id);
  // Read by PromoWalk, which then enters through VMFilterScreen instead of the promotions tab, so
  // it has to be set before the call below.
  promoOnClassFilterScreen_ = true;
  co_await TestPromoFilteringInShopByBudgeLabelTextRoutine(
      PromoButton("CardealerFiltersSpecialForYou"), {UpperCase(Localize("labelSaleDealer"))},
      kBadgeNames, false);
}

Routine UITestTuningAtelier::TestCratesOnlyFilteringInShop() {
  co_await TestPromoFilteringInShopByBudgeLabelTextRoutine(
      PromoButton("buttonLabelCrateOnly"), {Localize("labelOutOfStock")}, kBadgeNames, true);
}

Routine UITestTuningAtelier::TestOtherFilteringInShop() {
  // These three texts are the model names of the cars seeded without a mark, which Init also gave
  // them as badges. Renaming those cars means changing the list here.
  co_await TestPromoFilteringInShopByBudgeLabelTextRoutine(PromoButton("buttonLabelOtherPromo"),
                                                           {"otherCar1", "otherCar2", "otherCar3"},
                                                           kBadgeNames, true);
}

Routine UITestTuningAtelier::AtelierCarsFilteredByBrandAndSwitching() {
  co_await TestCarBrandFilteringInShopRoutine(CAR_BRAND_NAME_SPECIFIED_FOR_TEST);
  // The preview names the atelier exactly for an atelier's car (the dealer lists the ABT
  // brand's cars and the ABT atelier's together).
  CarShopScreen* d = Dealer();
  Ptr<FilteredCar> shown = d ? d->SelectedCar() : nullptr;
  // Read from the selected car before the preview is opened, because the filter lets through both
  // kinds of car and the expected label depends on which one is selected: the atelier's line for
  // an atelier car, no label at all for another.
  const bool atelierCar = shown && shown->Car() && shown->Car()->TuningAtelier().has_value();
  co_await Press("Screen-CarShop/Actions/Button-CarPreview");
  co_await WaitScreenAppeared<CarShopPreviewScreen>();
  if (atelierCar)
    co_await WaitFor(New<LabelTextAppeared>(
        LABEL_CAR_PREVIEW, std::string("Designed by ") + CAR_BRAND_NAME_SPECIFIED_FOR_TEST));
  else
    co_await WaitFor(New<ObjectDisappeared>(LABEL_CAR_PREVIEW));
}

// Checks a car that has a customization variant, custom builds and the ABT atelier together. The
// dealer must present it as an atelier car: the badge names the tuning atelier, the custom-build
// panel stays away, and the logo and design label are ABT's.
Routine UITestTuningAtelier::ABTCustomBuild() {
  Options o;
  o.assetName = "bmw_m4";
  o.modelName = "Test ABT&CB Car";
  o.variant = wire::CustomizationVariant::R;
  o.tuningAtelier = wire::TuningAtelier::ABT;
  o.hasCustomBuilds = true;
  o.carClass = wire::CarClass::STREET_RACER;
  o.tier = wire::Tier::STREET;
  Ptr<Cars::Car> car = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(o);
  // Added to the catalogue before the lobby and the dealer are opened, so the dealer can list it.
  // It joins the cars seeded by Init and is found again by its id.
  settings->Cars()->AddCar(car);
  settings->Profile()->SetFunds(100);
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
  // Ateliers that no car has: the dealer falls back to every car it sells. Set before the press,
  // since the dealer reads its filter as it opens, within the press's frame.
  shopFilter->SetTuningAteliersFilter(std::vector<int32_t>{1001, 1002});
  co_await Press("Tile-CarsDealer");
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await WaitFor(New<Predicate>("the dealer is ready", [] { return DealerReady(); }));
  // Offline ids are negative: the tile's name holds two dashes in a row. The dealer gives an
  // atelier car's custom builds no tile of their own: the car's tile stands for them.
  const std::string tile = std::string(BTN_CAR_IN_SHOP) + std::to_string(car->Id());
  // The tile is first looked up among the shown tiles because its rectangle is needed for
  // scrolling; the presses and checks after that go by the tile's name.
  CarShopScreen* d = Dealer();
  Check(d && d->tileList, "the dealer lists its cars");
  CarTileShop* shown = nullptr;
  for (CarTileShop* t : d->tileList->ShownTiles())
    if (t->GameObject()->Name() == tile) shown = t;
  Check(shown != nullptr, "the dealer lists " + tile);
  // The row switches off tiles far from its view, as a player's scroll would bring it there.
  d->tileList->snapList->SnapCenter(shown->Rect(), SnapList::SelectType::SnapImmediate);
  co_await NextFrame{};
  co_await Press(tile);
  co_await WaitFor(New<ObjectAppeared>(tile + "/Badge-Layer/Badge-Back"));
  co_await AssertLabel(tile + "/Badge-Layer/Badge-Back/Label", Localize("labelTuningAtelier"));
  // The variant and the custom builds would each be grounds for this panel, so its absence shows
  // that the atelier takes precedence.
  co_await WaitFor(New<ObjectDisappeared>(std::string(kShopInfo) + "CustomBuild"));
  co_await WaitFor(New<ObjectAppeared>(tile + "/Label-Rank"));
  co_await CheckLogoSprite(LOGO_SHOP, ABT);
  co_await WaitFor(New<ObjectAppeared>(LABEL_CAR_SHOP));
  co_await AssertLabel(LABEL_CAR_SHOP, Localize(LABEL_DESIGN_ABT));
}
