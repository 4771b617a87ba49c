/*
 * Takes a real-time drift match from the opponent search to its stored replay. The search repeats
 * its request until an answer holds a race, then hands that answer to the game manager, which
 * keeps it in the session of the active profile. Starting the race reads the match back from that
 * session to choose the track scene. After the race, the result and the replay ticks go into the
 * same session, and watching the replay reads the match saved with those ticks. The end request
 * also repeats until an answer holds a result, and that answer may update the league scores of the
 * event.
 */
#include "drift/drift_realtime_managers.h"

#include "car_scene/car_drift_race.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "race/results/race_statistics.h"
#include "realtime/search_opponent_attempts.h"
#include "wire/DriftRaceCarPoint.h"

#include <stdexcept>

#include "core/log.h"
#include "core/time/time_manager.h"
#include "drift/drift_manager.h"
#include "drift/race/drift_realtime_race.h"
#include "drift/race/drift_replay_race.h"
#include "drift/track/drift_tracks.h"
#include "events/restrictions/event_restriction_checks.h"
#include "net/client.h"
#include "net/opponent_game_wrapper.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "realtime/loading_screens.h"
#include "realtime/network_connector.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftOpponentGame.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/DriftRealtimeRaceEndRequest.h"
#include "wire/DriftRealtimeRaceEndResponse.h"
#include "wire/DriftRealtimeRaceStartRequest.h"
#include "wire/DriftRealtimeRaceStartResponse.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentRequest.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/DriftRealtimeStatusRequest.h"
#include "wire/DriftRealtimeStatusResponse.h"
#include "wire/DriftReplayPlayerData.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftTickData.h"
#include "wire/EventRestrictions.h"
#include "wire/RaceTrack.h"
#include "wire/RealtimeLeague.h"

REFLECT(DriftRealtimeGameManager, AbstractRealtimeGameManager);
SERVICE(DriftRealtimeGameManager)
REFLECT(DriftSearchOpponentManager, AbstractSearchOpponentManager);
SERVICE(DriftSearchOpponentManager)

namespace {

// Null when no profile is active or the profile has no session, so each caller checks it. The
// pointer is borrowed from the profile: callers fetch it anew for each use and do not keep it.
Session* SessionOf(const Settings& settings) {
  const Ptr<::Profile>& profile = settings.Profile();
  return profile ? profile->Session.get() : nullptr;
}

}  // namespace

DriftRealtimeGameManager::DriftRealtimeGameManager() = default;
DriftRealtimeGameManager::~DriftRealtimeGameManager() = default;

wire::Operation DriftRealtimeGameManager::BetOperation() const {
  return wire::Operation::DRIFT_REALTIME_BET;
}

// Null without a session as well as when the session holds no answer; MatchToLoad treats both as
// no match.
Ptr<wire::DriftRealtimeSearchOpponentResponse> DriftRealtimeGameManager::SearchResponse() const {
  Session* session = SessionOf(*settings);
  return session ? session->SearchResponse : nullptr;
}

Ptr<wire::DriftRealtimeResult> DriftRealtimeGameManager::DriftRealtimeResult() const {
  Session* session = SessionOf(*settings);
  return session ? session->DriftRealtimeResult : nullptr;
}

Ptr<wire::DriftReplayRaceData> DriftRealtimeGameManager::DriftReplayRaceData() const {
  Session* session = SessionOf(*settings);
  return session ? session->DriftReplayRaceData : nullptr;
}

Ptr<wire::DriftRealtime> DriftRealtimeGameManager::DriftRealtimeEvent() const {
  const Ptr<::Profile>& profile = settings->Profile();
  return profile ? profile->DriftRealtime : nullptr;
}

bool DriftRealtimeGameManager::EventExists() const {
  return static_cast<bool>(DriftRealtimeEvent());
}

bool DriftRealtimeGameManager::IsDriftAvaliableForCurrentCar() const {
  Ptr<wire::DriftRealtime> event = DriftRealtimeEvent();
  // No event, or an event without restrictions, leaves the drift open to any car, even when there
  // is no current car. Once restrictions exist, a missing car means not available.
  if (!event || !event->Restrictions()) return true;
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<::PlayerCar> car =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car && EventRestrictionChecks::CheckCarForExactSuits(*event->Restrictions(), *car);
}

