#include "automation/scenarios/ui_test_lobby.h"

#include "automation/mocks/mock_client.h"
#include "automation/mocks/mock_login_manager.h"
#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/garage/car_select_screen.h"
#include "cars/garage/car_select_tile.h"
#include "cars/garage/garage_screen.h"
#include "core/injector.h"
#include "customization/screens/customization_main_screen.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "events/game_event_manager.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/login_manager.h"
#include "firstrun/welcome_screen.h"
#include "lobby/lobby_screen.h"
#include "net/client.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_vip_manager.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "rewards/vip/vip_info_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/profile/profile_achievements_controller.h"
#include "social/profile/profile_screen.h"
#include "teams/leaderboards/leaderboard_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/snap_extensions.h"
#include "ui/widgets/ticker.h"
#include "wire/AchievementLevel.h"
#include "wire/AchievementType.h"
#include "wire/Car.h"
#include "wire/Config.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/Profile.h"
#include "wire/Upgrades.h"

REFLECT(UITestLobby, UITest);
UI_TEST_FIXTURE(UITestLobby)
UI_SET_UP(UITestLobby, Init)
UI_TEST(UITestLobby, CarNameIsDisplayedCorrectlyInTheLobbyHeader)
UI_TEST(UITestLobby, FundsIsDisplayedCorrectlyInTheLobbyHeader)
UI_TEST(UITestLobby, CarsShopOpenedFromLobby)
UI_TEST(UITestLobby, CustomizationOpenedFromLobby)
UI_TEST(UITestLobby, CarsListOpenedFromLobby)
UI_TEST(UITestLobby, CarSwitchedWhenCarThumbnailPressedInTheList)
UI_TEST(UITestLobby, CarWithBlownEngineCanBeRepaired)
UI_TEST(UITestLobby, AchievementsScreenOpenedFromLobby)
UI_TEST(UITestLobby, AchievementsScreenCheck)
UI_TEST(UITestLobby, UpgradesMarketStorageTilesLockedAndShowsTickerInLobbyForNewPlayer)
UI_TEST(UITestLobby, CheckLeaderboard)
UI_TEST(UITestLobby, CompletedEventCanNotBeRaced)
UI_TEST(UITestLobby, VipInfoOpenedFromLobby)
UI_TEST(UITestLobby, HelpCenter)

Routine UITestLobby::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  loginManager = New<MockLoginManager>();
  DependencyInjector::ReplaceComponent<LoginManager>(loginManager);
  mockClient = New<MockClient>();
  DependencyInjector::ReplaceComponent<Client>(mockClient);
  uiManager = DependencyInjector::Resolve<UIManager>();
  DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar({});
  offlineVipManager = Cast<OfflineVipManager>(DependencyInjector::Resolve<VipManager>());
  co_return;
}

// The top bar names the offline player's seeded car, the Falke GT6, by its model, not by what
// the label is filled from.
Routine UITestLobby::CarNameIsDisplayedCorrectlyInTheLobbyHeader() {
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await AssertLabel("Label-CarName", "GT6");
}

// The top bar's amounts are distance-field texts, so each carries the sprite form of its
// currency mark before the plain digits.
Routine UITestLobby::FundsIsDisplayedCorrectlyInTheLobbyHeader() {
  Ptr<::Profile> profile = settings->Profile();
  Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar();
  car->StockCar()->Thrift()->SetUpgrades(
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateUpgrades());
  profile->Thrift()->SetFunds(100);
  profile->Thrift()->SetPremiumFunds(20);
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  // The seeded amounts, not the profile the labels are filled from.
  co_await AssertLabel("Text-PremiumFunds", "<sprite name=gold> 20");
  co_await AssertLabel("Text-Funds", "<sprite name=cash> 100");
}

Routine UITestLobby::OpenGaragePage() {
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await Press("NavigationButtons/Button-2");
}

Routine UITestLobby::CarsShopOpenedFromLobby() {
  co_await VisitFromGaragePage<CarShopScreen>("Tile-CarsDealer", "Shop");
}

