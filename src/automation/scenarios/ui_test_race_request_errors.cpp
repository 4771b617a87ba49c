/*
 * Drives career and rating ladder races into each of four server error codes, first on the start
 * request and then on the end request, and checks what the lobby shows afterwards. Init swaps the
 * injected Client and LobbyRequestsManager for mocks, so a scenario picks its failure by writing
 * client->responseError before the request goes out. The start scenarios let the start request
 * reach that client. The end scenarios put in a second manager that answers starts itself, so the
 * race can be driven and its end request fails instead. The code in force also decides which of
 * the two Validate routines follows a race.
 */
#include "automation/scenarios/ui_test_race_request_errors.h"

#include "automation/test_registry.h"
#include "core/injector.h"
#include "core/input/input_wrapper.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_requests_manager.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_race_builders.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/hud/drag_hud.h"
#include "race/modes/race_career.h"
#include "race/modes/race_rating_ladder.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerStageInfo.h"
#include "wire/CareerState.h"
#include "wire/LobbySyncResponse.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/RaceDetails.h"
#include "wire/RatingLadderStartResponse.h"
#include "wire/RatingLadderState.h"
#include "wire/ShortOpponentGame.h"

REFLECT(UITestRaceRequestErrors, UITestWithRaces);
UI_TEST_FIXTURE(UITestRaceRequestErrors)
UI_SET_UP(UITestRaceRequestErrors, Init)
UI_TEST(UITestRaceRequestErrors, CareerRaceStartErrors)
UI_TEST(UITestRaceRequestErrors, CareerRaceEndErrors)
UI_TEST(UITestRaceRequestErrors, RatingLadderRaceStartErrors)
UI_TEST(UITestRaceRequestErrors, RatingLadderRaceEndErrors)

// Fails every request at once with the chosen code: the caller's failure step runs, and the
// error handler's unless the caller took the failure.
class UITestRaceRequestErrors::MockClient : public Client {
 public:
  // Must be set before a request is sent: SendRecord unwraps it with value(), which throws while
  // it is empty, and ValidateError dereferences it to build the text it expects.
  std::optional<wire::ResponseError> responseError;

 protected:
  void SendRecord(wire::Operation, Ptr<wire::Record>, RecordCodec, Callback<Ptr<wire::Record>>,
                  FailureHandler failureHandler, bool, bool) override {
    // The exception is wrapped, not thrown, so the failure reaches the handlers as a value, before
    // SendRecord returns to its caller.
    Failure failure = std::make_exception_ptr(ClientServerException(responseError.value()));
    if (failureHandler && failureHandler.Fire(failure)) return;
    DependencyInjector::Resolve<ErrorHandler>()->Handle(failure, nullptr);
  }
};

// The lobby sync succeeds with no answer; races go to the (failing) client.
class UITestRaceRequestErrors::MockLobbyRequestsManager : public LobbyRequestsManager {
 public:
  // Were the sync to fail as well, the lobby's return would bring an error of its own, and an
  // alert could no longer be put down to the race request.
  void LobbySync(Callback<Ptr<wire::LobbySyncResponse>> onSuccess, Callback<>) override {
    onSuccess.Fire(nullptr);
  }
};

// Race starts are answered here, as offline mode would; the ends fail through the client.
class UITestRaceRequestErrors::MockStartRaceLobbyRequestsManager
    : public UITestRaceRequestErrors::MockLobbyRequestsManager {
 public:
  Inject<OfflineRaceBuilders> raceBuilders{this};

  // Fires onSuccess before returning, with a state that holds just the opponent's game and with
  // both costs at zero. The failure callback is ignored, so the code held by the client has no say
  // in the start.
  void StartRaceCareer(int32_t, Callback<Ptr<wire::CareerRaceStartResponse>> onSuccess,
                       Callback<>) override {
    auto game = raceBuilders->CreateOpponentGame(nullptr, nullptr);
    game->RaceDetails()->SetRaceTime(0);
    auto state = New<wire::CareerState>();
    state->SetOpponentGame(game);
    auto response = New<wire::CareerRaceStartResponse>();
    response->SetRepairCost(0);
    response->SetMaintenanceCost(0);
    response->SetState(state);
    onSuccess.Fire(response);
  }
  // Built like the career answer, except that the opponent's game keeps the race time the builder
  // gave it.
  void StartRaceRatingLadder(Callback<Ptr<wire::RatingLadderStartResponse>> onSuccess,
                             Callback<>) override {
    auto state = New<wire::RatingLadderState>();
    state->SetOpponentGame(raceBuilders->CreateOpponentGame(nullptr, nullptr));
    auto response = New<wire::RatingLadderStartResponse>();
    response->SetRepairCost(0);
    response->SetMaintenanceCost(0);
    response->SetState(state);
    onSuccess.Fire(response);
  }
};

namespace {

// One race is run per code, in this order. RACE_TIMEOUT is the code that expects silence; the pass
// after it shows that an alert still comes once a race has lapsed quietly.
constexpr wire::ResponseError kPasses[] = {
    wire::ResponseError::SYNCHRONIZATION_LOST, wire::ResponseError::TECHNICAL_ERROR,
    wire::ResponseError::RACE_TIMEOUT, wire::ResponseError::RACE_VERIFICATION_FAILED};

}  // namespace

