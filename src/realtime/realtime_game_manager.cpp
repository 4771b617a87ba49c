/*
 * Runs the server side of a real-time match: bet, status, start and end requests, the move into
 * the race scene and the way back to a new search. The base class holds what does not depend on
 * the mode, above all one repetition timer whose existence means that a request is being repeated.
 * The drag manager keeps the search response, and from it come the token of the requests, the
 * track and opponent to load and whether the rival is a recorded run. GotOpponent therefore has to
 * come before StartRace and the start and end requests. The end of a race is asked for repeatedly
 * until a result, a failure or the last attempt ends the repetition.
 */
#include "realtime/realtime_game_manager.h"

#include <stdexcept>

#include "career/career_race_loader.h"
#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "core/time/time_manager.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/failure_text.h"
#include "net/opponent_game_wrapper.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/emojis/smile_controller.h"
#include "race/race.h"
#include "realtime/loading_screens.h"
#include "realtime/modes/rtm_select_screen.h"
#include "realtime/network_connector.h"
#include "realtime/race_real_time.h"
#include "realtime/search_opponent_screen.h"
#include "services/analytics/funnel_analytics.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "wire/EventType.h"
#include "wire/OpponentGame.h"
#include "wire/RaceDetails.h"
#include "wire/RealtimeLeagueIWantMyPrizeRequest.h"
#include "wire/RealtimeLeagueIWantMyPrizeResponse.h"
#include "wire/RealtimeRace.h"
#include "wire/SimpleRealtimeBetRequest.h"
#include "wire/SimpleRealtimeBetResponse.h"
#include "wire/SimpleRealtimeRaceEndRequest.h"
#include "wire/SimpleRealtimeRaceEndResponse.h"
#include "wire/SimpleRealtimeRaceStartRequest.h"
#include "wire/SimpleRealtimeRaceStartResponse.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"
#include "wire/SimpleRealtimeStatusRequest.h"
#include "wire/SimpleRealtimeStatusResponse.h"

REFLECT(AbstractRealtimeGameManager, Object);
REFLECT(DragRealtimeGameManager, AbstractRealtimeGameManager, FIELD(BotRace));
SERVICE(DragRealtimeGameManager)

// ---- the base ----

AbstractRealtimeGameManager::AbstractRealtimeGameManager() = default;
AbstractRealtimeGameManager::~AbstractRealtimeGameManager() = default;

// May be called with no timer running. Dropping the timer is what makes RepetitionRunning() false,
// so attempts still to come see that they are over.
void AbstractRealtimeGameManager::Stop() {
  if (timer_) timer_->StopUpdate();
  timer_ = nullptr;
}

Ptr<SceneObject> AbstractRealtimeGameManager::LoadSmiles(SmileController*& playerSmile,
                                                         SmileController*& opponentSmile,
                                                         SceneObject* parent) {
  // Both outputs are cleared first, so the caller gets null rather than a stale pointer when the
  // template cannot be loaded. Either may also stay null while the instance is returned, if its
  // child or component is missing.
  playerSmile = nullptr;
  opponentSmile = nullptr;
  Ptr<Template> smiles = Resources::LoadTemplate("race/RealTimeSmiles");
  Ptr<SceneObject> instance = smiles ? smiles->Instantiate(parent) : nullptr;
  if (!instance) return nullptr;
  if (SceneObject* player = instance->Find("PlayerSmile"))
    playerSmile = player->GetComponent<SmileController>();
  if (SceneObject* enemy = instance->Find("EnemySmile"))
    opponentSmile = enemy->GetComponent<SmileController>();
  return instance;
}

bool AbstractRealtimeGameManager::RepetitionRunning() const {
  return static_cast<bool>(timer_);
}

void AbstractRealtimeGameManager::StartRepetition(Callback<> onAttempt,
                                                  Callback<> onAttemptsEnded) {
  // There is one timer only, so a new repetition ends the one before it.
  Stop();
  timer_ = New<AttempsTimerExtended>(RETRY_WAIT, RETRY_ATTEMPTS);
  timer_->InitTimer(std::move(onAttempt), std::move(onAttemptsEnded));
}

void AbstractRealtimeGameManager::ConnectionAttemptsEnd(Callback<> callback) {
  // The timer is dropped before the callback fires, so the callback may start a new repetition
  // without having it stopped here afterwards.
  Stop();
  callback.Fire();
}