Routine UITestLobby::CustomizationOpenedFromLobby() {
  co_await VisitFromGaragePage<VMCustomizationMain>("Tile-Customization", "Customization");
}

Routine UITestLobby::CarsListOpenedFromLobby() {
  co_await VisitFromGaragePage<GarageScreen>("Tile-MyCars", "");
}

Routine UITestLobby::WaitGarageLoaded() {
  co_await WaitFor(New<Predicate>("the garage has placed its car", [ui = uiManager] {
    GarageScreen* garage = ui->GetScreen<GarageScreen>();
    return garage && !garage->Loading();
  }));
}

// A press on a car tile of the car select and on its selector makes the tile's car the one the
// garage shows and the current car. The list lends its pooled tiles to the cars in view, so the
// tile is found by the car it shows, not by its number.
Routine UITestLobby::SwitchCarInTheList(std::string assetName) {
  Ptr<PlayerCar> chosen;
  for (const Ptr<PlayerCar>& car : settings->Profile()->PlayerCars->Items())
    if (!chosen && car->StockCar() && car->StockCar()->AssetName() == assetName) chosen = car;
  Check(chosen != nullptr, "the player owns the " + assetName);
  Check(settings->Profile()->PlayerCars->CurrentCar() != chosen,
        "the " + assetName + " is not the current car yet");
  // The car's place in the list, brought into view so that a pooled tile is lent to it.
  const std::string place = "Element-CarTile-Placeholder-" + std::to_string(chosen->Id());
  auto placed = New<ObjectAppeared>(place);
  co_await WaitFor(placed);
  auto* screen = uiManager->GetScreen<CarSelectScreen>();
  SceneObject* scrolling = screen ? screen->GameObject()->Find("Panel/ScrollRect") : nullptr;
  UiScrollRect* scroll = scrolling ? scrolling->GetComponent<UiScrollRect>() : nullptr;
  if (UiRect* rect = placed->Found()->GetComponent<UiRect>(); scroll && rect)
    SnapExtensions::SnapTileMin(*scroll, *rect);
  Ref<SceneObject> holder = placed->Found();
  co_await WaitFor(New<Predicate>("a tile in " + place, [holder] {
    return holder && holder->ChildCount() > 0 && holder->Child(0)->GetComponent<CarSelectTile>();
  }));
  CarSelectTile* tile = holder->Child(0)->GetComponent<CarSelectTile>();
  Check(tile->Content() && tile->Content()->PlayerCar == chosen,
        place + "'s tile shows the " + assetName);
  const std::string path = tile->GameObject()->Path();
  co_await Press(path);
  co_await Seconds{1};
  co_await Press(path + "/Selector");
  co_await WaitScreenAppeared<GarageScreen>();
  co_await WaitFor(New<ObjectAppeared>(GarageCarObjPath(assetName)));
  co_await WaitGarageLoaded();
  Check(settings->Profile()->PlayerCars->CurrentCar() == chosen,
        "the " + assetName + " is the current car");
}