// Both mocks go in before any race is loaded. The client is kept in a field because the scenarios
// change its code between races.
Routine UITestRaceRequestErrors::Init() {
  uiManager = DependencyInjector::Resolve<UIManager>();
  settings = DependencyInjector::Resolve<Settings>();
  client = New<MockClient>();
  DependencyInjector::ReplaceComponent<Client>(client);
  DependencyInjector::ReplaceComponent<LobbyRequestsManager>(New<MockLobbyRequestsManager>());
  co_await NextFrame{};
}

// Only starts the load and returns at once, so the caller has to wait for the outcome.
void UITestRaceRequestErrors::LoadRace(const TypeInfo* race) {
  uiManager->LoadRace("RaceAmsterdamNight", *race, {});
}

Routine UITestRaceRequestErrors::WaitForLobby() {
  co_await WaitFor(New<SceneLoaded>("Lobby"));
}

// Expects the lobby first and the alert on top of it. The text is built from the code the client
// holds now, so responseError must not change between the failed request and this check.
Routine UITestRaceRequestErrors::ValidateError() {
  co_await WaitForLobby();
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  std::string expected = Localize(ClientServerException::ErrorName(*client->responseError));
  co_await AssertLabel("Alert/Background/Label-Message", expected);
  co_await Press(AlertOk);
  co_await WaitFor(New<ComponentDisappeared<Alert>>());
  // After a lost synchronization the lobby loads once more when the alert closes.
  Ref<Loading> loading = FindActiveComponent<Loading>();
  // A Loading that was not found or has gone counts as hidden too. Without this wait the next pass
  // could load its race while the lobby is still coming up.
  co_await WaitFor(
      New<Predicate>("Loading hidden", [loading] { return !loading || !loading->Shown(); }));
}

Routine UITestRaceRequestErrors::ValidateNoAlert() {
  co_await WaitForLobby();
  // The lobby is back without a word: a lapsed race is no error to the player. The alert
  // would stand by now, and a second later still.
  Check(!FindActiveComponent<Alert>(), "a race time-out shows no alert");
  co_await Seconds{1};
  Check(!FindActiveComponent<Alert>(), "a race time-out shows no alert");
}

Routine UITestRaceRequestErrors::RaceStartErrors(const TypeInfo* race) {
  for (wire::ResponseError code : kPasses) {
    // Set ahead of LoadRace, because the load leads to the start request; set later, that request
    // could still fail with the code of the pass before.
    client->responseError = code;
    LoadRace(race);
    if (code == wire::ResponseError::RACE_TIMEOUT) {
      co_await ValidateNoAlert();
    } else {
      co_await ValidateError();
    }
  }
}

// Drives the loaded race to its end, which leads to the end request. Enabled input alone would not
// do as a sign, since it may still be on from the lobby before the race scene is up.
Routine UITestRaceRequestErrors::EndDragRace() {
  // The HUD comes with the race scene; the input lock falls once it has finished loading.
  co_await WaitFor(New<Predicate>("Race scene up", [this] {
    return uiManager->IsInputEnabled() && FindActiveComponent<DragHud>() != nullptr;
  }));
  InputWrapper::SetAnyInput(true);
  co_await RunRaceOnPerfects();
}

// Replaces the manager that Init put in, so this has to come before the first race loads. The new
// one inherits the empty lobby sync.
Routine UITestRaceRequestErrors::RaceEndErrors(const TypeInfo* race) {
  DependencyInjector::ReplaceComponent<LobbyRequestsManager>(
      New<MockStartRaceLobbyRequestsManager>());
  for (wire::ResponseError code : kPasses) {
    LoadRace(race);
    // Setting the code after LoadRace is early enough here: the mock manager answers the start,
    // and the end request comes only after EndDragRace has driven the race.
    client->responseError = code;
    co_await EndDragRace();
    if (code == wire::ResponseError::RACE_TIMEOUT) {
      co_await ValidateNoAlert();
    } else {
      co_await ValidateError();
    }
  }
}

Routine UITestRaceRequestErrors::CareerRaceStartErrors() {
  co_await RaceStartErrors(&RaceCareer::StaticType());
}

Routine UITestRaceRequestErrors::CareerRaceEndErrors() {
  // An eighth of a mile keeps each race short.
  Ptr<wire::CareerRaceInfo> info = RaceCareer::RaceInfo();
  Check(info && info->Opponent(), "the offline career has a current race with an opponent");
  // Written into the race info that RaceCareer hands out, ahead of the first load, so that it
  // holds for all four passes.
  info->Opponent()->SetDistance(wire::Distance::DISTANCE_1_8);
  co_await RaceEndErrors(&RaceCareer::StaticType());
}

Routine UITestRaceRequestErrors::RatingLadderRaceStartErrors() {
  co_await RaceStartErrors(&RaceRatingLadder::StaticType());
}

Routine UITestRaceRequestErrors::RatingLadderRaceEndErrors() {
  // The ladder's distance is shortened through the profile's cross-session data, which keeps the
  // last choice as the enum's integer value.
  settings->Profile()->CrossSessionData->SetLastRatingLadderDistance(
      static_cast<int32_t>(wire::Distance::DISTANCE_1_8));
  co_await RaceEndErrors(&RaceRatingLadder::StaticType());
}
