// One server event of a player car together with what the client learns or chooses about it
// between syncs: the cached answers of the race requests, the hand-picked distance, surface,
// opponent and boosters, the leaderboard rank and the display name. A sync replaces only the
// wrapped record (`Update`), so the caches survive it; dropping them is always explicit.
// Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class Settings;

class GameEvent : public Object {
 public:
  // Stands for "no rank" until a leaderboard prepare answer brings one.
  static constexpr int64_t kNoRank = std::numeric_limits<int64_t>::max();
  // A prepare answer is good for this many minutes of the device clock, the bound included.
  static constexpr double kPrepareValidMinutes = 5.0;

  explicit GameEvent(Ptr<wire::Event> event);
  ~GameEvent() override;

  // The wrapped record; never null.
  const Ptr<wire::Event>& Thrift() const { return event_; }
  // Takes a newer record of the same event and keeps every cache.
  void Update(Ptr<wire::Event> event);
  std::string ToString() const;

  // Plain views of the record; setters write back with the presence flag set.
  int32_t Id() const;
  // A template so that it does not override Object::Type.
  template <class = void>
  wire::EventType Type() const {
    return EventTypeValue();
  }
  wire::EventState State() const;
  void SetState(wire::EventState value);
  int32_t RaceCount() const;
  void SetRaceCount(int32_t value);
  int32_t Loss() const;
  void SetLoss(int32_t value);
  int32_t LossCount() const;
  void SetLossCount(int32_t value);
  bool UseOpponentCar() const;
  Ptr<wire::Price> ParticipationCost() const;
  void SetParticipationCost(Ptr<wire::Price> value);
  Ptr<List<Ptr<wire::Prize>>> StagePrizes() const;
  Ptr<List<Ptr<wire::PlacePrize>>> PlacePrizes() const;
  void SetPlacePrizes(Ptr<List<Ptr<wire::PlacePrize>>> value);
  Ptr<List<int32_t>> EventStagesNumbers() const;
  void SetEventStagesNumbers(Ptr<List<int32_t>> value);
  Ptr<Map<int32_t, Ptr<wire::UpgradeBlueprint>>> BlueprintAwardsForRaces() const;
  Ptr<Map<int32_t, Ptr<wire::WildCard>>> WildCardAwardsForRaces() const;
  Ptr<Map<int32_t, Ptr<Map<int32_t, int32_t>>>> CouponAwardsForRaces() const;
  void SetCouponAwardsForRaces(Ptr<Map<int32_t, Ptr<Map<int32_t, int32_t>>>> value);
  Ptr<wire::CarIntroEventInfo> CarIntroInfo() const;
  void SetCarIntroInfo(Ptr<wire::CarIntroEventInfo> value);
  Ptr<wire::LeaderboardEventGroup> LeagueLeaderboardGroup() const;
  void SetLeagueLeaderboardGroup(Ptr<wire::LeaderboardEventGroup> value);
  Ptr<wire::Variant> LocalizedName() const;
  void SetLocalizedName(Ptr<wire::Variant> value);
  Ptr<wire::EventRestrictions> Restrictions() const;
  // The record's distance, DISTANCE_1 when it has none.
  wire::Distance ThriftDistance() const;

  // Choices and caches.
  std::optional<wire::Distance> ManualDistance;
  Ptr<wire::OpponentCar> ManualOpponentCar;
  std::optional<wire::Surface> ManualSurface;
  std::string Name;
  wire::OpponentComplexity OpponentComplexity{};
  Ptr<wire::Price> RecalculatedParticipationCost;
  int32_t OpponentIndex = 0;
  int64_t WeeklyLeaderboardRank = kNoRank;
  bool TeamTournamentInIntermediateState = false;
  Ptr<wire::SimpleRealtimeStatusResponse> RealtimeStatusResponse;
  // Created empty on first read.
  const Ptr<Set<wire::CarBooster>>& UseCarBoosters();
  const Ptr<Set<wire::CarBooster>>& PurchaseCarBoosters();

