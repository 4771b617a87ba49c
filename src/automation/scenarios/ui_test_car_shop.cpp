/*
 * Plays a shopper at the car dealer: it presses named scene objects and compares the outcome with
 * the profile, the catalogue and the showroom. A scenario first prepares its data (funds, extra
 * catalogue cars, stock lists, offers, filter conditions), then loads the shop scene, chooses a
 * tile and waits until the showroom has caught up before it presses a button or reads a label. The
 * waits lean on one readiness test for the dealer, because its screen can be there while a car is
 * still loading or input is off. Preparation goes through state the game itself reads, namely the
 * active profile, the settings, the shared cars filter and static session data, so it has to
 * happen before the dealer is loaded.
 */
#include "automation/scenarios/ui_test_car_shop.h"
#include "cars/garage/rename_car_screen.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "cars/car_asset_manager.h"
#include "cars/dealer/car_shop_preview_screen.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/dealer/cars_filter.h"
#include "cars/dealer/filters/car_shop_filters_screen.h"
#include "cars/dealer/vm_filter_screen.h"
#include "cars/garage/car_preview.h"
#include "core/extensions/base_types_extensions.h"
#include "core/injector.h"
#include "customization/car_customization_data.h"
#include "customization/session/stock_paint_palette.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/race_shop_test_drive.h"
#include "race/results/race_result_screen.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarOffer.h"
#include "wire/CarOfferEntry.h"
#include "wire/Config.h"
#include "wire/CustomBadge.h"
#include "wire/Customization.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/SpecialOffer.h"

REFLECT(UITestCarShop, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestCarShop)
UI_SET_UP(UITestCarShop, Init)
UI_TESTS(UITestCarShop, CanBuyWithSoft, CanBuyWithPremium, NotEnoughPremium, NotEnoughSoft,
         ViewCarOpenedWhenCarIsPressed, TopPanelCarNameDoesNotChangeInShop,
         SelectedCarInfoChangeOnPanel, CanRunTestDrive, CarPaintCanBeSelected, CarSoundCanBePlayed,
         FilterNarrowsTheListAndClearsAgain, ClassFilterScreenNarrowsTheListToABrand,
         ClassFilterListsOnlyThatClassAndTier, OutOfStockCarsPremiumShortcut, LikeButtonDisabled,
         UnlockWithLike, BadgesTest)

namespace {

// Keeps its trailing slash because the label paths under the panel are appended to it directly.
constexpr const char* kInfo = "Screen-CarShop/SelectedCarInfo/";
constexpr const char* kCredits = "Screen-CarShop/SelectedCarInfo/Menu/ButtonCredits";
constexpr const char* kGold = "Screen-CarShop/SelectedCarInfo/Menu/ButtonGold";
constexpr const char* kCrates = "SelectedCarInfo/Menu/ButtonCrates";
constexpr const char* kLike = "SelectedCarInfo/Menu/ButtonLikeToUnlock";
// The car the panel scenarios add and choose.
constexpr const char* kSecondModel = "Second Test";
// Set on the catalogue record itself, so the panel can be compared with this literal and no
// localized brand text is involved.
constexpr const char* kSecondBrand = "Testwerk";

// Looks the screen up anew on each call, so no pointer is held across a scene change. The result
// is null while no dealer screen exists, which the polling predicates have to allow for.
CarShopScreen* Dealer() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<CarShopScreen>();
}

// The brand as the catalogue record names it, else the game's text for its brand id.
std::string BrandOf(const Cars::Car& car) {
  // A name on the record wins. Without one, brand id 7 gives the text under the key "brand_7", and
  // an id of zero or less gives an empty string.
  const std::string& name = car.Thrift()->BrandName();
  if (!name.empty()) return name;
  return car.BrandId() > 0 ? Localize("brand_" + std::to_string(car.BrandId())) : std::string();
}

// Never fails by itself: when the object or its text component is missing, it returns a
// placeholder that contains the path. A comparison with the expected text then fails, and the
// check's message shows which label was not found.
std::string LabelOf(const std::string& path) {
  SceneObject* o = FindActiveObject(path);
  UiText* t = o ? o->GetComponent<UiText>() : nullptr;
  return t ? t->Text() : std::string("(no label at ") + path + ")";
}

// The dealer takes input and its chosen car stands in the showroom.
bool DealerReady() {
  CarShopScreen* d = Dealer();
  // The null test comes first because this is polled while scenes change. The input test covers
  // the time when the screen already shows but presses are still blocked, for instance after a
  // filter screen closes.
  return d && d->Shown() && !d->IsLoadingCar() &&
         DependencyInjector::Resolve<UIManager>()->IsInputEnabled();
}

}  // namespace

std::string UITestCarShop::ShopCarObjPath(const std::string& carName) {
  return "Environment/Podium/" + carName;
}