// The two sources are independent: a replay takes the race stored beside its ticks, so a later
// search answer does not change which match is watched. Null when the source is missing.
Ptr<wire::DriftRealtimeRace> DriftRealtimeGameManager::MatchToLoad(bool replay) const {
  if (replay) {
    Ptr<wire::DriftReplayRaceData> data = DriftReplayRaceData();
    return data ? data->DriftRealtimeRace() : nullptr;
  }
  Ptr<wire::DriftRealtimeSearchOpponentResponse> response = SearchResponse();
  return response ? response->Race() : nullptr;
}

void DriftRealtimeGameManager::ShowLoading(bool replay) {
  // This first read decides whether to show the overlay at all and supplies the opponent for it;
  // the track is not checked until the overlay is up.
  const Ptr<wire::DriftRealtimeRace> race = MatchToLoad(replay);
  Loading* loading = uiManager->GetLoading();
  if (!race || !loading) {
    Log::Warning(replay ? "there is no drift race to watch" : "there is no drift match to race");
    return;
  }
  // Once the overlay is up, the race scene of the match's track with the race or its replay.
  Callback<> shown{{this, [this, replay] {
                      // Read again instead of captured, because the session may hold another
                      // match, or none, by the time the overlay is shown.
                      const Ptr<wire::DriftRealtimeRace> match = MatchToLoad(replay);
                      if (!match || !DriftTracks::IsDriftTrack(match->RaceTrack())) {
                        Log::Warning("the drift match names no drift track; the race is off");
                        // No scene is loaded on this path, so the overlay has to be taken down
                        // here.
                        if (Loading* l = uiManager->GetLoading()) l->Hide();
                        return;
                      }
                      // The scene name is "Race" followed by the track's enum name, so a track
                      // needs a scene named that way. A replay bypasses RaceType(), so overriding
                      // that method changes the live race only.
                      uiManager->LoadRace("Race" + std::string(wire::EnumName(match->RaceTrack())),
                                          replay ? DriftReplayRace::StaticType() : RaceType(), {});
                    }}};
  auto* screen = loading->ShowCustom<LoadingRealTime>(LoadingRealTime::kTemplate, shown);
  if (screen) screen->Init(New<OpponentGameWrapper>(race->Opponent()));
}

const TypeInfo& DriftRealtimeGameManager::RaceType() const {
  return DriftRealtimeRace::StaticType();
}

void DriftRealtimeGameManager::StartRace() {
  ShowLoading(false);
}

void DriftRealtimeGameManager::StartReplayRace() {
  ShowLoading(true);
}

// Replaces whatever replay the session held; null data clears it, and without a session the data
// are dropped.
void DriftRealtimeGameManager::LoadReplayRaceData(const Ptr<wire::DriftReplayRaceData>& data) {
  if (Session* session = SessionOf(*settings)) session->DriftReplayRaceData = data;
}

void DriftRealtimeGameManager::SaveReplayRaceData(
    const Ptr<wire::DriftRealtimeRace>& race,
    const Ptr<List<Ptr<wire::DriftTickData>>>& playerTicks,
    const Ptr<List<Ptr<wire::DriftTickData>>>& opponentTicks,
    const Ptr<wire::DriftRealtimeResult>& result) {
  Session* session = SessionOf(*settings);
  if (!session) return;
  // The result is stored before the ticks are looked at, so it is kept even when the race leaves
  // no replay.
  session->DriftRealtimeResult = result;
  if (playerTicks && opponentTicks && !opponentTicks->empty()) {
    auto replay = New<wire::DriftReplayRaceData>();
    replay->SetDriftRealtimeRace(race);
    auto player = New<wire::DriftReplayPlayerData>();
    player->SetTicksData(playerTicks);
    auto opponent = New<wire::DriftReplayPlayerData>();
    opponent->SetTicksData(opponentTicks);
    replay->SetPlayerTicks(player);
    replay->SetOpponentTicks(opponent);
    session->DriftReplayRaceData = replay;
  } else {
    // Cleared and not left alone, or the previous race's replay would stand beside the new result.
    session->DriftReplayRaceData = nullptr;
  }
}

