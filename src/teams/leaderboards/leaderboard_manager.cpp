/*
 * Requests the rankings from the server, one method per kind of board, and hands each response to
 * the caller's callback. Car introduction boards are kept in this object by event and reused until
 * they age out; season boards asked for by id are kept in the player's session and reused without
 * an age check. Both season methods go through GetSeasonLeaderboard, whose success handler fills
 * in absent parts before storing and passing on the response. The other boards are requested anew
 * on each call. A stored board reaches the callback before the call returns, a requested one
 * through the client's handler.
 */
#include "teams/leaderboards/leaderboard_manager.h"

#include <algorithm>

#include "core/log.h"
#include "core/time/device_clock.h"
#include "events/season_manager.h"
#include "net/client.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "wire/CarClassTier.h"
#include "wire/CarIntroLeaderboardRequest.h"
#include "wire/CarIntroLeaderboardResponse.h"
#include "wire/Config.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeaderboardRequest.h"
#include "wire/LeaderboardResponse.h"
#include "wire/LeagueLeaderboardRequest.h"
#include "wire/LeagueLeaderboardResponse.h"
#include "wire/PlacePrize.h"
#include "wire/Season.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardRequest.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/SeasonLeague.h"
#include "wire/ShortTermLeaderboardRequest.h"
#include "wire/ShortTermLeaderboardResponse.h"
#include "wire/UnixTimeInterval.h"

REFLECT(LeaderboardManager, Object);
SERVICE(LeaderboardManager)

LeaderboardManager::LeaderboardManager() = default;
LeaderboardManager::~LeaderboardManager() = default;

void LeaderboardManager::GetLeaderboard(wire::Distance distance,
                                        const Ptr<List<Ptr<wire::CarClassTier>>>& classAndTiers,
                                        std::optional<int32_t> carId,
                                        Callback<Ptr<wire::LeaderboardResponse>> onSuccess,
                                        Callback<Failure> onFailure) {
  auto request = New<wire::LeaderboardRequest>();
  request->SetDistance(distance);
  // Class list and car id are each sent only when given; an empty list still counts as given and
  // is set on the request.
  if (classAndTiers) request->SetCarClassTiers(classAndTiers);
  if (carId) request->SetCarId(*carId);
  client->Send<wire::LeaderboardResponse>(wire::Operation::LEADERBOARD, request,
                                          std::move(onSuccess), std::move(onFailure));
}

void LeaderboardManager::GetCarIntroLeaderboard(
    int32_t eventId, int32_t offset, int32_t size,
    Callback<Ptr<wire::CarIntroLeaderboardResponse>> onSuccess) {
  // The cache is keyed by the event id alone; offset and size only shape a request that is really
  // sent.
  if (const CarIntroEntry* cached = carIntroLeaderboards_.Find(eventId)) {
    const auto& config = settings->Config() ? settings->Config()->GetThriftData() : nullptr;
    // Without a config the period is 0, so a stamped entry is reused only while its age is not
    // above zero.
    const double period = config ? config->RefreshLeaderboardPeriodInSeconds() : 0;
    // A device clock set back behind the stamp gives a negative age: still fresh.
    const double age = cached->first == kNeverAges
                           ? -1.0
                           : static_cast<double>(DeviceUtcMs() - cached->first) / 1000.0;
    if (age <= period) {
      onSuccess.Fire(cached->second);
      return;
    }
  }
  auto request = New<wire::CarIntroLeaderboardRequest>();
  request->SetEventId(eventId);
  request->SetOffset(offset);
  request->SetSize(size);
  client->Send<wire::CarIntroLeaderboardResponse>(
      wire::Operation::CAR_INTRO_LEADERBOARD, request,
      {{this,
        [this, eventId, onSuccess](Ptr<wire::CarIntroLeaderboardResponse> response) {
          carIntroLeaderboards_.Erase(eventId);
          int64_t stamp = DeviceUtcMs();
          const auto& profile = settings->Profile();
          Ptr<PlayerCar> car =
              profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
          // Whether the entry ages is settled here, when the response arrives: it gets a real
          // stamp only if the current car has a car introduction event at that moment. A later
          // change of car does not alter the stored stamp.
          if (!car || !car->FindEventByType(wire::EventType::CAR_INTRODUCTION)) stamp = kNeverAges;
          carIntroLeaderboards_.Set(eventId, {stamp, response});
          onSuccess.Fire(response);
        }}},
      Callback<Failure>{});
}