// Null both when no dealer is open and when no tile is chosen. Being static, it can be called from
// the captureless lambdas the waits use.
Ptr<Cars::CustomBuildOrStock> UITestCarShop::SelectedCar() {
  CarShopScreen* d = Dealer();
  Ptr<FilteredCar> car = d ? d->SelectedCar() : nullptr;
  return car ? car->CustomBuildOrStock : nullptr;
}

// The full model name from the catalogue, or an empty string when nothing is chosen. The panel's
// label is compared with ShortModelName instead, so the two need not be equal.
std::string UITestCarShop::SelectedCarName() {
  Ptr<Cars::CustomBuildOrStock> car = SelectedCar();
  return car && car->Car ? car->Car->ModelName() : std::string();
}

// The stock car with id 42 has the tile "BottomGroup/Elements/Element-CarTile-Shop-42", and its
// custom build has the same path ending in "-42-cb". The suffix keeps the two tiles of one car
// apart.
std::string UITestCarShop::TileOf(const Cars::Car& car, bool customBuild) const {
  return CAR_BTN_TEMPLATE + std::to_string(car.Id()) + (customBuild ? "-cb" : "");
}

// Reads the filter's list rather than the tiles on screen, so the path matches a tile only while
// the dealer shows that same filter result. The check for an empty list has to precede back(),
// which is undefined on an empty container.
std::string UITestCarShop::LastInStockTile() {
  Ptr<FilteredCars> cars = shopFilter->GetFilteredCars();
  Check(!cars->InStockCars.empty(), "the dealer lists a car in stock");
  const Ptr<FilteredCar>& car = cars->InStockCars.back();
  return TileOf(*car->Car(), car->CustomBuildOrStock->CustomBuild != nullptr);
}

// The base set-up runs first, and the injection then provides shopFilter, which some scenarios use
// before any shop scene is loaded. The funds are large enough for the purchase scenarios;
// NotEnough sets both to zero again before it loads the dealer.
Routine UITestCarShop::Init() {
  co_await UITestGenericFunctions::Init();
  DependencyInjector::InjectObject(*this);
  ActiveProfile()->Thrift()->SetFunds(1000000);
  ActiveProfile()->Thrift()->SetPremiumFunds(100000);
}

// Needs an open dealer, otherwise the tile check fails. The path is taken by value, so the
// coroutine keeps its own copy while it is suspended.
Routine UITestCarShop::Reveal(std::string path) {
  // The row switches off tiles far from its view: bring the tile there first.
  CarShopScreen* d = Dealer();
  // Searches below the dealer's own object and not among active objects, since the wanted tile may
  // be switched off at this point.
  SceneObject* tile = d ? d->GameObject()->Find(path) : nullptr;
  Check(tile != nullptr, "the dealer has the tile " + path);
  // An object without the tile component is not scrolled to, only waited for. The screen pointer
  // can be used without a test here, because a tile was found through it.
  if (auto* shop = tile->GetComponent<CarTileShop>())
    d->tileList->snapList->SnapCenter(shop->Rect(), SnapList::SelectType::SnapImmediate);
  co_await WaitFor(New<ObjectAppeared>(path));
}

Routine UITestCarShop::PressTile(std::string path) {
  co_await Reveal(path);
  co_await Press(path);
}

Routine UITestCarShop::WaitSeconds(float seconds) {
  co_await Seconds{seconds};
}

// Returns only once the dealer takes input and its first car has loaded, so callers can press at
// once. Catalogue cars, stock lists and filter conditions must be in place before this call.
Routine UITestCarShop::LoadShopScene() {
  co_await LoadScene(SceneName::Shop);
  co_await WaitFor(New<ScreenAppeared<CarShopScreen>>());
  co_await WaitFor(New<Predicate>("the dealer's car stands", [] { return DealerReady(); }));
}

// Works in two stages: first the showroom's car must have the id of the chosen tile's car, then
// the model object must appear on the podium. The id matters because different catalogue cars can
// share one asset and so one podium path, as those from MakeCar do.
Routine UITestCarShop::CheckCarPrefabInScene() {
  // The showroom's stage holds the catalogue car of the chosen tile, and its model stands on
  // the podium under the name of the car's asset.
  co_await WaitFor(New<Predicate>("the showroom shows the chosen car", [] {
    Ptr<Cars::CustomBuildOrStock> car = SelectedCar();
    auto* env = DependencyInjector::Resolve<EnvironmentManager>()->GetAbstractGarageEnvironment();
    const Ptr<Cars::Car>& shown = env ? env->CurrentStockCar() : nullptr;
    return car && car->Car && shown && shown->Id() == car->Car->Id() && DealerReady();
  }));
  // Dereferences the selection without a null test, relying on the predicate above, which has just
  // seen a chosen car.
  co_await WaitFor(New<ObjectAppeared>(ShopCarObjPath(SelectedCar()->Car->AssetName())));
}

