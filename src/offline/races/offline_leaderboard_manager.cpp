#include "offline/races/offline_leaderboard_manager.h"

#include <algorithm>
#include <functional>

#include "engine/runtime/random.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_result.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/CarIntroLeaderboardResponse.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeaderboardResponse.h"
#include "wire/LeagueLeaderboardRequest.h"
#include "wire/LeagueLeaderboardResponse.h"
#include "wire/PlacePrize.h"
#include "wire/PlayerCarRecords.h"
#include "wire/Profile.h"
#include "wire/Season.h"
#include "wire/SeasonLeaderboard.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/ShortTermLeaderboardResponse.h"
#include "wire/UnixTimeInterval.h"
#include "wire/codec.h"

REFLECT(OfflineLeaderboardManager, LeaderboardManager);

OfflineLeaderboardManager::OfflineLeaderboardManager() = default;
OfflineLeaderboardManager::~OfflineLeaderboardManager() = default;

namespace {

int32_t CurrentStockCarId(const Settings& settings) {
  const auto& profile = settings.Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car ? car->CarId() : 0;
}

// Bots of the given ranks, each with a new id, a country (the one a bot of that rank has on the
// car introduction's board) and the time the leaderboard events' rivals race against.
Ptr<List<Ptr<wire::LeaderboardEntry>>> BotEntries(OfflineWorld& ids, int32_t firstRank,
                                                  int32_t lastRank) {
  auto entries = New<List<Ptr<wire::LeaderboardEntry>>>();
  for (int32_t rank = firstRank; rank <= lastRank; ++rank) {
    auto entry = New<wire::LeaderboardEntry>();
    entry->SetRank(rank);
    entry->SetName("Bot_" + std::to_string(rank));
    entry->SetCountryId(1 + rank % 20);
    entry->SetUserId(ids.NextId());
    entry->SetTimeInMillis(OfflineRaceResult::BotTimeMillis(rank));
    ids.NameRacer(entry->UserId(), {entry->Name(), entry->CountryId()});
    entries->Add(entry);
  }
  return entries;
}

}  // namespace

void OfflineLeaderboardManager::GetLeaderboard(wire::Distance distance,
                                               const Ptr<List<Ptr<wire::CarClassTier>>>&,
                                               std::optional<int32_t>,
                                               Callback<Ptr<wire::LeaderboardResponse>> onSuccess,
                                               Callback<Failure>) {
  const int32_t carId = CurrentStockCarId(*settings);
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<wire::PlayerCarRecords> best = car ? car->GetRecord(distance) : nullptr;
  auto entries = New<List<Ptr<wire::LeaderboardEntry>>>();
  for (int32_t i = 0; i < 10; ++i) {
    auto entry = New<wire::LeaderboardEntry>();
    entry->SetRank(i);
    entry->SetName("User_" + std::to_string(i + 1));
    // Each racer gets an id of the world's own, so that its row opens its card under its name.
    int64_t id = world->NextId();
    if (profile && id == profile->Id()) id = world->NextId();
    entry->SetUserId(id);
    world->NameRacer(id, {entry->Name(), 0});
    entry->SetCarId(carId);
    entry->SetTimeInMillis(1000 + 200 * i);
    entries->Add(entry);
  }
  auto player = New<wire::LeaderboardEntry>();
  // The player stands a thousand places down, with the current car's own best at the distance
  // asked for; a car without one shows no time.
  player->SetRank(1000);
  player->SetName(profile ? profile->Username() : std::string());
  if (profile) player->SetUserId(profile->Id());
  player->SetCarId(carId);
  player->SetTimeInMillis(best && best->BestTime() > 0 ? best->BestTime() : 0);
  auto response = New<wire::LeaderboardResponse>();
  response->SetLeaderboard(entries);
  response->SetPlayerEntry(player);
  onSuccess.Fire(response);
}

