/*
 * Runs training races of the current car through the real race scene, each scenario stopping at a
 * different point: the race's start, its won result, or the alert after a refused result.
 * StartTrainingRace prepares the car, the event and the scene; the inherited steps then start the
 * race and drive it on perfect shifts. Its flag selects either a test car racing its own model or
 * an event manager that refuses the race's end.
 */
#include "automation/scenarios/ui_test_race.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/car_race.h"
#include "car_scene/garage/garage_environment.h"
#include "career/career_race_loader.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "net/requests/response_handler.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_game_event_manager.h"
#include "offline/races/offline_race_builders.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/game_event_race.h"
#include "race/results/race_statistics.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarClass.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/EventType.h"
#include "wire/OpponentCar.h"
#include "wire/ResponseError.h"
#include "wire/Tier.h"

// Both screens serve here only as template arguments of wait conditions, so declarations stand in
// for their headers.
class LobbyScreen;
class SuperBoxController;

REFLECT(UITestRace, UITestWithRaces);
UI_TEST_FIXTURE(UITestRace)
UI_SET_UP(UITestRace, Init)
UI_TEST(UITestRace, ValidateRaceParameters)
UI_TEST(UITestRace, RunRace)
UI_TEST(UITestRace, LobbyOpenedAfterRaceVerificationFailed)

// The server refuses every race end as failing its verification: the error handler shows the
// error and the race's failure step runs. Everything else is offline mode's.
class UITestRace::VerificationFailedGameEventMagnager : public OfflineGameEventManager {
 public:
  Inject<ErrorHandler> errorHandler{this};

  // The success callback is left unnamed because it is never fired: every end of a race takes the
  // failure path.
  void EndRace(const Ptr<GameEvent>&, const Ptr<wire::RaceDetails>&, Callback<>,
               Callback<> onFailure, bool, bool) override {
    auto failure = std::make_exception_ptr(
        ClientServerException(wire::ResponseError::RACE_VERIFICATION_FAILED));
    // The error is handed over before the failure step runs. Without a handler the failure step
    // still runs, so the race is not left waiting for an answer.
    if (ErrorHandler* handler = errorHandler.get()) handler->Handle(failure, {});
    onFailure.Fire();
  }
};

Routine UITestRace::Init() {
  env = DependencyInjector::Resolve<EnvironmentManager>();
  settings = DependencyInjector::Resolve<Settings>();
  gameEventManager = DependencyInjector::Resolve<GameEventManager>();
  applicationEventDispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  uiManager = DependencyInjector::Resolve<UIManager>();
  co_return;
}

Routine UITestRace::StartTrainingRace(bool withTestCar) {
  Ptr<Cars::Car> testCar;
  if (withTestCar) {
    OfflineStockCarOptions options;
    options.assetName = "alfa_gt_v6";
    options.modelName = "Test Car";
    options.carClass = wire::CarClass::STREET_RACER;
    options.tier = wire::Tier::STREET;
    testCar = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(options);
    // The stock car joins the car list before the player's car built from it is added and made
    // current. The events loaded below are those of the current car, so this has to come first.
    settings->Cars()->AddCar(testCar);
    Ptr<::PlayerCar> car =
        DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(testCar);
    settings->Profile()->PlayerCars->Add(car);
    settings->Profile()->PlayerCars->SetCurrentCar(car);
  } else {
    DependencyInjector::ReplaceComponent<GameEventManager>(
        New<VerificationFailedGameEventMagnager>());
  }
  gameEventManager->LoadEventsForCurrentCar({});
  Ptr<::PlayerCar> current = settings->Profile()->PlayerCars->CurrentCar();
  // Without a current car the event is null too, and the routine ends before anything uses it.
  Ptr<GameEvent> event = current ? current->FindEventByType(wire::EventType::TRAINING) : nullptr;
  Check(static_cast<bool>(event), "the current car has a training event");
  if (!event) co_return;
  // The opponent is built from the same stock car that the player drives. Without a test car the
  // event keeps the opponent it has.
  if (testCar)
    event->ManualOpponentCar =
        DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateOpponentCar(testCar);
  event->ManualDistance = withTestCar ? wire::Distance::DISTANCE_1 : wire::Distance::DISTANCE_1_8;
  // Fired after the opponent and the distance are set, so listeners see the event in its final
  // form.
  applicationEventDispatcher->FireOnGameEventsSync(current, nullptr);
  gameEventManager->CheckAndResetPrepares();
  if (CrossSessionData* data = settings->Profile()->CrossSessionData.get()) {
    data->SetLastPlayedEventType(static_cast<int32_t>(wire::EventType::TRAINING));
  }
  // The scene follows from the event's track, so the wait below accepts any scene whose name
  // starts with "Race".
  uiManager->LoadRace(CareerRaceLoader::SceneOfTrack(event->RaceTrack()),
                      GameEventRace::StaticType(), {});
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
}

Routine UITestRace::ValidateRaceParameters() {
  co_await StartTrainingRace(true);
  // The event's race component is awaited before the start, the drag race itself only after it.
  co_await WaitFor(New<ComponentAppeared<GameEventRace>>());
  co_await StartRaceScene();
  co_await WaitFor(New<ComponentAppeared<CarDragRace>>());
}

Routine UITestRace::RunRace() {
  co_await StartTrainingRace(true);
  co_await StartRaceScene();
  co_await RunRaceOnPerfects();
  // The race's own environment tells when the player's run is over; a race scene without one,
  // or without a player, is a fault of the scene.
  DragRaceEnvironment* environment = env ? env->GetDragRaceEnvironment() : nullptr;
  if (!environment || !environment->PlayerController)
    Fail("The race scene has no drag-race environment with a player controller");
  // The reference is tested again at each fixed step, so the wait also ends if the controller goes
  // away before reporting a finish.
  Ref<DragPlayerController> controller = environment->PlayerController;
  while (controller && !controller->Finished()) co_await NextFixedStep{};
  // The prize box comes after the end answer, won or lost; the race's statistics say which.
  Ref<GameEventRace> race = FindActiveComponent<GameEventRace>();
  // The race was looked up before this wait, while its scene is still active, so its statistics
  // can be read once the box is open.
  co_await WaitFor(New<ScreenAppeared<SuperBoxController>>());
  // A missing race or missing statistics counts as not won, so the scenario cannot pass without a
  // recorded win.
  if (!race || !race->PlayerStatistics || !race->PlayerStatistics->Winner)
    Fail("A race driven on the perfect shifts was not won");
  co_await CheckWinRaceResultScreen();
}

Routine UITestRace::LobbyOpenedAfterRaceVerificationFailed() {
  // False installs the refusing event manager and keeps the player's own car.
  co_await StartTrainingRace(false);
  co_await StartRaceScene();
  co_await RunRaceOnPerfects();
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  auto* alert = uiManager->GetAlert();
  // The server refused the race's result: the player reads why and a plain OK.
  const std::string message = alert && alert->message ? alert->message->Text() : "";
  // The error's name doubles as the localization key of its message.
  Check(message == Localize("RACE_VERIFICATION_FAILED"),
        "the alert says the race was not verified: " + message);
  const std::string ok = alert->positiveButtonLabel ? alert->positiveButtonLabel->Text() : "";
  Check(ok == Localize("buttonLabelOk"), "the alert's button reads OK: " + ok);
  // The button's path is built from the alert's own object, so it holds wherever the alert sits in
  // the scene.
  co_await Press(ScenePath(alert->GameObject()) + "/Background/Buttons/Button-OK");
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
}