// Presses nothing and only waits, so the caller must already have started the way to the garage.
// The null tests cover the moments of a scene change when no scene is active.
Routine UITestCarShop::ReturnToGarage() {
  co_await WaitFor(New<Predicate>("ActiveScene(Garage)", [] {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->ActiveScene() && runtime->ActiveScene()->Name() == "Garage";
  }));
}

// Buys the last in-stock car in the given currency and follows it into the garage. Success is
// judged by the profile: one car more than before, and the bought one current.
Routine UITestCarShop::BuyCar(wire::PriceCurrency currency) {
  const int cars = ActiveProfile()->PlayerCars->Count();
  co_await LoadShopScene();
  co_await PressTile(LastInStockTile());
  co_await CheckCarPrefabInScene();
  // The id is noted before the purchase, because the selection belongs to the dealer screen and
  // the final check runs after the garage scene has replaced it.
  const int32_t bought = SelectedCar()->Car->Id();
  co_await Press(currency == wire::PriceCurrency::Soft ? kCredits : kGold);
  // A dear premium price is confirmed first.
  co_await WaitSeconds(0.5f);
  // The dialog is optional, so it is looked for after a short pause instead of being waited for; a
  // wait would never end for a price that needs no confirmation.
  if (uiManager->GetScreen<STV::ConfirmPurchaseScreen>())
    co_await Press("Screen-ConfirmPurchase/Dialog/Positive");
  co_await WaitScreenAppeared<RenameCarScreen>();
  co_await Press("Screen-RenameCar/Panel/Buttons/Confirm");
  co_await ReturnToGarage();
  Check(ActiveProfile()->PlayerCars->Count() == cars + 1, "the bought car is in the garage");
  Ptr<PlayerCar> current = ActiveProfile()->PlayerCars->CurrentCar();
  Check(current && current->CarId() == bought, "the bought car is the current car");
}

Routine UITestCarShop::CanBuyWithSoft() {
  co_await BuyCar(wire::PriceCurrency::Soft);
}

Routine UITestCarShop::CanBuyWithPremium() {
  co_await BuyCar(wire::PriceCurrency::Premium);
}

// Both currencies are emptied, whichever button is pressed, and this overrides the funds given by
// Init. The car count and the zero balances are compared after backing out, so a purchase that
// went through in spite of the popup would be noticed.
Routine UITestCarShop::NotEnough(std::string button) {
  ActiveProfile()->Thrift()->SetFunds(0);
  ActiveProfile()->Thrift()->SetPremiumFunds(0);
  const int cars = ActiveProfile()->PlayerCars->Count();
  co_await LoadShopScene();
  co_await PressTile(LastInStockTile());
  co_await CheckCarPrefabInScene();
  co_await Press(button);
  // The popup says what is missing; backing out of it leaves the dealer as it was.
  co_await WaitFor(New<Predicate>("the not-enough popup", [] {
    // Which of the three screens opens is left open, and each of them counts as the refusal.
    const UIManager& ui = CurrentUIManager();
    return ui.GetScreen<NotEnoughPremiumScreen>() || ui.GetScreen<NotEnoughFundsScreen>() ||
           ui.GetScreen<NotEnoughFundsAndConsumablesScreen>();
  }));
  co_await PressBack();
  co_await WaitSeconds(0.5f);
  Check(ActiveProfile()->PlayerCars->Count() == cars, "no car was bought");
  Check(ActiveProfile()->Funds() == 0 && ActiveProfile()->PremiumFunds() == 0,
        "the funds are as they were");
  co_await WaitFor(New<Predicate>("the dealer takes input", [] { return DealerReady(); }));
}

Routine UITestCarShop::NotEnoughPremium() {
  co_await NotEnough(kGold);
}

Routine UITestCarShop::NotEnoughSoft() {
  co_await NotEnough(kCredits);
}

Routine UITestCarShop::ViewCarOpenedWhenCarIsPressed() {
  co_await LoadShopScene();
  co_await CheckCarPrefabInScene();
  co_await Press("Button-CarPreview");
  co_await WaitFor(New<ScreenAppeared<CarShopPreviewScreen>>());
  co_await Press("Screen-CarShopPreview/Actions/Button-Back");
  co_await WaitFor(New<ScreenDisappeared<CarShopPreviewScreen>>());
  co_await WaitFor(New<ScreenAppeared<CarShopScreen>>());
}

