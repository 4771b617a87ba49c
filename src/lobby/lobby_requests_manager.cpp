/*
 * Builds the lobby's sync request and the start and end requests of career, rating ladder, car
 * series and season races, and hands the answers to the callers' callbacks. A sync tells the
 * server how recent the client's event records are; its answer passes through one handler that
 * updates the online count and fires the lobby events before the caller hears. One answer can be
 * held back and served to the next sync in place of a request. Race requests carry optional fields
 * only when they have something to say, and their failures reach the caller without a reason.
 */
#include "lobby/lobby_requests_manager.h"

#include "core/log.h"
#include "events/career_manager.h"
#include "events/season_manager.h"
#include "net/client.h"
#include "player/cross_session_data.h"
#include "player/notification_manager.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRaceEndRequest.h"
#include "wire/CarSeriesRaceEndResponse.h"
#include "wire/CarSeriesRaceStartRequest.h"
#include "wire/CarSeriesRaceStartResponse.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSetUITheme.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/CareerRaceEndRequest.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/CareerRaceStartRequest.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerStageInfo.h"
#include "wire/Distance.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRealtime.h"
#include "wire/EventRestrictions.h"
#include "wire/EventsAwards.h"
#include "wire/EventsVersions.h"
#include "wire/LobbySyncRequest.h"
#include "wire/LobbySyncResponse.h"
#include "wire/Operation.h"
#include "wire/PlacePrize.h"
#include "wire/PlayerCars.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/PurchaseGoods.h"
#include "wire/RaceDetails.h"
#include "wire/RaceTrack.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/RatingLadderRaceEndRequest.h"
#include "wire/RatingLadderRaceEndResponse.h"
#include "wire/RatingLadderStartRequest.h"
#include "wire/RatingLadderStartResponse.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeLeague.h"
#include "wire/ResponseError.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/Season.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonRaceEndRequest.h"
#include "wire/SeasonRaceEndResponse.h"
#include "wire/SeasonRaceStartRequest.h"
#include "wire/SeasonRaceStartResponse.h"
#include "wire/SeasonStageInfo.h"
#include "wire/SeasonStageStats.h"
#include "wire/SeasonStats.h"
#include "wire/SubscriptionAwards.h"
#include "wire/TeamWars.h"
#include "wire/UnixTimeInterval.h"

REFLECT(LobbyRequestsManager, Object);
SERVICE(LobbyRequestsManager)

LobbyRequestsManager::LobbyRequestsManager() = default;
LobbyRequestsManager::~LobbyRequestsManager() = default;

// Collects one modification stamp per kind of event, with 0 for a record the profile does not
// hold. Most stamps come from the profile; the season's comes from SeasonManager.
Ptr<wire::EventsVersions> LobbyRequestsManager::BuildEventsVersions() const {
  auto v = New<wire::EventsVersions>();
  auto profile = settings->Profile();
  // Generic because the records are of different types; it needs only a pointer that can be tested
  // and a LastModified(). It checks that last pointer alone, so whatever leads to the record must
  // be checked by the caller.
  auto stamp = [](const auto& record) -> int64_t { return record ? record->LastModified() : 0; };
  v->SetCareerLastModified(profile ? stamp(profile->Career) : 0);
  v->SetRatingLadderLastModified(profile ? stamp(profile->RatingLadder) : 0);
  // The sets lie one level deeper than the other records, so CarSeriesData is tested before stamp
  // sees the pointer inside it.
  v->SetCarSeriesLastModified(
      profile && profile->CarSeriesData ? stamp(profile->CarSeriesData->CarSeriesSets()) : 0);
  v->SetRumbleLastModified(profile ? stamp(profile->Session->RumbleSets) : 0);
  v->SetSeasonLastModified(DependencyInjector::Resolve<SeasonManager>()->SeasonLastModified());
  v->SetDriftRealtimeLastModified(profile ? stamp(profile->DriftRealtime) : 0);
  // The OVERDRIVE gift car is asked for once that content is unlocked, until it has arrived.
  auto sets = profile && profile->CarSeriesData && profile->CarSeriesData->CarSeriesSets()
                  ? profile->CarSeriesData->CarSeriesSets()->Sets()
                  : nullptr;
  // sets can be non-null only when profile is, which is why the profile is read here without
  // another test.
  if (sets && sets->Count() > 0 && profile->CrossSessionData->OverdriveUnlocked() &&
      !profile->CrossSessionData->OverdriveGiftCarReceived()) {
    for (const auto& set : *sets) {
      // The first set with the theme ends the search, so the list sent holds exactly one id even
      // if several sets share the theme. Null entries are passed over.
      if (set && set->UiTheme() == wire::CarSeriesSetUITheme::OVERDRIVE) {
        auto ids = New<List<int32_t>>();
        ids->Add(set->CarSeriesSetId());
        v->SetCarSeriesSetIdsToGiftCarIfNeeded(ids);
        break;
      }
    }
  }
  return v;
}

