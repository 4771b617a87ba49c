#include "automation/scenarios/ui_test_upgrades_tutorial.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "career/career_screen.h"
#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/completed_tutorials_validator.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/modes/race_career.h"
#include "race/results/statistics_utils.h"
#include "shop/market/market_manager.h"
#include "tutorial/tutorial_element.h"
#include "tutorial/tutorials_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/scroll_snap_rect.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrade_tutorial_view.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/Career.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/Tier.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"

REFLECT(UITestUpgradesTutorial, UITestWithRaces);
UI_TEST_FIXTURE(UITestUpgradesTutorial)
UI_SET_UP(UITestUpgradesTutorial, Init)
UI_TEST(UITestUpgradesTutorial, UpgradeTutorial)
UI_TEST(UITestUpgradesTutorial, UpgradeCarTutorial)
UI_TEST(UITestUpgradesTutorial, CheckNitroTutorHand)
UI_TEAR_DOWN(UITestUpgradesTutorial, EndTutorial)

namespace {

// The install screen's tutorial balloon text. The nitro tutorial keeps the balloon hidden and
// frames the target instead, so the text is read whether or not the balloon shows.
std::string InstallTutorialText() {
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<UpgradesScreenController>();
  UpgradeTutorialView* popup = screen ? screen->tutorialPopup.get() : nullptr;
  if (!popup || !popup->infoLabel) throw ScenarioFailure("the install screen has no tutorial");
  return popup->infoLabel->Text();
}

Ptr<Predicate> LobbyPagesAtRest() {
  return New<Predicate>("LobbyPagesAtRest", [] {
    auto* lobby = DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>();
    ScrollSnapRect* scroll = lobby ? lobby->scrollSnapRect.get() : nullptr;
    return !scroll || !scroll->Gliding();
  });
}

// A tile opened since the last visit plays its unlock first.
bool InstallTutorialFramed() {
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<UpgradesScreenController>();
  return screen && screen->TutorialFrame();
}

}  // namespace

Routine UITestUpgradesTutorial::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  settings->SetProfile(offline->CreateProfile());
  DependencyInjector::ReplaceComponent<PlayerManager>(New<PlayerManager>());
  co_return;
}

Routine UITestUpgradesTutorial::PressFramed(std::string path) {
  // The element may sit on the control's own button below it.
  co_await WaitFor(New<Predicate>("Framed(" + path + ")", [path] {
    SceneObject* found = FindActiveObject(path);
    if (!found) return false;
    for (TutorialElement* element : found->GetComponentsInChildren<TutorialElement>())
      if (element->IsActive()) return true;
    return false;
  }));
  Ref<SceneObject> target = FindActiveObject(path);
  co_await TapFramed(target, true);
}

Routine UITestUpgradesTutorial::UpgradeTutorial() {
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  Ptr<Profile> profile = settings->Profile();
  Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar();
  car->StockCar()->Thrift()->SetUpgrades(
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateUpgrades());
  car->Thrift()->SetActiveUpgrades(
      New<Map<wire::UpgradeCategory, Ptr<Map<wire::UpgradeUnit, int32_t>>>>());
  profile->Thrift()->SetFunds(1000);
  profile->Thrift()->SetPremiumFunds(0);
  auto price = New<wire::Price>();
  price->SetAmount(100);
  price->SetPremiumAmount(0);
  const int32_t priceId = settings->AddPrice(price);
  if (const auto& engine = car->StockCar()->Thrift()->Upgrades()->Engine())
    if (const auto& unit = engine->Unit_1())
      OfflineShopBuilders::SetPrice(*unit, priceId, wire::UpgradeBlueprintType::WHITE);
  profile->UpgradesUnlocks->Add(
      static_cast<int32_t>(wire::UnlockableContent::UPGRADE_FORCED_INDUCTION));
  // The nitro blueprint that the tutorial's first box gives: the install screen offers only
  // what the player has.
  profile->Thrift()->InventoryItems()->Add(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
          car->CarId(), wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_1, 0));
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();

  co_await ReloadLobby({"NavigationButtons/Button-2"});
  co_await WaitFor(LobbyPagesAtRest());
  // The offline world registers no client version, which counts every tutorial as played; the
  // player registers with this client once the lobby has passed its own tutorials by.
  profile->Thrift()->SetRegistrationClientVersion(STREVO_VERSION);
  co_await Press("Tile-Upgrades");
  co_await WaitScreenAppeared<UpgradeCategoriesScreen>();

  // The nitro tutorial's own box speaks for the freshly opened nitro category: the screen's hint
  // bubble stays away from it.
  co_await WaitFor(New<ObjectAppeared>("Tutorial/BlockPanel/Popup"));
  Check(FindActiveObject("TutorialPopup") == nullptr,
        "one box speaks for the nitro category, not two");
  // The categories start the nitro tutorial, which frames the nitro category alone.
  co_await PressFramed("NITRO");
  co_await WaitScreenAppeared<UpgradesScreenController>();
  co_await WaitFor(New<ObjectAppeared>("TutorialPopup"));
  Check(InstallTutorialText() == Localize("labelUpgTutor9"), "stage 1 asks for the first entry");
  Check(InstallTutorialFramed(), "the nitro tutorial frames the entry");
  co_await Press("Upgrades/ListContainer/List/Element-0000");
  co_await WaitFor(New<ObjectAppeared>("TutorialPopup"));
  Check(InstallTutorialText() == Localize("labelUpgTutor10"),
        "stage 2 asks for the install button");
  Check(InstallTutorialFramed(), "the nitro tutorial frames the install button");
  co_await Seconds{1};
  co_await Press("Info/Buttons/Button-Install");
}