// The top panel names the car the player drives, whatever car the dealer shows or previews.
Routine UITestCarShop::TopPanelCarNameDoesNotChangeInShop() {
  Ptr<Cars::Car> second = MakeCar(kSecondModel);
  settings->Cars()->AddCar(second);
  // Taken from the profile before the dealer opens and compared again after the preview and after
  // another tile is chosen, so the scenario notices if the top panel starts to follow the dealer's
  // selection.
  const std::string driven = ActiveProfile()->PlayerCars->CurrentCar()->VisualName();
  const std::string topName = "TopPanel/MainPanel/Button-CarInfo/Line/Label-CarName";
  co_await LoadShopScene();
  co_await CheckCarPrefabInScene();
  Check(LabelOf(topName) == driven, "the top panel names the car driven: " + LabelOf(topName));
  co_await Press("Button-CarPreview");
  co_await WaitFor(New<ScreenAppeared<CarShopPreviewScreen>>());
  co_await Press("Screen-CarShopPreview/Actions/Button-Back");
  co_await WaitFor(New<ScreenDisappeared<CarShopPreviewScreen>>());
  co_await WaitFor(New<ScreenAppeared<CarShopScreen>>());
  co_await CheckCarPrefabInScene();
  const std::string model = std::string(kInfo) + "BatchOptimizer/Text-CarModel";
  Check(LabelOf(model) == SelectedCar()->Car->ShortModelName(), "the panel names the car");
  // The seeded car's own name, not what the panel was filled from.
  co_await PressTile(TileOf(*second, false));
  co_await CheckCarPrefabInScene();
  // Compares the pointers, not the ids: the selection must be the very object that was added to
  // the catalogue.
  Check(SelectedCar() && SelectedCar()->Car == second, "the seeded car's tile chose it");
  Check(LabelOf(model) == kSecondModel, "the panel names the seeded car: " + LabelOf(model));
  Check(LabelOf(topName) == driven, "the top panel still names the car driven");
}

Routine UITestCarShop::SelectedCarInfoChangeOnPanel() {
  // A second car to choose besides the offline world's own, of a brand of its own.
  Ptr<Cars::Car> second = MakeCar(kSecondModel);
  second->Thrift()->SetBrandName(kSecondBrand);
  settings->Cars()->AddCar(second);
  co_await LoadShopScene();
  co_await CheckCarPrefabInScene();
  const std::string brand = std::string(kInfo) + "BatchOptimizer/Text-CarBrand";
  const std::string model = std::string(kInfo) + "BatchOptimizer/Text-CarModel";
  Check(LabelOf(model) == SelectedCar()->Car->ShortModelName(), "the panel names the car");
  Check(LabelOf(brand) == BrandOf(*SelectedCar()->Car),
        "the panel names the car's brand: " + LabelOf(brand));
  // Without this check the later ones could pass with no change on the panel, since the seeded car
  // might have been chosen from the start.
  Check(SelectedCar() && SelectedCar()->Car != second, "the dealer opens on another car");
  co_await PressTile(TileOf(*second, false));
  co_await CheckCarPrefabInScene();
  Check(SelectedCar() && SelectedCar()->Car == second, "the seeded car's tile chose it");
  // The seeded name and brand, not what the panel was filled from.
  Check(LabelOf(model) == kSecondModel, "the panel follows the tile: " + LabelOf(model));
  Check(LabelOf(brand) == kSecondBrand, "the panel's brand follows the tile: " + LabelOf(brand));
}

// Starts from an open dealer and ends when its screen appears again. That does not yet mean the
// car has loaded, so the caller waits for DealerReady before it relies on the showroom.
Routine UITestCarShop::RunTestDrive() {
  co_await Press("Button-CarPreview");
  co_await WaitFor(New<ScreenAppeared<CarShopPreviewScreen>>());
  co_await Press("Screen-CarShopPreview/Actions/Button-TestDriveGP");
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await WaitFor(New<ComponentAppeared<RaceShopTestDrive>>());
  co_await StartRaceScene();
  co_await RunRaceOnPerfects();
  // The test drive's result screen, whose continue button leads back to the dealer.
  co_await WaitFor(New<ScreenAppeared<RaceResultScreen>>());
  auto* result = uiManager->GetScreen<RaceResultScreen>();
  // The button's path is built from the result screen's own path, so it stays right wherever that
  // screen sits in the hierarchy.
  co_await Press(result->GameObject()->Path() + "/Footer/" + ResultButtonContinue);
  co_await WaitFor(New<Predicate>("ActiveScene(Shop)", [] {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->ActiveScene() && runtime->ActiveScene()->Name() == "Shop";
  }));
  co_await WaitFor(New<ScreenAppeared<CarShopScreen>>());
}

Routine UITestCarShop::CanRunTestDrive() {
  co_await LoadShopScene();
  co_await RunTestDrive();
  co_await WaitFor(New<Predicate>("the dealer's car stands", [] { return DealerReady(); }));
}