// Answers from the kept response if there is one, otherwise asks the server. In the first case
// onSuccess runs before this method returns and onFailure is never used, so a caller must have its
// own state ready before calling.
void LobbyRequestsManager::LobbySync(Callback<Ptr<wire::LobbySyncResponse>> onSuccess,
                                     Callback<> onFailure) {
  if (cacheResponse_) {
    // The kept answer is taken out and the member cleared before any callback runs. A handler that
    // calls LobbySync again therefore sends a real request instead of getting the same answer, and
    // a handler that keeps a new answer does not have it wiped afterwards.
    auto cached = std::move(cacheResponse_);
    cacheResponse_ = nullptr;
    OnLobbyResponseSync(cached, onSuccess);
    return;
  }
  auto request = New<wire::LobbySyncRequest>();
  request->SetEventsVersions(BuildEventsVersions());
  client->Send<wire::LobbySyncResponse>(
      wire::Operation::LOBBY_SYNC, request,
      {{Keep{this},
        [this, onSuccess](Ptr<wire::LobbySyncResponse> r) { OnLobbyResponseSync(r, onSuccess); }}},
      Callback<Failure>{{Keep{this}, [onFailure](Failure) { onFailure.Fire(); }}}, false, false);
}

// Shared by fresh and kept answers, so both fire the same events in the same order. A null
// response still fires OnLobbySync and is passed on as null, so onSuccess handlers have to allow
// for it.
void LobbyRequestsManager::OnLobbyResponseSync(
    const Ptr<wire::LobbySyncResponse>& response,
    const Callback<Ptr<wire::LobbySyncResponse>>& onSuccess) {
  // An answer without the count leaves the previous number in place and fires no change event.
  // When there is one, it is stored first, so that listeners read the new number from the
  // settings.
  if (response && response->HasOnlinePlayersCount()) {
    settings->UsersOnline = response->OnlinePlayersCount();
    OnOnlinePlayersCountChange.Fire();
  }
  // Listeners of the lobby event run before the caller's own callback, which can thus rely on
  // their work being started.
  OnLobbySync.Fire();
  onSuccess.Fire(response);
}

// Fetches an answer ahead of time for the next LobbySync to use. As it goes through LobbySync
// itself, OnLobbySync fires now and once more when the kept answer is served. If an answer is
// already kept, it is taken out, announced and kept again without a request.
void LobbyRequestsManager::LobbyPreSync() {
  LobbySync({{Keep{this},
              [this](Ptr<wire::LobbySyncResponse> r) {
                KeepForNextSync(r);
                UIManager::SetPreventBlockInput(false);
              }}},
            nullptr);
}

// There is one slot: a newer answer replaces an unused one, and a null answer counts as nothing
// kept, so the next LobbySync asks the server.
void LobbyRequestsManager::KeepForNextSync(Ptr<wire::LobbySyncResponse> answer) {
  cacheResponse_ = std::move(answer);
}