void DriftRealtimeGameManager::GotOpponent(
    const Ptr<wire::DriftRealtimeSearchOpponentResponse>& response) {
  // A null answer leaves the match already stored in place.
  if (!response) return;
  if (Session* session = SessionOf(*settings)) session->SearchResponse = response;
}

void DriftRealtimeGameManager::SendDriftStatusRequest(
    Callback<Ptr<wire::DriftRealtimeStatusResponse>> onSuccess, Callback<> onFailure) {
  Ptr<wire::DriftRealtime> event = DriftRealtimeEvent();
  // Without an event there is no id to ask about: the failure callback fires at once, before this
  // method returns, and nothing is sent.
  if (!event) {
    onFailure.Fire();
    return;
  }
  auto request = New<wire::DriftRealtimeStatusRequest>();
  request->SetEventId(event->EventId());
  client->Send<wire::DriftRealtimeStatusResponse>(
      wire::Operation::DRIFT_REALTIME_STATUS, request,
      {{this,
        [this, onSuccess](Ptr<wire::DriftRealtimeStatusResponse> response) {
          // The profile's event is replaced only by an answer that carries one. onSuccess fires in
          // either case, even with a null response, so its handler has to check what it gets.
          if (response && response->DriftRealtime() && settings->Profile()) {
            settings->Profile()->DriftRealtime = response->DriftRealtime();
          }
          onSuccess.Fire(response);
        }}},
      Client::FailureHandler{{this, [onFailure](Failure) {
                                onFailure.Fire();
                                return false;
                              }}});
}

void DriftRealtimeGameManager::SendStartRequest(
    const std::string& token, Callback<Ptr<wire::DriftRealtimeRaceStartResponse>> onSuccess,
    Callback<> onFailure) {
  auto request = New<wire::DriftRealtimeRaceStartRequest>();
  // Unlike the status request, this one is sent without an event too; it then carries just the
  // token and no event id.
  if (Ptr<wire::DriftRealtime> event = DriftRealtimeEvent()) request->SetEventId(event->EventId());
  request->SetToken(token);
  client->Send<wire::DriftRealtimeRaceStartResponse>(
      wire::Operation::DRIFT_REALTIME_RACE_START, request, std::move(onSuccess),
      Client::FailureHandler{
          {this, [this, onFailure](Failure f) { return FailureCallback(onFailure, f); }}},
      true);
}

void DriftRealtimeGameManager::SendRaceEndRequest(
    const std::string& token, const Ptr<wire::DriftRaceDetails>& raceDetails,
    Callback<Ptr<wire::DriftRealtimeRaceEndResponse>> onSuccess, Callback<Failure> onFailure) {
  // A call made while a repetition runs is dropped whole: the earlier request goes on, and neither
  // of this call's callbacks will fire.
  if (RepetitionRunning()) return;
  // Reset before the first attempt, or the mark left by the previous race would make OnEndAnswer
  // ignore the new result.
  raceEndResponseWasProcessed_ = false;
  endRequest_ = New<wire::DriftRealtimeRaceEndRequest>();
  endRequest_->SetRaceDetails(raceDetails);
  endRequest_->SetToken(token);
  // Read once, when the request is built; the repeats carry the same value even if the connection
  // changes meanwhile.
  endRequest_->SetTunnelled(networkConnector->IsTunnelledConnection());

  // Each attempt sends the same endRequest_ object, which is how a change made in OnEndAnswer
  // reaches the later sends. An attempt is skipped while the previous one is still queued.
  Callback<> attempt{{this, [this, onSuccess, onFailure] {
                        if (!RepetitionRunning() || !endRequest_ ||
                            client->ContainsEnqueuedOperation(
                                static_cast<int32_t>(wire::Operation::DRIFT_REALTIME_RACE_END))) {
                          return;
                        }
                        client->SendWithoutLock<wire::DriftRealtimeRaceEndResponse>(
                            wire::Operation::DRIFT_REALTIME_RACE_END, endRequest_,
                            {{this,
                              [this, onSuccess](Ptr<wire::DriftRealtimeRaceEndResponse> response) {
                                OnEndAnswer(response, onSuccess);
                              }}},
                            Client::FailureHandler{{this,
                                                    [this, onFailure](Failure failure) {
                                                      // The base is called with an empty callback and no
                                                      // failure, just for its own clean-up; the real
                                                      // failure then goes to onFailure, which takes a
                                                      // Failure argument.
                                                      FailureCallback({}, nullptr);
                                                      onFailure.Fire(failure);
                                                      return false;
                                                    }}},
                            true);
                      }}};
  Callback<> attemptsEnded{{this, [this, onFailure] {
                              // Stopped before the callback, so that a handler which sends the end
                              // request again is not turned away by the RepetitionRunning check.
                              Stop();
                              onFailure.Fire(
                                  std::make_exception_ptr(std::runtime_error("no race result")));
                            }}};
  StartRepetition(attempt, attemptsEnded);
}