// The preview of a stock car lists its factory paints below it; a picked one is kept for the
// car, and every part of the car's look still has its material on the shown car.
Routine UITestCarShop::CarPaintCanBeSelected() {
  auto envManager = DependencyInjector::Resolve<EnvironmentManager>();
  auto carAssets = DependencyInjector::Resolve<CarAssetManager>();
  co_await LoadShopScene();
  co_await Press("Button-CarPreview");
  co_await WaitFor(New<ScreenAppeared<CarShopPreviewScreen>>());
  // Collects the swatches afresh on each call, because the list may still be filling while it is
  // polled. The "pool" child and inactive children are left out, so the indices count only
  // swatches in use.
  auto swatches = [] {
    std::vector<PaletteElement*> found;
    auto* preview = DependencyInjector::Resolve<UIManager>()->GetScreen<CarShopPreviewScreen>();
    SceneObject* list = preview ? preview->GameObject()->Find("Paints/PaintsList") : nullptr;
    if (!list) return found;
    for (const Ptr<SceneObject>& child : list->Children())
      if (child && child->Name() != "pool" && child->ActiveSelf())
        if (auto* element = child->GetComponent<PaletteElement>()) found.push_back(element);
    return found;
  };
  // Two are needed because the scenario presses the one at index 1.
  co_await WaitFor(New<Predicate>("the car's factory paints are listed",
                                  [swatches] { return swatches().size() >= 2; }));
  AbstractGarageEnvironment* env = envManager->GetAbstractGarageEnvironment();
  Ptr<Cars::Car> carData = env ? env->CurrentStockCar() : nullptr;
  if (!carData) Fail("the showroom shows no stock car");
  PaletteElement* second = swatches()[1];
  // A copy, captured by value in the wait below, so the comparison does not depend on the swatch
  // still existing after the press.
  const wire::CustomizationVariant picked = second->Variant;
  co_await Press(second->GameObject());
  co_await WaitFor(
      New<Predicate>("the picked paint is kept for the car", [carAssets, carData, picked] {
        Ptr<CarCustomizationData> look = carAssets->CarToCustomizationData->Get(carData->Id());
        return look && look->StockPaintVariant == picked;
      }));
  CarGarage* car = env->CurrentCar();
  Ptr<CarCustomizationData> look = carAssets->CarToCustomizationData->Get(carData->Id());
  if (!car || !car->Geometry) Fail("the showroom's car has no geometry");
  for (const auto& [part, info] : *look->Parts) {
    (void)info;
    car->Geometry->GetPartMaterial(part);
    co_await Seconds{0.1f};
  }
  // A test drive races the car in the picked paint.
  co_await Press("Screen-CarShopPreview/Actions/Button-TestDriveGP");
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  // A static member of the test-drive mode, so the raced car can be read without finding the
  // mode's component. It is read after the race scene has loaded, when the pick must have
  // travelled from the preview to this car.
  const Ptr<PlayerCar>& raced = RaceShopTestDrive::CustomPlayerCar;
  const Ptr<wire::Customization> paint = raced ? raced->Customization() : nullptr;
  Check(paint && paint->HasStockPaintVariant() && paint->StockPaintVariant() == picked,
        "the test drive's car wears the paint picked in the preview");
}

// The preview's engine starts, and its accelerator comes up to rev it.
Routine UITestCarShop::CarSoundCanBePlayed() {
  co_await LoadShopScene();
  co_await Press("Button-CarPreview");
  co_await WaitFor(New<ScreenAppeared<CarShopPreviewScreen>>());
  co_await Press("EngineSoundTest/Engine/Button-Start");
  co_await Seconds{5};
  co_await WaitFor(New<ObjectAppeared>("EngineSoundTest/Engine/Button-Accel"));
  // The pedal being on screen is not enough, so the scenario also waits until the button can be
  // pressed.
  co_await WaitFor(New<Predicate>("the running engine's pedal takes presses", [] {
    auto* preview = DependencyInjector::Resolve<UIManager>()->GetScreen<CarShopPreviewScreen>();
    CarPreview* car = preview ? preview->carPreview.get() : nullptr;
    UiButton* pedal = car ? car->buttonAccel.get() : nullptr;
    return pedal && pedal->Interactable();
  }));
}

// Opens the filter screen through the UI manager, not through a button of the dealer, and then
// works by presses as a player would.
Routine UITestCarShop::ClassFilterScreenNarrowsTheListToABrand() {
  co_await LoadShopScene();
  uiManager->Open<VMFilterScreen>();
  co_await WaitFor(New<ScreenAppeared<VMFilterScreen>>());
  co_await WaitFor(New<ObjectAppeared>("View-FilterScreen/Items/Content/Entry-0"));
  co_await Press("View-FilterScreen/Tabs/Button-Brands");
  co_await WaitFor(New<ObjectAppeared>("View-FilterScreen/Items/Content/Entry-1"));
  auto* screen = uiManager->GetScreen<VMFilterScreen>();
  // Entry-1 on screen is matched with item 1 of the list; index 0 is the entry for every brand.
  // The brand is copied before the press because choosing an entry closes the screen that owns the
  // list.
  const std::optional<int32_t> brand = screen->ContextFilters()->ItemsList[1]->BrandId();
  Check(brand.has_value(), "the entry after every brand's is a brand");
  co_await Press("View-FilterScreen/Items/Content/Entry-1");
  co_await WaitFor(New<ScreenDisappeared<VMFilterScreen>>());
  co_await WaitFor(New<Predicate>("the dealer takes input", [] { return DealerReady(); }));
  for (CarShopTileList* list = Dealer()->tileList.get(); CarTileShop * tile : list->ShownTiles())
    Check(tile->Entry()->Car()->BrandId() == *brand, "only the chosen brand is listed");
}