// Ends any running repetition before telling the caller. The result is handed back to the client
// as the failure handler's answer: true here, where the handlers that leave the error to the
// general handling return false.
bool AbstractRealtimeGameManager::FailureCallback(Callback<> callback, const Failure& failure) {
  Log::Warning("Realtime request failure exception: " + FailureText(failure));
  Stop();
  callback.Fire();
  return true;
}

namespace {

// An answer that carried an error code, as against a lost answer or a broken connection.
bool IsServerRefusal(const Failure& failure) {
  // A Failure holds an exception whose type can only be learnt by throwing it again. Nothing
  // escapes: the catch-all turns each other kind into false, and an empty failure is false as
  // well.
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const ClientServerException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// The operation comes from the subclass, so each mode bets under its own. onRefused fires only
// when the server answered with an error code; after a lost answer neither callback of the caller
// is fired from here, since the bet may or may not have been taken.
void AbstractRealtimeGameManager::SendBetRequest(
    wire::RealtimeBetRequestType type, const std::string& token,
    Callback<Ptr<wire::SimpleRealtimeBetResponse>> onSuccess, Callback<> onRefused) {
  auto request = New<wire::SimpleRealtimeBetRequest>();
  request->SetType(type);
  request->SetToken(token);
  // The refusal is still the error handling's to show.
  client->Send<wire::SimpleRealtimeBetResponse>(
      BetOperation(), request, std::move(onSuccess),
      Client::FailureHandler{{this, [onRefused](Failure failure) {
                                if (IsServerRefusal(failure)) onRefused.Fire();
                                return false;
                              }}});
}

void AbstractRealtimeGameManager::RestartRtmRace(bool isDrift, bool hasCompletedLeague) {
  if (Race* race = Race::Find()) race->ShowFadeScreen(glm::vec4(0, 0, 0, 0.99f), 0.5f);
  // The routine runs on the event dispatcher and not on the race, because it goes on while the
  // race's own scene is being cleared.
  eventDispatcher->StartCoroutine(Restart(isDrift, hasCompletedLeague));
}

Routine AbstractRealtimeGameManager::Restart(bool isDrift, bool hasCompletedLeague) {
  // Input is blocked for the half second the fade takes, so no button of the result screen can be
  // pressed twice or start something else under it.
  Ptr<InputLock> lock = uiManager->LockInput();
  co_await Seconds{0.5f};
  lock->Unlock();
  // The race's scene is cleared once the result screen has closed, or after two seconds when it
  // refused to close, so that the fade never stays up for good.
  if (ScreenController* screen = uiManager->ActiveScreen()) {
    // The screen may be destroyed while it closes, so a reference is kept and read anew each
    // frame; a null counts as closed. The 120 frames make two seconds at 60 frames per second.
    Ref<ScreenController> closing = screen;
    screen->CloseScreen();
    for (int frame = 0; frame < 120; ++frame) {
      ScreenController* s = closing.get();
      if (!s || s->GetState() == ScreenController::State::HIDDEN) break;
      co_await NextFrame{};
    }
  }
  // Looked up again because frames have passed since the fade was started and the race may be
  // gone; then there is nothing to clear and no search is opened.
  Race* race = Race::Find();
  if (!race) co_return;
  race->ClearRaceScene({{race, [this, race, isDrift, hasCompletedLeague] {
                           if (hasCompletedLeague) {
                             // The mode selection sees the completed league and leaves for the
                             // lobby, which shows its final results.
                             auto* select = uiManager->Open<RTMSelectScreen>();
                             if (!select) {
                               uiManager->LoadScene(SceneName::Lobby);
                               return;
                             }
                             // The fade is lifted only once the new screen is shown, so the
                             // emptied scene behind it is never seen.
                             select->OnShown += {race, [race] { race->CloseFadeScreen(); }};
                             return;
                           }
                           // The drift or drag search; the fade goes once it is shown.
                           auto* search = uiManager->Open<SearchOpponentScreen>();
                           if (!search) {
                             // With no screen to wait for, OnShown would never come, so the fade
                             // is closed at once.
                             race->CloseFadeScreen();
                             return;
                           }
                           search->Init(isDrift);
                           search->OnShown += {race, [race] { race->CloseFadeScreen(); }};
                         }}});
}

// ---- drag ----

wire::Operation DragRealtimeGameManager::BetOperation() const {
  return wire::Operation::REALTIME_BET;
}

// The event is the one the current car can enter, so the id changes with the chosen car. Each
// missing link gives an empty value, and the requests then leave the event id out.
std::optional<int32_t> DragRealtimeGameManager::EventId() const {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->PlayerCars) return std::nullopt;
  Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar();
  if (!car) return std::nullopt;
  Ptr<GameEvent> event = car->FindEventByType(wire::EventType::REALTIME_BET);
  if (!event) return std::nullopt;
  return event->Id();
}

// Names the match in the start and end requests. Without a match it is an empty string.
std::string DragRealtimeGameManager::Token() const {
  return SearchResponse && SearchResponse->Race() ? SearchResponse->Race()->Token() : std::string();
}

void DragRealtimeGameManager::GotOpponent(
    const Ptr<wire::SimpleRealtimeSearchOpponentResponse>& response) {
  // A null response changes nothing: the former match and its BotRace value both stay.
  if (!response) return;
  SearchResponse = response;
  const auto& race = response->Race();
  // An opponent with race details brings a recorded run, and that alone decides for a bot race. A
  // response without a race or opponent gives false.
  BotRace = race && race->Opponent() && race->Opponent()->HasRaceDetails();
}

void DragRealtimeGameManager::StartRace() {
  const Ptr<wire::RealtimeRace>& race = SearchResponse ? SearchResponse->Race() : nullptr;
  Loading* loading = uiManager->GetLoading();
  // Checked before the overlay is shown, so without a match no loading screen is left standing.
  if (!race || !loading) return;
  // Once the overlay is up, the race scene of the match's track with the real-time race.
  Callback<> shown{{this, [this] {
                      RTBFunnelAnalytics::SendLoadingRace();
                      // The match is read again, since the search response may have been replaced
                      // while the overlay was appearing. If it is gone, the overlay is hidden, as
                      // no scene load will follow to do it.
                      const Ptr<wire::RealtimeRace>& match =
                          SearchResponse ? SearchResponse->Race() : nullptr;
                      if (!match) {
                        if (Loading* l = uiManager->GetLoading()) l->Hide();
                        return;
                      }
                      uiManager->LoadRace(CareerRaceLoader::SceneOfTrack(match->RaceTrack()),
                                          RaceRealTime::StaticType(), {});
                    }}};
  auto* screen = loading->ShowCustom<LoadingRealTime>(LoadingRealTime::kTemplate, shown);
  if (screen) screen->Init(New<OpponentGameWrapper>(race->Opponent()));
}

// Sent without the lock and not repeated. A failure fires onFailure and is still left to the
// general error handling, as the handler returns false.
void DragRealtimeGameManager::SendRealtimeStatusRequest(
    Callback<Ptr<wire::SimpleRealtimeStatusResponse>> onSuccess, Callback<> onFailure) {
  auto request = New<wire::SimpleRealtimeStatusRequest>();
  if (auto id = EventId()) request->SetEventId(*id);
  client->SendWithoutLock<wire::SimpleRealtimeStatusResponse>(
      wire::Operation::REALTIME_SIMPLE_STATUS, request, std::move(onSuccess),
      Client::FailureHandler{{this, [onFailure](Failure) {
                                onFailure.Fire();
                                return false;
                              }}});
}

// Sent once, under the client's lock. On failure FailureCallback logs the reason, fires onFailure
// and reports the failure as handled, so the caller has to show the player what happened.
void DragRealtimeGameManager::SendStartRequest(
    Callback<Ptr<wire::SimpleRealtimeRaceStartResponse>> onSuccess, Callback<> onFailure) {
  auto request = New<wire::SimpleRealtimeRaceStartRequest>();
  if (auto id = EventId()) request->SetEventId(*id);
  request->SetToken(Token());
  client->Send<wire::SimpleRealtimeRaceStartResponse>(
      wire::Operation::REALTIME_SIMPLE_RACE_START, request, std::move(onSuccess),
      Client::FailureHandler{
          {this, [this, onFailure](Failure f) { return FailureCallback(onFailure, f); }}},
      true);
}

// A stalled engine ends the run without a time, so the details carry only the stall and the
// did-not-finish mark. It uses the same operation as the normal end but is sent once, outside the
// repetition, and its answer does not pass through OnEndAnswer.
void DragRealtimeGameManager::SendEngineStalled(
    Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess, Callback<> onFailure) {
  auto details = New<wire::RaceDetails>();
  details->SetEngineStall(true);
  details->SetDnf(true);
  auto request = New<wire::SimpleRealtimeRaceEndRequest>();
  request->SetRaceDetails(details);
  request->SetToken(Token());
  client->Send<wire::SimpleRealtimeRaceEndResponse>(
      wire::Operation::REALTIME_SIMPLE_RACE_END, request, std::move(onSuccess),
      Client::FailureHandler{
          {this, [this, onFailure](Failure f) { return FailureCallback(onFailure, f); }}},
      true);
}

void DragRealtimeGameManager::SendRaceEndRequest(
    Ptr<wire::RaceDetails> raceDetails, bool connectionLost,
    Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess, Callback<Failure> onFailure,
    bool emojiShown) {
  if (RepetitionRunning()) return;  // the first call wins
  // Reset for each new race end; otherwise the result of the former race would make OnEndAnswer
  // drop this one's.
  raceEndResponseWasProcessed_ = false;
  // The request is built once and kept, so each attempt sends the same data, even if the
  // connection or the search response changes in between.
  endRequest_ = New<wire::SimpleRealtimeRaceEndRequest>();
  endRequest_->SetConnectionLost(connectionLost);
  endRequest_->SetRaceDetails(std::move(raceDetails));
  endRequest_->SetToken(Token());
  endRequest_->SetTunnelled(networkConnector->IsTunnelledConnection());
  // Only whether an emoji was shown is known here, so the count is 1 or 0.
  endRequest_->SetUsedSmilesCount(emojiShown ? 1 : 0);

  Callback<> attempt{{this, [this, onSuccess, onFailure] {
                        // An attempt may still fire after the repetition has been stopped; it must
                        // not send then.
                        if (!RepetitionRunning() || !endRequest_) return;
                        // While an earlier end request is still queued, this attempt is skipped,
                        // so slow answers do not pile up copies of the request.
                        if (client->ContainsEnqueuedOperation(
                                static_cast<int32_t>(wire::Operation::REALTIME_SIMPLE_RACE_END))) {
                          return;
                        }
                        client->SendWithoutLock<wire::SimpleRealtimeRaceEndResponse>(
                            wire::Operation::REALTIME_SIMPLE_RACE_END, endRequest_,
                            {{this,
                              [this, onSuccess](Ptr<wire::SimpleRealtimeRaceEndResponse> response) {
                                OnEndAnswer(response, onSuccess);
                              }}},
                            Client::FailureHandler{{this,
                                                    [this, onFailure](Failure failure) {
                                                      // Called with an empty callback for its Stop(): the
                                                      // first failure ends the repetition. It comes before
                                                      // onFailure so that the caller finds no repetition
                                                      // running. Further attempts thus follow only answers
                                                      // without a result.
                                                      FailureCallback({}, nullptr);
                                                      onFailure.Fire(failure);
                                                      return false;
                                                    }}},
                            true);
                      }}};
  // Running out of attempts has no exception of its own, so one is made to let the caller treat
  // both endings through the same onFailure.
  Callback<> attemptsEnded{{this, [this, onFailure] {
                              ConnectionAttemptsEnd({});
                              onFailure.Fire(
                                  std::make_exception_ptr(std::runtime_error("no race result")));
                            }}};
  StartRepetition(attempt, attemptsEnded);
}

void DragRealtimeGameManager::OnEndAnswer(
    const Ptr<wire::SimpleRealtimeRaceEndResponse>& response,
    const Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>>& onSuccess) {
  // An answer without a result is ignored and the timer keeps running, so the next attempt asks
  // again. Say the first answer has no result and the second has one: the second sets the flag,
  // stops the timer and fires onSuccess, and a third that was already on its way is dropped by the
  // flag.
  if (!response || !response->HasResult() || raceEndResponseWasProcessed_) return;
  raceEndResponseWasProcessed_ = true;
  Stop();
  onSuccess.Fire(response);
}

void DragRealtimeGameManager::SendTakeLeaguePrizesRequest(
    const std::string& leagueId,
    Callback<Ptr<wire::RealtimeLeagueIWantMyPrizeResponse>> onSuccess) {
  auto request = New<wire::RealtimeLeagueIWantMyPrizeRequest>();
  const Ptr<::Profile>& profile = settings->Profile();
  if (profile && profile->PlayerCars) {
    // The car is optional: without a profile or current car the request goes out with the league
    // id alone.
    if (Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar()) request->SetCarId(car->CarId());
  }
  request->SetLeagueId(leagueId);
  client->Send<wire::RealtimeLeagueIWantMyPrizeResponse>(
      wire::Operation::REALTIME_LEAGUE_I_WANT_MY_PRIZE, request, std::move(onSuccess),
      Client::FailureHandler{});
}