Routine UITestUpgradesTutorial::UpgradeCarTutorial() {
  using TT = wire::TutorialType;
  // Past the career's first race, the nitro kit and the car series, so the lobby's next
  // tutorial is the first upgrade.
  PassTutorials(*settings->Profile(), {TT::FIRST_CAREER_RACE, TT::UPGRADE_NITRO, TT::CAR_SERIES});
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await PressFramed("Navigation/NavigationButtons/Button-2");
  co_await WaitFor(New<Predicate>("the garage page shows", [] {
    auto* lobby = DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>();
    return lobby && lobby->CurrentLobbyPageType() == LobbyPageType::Garage;
  }));
  co_await PressFramed("Tile-Upgrades");
  co_await WaitScreenAppeared<UpgradeCategoriesScreen>();
  co_await WaitFor(New<Predicate>("the first-upgrade tutorial is over", [tutorials] {
    return tutorials->IsTutorialCompleted(TT::UPGRADE_CAR) && !tutorials->IsTutorialActive();
  }));
  Check(settings->Profile()->Session->NeedToShowInfoAfterUpgradeCarTutorial,
        "the lobby is to explain upgrades next time");
}

// Nitro on a street compact car, installed from the categories, then a career race with it: the
// race is driven on perfect shifts with nitro in fourth gear, the HUD's nitro hand out of sight.
Routine UITestUpgradesTutorial::CheckNitroTutorHand() {
  Ptr<Profile> profile = settings->Profile();
  profile->Thrift()->SetFunds(1'000'000);
  profile->Thrift()->SetPremiumFunds(1'000'000);
  profile->Thrift()->SetInventoryItems(nullptr);
  if (profile->Career) {
    profile->Career->SetCurrentStageNr(0);
    profile->Career->SetCurrentRaceNr(6);
  }
  Ptr<PlayerCar> car;
  for (const auto& owned : profile->PlayerCars->Items())
    if (owned->Tier() == wire::Tier::STREET && owned->Class() == wire::CarClass::COMPACT_SPORTS) {
      car = owned;
      break;
    }
  if (!car) {
    // The offline catalogue's cars are all street racers: the current car's model becomes the
    // street compact that the career's first stage asks for.
    car = profile->PlayerCars->CurrentCar();
    if (!car) throw ScenarioFailure("the offline player has no car");
    car->StockCar()->Thrift()->SetCls(wire::CarClass::COMPACT_SPORTS);
    car->StockCar()->Thrift()->SetTier(wire::Tier::STREET);
  }
  profile->PlayerCars->SetCurrentCar(car);
  // The install screen offers only the player's own parts: a nitro blueprint for the car.
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  auto nitro = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      car->CarId(), wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_1, 0);
  if (auto schema = car->StockCar()->GetDefaultUpgradeSchema(wire::UpgradeCategory::NITRO,
                                                             wire::UpgradeUnit::UNIT_1))
    nitro->UpgradeBlueprint()->SetSchema(*schema);
  items->Add(nitro);
  profile->Thrift()->SetInventoryItems(items);
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();

  co_await ReloadLobby({"NavigationButtons/Button-2"});
  co_await WaitFor(LobbyPagesAtRest());
  co_await WaitFor(UpgradesTileOpen());
  co_await Press("Tile-Upgrades");
  co_await WaitScreenAppeared<UpgradeCategoriesScreen>();
  co_await Seconds{1};
  co_await Press("NITRO");
  co_await WaitScreenAppeared<UpgradesScreenController>();
  co_await Press("Upgrades/ListContainer/List/Element-0000");
  co_await Press(UpgradesButtonInstall);
  co_await Seconds{1};
  Check(PlayerCarUpgrades::HaveActiveUpgrade(*car, wire::UpgradeCategory::NITRO,
                                             wire::UpgradeUnit::UNIT_1),
        "the nitro is installed");
  co_await PressBack();
  co_await WaitScreenAppeared<UpgradeCategoriesScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();

  co_await Press("NavigationButtons/Button-3");
  co_await Seconds{1};
  co_await WaitFor(New<ObjectAppeared>("EventTile-CAREER"));
  co_await Press("EventTile-CAREER");
  co_await WaitScreenAppeared<CareerScreen>();
  co_await Press("Element-Career-StageTile-0");
  co_await Press("Element-Career-RaceTile-0-6/RaceContent");
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await WaitFor(New<ComponentAppeared<RaceCareer>>());
  co_await StartRaceScene();
  co_await RunRaceWithNitroCheck();
}