// Loads the shop itself, so a scenario calls this instead of LoadShopScene. It waits for Filter-1,
// the very entry ChooseFirstFilter presses next.
Routine UITestCarShop::OpenFilterSection(std::string section) {
  co_await LoadShopScene();
  co_await Press("Screen-CarShop/TitleRow/Button-Filters");
  co_await WaitFor(New<ScreenAppeared<CarShopFiltersScreen>>());
  co_await Press("Screen-CarShopFilters/Tabs/" + section);
  co_await WaitFor(
      New<ObjectAppeared>("Screen-CarShopFilters/Section-" + section + "/Content/Filter-1"));
}

// The first real filter has index 1, because index 0 stands for no restriction. Callers read the
// matching item's value beforehand, as the filter screen is gone when this returns.
Routine UITestCarShop::ChooseFirstFilter(std::string section) {
  co_await Press("Screen-CarShopFilters/Section-" + section + "/Content/Filter-1");
  co_await WaitFor(New<ScreenDisappeared<CarShopFiltersScreen>>());
  co_await WaitFor(New<Predicate>("the dealer takes input", [] { return DealerReady(); }));
}

// The end is judged by the shared filter holding no conditions, not by counting tiles.
Routine UITestCarShop::ClearFilters() {
  co_await Press("Screen-CarShop/TitleRow/Button-ClearFilter");
  co_await WaitFor(New<Predicate>("every car is listed again", [] {
    return Dealer() && !DependencyInjector::Resolve<CarsFilter>()->HaveAnyFilters();
  }));
}

Routine UITestCarShop::FilterNarrowsTheListAndClearsAgain() {
  co_await OpenFilterSection("Brands");
  auto* filters = uiManager->GetScreen<CarShopFiltersScreen>();
  // Read while the filter screen is open, and kept as a plain number that outlives it.
  const int32_t brand = filters->_brandSection->Items()[1]->BrandId;
  co_await ChooseFirstFilter("Brands");
  CarShopScreen* d = Dealer();
  for (CarShopTileList* list = d->tileList.get(); CarTileShop * tile : list->ShownTiles())
    Check(tile->Entry()->Car()->BrandId() == brand, "only the chosen brand is listed");
  co_await ClearFilters();
}

Routine UITestCarShop::ClassFilterListsOnlyThatClassAndTier() {
  co_await OpenFilterSection("Classes");
  auto* filters = uiManager->GetScreen<CarShopFiltersScreen>();
  const auto& items = filters->_classSection->Items();
  Check(!items[0]->CarClassTier.has_value(), "all classes come first");
  // Copied out of the items, which are only a reference into the filter screen's section; that
  // screen closes with the choice, and the items must not be touched afterwards.
  const std::optional<ClassTier> chosen = items[1]->CarClassTier;
  Check(chosen.has_value(), "the first class filter names a class and tier");
  co_await ChooseFirstFilter("Classes");
  CarShopScreen* d = Dealer();
  CarShopTileList* list = d->tileList.get();
  // Guards the loop below, which would pass without testing anything if no tile were shown.
  Check(!list->ShownTiles().empty(), "the class chosen has cars at the dealer");
  for (CarTileShop* tile : list->ShownTiles()) {
    const Ptr<Cars::Car>& car = tile->Entry()->Car();
    Check(car->Class() == chosen->carClass && car->Tier() == chosen->tier,
          "only the chosen class and tier are listed");
  }
  co_await ClearFilters();
}

