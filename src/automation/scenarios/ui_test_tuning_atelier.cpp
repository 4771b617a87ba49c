#include "automation/scenarios/ui_test_tuning_atelier.h"

#include <algorithm>
#include <map>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "cars/garage/car_select_screen.h"
#include "cars/garage/car_select_tile.h"
#include "cars/garage/garage_screen.h"
#include "core/extensions/game_domain_extensions.h"
#include "core/injector.h"
#include "customization/screens/customization_main_screen.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "offline/offline_mode_manager.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/ticker.h"
#include "wire/CarClass.h"
#include "wire/CustomizationVariant.h"
#include "wire/Tier.h"
#include "wire/TuningAtelier.h"

REFLECT(UITestTuningAtelier, UITest);
UI_TEST_FIXTURE(UITestTuningAtelier)
UI_SET_UP(UITestTuningAtelier, Init)
UI_TEST(UITestTuningAtelier, CheckABTCarInGarage)
UI_TEST(UITestTuningAtelier, CheckLBCarInGarage)
UI_TEST(UITestTuningAtelier, CheckWCCCarInGarage)
UI_TEST(UITestTuningAtelier, CheckFOOSECarInGarage)
UI_TEST(UITestTuningAtelier, ChangeCarFromAtelierToStock)
UI_TEST(UITestTuningAtelier, NoBrockenCarIconOnCustomizationTile)

using Options = OfflineModeManager::StockCarOptions;

namespace {

constexpr const char* kCustomizeButtonInGarage =
    "Screen-Garage/Content/CustomAndBrand/Btn-Customize";
constexpr const char* kCustomizeTile = "Tile-Customization";
constexpr const char* kCustomizeTileLock = "Tile-Customization/Lock_Extended";

// One seeded catalogue car: its model name and what sets it apart.
struct SeededCar {
  std::string model;
  void (*mark)(Options&);
};

std::vector<SeededCar> SeededCars() {
  std::vector<SeededCar> cars;
  auto add = [&cars](const char* stem, void (*mark)(Options&)) {
    for (int i = 1; i <= 3; ++i) cars.push_back({stem + std::to_string(i), mark});
  };
  add("brandCar", [](Options& o) { o.brandId = 1001; });
  add("classCar", [](Options&) {});
  add("bestForDragCar", [](Options& o) { o.bestForDrag = true; });
  add("bestForDriftCar", [](Options& o) { o.bestForDrift = true; });
  add("bestForDragAndDriftCar", [](Options& o) { o.bestForDrag = o.bestForDrift = true; });
  cars.push_back({"customCarA", [](Options& o) { o.variant = wire::CustomizationVariant::A; }});
  cars.push_back({"customCarB", [](Options& o) { o.variant = wire::CustomizationVariant::B; }});
  cars.push_back({"customCarC", [](Options& o) { o.variant = wire::CustomizationVariant::C; }});
  cars.push_back({"tunedCarABT", [](Options& o) { o.tuningAtelier = wire::TuningAtelier::ABT; }});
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
  const size_t slash = picture.rfind('/');
  return slash == std::string::npos ? picture : picture.substr(slash + 1);
}

}  // namespace

Routine UITestTuningAtelier::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings->Profile();
  Check(profile != nullptr, "the offline profile");
  profile->PlayerCars = New<PlayerCars>(settings->Cars());
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  std::map<std::string, Ptr<Cars::Car>> byModel;
  for (const SeededCar& seeded : SeededCars()) {
    Options o;
    o.assetName = OfflineModeManager::StockCarsForTesting().front();
    o.modelName = seeded.model;
    o.carClass = wire::CarClass::STREET_RACER;
    o.tier = wire::Tier::STREET;
    if (seeded.mark)
      seeded.mark(o);
    else
      o.badge = seeded.model;
    Ptr<Cars::Car> car = offline->CreateStockCar(o);
    settings->Cars()->AddCar(car);
    byModel[seeded.model] = car;
  }
  abt_PlayerCar = offline->CreatePlayerCar(byModel["tunedCarABT"]);
  lb_PlayerCar = offline->CreatePlayerCar(byModel["tunedCarLB"]);
  wcc_PlayerCar = offline->CreatePlayerCar(byModel["tunedCarWCC"]);
  foose_PlayerCar = offline->CreatePlayerCar(byModel["tunedCarFOOSE"]);
  playerCar = offline->CreatePlayerCar(byModel["stockCar1"]);
  for (const Ptr<PlayerCar>& car :
       {abt_PlayerCar, lb_PlayerCar, wcc_PlayerCar, foose_PlayerCar, playerCar})
    profile->PlayerCars->Add(car);
  profile->PlayerCars->SetCurrentCar(abt_PlayerCar);
  co_return;
}

void UITestTuningAtelier::MakeCurrent(const Ptr<PlayerCar>& car) {
  settings->Profile()->PlayerCars->SetCurrentCar(car);
}

std::string UITestTuningAtelier::AtelierName(const Ptr<PlayerCar>& car) const {
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  std::optional<wire::TuningAtelier> atelier = stock ? stock->TuningAtelier() : std::nullopt;
  return atelier ? std::string(wire::EnumName(*atelier)) : std::string();
}