void LeaderboardManager::GetShortTermLeaderboard(
    int32_t eventId, int32_t leaderboardSize,
    Callback<Ptr<wire::ShortTermLeaderboardResponse>> onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::ShortTermLeaderboardRequest>();
  request->SetEventId(eventId);
  request->SetOffset(0);
  request->SetSize(leaderboardSize);
  client->Send<wire::ShortTermLeaderboardResponse>(wire::Operation::SHORT_TERM_LEADERBOARD, request,
                                                   std::move(onSuccess), std::move(onFailure));
}

void LeaderboardManager::GetNearPlayerShortTermLeaderboard(
    int32_t eventId, int32_t playerRank,
    Callback<Ptr<wire::ShortTermLeaderboardResponse>> onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::ShortTermLeaderboardRequest>();
  request->SetEventId(eventId);
  // The window starts three below the player's rank and spans seven entries: rank 10 asks for
  // offset 7.
  request->SetOffset(playerRank - 3);
  request->SetSize(7);
  client->Send<wire::ShortTermLeaderboardResponse>(wire::Operation::SHORT_TERM_LEADERBOARD, request,
                                                   std::move(onSuccess), std::move(onFailure));
}

void LeaderboardManager::GetLeagueLeaderboard(
    int32_t eventId, int32_t leaderboardSize, const Ptr<wire::LeaderboardEventGroup>& eventGroup,
    Callback<Ptr<wire::LeagueLeaderboardResponse>> onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::LeagueLeaderboardRequest>();
  request->SetEventId(eventId);
  request->SetOffset(0);
  request->SetSize(leaderboardSize);
  request->SetEventGroup(eventGroup);
  client->Send<wire::LeagueLeaderboardResponse>(wire::Operation::LEAGUE_LEADERBOARD, request,
                                                std::move(onSuccess), std::move(onFailure));
}

// The callback's flag tells where the board came from: true for the session's copy, false for a
// fresh response. With a stored copy nothing is sent, so withUILock plays no part.
void LeaderboardManager::GetSeasonStandingLeaderboard(
    int32_t seasonId, Callback<Ptr<wire::SeasonLeaderboardResponse>, bool> onSuccess,
    Callback<> onFailure, bool withUILock) {
  const auto& profile = settings->Profile();
  if (profile && profile->Session && profile->Session->SeasonLeaderboards) {
    if (auto cached = profile->Session->SeasonLeaderboards->Get(seasonId)) {
      onSuccess.Fire(cached, true);
      return;
    }
  }
  // The league and drift arguments are placeholders here, since a request with a season id carries
  // neither.
  GetSeasonLeaderboard(seasonId, std::nullopt, false,
                       {{this,
                         [onSuccess](Ptr<wire::SeasonLeaderboardResponse> response) {
                           onSuccess.Fire(response, false);
                         }}},
                       std::move(onFailure), withUILock);
}

void LeaderboardManager::GetSeasonStageLeaderboard(
    std::optional<wire::SeasonLeague> seasonLeague, bool isDrift,
    Callback<Ptr<wire::SeasonLeaderboardResponse>> onSuccess, Callback<> onFailure) {
  // Without a season id the response is not put in the session, so each call asks the server
  // again.
  GetSeasonLeaderboard(std::nullopt, seasonLeague, isDrift, std::move(onSuccess),
                       std::move(onFailure), true);
}

void LeaderboardManager::GetSeasonLeaderboard(
    std::optional<int32_t> seasonId, std::optional<wire::SeasonLeague> seasonLeague, bool isDrift,
    Callback<Ptr<wire::SeasonLeaderboardResponse>> onSuccess, Callback<> onFailure,
    bool withUILock) {
  auto request = New<wire::SeasonLeaderboardRequest>();
  // A season id alone names the board; league and drift flag are sent only in its absence.
  if (seasonId) {
    request->SetSeasonId(*seasonId);
  } else {
    if (seasonLeague) request->SetSeasonLeague(*seasonLeague);
    request->SetDrift(isDrift);
  }
  auto success = SuccessGetSeasonLeaderboard(seasonId, std::move(onSuccess));
  // The two branches differ in the client's lock and in the type of failure handler. In both the
  // caller learns only that the request failed, as the Failure itself is not passed on.
  if (withUILock) {
    client->Send<wire::SeasonLeaderboardResponse>(
        wire::Operation::SEASON_LEADERBOARD, request, std::move(success),
        Callback<Failure>{{this, [onFailure](Failure) { onFailure.Fire(); }}});
    return;
  }
  client->SendWithoutLock<wire::SeasonLeaderboardResponse>(
      wire::Operation::SEASON_LEADERBOARD, request, std::move(success),
      Client::FailureHandler{{this, [onFailure](Failure) {
                                onFailure.Fire();
                                return false;  // not handled: the error handler shows it
                              }}});
}

