#include "automation/scenarios/ui_test_lobby.h"

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/garage/garage_screen.h"
#include "core/injector.h"
#include "customization/screens/customization_main_screen.h"
#include "events/game_event_manager.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/screens/repair_choice_screen.h"
#include "teams/leaderboards/leaderboard_screen.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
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
UI_TEST(UITestLobby, CarWithBlownEngineCanBeRepaired)
UI_TEST(UITestLobby, CheckLeaderboard)
UI_TEST(UITestLobby, CompletedEventCanNotBeRaced)
UI_TEST(UITestLobby, HelpCenter)

Routine UITestLobby::Init() {
  uiManager = DependencyInjector::Resolve<UIManager>();
  DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar({});
  co_return;
}

// The top bar names the offline world's current car as the garage does.
Routine UITestLobby::CarNameIsDisplayedCorrectlyInTheLobbyHeader() {
  const std::string name =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar()->VisualName();
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await WaitFor(New<LabelTextAppeared>("Button-CarInfo/Line/Name", name));
}

Routine UITestLobby::FundsIsDisplayedCorrectlyInTheLobbyHeader() {
  Ptr<::Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar();
  car->StockCar()->Thrift()->SetUpgrades(
      DependencyInjector::Resolve<OfflineModeManager>()->CreateUpgrades());
  profile->Thrift()->SetFunds(100);
  profile->Thrift()->SetPremiumFunds(20);
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await WaitFor(New<LabelTextAppeared>("Wallet/Gold/Label", "<sprite name=gold> 20"));
  co_await WaitFor(New<LabelTextAppeared>("Wallet/Cash/Label", "<sprite name=cash> 100"));
}

Routine UITestLobby::OpenGaragePage() {
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await Press("NavigationButtons/Button-2");
}

Routine UITestLobby::CarsShopOpenedFromLobby() {
  co_await OpenGaragePage();
  co_await Press("Tile-CarsDealer");
  co_await WaitFor(New<SceneLoaded>("Shop"));
  co_await WaitScreenAppeared<CarShopScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestLobby::CustomizationOpenedFromLobby() {
  co_await OpenGaragePage();
  co_await Press("Tile-Customization");
  co_await WaitFor(New<SceneLoaded>("Customization"));
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestLobby::CarsListOpenedFromLobby() {
  co_await OpenGaragePage();
  co_await Press("Tile-MyCars");
  co_await WaitScreenAppeared<GarageScreen>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestLobby::CarWithBlownEngineCanBeRepaired() {
  DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar()->SetEngineBlown(
      true);
  co_await OpenGaragePage();
  co_await Press("Tile-MyCars");
  co_await WaitScreenAppeared<GarageScreen>();
  co_await Press("Btn-Repair");
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await Press("Button");
  co_await WaitScreenDisappeared<RepairChoiceScreen>();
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
  Ptr<PlayerCar> car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  if (Ptr<GameEvent> event = car->FindEventByType(wire::EventType::SPECIAL_RACE_SET))
    event->SetState(wire::EventState::COMPLETED);
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await Press("NavigationButtons/Button-5");
  co_await Seconds{1};
  co_await Press("EventTile-SPECIAL_RACE_SET");
  co_await WaitFor(New<ObjectAppeared>("Button-Race"));
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestLobby::HelpCenter() {
  co_await OpenGaragePage();
  co_await Press("Tile-Helpshift");
  co_await Seconds{1};
  co_await WaitFor(New<ComponentAppeared<LobbyScreen>>());
}