void OfflineLeaderboardManager::GetCarIntroLeaderboard(
    int32_t, int32_t offset, int32_t size,
    Callback<Ptr<wire::CarIntroLeaderboardResponse>> onSuccess) {
  // Bots a tenth of a second apart from 30 s; the player stands at the rank his car
  // introduction names, with the car it asks for.
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<GameEvent> event = car ? car->FindEventByType(wire::EventType::CAR_INTRODUCTION) : nullptr;
  Ptr<wire::CarIntroEventInfo> info = event ? event->CarIntroInfo() : nullptr;
  const int32_t playerRank = info ? info->Rank() : 0;
  const int32_t carId = event && event->GetCarIntroCarId() ? *event->GetCarIntroCarId() : 0;
  auto entries = New<List<Ptr<wire::LeaderboardEntry>>>();
  for (int32_t rank = offset + 1; rank <= offset + size; ++rank) {
    auto entry = New<wire::LeaderboardEntry>();
    entry->SetRank(rank);
    entry->SetCarId(carId);
    entry->SetCountryId(1 + rank % 20);
    entry->SetTimeInMillis(OfflineRaceResult::BotTimeMillis(rank));
    if (rank == playerRank && profile) {
      entry->SetName(profile->Username());
      entry->SetUserId(profile->Id());
      entry->SetCountryId(profile->Thrift() ? profile->Thrift()->CountryId() : 0);
    } else {
      entry->SetName("Bot_" + std::to_string(rank));
      int64_t id = world->NextId();
      if (profile && id == profile->Id()) id = world->NextId();
      entry->SetUserId(id);
      world->NameRacer(id, {entry->Name(), entry->CountryId()});
    }
    entries->Add(entry);
  }
  auto response = New<wire::CarIntroLeaderboardResponse>();
  response->SetLeaderboard(entries);
  onSuccess.Fire(response);
}

Ptr<wire::LeagueLeaderboardResponse> OfflineLeaderboardManager::GenerateLeagueLeaderboard(
    const wire::LeagueLeaderboardRequest& request) {
  const int32_t offset = request.Offset(), size = request.Size();
  auto response = New<wire::LeagueLeaderboardResponse>();
  response->SetEventGroup(request.EventGroup());
  response->SetTransferThreshold(offset + size / 2);
  auto entries = BotEntries(*world, offset + 1, offset + size);
  response->SetEntries(entries);
  response->SetTotalEntries(entries->Count());
  response->SetTotalEventEntries(entries->Count() * 3);
  return response;
}

void OfflineLeaderboardManager::GetLeagueLeaderboard(
    int32_t eventId, int32_t leaderboardSize, const Ptr<wire::LeaderboardEventGroup>& eventGroup,
    Callback<Ptr<wire::LeagueLeaderboardResponse>> onSuccess, Callback<Failure>) {
  wire::LeagueLeaderboardRequest request;
  request.SetEventId(eventId);
  request.SetOffset(0);
  request.SetSize(leaderboardSize);
  request.SetEventGroup(eventGroup);
  onSuccess.Fire(GenerateLeagueLeaderboard(request));
}

void OfflineLeaderboardManager::GetShortTermLeaderboard(
    int32_t, int32_t leaderboardSize, Callback<Ptr<wire::ShortTermLeaderboardResponse>> onSuccess,
    Callback<Failure>) {
  auto response = New<wire::ShortTermLeaderboardResponse>();
  auto entries = BotEntries(*world, 1, leaderboardSize);
  response->SetEntries(entries);
  response->SetTotalEntries(entries->Count());
  onSuccess.Fire(response);
}