namespace {

// A failure callback of a race request: the caller hears that it failed, not why.
Callback<Failure> Failed(Object* owner, Callback<> onFailure) {
  return {{Keep{owner}, [onFailure](Failure) { onFailure.Fire(); }}};
}

}  // namespace

void LobbyRequestsManager::StartRaceCareer(int32_t rentCarId,
                                           Callback<Ptr<wire::CareerRaceStartResponse>> onSuccess,
                                           Callback<> onFailure) {
  auto request = New<wire::CareerRaceStartRequest>();
  // A negative id means no rented car and leaves the field absent; 0 is sent as an ordinary id.
  if (rentCarId >= 0) request->SetRentCarId(rentCarId);
  client->Send<wire::CareerRaceStartResponse>(wire::Operation::CAREER_RACE_START, request,
                                              std::move(onSuccess), Failed(this, onFailure), true,
                                              true);
}

// The token goes back exactly as the caller passed it. The two flags are set only when true, so an
// ordinary finish carries neither, and missing race details are left out rather than sent as null.
void LobbyRequestsManager::EndRaceCareer(const std::string& token,
                                         const Ptr<wire::RaceDetails>& raceDetails, bool cheatWin,
                                         bool disqualified, int32_t rentCarId,
                                         Callback<Ptr<wire::CareerRaceEndResponse>> onSuccess,
                                         Callback<> onFailure) {
  auto request = New<wire::CareerRaceEndRequest>();
  request->SetToken(token);
  if (raceDetails) request->SetRaceDetails(raceDetails);
  if (cheatWin) request->SetCheatWin(true);
  if (disqualified) request->SetDisqualified(true);
  if (rentCarId >= 0) request->SetRentCarId(rentCarId);
  client->Send<wire::CareerRaceEndResponse>(wire::Operation::CAREER_RACE_END, request,
                                            std::move(onSuccess), Failed(this, onFailure), true,
                                            true);
}

// The distance is remembered in the cross-session data as a plain value and cast back to the enum
// as it stands. Without a profile or that data, the answer is DISTANCE_1.
wire::Distance LobbyRequestsManager::LastRatingLadderDistance() const {
  const auto& profile = settings->Profile();
  return profile && profile->CrossSessionData
             ? static_cast<wire::Distance>(profile->CrossSessionData->LastRatingLadderDistance())
             : wire::Distance::DISTANCE_1;
}

// The distance is not a parameter: it is read from the profile at this moment, so a newly chosen
// distance must be stored there before the start is called.
void LobbyRequestsManager::StartRaceRatingLadder(
    Callback<Ptr<wire::RatingLadderStartResponse>> onSuccess, Callback<> onFailure) {
  auto request = New<wire::RatingLadderStartRequest>();
  request->SetDistance(LastRatingLadderDistance());
  client->Send<wire::RatingLadderStartResponse>(wire::Operation::RATING_LADDER_RACE_START, request,
                                                std::move(onSuccess), Failed(this, onFailure), true,
                                                true);
}

void LobbyRequestsManager::EndRaceRatingLadder(
    const std::string& token, const Ptr<wire::RaceDetails>& raceDetails, bool cheatWin,
    Callback<Ptr<wire::RatingLadderRaceEndResponse>> onSuccess, Callback<> onFailure) {
  auto request = New<wire::RatingLadderRaceEndRequest>();
  request->SetToken(token);
  if (raceDetails) request->SetRaceDetails(raceDetails);
  if (cheatWin) request->SetCheatWin(true);
  client->Send<wire::RatingLadderRaceEndResponse>(wire::Operation::RATING_LADDER_RACE_END, request,
                                                  std::move(onSuccess), Failed(this, onFailure),
                                                  true, true);
}