std::vector<Ptr<PlayerCar>>
UITestTuningAtelier::TemporaryRemoveAllCarsExceptPlayerCarFromStockAndTargetedCar(
    const Ptr<PlayerCar>& targetedPlayerCar) {
  PlayerCars& cars = *settings->Profile()->PlayerCars;
  const Ptr<PlayerCar> current = cars.CurrentCar();
  std::vector<Ptr<PlayerCar>> removed;
  for (const Ptr<PlayerCar>& car : cars.Items())
    if (car != targetedPlayerCar && car != current) removed.push_back(car);
  for (const Ptr<PlayerCar>& car : removed) cars.RemoveCar(car->Id());
  return removed;
}

void UITestTuningAtelier::ReturnTemporaryRemovedCars(
    const std::vector<Ptr<PlayerCar>>& playerCarsForRemoving) {
  for (const Ptr<PlayerCar>& car : playerCarsForRemoving) settings->Profile()->PlayerCars->Add(car);
}

CarTile* UITestTuningAtelier::GetCarTileForTargetedPlayerCar(
    const Ptr<PlayerCar>& targetedPlayerCar) {
  const std::string model = targetedPlayerCar->ModelName();
  Runtime* runtime = Runtime::Current();
  for (Scene* scene : {runtime->ActiveScene(), runtime->PersistentScene()}) {
    if (!scene) continue;
    for (const auto& root : scene->Roots()) {
      if (!root || !root->ActiveInHierarchy()) continue;
      for (UiText* text : root->GetComponentsInChildren<UiText>()) {
        if (text->GameObject()->Name() != "Text-CarModel" || text->Text() != model ||
            !text->GameObject()->ActiveInHierarchy())
          continue;
        for (SceneObject* o = text->GameObject(); o; o = o->Parent())
          if (auto* tile = o->GetComponent<CarTile>()) return tile;
      }
    }
  }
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
  co_await Seconds{2};
  CarTile* tile = GetCarTileForTargetedPlayerCar(targetedPlayerCar);
  Ref<SceneObject> tileObject = tile->GameObject();
  co_await Press(tileObject.get());
  co_await Seconds{1};
  Check(tileObject != nullptr, "the pressed car tile stays");
  co_await Press(tileObject->Find("Selector"));
  co_await WaitScreenAppeared<GarageScreen>();
}

Routine UITestTuningAtelier::CheckLogoImage(std::string path, std::string name) {
  auto appeared = New<ObjectAppeared>(path);
  co_await WaitFor(appeared);
  Ref<SceneObject> object = appeared->Found();
  co_await WaitFor(New<Predicate>("LogoImage(" + path + ") is " + name, [object, name] {
    UiPicture* picture = object ? object->GetComponent<UiPicture>() : nullptr;
    return picture && PictureBaseName(picture->Picture()) == name;
  }));
}

Routine UITestTuningAtelier::CheckCustomizeBtnInGarage(bool isActive) {
  if (isActive)
    co_await WaitFor(New<ObjectAppeared>(kCustomizeButtonInGarage));
  else
    co_await WaitFor(New<ObjectDisappeared>(kCustomizeButtonInGarage));
}

Routine UITestTuningAtelier::CheckCustomizeBtnInLobby(bool shouldBeLocked) {
  auto appeared = New<ObjectAppeared>(kCustomizeTile);
  co_await WaitFor(appeared);
  Ref<SceneObject> object = appeared->Found();
  co_await WaitFor(
      New<Predicate>(Format("Tile-Customization is {0}", shouldBeLocked ? "locked" : "unlocked"),
                     [object, shouldBeLocked] {
                       auto* tile = object ? object->GetComponent<LobbyTile>() : nullptr;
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

Routine UITestTuningAtelier::CheckAtelierCarInGarage(Ptr<PlayerCar> targetedPlayerCar) {
  const std::string atelier = AtelierName(targetedPlayerCar);
  MakeCurrent(playerCar);
  std::vector<Ptr<PlayerCar>> removed =
      TemporaryRemoveAllCarsExceptPlayerCarFromStockAndTargetedCar(targetedPlayerCar);
  co_await OpenGarage();
  co_await SelectInCarSelect(targetedPlayerCar);
  Ptr<PlayerCar> current = settings->Profile()->PlayerCars->CurrentCar();
  Ptr<Cars::Car> stock = current ? current->StockCar() : nullptr;
  const bool locked =
      stock && TuningAtelierExtensions::HasCustomizationLock(stock->TuningAtelier());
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
    co_await CheckCustomizeBtnInLobby(true);
  } else {
    co_await CheckCustomizeBtnInLobby(false);
  }
  ReturnTemporaryRemovedCars(removed);
  MakeCurrent(playerCar);
}

Routine UITestTuningAtelier::CheckABTCarInGarage() {
  co_await CheckAtelierCarInGarage(abt_PlayerCar);
}

Routine UITestTuningAtelier::CheckLBCarInGarage() {
  co_await CheckAtelierCarInGarage(lb_PlayerCar);
}

Routine UITestTuningAtelier::CheckWCCCarInGarage() {
  co_await CheckAtelierCarInGarage(wcc_PlayerCar);
}

Routine UITestTuningAtelier::CheckFOOSECarInGarage() {
  co_await CheckAtelierCarInGarage(foose_PlayerCar);
}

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