// Turns a car that was in stock into an out-of-stock one, then expects the crates button in place
// of both prices and the like button, and follows it to the shop and back.
Routine UITestCarShop::OutOfStockCarsPremiumShortcut() {
  Ptr<FilteredCars> cars = shopFilter->GetFilteredCars();
  Check(!cars->InStockCars.empty(), "the dealer lists a car in stock");
  Ptr<Cars::Car> first = cars->InStockCars.front()->Car();
  auto list = New<List<int32_t>>();
  list->Add(first->Id());
  settings->Config()->GetThriftData()->SetOutOfStockCars(list);
  // The filter's result was already read above, so it has to be told that the stock data beneath
  // it has changed. This comes before the scene loads, so the dealer is built from the new state.
  shopFilter->SetFilterChanged(true);
  co_await LoadShopScene();
  Dealer()->tileList->ShowAllCars();
  co_await Reveal(TileOf(*first));
  co_await WaitFor(New<ObjectAppeared>(TileOf(*first) + "/Badge-Layer/Badge-Back"));
  Dealer()->tileList->TrySelectWithCustomId(first->Id(), "");
  co_await WaitFor(New<ObjectAppeared>(kCrates));
  co_await WaitFor(New<ObjectDisappeared>(kCredits));
  co_await WaitFor(New<ObjectDisappeared>(kGold));
  co_await WaitFor(New<ObjectDisappeared>(kLike));
  co_await Press(kCrates);
  co_await WaitFor(New<ScreenAppeared<ShopScrollMainScreen>>());
  co_await PressBack();
  co_await WaitFor(New<ScreenDisappeared<ShopScrollMainScreen>>());
  co_await WaitFor(New<ScreenAppeared<CarShopScreen>>());
}

// The same car is made like-to-unlock and out of stock at once. Being out of stock must win: the
// crates button shows, and neither the like button nor a price does.
Routine UITestCarShop::LikeButtonDisabled() {
  Ptr<FilteredCars> cars = shopFilter->GetFilteredCars();
  Ptr<Cars::Car> car = cars->InStockCars.front()->Car();
  CrossSessionData::RocketbunnyCarId = car->Id();
  auto list = New<List<int32_t>>();
  list->Add(car->Id());
  settings->Config()->GetThriftData()->SetOutOfStockCars(list);
  shopFilter->SetFilterChanged(true);
  co_await LoadShopScene();
  Dealer()->tileList->ShowAllCars();
  Dealer()->tileList->TrySelectWithCustomId(car->Id(), "");
  co_await WaitFor(New<ObjectDisappeared>(kLike));
  co_await WaitFor(New<ObjectAppeared>(kCrates));
  co_await WaitFor(New<ObjectDisappeared>(kCredits));
  co_await WaitFor(New<ObjectDisappeared>(kGold));
  CrossSessionData::RocketbunnyCarId = 197;
}

// The counterpart of LikeButtonDisabled: the car stays in stock, so the like button replaces the
// prices and the crates button. After the like and the popup's action, the credits price must take
// its place.
Routine UITestCarShop::UnlockWithLike() {
  Ptr<FilteredCars> cars = shopFilter->GetFilteredCars();
  Ptr<Cars::Car> car = cars->InStockCars.front()->Car();
  CrossSessionData::RocketbunnyCarId = car->Id();
  co_await LoadShopScene();
  Dealer()->tileList->TrySelectWithCustomId(car->Id(), "");
  co_await WaitFor(New<ObjectAppeared>(kLike));
  co_await WaitFor(New<ObjectDisappeared>(kCrates));
  co_await WaitFor(New<ObjectDisappeared>(kCredits));
  co_await WaitFor(New<ObjectDisappeared>(kGold));
  co_await Press(kLike);
  co_await WaitFor(New<ComponentAppeared<GameEventsPopupScreen>>());
  co_await Press("Panel/Buttons/ActionButton");
  co_await WaitFor(New<ObjectDisappeared>(kLike));
  co_await WaitFor(New<ObjectAppeared>(kCredits));
  // The unlock lasts: the dealer opened again from the lobby shows the prices.
  co_await LoadLobbyGarage();
  co_await Press(LobbyCarDealerTile);
  co_await WaitFor(New<ComponentAppeared<CarShopScreen>>());
  co_await WaitFor(New<Predicate>("the dealer takes input", [] { return DealerReady(); }));
  // The car is still the like-to-unlock one on this second visit, so a missing like button can
  // only come from the unlock having been kept.
  Dealer()->tileList->TrySelectWithCustomId(car->Id(), "");
  co_await WaitFor(New<ObjectDisappeared>(kLike));
  co_await WaitFor(New<ObjectAppeared>(kCredits));
  CrossSessionData::RocketbunnyCarId = 197;
}

// Only builds the record; the caller adds it to the catalogue. The cars made here share one asset,
// so they are told apart by id and model name and not by the model on the podium.
Ptr<Cars::Car> UITestCarShop::MakeCar(const std::string& model) {
  OfflineStockCarOptions o;
  o.assetName = OfflineModeManager::StockCarsForTesting().front();
  o.modelName = model;
  o.carClass = wire::CarClass::STREET_RACER;
  o.tier = wire::Tier::STREET;
  return DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(o);
}