const std::vector<Ptr<wire::LeaderboardEntry>>& OfflineLeaderboardManager::SeasonStandings(
    bool isDrift) {
  std::vector<Ptr<wire::LeaderboardEntry>>& standings = seasonStandings_[isDrift ? 1 : 0];
  if (!standings.empty()) return standings;
  const Ptr<::Profile>& profile = settings->Profile();
  const int64_t ownId = profile ? profile->Id() : 0;
  Random random(static_cast<uint64_t>(settings->CurrentServerTime()) + (isDrift ? 1 : 0));
  // Drawn once, then handed out best first, so that the ranks read in score order.
  std::vector<int32_t> points(100);
  for (int32_t& p : points) p = random.Range(10, 1000);
  std::sort(points.begin(), points.end(), std::greater<>());
  for (int32_t i = 0; i < 100; ++i) {
    auto entry = New<wire::LeaderboardEntry>();
    entry->SetRank(i + 1);
    entry->SetName("Name_" + std::to_string(i));
    int64_t id = world->NextId();
    if (id == ownId) id = world->NextId();
    entry->SetUserId(id);
    entry->SetCountryId(i + 1);
    world->NameRacer(id, {entry->Name(), entry->CountryId()});
    entry->SetCarId(0);
    entry->SetSeasonPoints(points[static_cast<size_t>(i)]);
    if (isDrift)
      entry->SetDriftPoints(23 * i);
    else
      entry->SetTimeInMillis(987 * i);
    if (const int improved = random.Range(0, 3); improved < 2)
      entry->SetRankImproved(improved == 1);
    standings.push_back(entry);
  }
  return standings;
}

void OfflineLeaderboardManager::GetSeasonLeaderboard(
    std::optional<int32_t> seasonId, std::optional<wire::SeasonLeague>, bool isDrift,
    Callback<Ptr<wire::SeasonLeaderboardResponse>> onSuccess, Callback<>, bool) {
  const Ptr<::Profile>& profile = settings->Profile();
  const int64_t ownId = profile ? profile->Id() : 0;
  auto player = New<wire::LeaderboardEntry>();
  player->SetRank(60);
  player->SetName(profile ? profile->Username() : std::string());
  player->SetUserId(ownId);
  player->SetCountryId(profile && profile->Thrift() ? profile->Thrift()->CountryId() : 0);
  player->SetCarId(0);
  player->SetTimeInMillis(999);
  player->SetDriftPoints(777);

  // The standings stay as they were first drawn, so that every screen shows the same players
  // with the same scores; each answer gets its own copies, which callers may sort or extend.
  auto entries = New<List<Ptr<wire::LeaderboardEntry>>>();
  for (const Ptr<wire::LeaderboardEntry>& entry : SeasonStandings(isDrift))
    entries->Add(wire::Clone(entry));
  // The player takes rank 60 in the list itself.
  if (entries->Count() > 59) entries->Items()[59] = player;
  auto board = New<wire::SeasonLeaderboard>();
  board->SetLeaderboard(entries);
  auto response = New<wire::SeasonLeaderboardResponse>();
  response->SetLeaderboard(board);
  if (profile && profile->Season) response->SetPlacePrizes(profile->Season->PlacePrizes());
  // The season that runs is answered with its own number and time, so that its standings do
  // not call it over while its tile counts down; any other season ended yesterday.
  const Ptr<wire::Season>& running = profile ? profile->Season : nullptr;
  if (running && running->ActiveInterval() && (!seasonId || *seasonId == running->SeasonId())) {
    response->SetSeasonNumber(running->SeasonNumber());
    response->SetActiveInterval(running->ActiveInterval());
    onSuccess.Fire(response);
    return;
  }
  // The season before the running one carries the number the running season gives it, which
  // its standings' button reads.
  const bool previous = running && seasonId && running->HasPreviousSeasonId() &&
                        *seasonId == running->PreviousSeasonId() &&
                        running->HasPreviousSeasonNumber();
  response->SetSeasonNumber(previous ? running->PreviousSeasonNumber() : 5);
  const int64_t now = settings->CurrentServerTimestamp();
  auto interval = New<wire::UnixTimeInterval>();
  interval->SetStarts(now - 172800);
  interval->SetEnds(now - 86400);
  response->SetActiveInterval(interval);
  onSuccess.Fire(response);
}