void LobbyRequestsManager::StartRaceCarSeries(
    Callback<Ptr<wire::CarSeriesRaceStartResponse>> onSuccess, Callback<> onFailure) {
  auto request = New<wire::CarSeriesRaceStartRequest>();
  auto profile = settings->Profile();
  // A car-series race always has a current series and set; without them the ids stay absent
  // and the server refuses the start, which reaches the failure callback.
  if (profile && profile->CarSeriesData) {
    // CurrentSerie is a position, not an id; the manager turns it into the stage whose id the
    // server is sent. A position without a stage leaves the id absent.
    if (auto stage = carSeriesManager->GetStageByIndex(profile->CarSeriesData->CurrentSerie()))
      request->SetCarSeriesId(stage->Id());
  }
  if (auto set = carSeriesManager->CurrentSet()) request->SetCarSeriesSetId(set->CarSeriesSetId());
  // Only logs: the request below is sent in either case.
  if (!request->HasCarSeriesId() || !request->HasCarSeriesSetId())
    Log::Warning("car-series start without a current series or set");
  client->Send<wire::CarSeriesRaceStartResponse>(wire::Operation::CAR_SERIES_RACE_START, request,
                                                 std::move(onSuccess), Failed(this, onFailure),
                                                 true, true);
}

// Unlike the start, the end names neither series nor set; of the race itself it sends just the
// token and the details.
void LobbyRequestsManager::EndRaceCarSeries(const std::string& token,
                                            const Ptr<wire::RaceDetails>& raceDetails,
                                            bool cheatWin,
                                            Callback<Ptr<wire::CarSeriesRaceEndResponse>> onSuccess,
                                            Callback<> onFailure) {
  auto request = New<wire::CarSeriesRaceEndRequest>();
  request->SetToken(token);
  if (raceDetails) request->SetRaceDetails(raceDetails);
  if (cheatWin) request->SetCheatWin(true);
  client->Send<wire::CarSeriesRaceEndResponse>(wire::Operation::CAR_SERIES_RACE_END, request,
                                               std::move(onSuccess), Failed(this, onFailure), true,
                                               true);
}

void LobbyRequestsManager::StartRaceLeagueTournament(
    bool isDrift, Callback<Ptr<wire::SeasonRaceStartResponse>> onSuccess, Callback<> onFailure) {
  auto request = New<wire::SeasonRaceStartRequest>();
  // Set for both values, unlike the cheatWin flags, so the request always states which kind of
  // race is starting.
  request->SetDrift(isDrift);
  client->Send<wire::SeasonRaceStartResponse>(
      wire::Operation::SEASON_RACE_START, request,
      {{Keep{this},
        [onSuccess](Ptr<wire::SeasonRaceStartResponse> r) {
          // Runs only after a successful start and before the caller's callback, so the ticket
          // notifications are synced by the time the caller moves on.
          DependencyInjector::Resolve<NotificationManager>()->SyncSeasonTicketsNotifications();
          onSuccess.Fire(r);
        }}},
      Failed(this, onFailure), true, true);
}

void LobbyRequestsManager::EndRaceLeagueTournament(
    const std::string& token, const Ptr<wire::RaceDetails>& raceDetails,
    const Ptr<wire::DriftRaceDetails>& driftRaceDetails, bool cheatWin,
    Callback<Ptr<wire::SeasonRaceEndResponse>> onSuccess, Callback<> onFailure) {
  auto request = New<wire::SeasonRaceEndRequest>();
  request->SetToken(token);
  // The two kinds of details are independent of each other: the request may carry either, both or
  // neither, just as the caller supplies them.
  if (raceDetails) request->SetRaceDetails(raceDetails);
  if (driftRaceDetails) request->SetDriftRaceDetails(driftRaceDetails);
  if (cheatWin) request->SetCheatWin(true);
  client->Send<wire::SeasonRaceEndResponse>(
      wire::Operation::SEASON_RACE_END, request,
      {{Keep{this},
        [onSuccess](Ptr<wire::SeasonRaceEndResponse> r) {
          // SeasonManager gets the answer before the caller does, so a callback that reads the
          // season groups finds them already synced with this race's result. A failed request
          // skips this and leaves the groups untouched.
          DependencyInjector::Resolve<SeasonManager>()->SyncSeasonGroups(r);
          onSuccess.Fire(r);
        }}},
      Failed(this, onFailure), true, true);
}