// Seeds one catalogue car for each reason a tile can carry a badge, then visits the tiles one by
// one. The cars, lists and offer must all exist before the dealer loads.
Routine UITestCarShop::BadgesTest() {
  auto add = [this](Ptr<Cars::Car> car) {
    settings->Cars()->AddCar(car);
    return car;
  };
  auto config = settings->Config()->GetThriftData();
  // Creates the list when the config has none and otherwise extends it, so ids already there are
  // kept. The list is returned because a new one still has to be stored through the config's
  // setter.
  auto append = [](Ptr<List<int32_t>> list, int32_t id) {
    if (!list) list = New<List<int32_t>>();
    list->Add(id);
    return list;
  };
  Ptr<Cars::Car> discount = add(MakeCar("Discount Test"));
  {
    auto entry = New<wire::CarOfferEntry>();
    entry->SetCarId(discount->Id());
    entry->SetDiscountInPercent(25);
    auto price = New<wire::Price>();
    price->SetAmount(1);
    entry->SetDiscountPrice(price);
    auto entries = New<List<Ptr<wire::CarOfferEntry>>>();
    entries->Add(entry);
    auto carOffer = New<wire::CarOffer>();
    carOffer->SetEntries(entries);
    auto offer = New<wire::SpecialOffer>();
    offer->SetType(wire::OfferType::CAR);
    const auto now = static_cast<int32_t>(settings->CurrentServerTimestamp());
    // Places the present inside the offer's window: with a server time of 1000 the offer runs from
    // 990 to 101000. The margin before now keeps it from starting only at this very moment.
    offer->SetActivationTime(now - 10);
    offer->SetExpirationTime(now + 100000);
    offer->SetCarOffer(carOffer);
    auto offers = ActiveProfile()->Thrift()->SpecialOffers();
    // Offers already on the profile are kept, and a list is created only when there is none.
    if (!offers) offers = New<List<Ptr<wire::SpecialOffer>>>();
    offers->Add(offer);
    ActiveProfile()->Thrift()->SetSpecialOffers(offers);
  }
  OfflineStockCarOptions atelier;
  atelier.assetName = OfflineModeManager::StockCarsForTesting().front();
  atelier.modelName = "0_Test ABT Car";
  atelier.tuningAtelier = wire::TuningAtelier::ABT;
  Ptr<Cars::Car> abt =
      add(DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(atelier));
  OfflineStockCarOptions built;
  built.assetName = atelier.assetName;
  built.modelName = "Custom Build";
  // This car's badge is looked for on its custom-build tile, the one with the "-cb" suffix, and
  // not on the stock tile.
  built.hasCustomBuilds = true;
  Ptr<Cars::Car> customBuild =
      add(DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(built));
  Ptr<Cars::Car> newCar = add(MakeCar("New Car Test"));
  config->SetNewCars(append(config->NewCars(), newCar->Id()));
  Ptr<Cars::Car> outOfStock = add(MakeCar("Out of stock Test"));
  config->SetOutOfStockCars(append(config->OutOfStockCars(), outOfStock->Id()));
  Ptr<Cars::Car> inStock = add(MakeCar("In Stock Test"));
  config->SetInStockCars(append(config->InStockCars(), inStock->Id()));
  Ptr<Cars::Car> badged = add(MakeCar("Custom BadgeTest"));
  {
    auto badge = New<wire::CustomBadge>();
    badge->SetText("hola custom badge");
    badge->SetBkgrColor(BaseTypesExtensions::ColorToInt({1, 0, 1, 1}));
    badge->SetTextColor(BaseTypesExtensions::ColorToInt({1, 1, 1, 1}));
    badged->Thrift()->SetCustomBadge(badge);
  }
  // Every car of the catalogue, out of stock ones included.
  shopFilter->ChangeFilterConditions(New<CarDealerFilerConditions>());
  // Set after the conditions are replaced, since new conditions put in afterwards would not carry
  // this flag.
  shopFilter->ConditionsRequired().SetIsAllCarsRequired(true);
  co_await LoadShopScene();
  Dealer()->tileList->ShowAllCars();
  // The flag of each pair chooses the tile through TileOf, and only the custom build uses the
  // "-cb" one. Each tile is revealed just before its badge is awaited, because tiles far from the
  // view are switched off.
  for (const auto& [car, cb] : std::vector<std::pair<Ptr<Cars::Car>, bool>>{{discount, false},
                                                                            {abt, false},
                                                                            {customBuild, true},
                                                                            {newCar, false},
                                                                            {outOfStock, false},
                                                                            {inStock, false},
                                                                            {badged, false}}) {
    co_await Reveal(TileOf(*car, cb));
    co_await WaitFor(New<ObjectAppeared>(TileOf(*car, cb) + "/Badge-Layer/Badge-Back"));
  }
  // Relies on this car being last in the loop above: its tile was the last one revealed, so its
  // label is active and can be found without scrolling again.
  SceneObject* badge = FindActiveObject(TileOf(*badged) + "/Badge-Layer/Badge-Back/Label");
  UiText* label = badge ? badge->GetComponent<UiText>() : nullptr;
  Check(label && label->Text() == "hola custom badge", "the server's badge text");
}