Routine UITestUpgradesTutorial::RunRaceWithNitroCheck() {
  auto hudAppeared = New<ComponentAppeared<DragHud>>();
  co_await WaitFor(hudAppeared);
  Ref<DragHud> hud = hudAppeared->Found();
  co_await WaitFor(New<Predicate>("Hud.Shown", [hud] { return hud && hud->Shown(); }));
  Ref<DragPlayerController> playerController = FindActiveComponent<DragPlayerController>();
  if (!playerController) throw ScenarioFailure("the race has no player controller");
  const std::string hudPath = ScenePath(hud->GameObject());
  co_await PressControl(hudPath + "/Button-Accelerator");
  co_await WaitFor(
      New<Predicate>("DragPlayerController.CurrentFixedTick > 250", [playerController] {
        return !playerController || playerController->CurrentFixedTick > 250;
      }));
  // The nitro hand goes out of sight, so that it covers nothing the race is judged by.
  SceneObject* hand =
      ObjectExtensions::SlowlyGetFirstChildByNamePart(hud->GameObject(), "Hand-Nitro");
  CanvasGroup* group = hand ? hand->GetComponent<CanvasGroup>() : nullptr;
  if (!group) throw ScenarioFailure("the HUD has no nitro hand with a canvas group");
  group->SetAlpha(0);
  bool gearSwitched = false;
  while (true) {
    if (!playerController || playerController->IsEnded() || playerController->EngineBlown || !hud ||
        !hud->GameObject()->ActiveInHierarchy() || !hud->Enabled())
      co_return;
    if (gearSwitched) {
      co_await Seconds{3};
      gearSwitched = false;
    }
    co_await NextFixedStep{};
    if (!hud) co_return;
    const Grade grade = hud->RpmGrade();
    if (grade == Grade::PERFECT || grade == Grade::OVERREV) {
      co_await PressControl(hudPath + "/Button-Gear");
      gearSwitched = true;
    }
    // Nitro on every pass in fourth gear, while the race still shows its button.
    SceneObject* nitroButton = hud ? hud->GameObject()->Find("Button-Nitro") : nullptr;
    if (hud && hud->Gear() == 4 && nitroButton && nitroButton->ActiveInHierarchy())
      co_await PressControl(hudPath + "/Button-Nitro");
  }
}

Routine UITestUpgradesTutorial::EndTutorial() {
  // The install hands the player over to the career, where the nitro tutorial frames the next
  // race and the career's own first-race tutorial may follow; both hold the input. The scenario
  // is over, so are they.
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  for (int frame = 0; frame < 240; ++frame) {
    if (tutorials->IsTutorialActive()) tutorials->EndTutorial();
    co_await NextFrame{};
  }
}