void DriftRealtimeGameManager::OnEndAnswer(
    const Ptr<wire::DriftRealtimeRaceEndResponse>& response,
    const Callback<Ptr<wire::DriftRealtimeRaceEndResponse>>& onSuccess) {
  if (!response) return;
  // The server has the details already: later sends carry only the token.
  if (response->DontSendDetails() && endRequest_) endRequest_->SetRaceDetails(nullptr);
  // An answer without a result leaves the repetition running, and the next attempt asks again.
  // Once a result has been taken, a further one must neither rewrite the scores nor fire onSuccess
  // a second time.
  if (!response->HasResult() || raceEndResponseWasProcessed_) return;
  const auto& result = response->Result();
  if (Ptr<wire::DriftRealtime> event = DriftRealtimeEvent()) {
    // A score is written only when the answer has it and the event has that league; otherwise the
    // old score stays.
    if (result->HasLeagueScoreNow() && event->ActiveLeague()) {
      event->ActiveLeague()->SetScore(result->LeagueScoreNow());
    }
    if (result->HasTeamLeagueScoreNow() && event->ActiveTeamLeague()) {
      event->ActiveTeamLeague()->SetScore(result->TeamLeagueScoreNow());
    }
  }
  // Marked and stopped before onSuccess, so its handler meets a finished request and may begin
  // another one.
  raceEndResponseWasProcessed_ = true;
  Stop();
  onSuccess.Fire(response);
}

// ---- the drift search ----

void DriftSearchOpponentManager::SendSearchOpponentRequest(
    Callback<Ptr<OpponentGameWrapper>> onSuccess, Callback<> onFailure) {
  Ptr<wire::DriftRealtime> event = realtimeGameManager->DriftRealtimeEvent();
  // Returns silently while a search is running or without an event: neither callback fires.
  if (Searching() || !event) return;
  request_ = New<wire::DriftRealtimeSearchOpponentRequest>();
  request_->SetEventId(event->EventId());
  Callback<Ptr<wire::DriftRealtimeSearchOpponentResponse>> onAnswer{
      {this, [this, onSuccess](Ptr<wire::DriftRealtimeSearchOpponentResponse> response) {
         // An answer without a race is no failure: it is ignored and the search goes on. With no
         // Timer the search is already over, so a late answer is dropped.
         if (!Timer || !response || !response->Race()) return;
         StopTimer();
         // Stored before onSuccess fires, so a handler that calls StartRace finds the match in the
         // session.
         realtimeGameManager->GotOpponent(response);
         onSuccess.Fire(New<OpponentGameWrapper>(response->Race()->Opponent()));
         // The connection is opened after onSuccess has returned, so that handler cannot rely on
         // it yet.
         token_ = response->Race()->Token();
         Log::Info("Drift REAL-mode");
         networkConnector->Connect(token_);
       }}};
  SearchEveryAttempt(wire::Operation::DRIFT_REALTIME_SEARCH_OPPONENT, request_, onAnswer, onFailure,
                     false);
}