// Wraps the caller's callback so that it receives a response with a board, an entry list and a
// prize list, even when the server's answer was null or lacked them. The steps build on each
// other: entries give the last rank, the current season fills gaps, the prizes are sorted and
// extended, and the finished response is stored and handed over.
Callback<Ptr<wire::SeasonLeaderboardResponse>> LeaderboardManager::SuccessGetSeasonLeaderboard(
    std::optional<int32_t> seasonId, Callback<Ptr<wire::SeasonLeaderboardResponse>> onSuccess) {
  return {{this, [this, seasonId, onSuccess](Ptr<wire::SeasonLeaderboardResponse> response) {
             if (!response) response = New<wire::SeasonLeaderboardResponse>();
             if (!response->Leaderboard()) response->SetLeaderboard(New<wire::SeasonLeaderboard>());
             auto& board = *response->Leaderboard();
             if (!board.Leaderboard())
               board.SetLeaderboard(New<List<Ptr<wire::LeaderboardEntry>>>());
             const auto& entries = *board.Leaderboard();
             // Takes the last entry's rank as the lowest place on the board, which relies on the
             // entries arriving in rank order. An empty list or a null last entry gives 0.
             const int32_t lastRank =
                 entries.empty() || !entries.Items().back() ? 0 : entries.Items().back()->Rank();

             // Only the current season can lend its interval, number and prizes, and only when it
             // is the one asked for. Values the response already has are kept.
             if (seasonId && seasonManager->HasSeason() &&
                 seasonManager->Season()->SeasonId() == *seasonId) {
               const auto season = seasonManager->Season();
               if (!response->ActiveInterval() && season->ActiveInterval())
                 response->SetActiveInterval(season->ActiveInterval());
               if (!response->HasSeasonNumber() && season->HasSeasonNumber())
                 response->SetSeasonNumber(season->SeasonNumber());
               // The season's own list: sorting and extending it below changes the season too.
               if (!response->PlacePrizes() && season->PlacePrizes())
                 response->SetPlacePrizes(season->PlacePrizes());
             }
             if (!response->PlacePrizes())
               response->SetPlacePrizes(New<List<Ptr<wire::PlacePrize>>>());
             auto& prizes = response->PlacePrizes()->Items();
             // Null prizes count as place 0 and so sort ahead of real places, leaving the highest
             // place at the back for the check below.
             std::sort(prizes.begin(), prizes.end(), [](const auto& a, const auto& b) {
               return (a ? a->Place() : 0) < (b ? b->Place() : 0);
             });
             // Makes the prize list reach the board's last rank. With prizes up to place 3 and a
             // last rank of 50, an entry with only place 50 is added; with a last prize at place
             // 100 nothing is. An empty board without prizes gets place 1, through the max.
             if (prizes.empty() || !prizes.back() || prizes.back()->Place() < lastRank) {
               auto last = New<wire::PlacePrize>();
               last->SetPlace(std::max(lastRank, 1));
               prizes.push_back(last);
             }
             const auto& profile = settings->Profile();
             // Stored only after the gaps are filled, so GetSeasonStandingLeaderboard later hands
             // out the completed response. It is also stored before the callback fires, so a
             // repeated request from inside the callback finds it.
             if (seasonId && profile && profile->Session) {
               if (!profile->Session->SeasonLeaderboards)
                 profile->Session->SeasonLeaderboards =
                     New<Map<int32_t, Ptr<wire::SeasonLeaderboardResponse>>>();
               profile->Session->SeasonLeaderboards->Set(*seasonId, response);
             }
             onSuccess.Fire(response);
           }}};
}