  const Ptr<wire::RacePrepareResponse>& RacePrepareResponse() const { return prepare_; }
  // Stores the answer (null too) and stamps the prepare time with the device clock; takes the
  // offered opponent's difficulty and, for leaderboard events, the player's rank.
  void SetRacePrepareResponse(Ptr<wire::RacePrepareResponse> value);
  const Ptr<wire::RaceStartResponse>& RaceStartResponse() const { return start_; }
  // Drops the end answer, and the prepare answer when the server resets the opponents.
  void SetRaceStartResponse(Ptr<wire::RaceStartResponse> value);
  const Ptr<wire::RaceEndResponse>& RaceEndResponse() const { return end_; }
  void SetRaceEndResponse(Ptr<wire::RaceEndResponse> value);
  // Drops the prepare, start and end answers; keeps the prepare time, the real-time status and
  // the hand-made choices.
  void ClearRaceResponces();
  void UpdateRaceprepareResponseTime();

  bool IsRacePrepareResponseValid() const;
  std::string GetPrepareValidnessLogString() const;

  // Derived values, recomputed on every read.
  bool IsRaceable() const;
  int32_t AttemptsLeft() const;
  bool ParticipationCostPaid() const;
  // The race to run now: the first offered opponent not raced yet once the one at the record's
  // race has been raced; the record's race otherwise.
  int32_t Race() const;
  void SetRace(int32_t value);
  int32_t OpponentsCount() const;
  Ptr<wire::ShortOpponentGame> GetShortOpponentGame(int32_t index) const;
  Ptr<wire::ShortOpponentGame> GetShortOpponentGame() const;
  Ptr<wire::ShortOpponentCar> GetOpponentCar(int32_t index) const;
  Ptr<wire::ShortOpponentCar> GetOpponentCar() const;
  wire::Distance Distance() const;
  std::optional<wire::Surface> Surface() const;
  bool WithTrafficLight() const;
  void SetWithTrafficLight(bool value);
  wire::RaceTrack RaceTrack() const;
  void SetRaceTrack(wire::RaceTrack value);
  int32_t RaceBet() const;
  std::string RaceCountString() const;
  Ptr<wire::RestrictionError> FirstRestrictionError() const;
  void SetFirstRestrictionError(Ptr<wire::RestrictionError> value);
  std::vector<wire::RestrictionErrorCode> RestrictionErrorCodes() const;
  std::optional<int32_t> GetCarIntroCarId() const;
  // Unix seconds.
  std::optional<int64_t> RaceCooldownExpire() const;
  void SetRaceCooldownExpire(int64_t unixSeconds);
  std::optional<int64_t> NextActivationTime() const;
  void SetNextActivationTime(std::optional<int64_t> unixSeconds);

  int32_t WinsCount() const;
  int32_t CompleteRacesCount() const;
  int32_t RestRacesCount() const;
  int32_t LosesCount() const;
  int32_t GetRestWinsCount(const Settings& settings) const;
  Ptr<Map<int32_t, int32_t>> GetCouponsPrize(int32_t race) const;
  Ptr<Map<int32_t, int32_t>> GetConsumablesPrize(int32_t race) const;

  // Team-event views: 0 or null when the record has no team info.
  wire::TeamEventStage TeamEventCurrentDay() const;
  Ptr<wire::TeamEventRestrictions> TeamEventRestrictions() const;
  Ptr<List<Ptr<wire::CarClassTier>>> TeamEventRequireClasses() const;
  int32_t TeamEventRequireCarId() const;
  int32_t TeamEventTeamsRegistered() const;
  int32_t TeamEventUsersRegistered() const;
  int32_t TeamEventMembersRegistered() const;
  int32_t CollectedTeamPoints() const;
  // The record's team info, created empty inside the record when it has none.
  Ptr<wire::TeamEventInfo> TeamEventInfo();

 private:
  wire::EventType EventTypeValue() const;
  bool PrepareFresh() const;
  Ptr<List<Ptr<wire::ShortOpponentGame>>> ValidGames() const;

  Ptr<wire::Event> event_;
  Ptr<wire::RacePrepareResponse> prepare_;
  Ptr<wire::RaceStartResponse> start_;
  Ptr<wire::RaceEndResponse> end_;
  std::optional<int64_t> prepareTimeMs_;
  Ptr<Set<wire::CarBooster>> useBoosters_;
  Ptr<Set<wire::CarBooster>> purchaseBoosters_;
};
