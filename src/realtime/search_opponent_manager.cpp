/*
 * Repeats an opponent search until an answer carries a race, then turns that match into a
 * connection. `Timer` doubles as the search's state: it is set while attempts run, and late
 * answers and failures are recognised by its absence. A found match stops the timer and stores the
 * token, then either counts as connected at once or goes to the network connector, whose result
 * returns through `OnConnectionResult`.
 */
#include "realtime/search_opponent_manager.h"

#include "core/log.h"
#include "core/time/time_manager.h"
#include "net/client.h"
#include "net/opponent_game_wrapper.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "realtime/network_connector.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_attempts.h"
#include "wire/EventType.h"
#include "wire/OpponentGame.h"
#include "wire/RealtimeRace.h"
#include "wire/SimpleRealtimeSearchOpponentRequest.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"

REFLECT(AbstractSearchOpponentManager, Object);
REFLECT(DragSearchOpponentManager, AbstractSearchOpponentManager);
SERVICE(DragSearchOpponentManager)

bool AbstractSearchOpponentManager::Searching() const {
  return static_cast<bool>(Timer);
}

void AbstractSearchOpponentManager::StopTimer() {
  if (Timer) Timer->StopUpdate();
  Timer = nullptr;
}

void AbstractSearchOpponentManager::Listen() {
  networkConnector->OnConnectedChange += {this, &AbstractSearchOpponentManager::OnConnectionResult};
}

void AbstractSearchOpponentManager::ResetConnection() {
  StopTimer();
  // Unsubscribing comes before the stop, so a change raised by stopping cannot be taken for the
  // match's result and fire `OnDisconnected`.
  networkConnector->OnConnectedChange.RemoveOwner(this);
  networkConnector->Stop();
}

void AbstractSearchOpponentManager::OnConnectionResult(bool connected) {
  Log::Info(std::string("Connection result: ") + (connected ? "True" : "False"));
  networkConnector->OnConnectedChange.RemoveOwner(this);
  if (connected) {
    // Moved out and cleared before firing, so it runs once and a handler that the callback itself
    // sets for a next search is not wiped afterwards.
    Callback<std::string> callback = std::move(OnConnected);
    OnConnected = {};
    callback.Fire(token_);
  } else {
    Callback<> callback = std::move(OnDisconnected);
    OnDisconnected = {};
    callback.Fire();
  }
}

Func<bool(Failure)> AbstractSearchOpponentManager::AttemptFailed(Callback<> onFailure) {
  return {{this, [this, onFailure](Failure) {
             if (!Timer) return true;  // the search is over: nothing more to say
             // The timer goes first, so `onFailure` may start a new search, which is ignored while
             // `Timer` is set.
             StopTimer();
             onFailure.Fire();
             return false;
           }}};
}

void AbstractSearchOpponentManager::StartAttempts(wire::Operation operation, Callback<> send,
                                                  Callback<> onFailure) {
  Listen();
  timedOut_ = false;
  Timer = New<AttempsTimerExtended>(AbstractRealtimeGameManager::RETRY_WAIT,
                                    AbstractRealtimeGameManager::RETRY_ATTEMPTS);
  Timer->InitTimer(
      {{this,
        [this, operation, send] {
          // An answer may take longer than the 0.5 s between ticks; ticks that find the request
          // still enqueued send nothing.
          if (!Timer || client->ContainsEnqueuedOperation(static_cast<int32_t>(operation))) return;
          send.Fire();
        }}},
      {{this, [this, onFailure] {
          StopTimer();
          // Set before `onFailure` fires, so the callback can already tell running out of attempts
          // from a failed request, which leaves it false.
          timedOut_ = true;
          onFailure.Fire();
        }}});
}

void DragSearchOpponentManager::SendSearchOpponentRequest(
    Callback<Ptr<OpponentGameWrapper>> onSuccess, Callback<> onFailure) {
  // A call during a running search is dropped, and neither of its callbacks fires.
  if (Timer) return;
  request_ = New<wire::SimpleRealtimeSearchOpponentRequest>();
  if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->PlayerCars) {
    if (Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar()) {
      if (Ptr<GameEvent> event = car->FindEventByType(wire::EventType::REALTIME_BET)) {
        request_->SetEventId(event->Id());
      }
    }
  }
  Callback<Ptr<wire::SimpleRealtimeSearchOpponentResponse>> onAnswer{
      {this, [this, onSuccess](Ptr<wire::SimpleRealtimeSearchOpponentResponse> response) {
         // An answer after the search was stopped, or one still without a match, is dropped.
         if (!Timer || !response || !response->Race()) return;
         OnOpponentSearchSuccess(response, onSuccess);
       }}};
  SearchEveryAttempt(wire::Operation::REALTIME_SIMPLE_SEARCH_OPPONENT, request_, onAnswer,
                     onFailure, true);
}

void DragSearchOpponentManager::OnOpponentSearchSuccess(
    const Ptr<wire::SimpleRealtimeSearchOpponentResponse>& response,
    const Callback<Ptr<OpponentGameWrapper>>& onSuccess) {
  // Stopping first makes any further answer fail the `Timer` check, so one match is taken per
  // search. `onSuccess` then runs before `token_` is updated and before any connection is
  // reported.
  StopTimer();
  const auto& race = response->Race();
  onSuccess.Fire(New<OpponentGameWrapper>(race->Opponent()));
  token_ = race->Token();
  realtimeGameManager->GotOpponent(response);
  // A recorded run has no peer to link to, so `OnConnected` fires directly, after `GotOpponent`
  // has received the match.
  if (race->Opponent() && race->Opponent()->HasRaceDetails()) {
    Log::Info("BOT-mode");
    Callback<std::string> callback = std::move(OnConnected);
    OnConnected = {};
    callback.Fire(token_);
  } else {
    Log::Info("REAL-mode");
    networkConnector->Connect(token_);
  }
}