Routine UITestLobby::CarSwitchedWhenCarThumbnailPressedInTheList() {
  // The test's offline world holds one car; the two the list switches between join it, from
  // the catalogue when it has them already.
  auto garage = DependencyInjector::Resolve<OfflineGarageBuilders>();
  garage->AddDealerCars({"golf_gti", "bmw_m4"});
  for (const char* name : {"golf_gti", "bmw_m4"}) {
    Ptr<Cars::Car> stock;
    for (const auto& car : settings->Cars()->All())
      if (car->AssetName() == name) stock = car;
    Check(stock != nullptr, std::string("the catalogue has the ") + name);
    settings->Profile()->PlayerCars->Add(garage->CreatePlayerCar(stock));
  }
  co_await OpenGaragePage();
  co_await Press("Tile-MyCars");
  co_await WaitScreenAppeared<GarageScreen>();
  co_await WaitGarageLoaded();
  co_await Press("Button-CarInfo");
  co_await WaitScreenAppeared<CarSelectScreen>();
  co_await Press("FilterLine/Filters");
  co_await Seconds{1};
  co_await SwitchCarInTheList("golf_gti");
  co_await Press("Button-CarInfo");
  co_await WaitScreenAppeared<CarSelectScreen>();
  co_await SwitchCarInTheList("bmw_m4");
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestLobby::CarWithBlownEngineCanBeRepaired() {
  settings->Profile()->PlayerCars->CurrentCar()->SetEngineBlown(true);
  co_await OpenGaragePage();
  co_await Press("Tile-MyCars");
  co_await WaitScreenAppeared<GarageScreen>();
  co_await Press("Btn-Repair");
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await Press("Button");
  co_await WaitScreenDisappeared<RepairChoiceScreen>();
}

// The achievements screen from the lobby's garage page, through the profile.
Routine UITestLobby::OpenAchievements() {
  co_await OpenGaragePage();
  co_await Press("Tile-Profile");
  co_await WaitScreenAppeared<ProfileScreen>();
  co_await Press("Button-Achievements");
  co_await WaitScreenAppeared<ProfileAchievementsController>();
}

// With one level of 100 points the levels list shows the profile's points against 100.
Routine UITestLobby::AchievementsScreenOpenedFromLobby() {
  auto level = New<wire::AchievementLevel>();
  level->SetLevel(1);
  level->SetPoints(100);
  auto levels = New<List<Ptr<wire::AchievementLevel>>>();
  levels->Add(level);
  settings->Config()->GetThriftData()->SetAchievementLevels(levels);
  settings->Config()->SetVersion(1);
  co_await OpenAchievements();
  co_await WaitFor(New<ObjectAppeared>("Achievements/List/Element-0000"));
  // The offline player has earned no points yet: none of the level's 100, and no progress.
  const std::string points = Format("[fffd2e]{0}[-]/{1}", 0, 100);
  co_await AssertLabel("AchieventLevels/List/Element-0000/Sprite-AchievementLevelPoints/Label",
                       Format(Localize("labelAchievementPoints"), points));
  co_await AssertLabel("View-ProfileAchievements/TopPanel/ProgressBar/Label-TotalProgress", "0%");
  co_await PressBack();
  co_await WaitScreenAppeared<ProfileScreen>();
}

// The second row steps through the levels of the first-car-of-a-brand achievement.
Routine UITestLobby::AchievementsScreenCheck() {
  co_await OpenAchievements();
  co_await WaitFor(New<ObjectAppeared>("ProgressBar-User"));
  const std::string row = "Achievements/List/Element-0001";
  co_await WaitFor(New<ObjectAppeared>(row));
  co_await Press(row);
  Ptr<Map<int32_t, int32_t>> levels = settings->AchievementConfig()->GetAchievementPoints(
      wire::AchievementType::CAR_FIRST_OF_BRAND);
  const int count = levels ? static_cast<int>(levels->size()) : 0;
  const std::string name = row + "/Sprite-MainCont/Widget-Info/Label-Name";
  const std::string desc = row + "/Sprite-MainCont/Widget-Info/Label-Desc";
  auto position = [count](int i) { return Format("  {0}/{1}", i, count); };
  co_await AssertLabel(name, Localize("CAR_FIRST_OF_BRAND-1-name") + position(1));
  co_await AssertLabel(desc, Localize("CAR_FIRST_OF_BRAND-1-desc"));
  co_await Press(row + "/Button-ScrollRight");
  co_await AssertLabel(name, Localize("CAR_FIRST_OF_BRAND-3-name") + position(2));
  co_await AssertLabel(desc, Localize("CAR_FIRST_OF_BRAND-3-desc"));
  co_await Press(row + "/Button-ScrollLeft");
  co_await AssertLabel(name, Localize("CAR_FIRST_OF_BRAND-1-name") + position(1));
  co_await AssertLabel(desc, Localize("CAR_FIRST_OF_BRAND-1-desc"));
  co_await PressBack();
  co_await WaitScreenAppeared<ProfileScreen>();
}

// A player who has just registered finds the upgrades, the market and the storage locked; each
// locked tile says so in a ticker that goes by itself.
Routine UITestLobby::UpgradesMarketStorageTilesLockedAndShowsTickerInLobbyForNewPlayer() {
  settings->ClearProfiles();
  loginManager->RegisterUserAndLoginFailure = false;
  // Without a stored profile the welcome screen registers the new player as it starts, maybe
  // before it is shown; the press is for a welcome screen that still waits for it.
  uiManager->LoadScene<WelcomeScreen>(SceneName::Garage);
  co_await WaitFor(New<SceneLoaded>("Garage"));
  co_await WaitFor(New<Predicate>("RegistrationOrNewPlayerButton", [this] {
    return loginManager->RegisterUserAndLoginCalled || FindActiveObject("Button-NewPlayer");
  }));
  if (!loginManager->RegisterUserAndLoginCalled) co_await Press("Button-NewPlayer");
  co_await WaitScreenAppeared<FirstCarScreen>();
  co_await Press("Button-ChooseCar");
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
  static constexpr std::pair<const char*, const char*> kLockedTiles[] = {
      {"Tile-Upgrades", "Tile-Upgrades/Lock"},
      {"Tile-Market", "Tile-Market/Lock"},
      {"Tile-Storage", "Tile-Storage/Info/Lock"},
  };
  for (const auto& [tile, lock] : kLockedTiles) {
    co_await WaitFor(New<ObjectAppeared>(lock));
    co_await Press(tile);
    co_await WaitFor(New<ComponentAppeared<Ticker>>());
    co_await AssertLabel("Ticker/BG-Ticker/Text", Localize("labelTooltipLockedOptions"));
    co_await WaitFor(New<ComponentDisappeared<Ticker>>());
    co_await WaitScreenAppeared<LobbyScreen>();
  }
}

Routine UITestLobby::CheckLeaderboard() {
  co_await OpenGaragePage();
  co_await Press("Tile-Rankings");
  co_await WaitScreenAppeared<VMLeaderboard>();
  co_await Seconds{2};
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestLobby::CompletedEventCanNotBeRaced() {
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  Ptr<GameEvent> event = car->FindEventByType(wire::EventType::SPECIAL_RACE_SET);
  Check(event != nullptr, "the offline car has a special race set");
  event->SetState(wire::EventState::COMPLETED);
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await Press("NavigationButtons/Button-5");
  co_await Seconds{1};
  co_await Press("EventTile-SPECIAL_RACE_SET");
  co_await WaitFor(New<ObjectAppeared>("Button-Race"));
  // The briefing shows its race button, but a raced-out event takes no press of it.
  SceneObject* race = FindActiveObject("Button-Race");
  Ref<UiSelectable> button = race ? race->GetComponent<UiSelectable>() : nullptr;
  Check(button != nullptr, "the briefing's race button is a control");
  co_await WaitFor(New<Predicate>("the completed event's race button is locked",
                                  [button] { return button && !button->Interactable(); }));
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

// With the programme on the lobby offers the VIP tile and the premium shop's progress bar opens
// the VIP information; with it off the tile is gone and the settings tile opens the profile.
Routine UITestLobby::VipInfoOpenedFromLobby() {
  offlineVipManager->InitVipConfing(true, false, true);
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await Press("Button-2");
  co_await Press("Tile-Vip");
  // The tile opens the club's information; the shop's bar opens it again only once it is
  // closed, as a screen already open is not opened twice.
  co_await WaitScreenAppeared<VipInfoScreen>();
  co_await PressBack();
  co_await WaitScreenDisappeared<VipInfoScreen>();
  co_await Press(TopPanelButtonPremiumShop);
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  co_await Press("Element-VipProgressBar");
  co_await WaitScreenAppeared<VipInfoScreen>();
  offlineVipManager->InitVipConfing(false, false, true);
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await Press("Button-2");
  co_await WaitFor(New<ObjectDisappeared>("Tile-Vip"));
  co_await Press("Tile-Settings");
  co_await WaitScreenAppeared<ProfileScreen>();
}

Routine UITestLobby::HelpCenter() {
  co_await OpenGaragePage();
  co_await Press("Tile-Helpshift");
  co_await Seconds{1};
  co_await WaitFor(New<ComponentAppeared<LobbyScreen>>());
}
