// The view data of one game event of the current car, as lobby tiles and briefings show it:
// one model per server event, one locked model per locked event type, and fake models for
// events the player sees before the server assigns them. Models are refilled from their
// `GameEvent` whenever the event service rebuilds its list or prepares the event; screens only
// read them. The subclass is chosen by event type (`GameEventManager::CreateEventModel`).
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class EventRestrictions;
class GameEvent;
class GameEventManager;
class Settings;
class Texture2D;
class UiSprite;
class NotificationManager;
class CarAssetManager;
class RaceAwardsModel;

// One racer's card: the player or a prepared opponent.
class GameEventOpponentModel : public Object {
  REFLECTED;

 public:
  GameEventOpponentModel();
  ~GameEventOpponentModel() override;
  Ptr<Texture2D> CarTexture;
  std::string BrandIcon;
  bool PassedWin = false;
  bool PassedLose = false;
  int32_t Position = 0;  // 1-based
  std::string Name;
  std::string TeamName;
  Ptr<wire::TeamLogo> Logo;
  std::string ClanLogo;
  std::string CarName;
  std::string CarBrand;
  std::string RankIcon;
  Ptr<wire::CarClassTier> CarClassTier;
  std::string CountryIcon;
  int32_t RatingLadderPosition = -1;
  int32_t RatingLadderTimeMs = -1;
  Ptr<RaceAwardsModel> Awards;  // what the race against this racer pays; null: not known
  int32_t CarId = 0;            // catalogue car id
  wire::OpponentComplexity Complexity{};
  int32_t PotentialRank = 0;
};

// The team tournament as the briefing shows it.
class TeamEventInfoModel : public Object {
  REFLECTED;

 public:
  TeamEventInfoModel();
  ~TeamEventInfoModel() override;
  std::string Name;
  bool IsServerInProgress = false;                    // the server is between two tournament days
  bool IsAssigned = false;                            // the player's team is registered
  bool IsStarted = false;                             // a tournament day is running
  Ptr<List<Ptr<wire::CarClassTier>>> RequireClasses;  // null: no class asked for
  int32_t RequireCarId = 0;                           // catalogue car id, 0: none
  int64_t NextDayStartTime = 0;                       // Unix seconds
  int32_t CurrentDay = 0;
  int32_t TeamsCount = 0;
  int32_t ParticipantsCount = 0;
  int32_t MembersCount = 0;
  bool Assignable = false;
  int32_t PointsCollected = 0;
  std::string RestRacesInfo;
};

class GameEventModel : public Object {
  REFLECTED;

 public:
  // Sets the defaults and has the injector fill the services, so a hand-made model works.
  GameEventModel();
  ~GameEventModel() override;

  // With an event: takes its id and fills itself from it. Without: a locked model named after
  // the type.
  void Init(wire::EventType type, const Ptr<GameEvent>& event);
  void SetLockedState(wire::EventType type, std::string name);

  // Refills from the event; an event of another id is logged and ignored.
  virtual void UpdateData(const Ptr<GameEvent>& event);
  // The per-type part of `UpdateData`; nothing in the base.
  virtual void UpdateSpecificData(const Ptr<GameEvent>& event);

  Inject<::Settings> settings{this};
  Inject<::GameEventManager> gameEventManager{this};

  std::string EventName;
  std::string ErrorMessage;  // localized restriction error; empty: none
  bool IsRaceable = false;
  bool IsFake = false;
  int32_t EventId = 0;
  bool IsReady = false;
  bool IsLocked = false;
  bool IsCompleted = false;
  wire::EventType EventType{};
  wire::Distance Distance;  // DISTANCE_0 until filled
  std::string DistanceString;
  std::string UndergroundPrize;
  bool IsReactionRace = false;
  std::string StageTempString;
  int32_t TotalStages = 0;
  int32_t CurrentRace = 0;
  bool IsHaveBet = false;
  int32_t Bet = 0;
  Ptr<GameEventOpponentModel> Player;
  Ptr<List<Ptr<GameEventOpponentModel>>> Opponents;
  Ptr<GameEventOpponentModel> SelectedOpponent;
  bool IsStarted = false;
  std::string NumTriesLeft;
  std::string NumRacesLeft;
  std::string EntranceFee;
  Ptr<Texture2D> CarBigImage;
  Ptr<Texture2D> CarImage;
  Ptr<UiSprite> BrandImage;  // the logo of the car's brand, null when it has none
  std::string CarName;
  std::string CarClass;
  std::optional<int64_t> NextActivationTime;  // Unix seconds
  std::optional<int64_t> RaceCooldownExpire;  // Unix seconds
  Ptr<List<int32_t>> EventStageNumbers;
  Ptr<Map<int32_t, Ptr<wire::UpgradeBlueprint>>> BlueprintAwardsForRaces;
  Ptr<Map<int32_t, Ptr<wire::WildCard>>> WildCardAwardsForRaces;
  Ptr<Map<int32_t, Ptr<Map<int32_t, int32_t>>>> CouponAwardsForRaces;
  Ptr<List<Ptr<wire::PlacePrize>>> PlacePrizes;
  std::vector<int32_t> CarModelsRequired;

 protected:
  void UpdateMainData(const Ptr<GameEvent>& event);
  void UpdatePlayers(const Ptr<GameEvent>& event);
  Ptr<GameEventOpponentModel> MakeOpponent(const Ptr<GameEvent>& event, int32_t index);
  // What the coming race pays against opponent `index`; null while the event is not raceable
  // or its prepare answer holds no awards for the race.
  static Ptr<RaceAwardsModel> OpponentAwards(const GameEvent& event, int32_t index);
};

// Events that rank the player against restrictions and leaderboard rivals.
class GameEventWithRestrictionsModel : public GameEventModel {
  REFLECTED;

 public:
  ~GameEventWithRestrictionsModel() override;
  void UpdateSpecificData(const Ptr<GameEvent>& event) override;

  Ptr<::EventRestrictions> EventRestrictions;
  int32_t YourPosition = 0;
  int32_t OpponentCarId = 0;
  bool IsInTop = false;
  bool OpponentIsPlayer = false;
  float YourBestTime = 0;       // seconds
  float NextOpponentRival = 0;  // seconds
  std::optional<wire::Surface> Surface;

 protected:
  GameEventWithRestrictionsModel() = default;
};

class GameShortTermEventModel : public GameEventWithRestrictionsModel {
  REFLECTED;

 public:
  GameShortTermEventModel();
  ~GameShortTermEventModel() override;
  void UpdateData(const Ptr<GameEvent>& event) override;
  // A finished event the profile still holds the final standing of.
  void SetFakeData(const Ptr<wire::ShortTermLeaderboardStats>& stats);
};

class GameLeagueLeaderboardEventModel : public GameEventWithRestrictionsModel {
  REFLECTED;

 public:
  GameLeagueLeaderboardEventModel();
  ~GameLeagueLeaderboardEventModel() override;
  void UpdateSpecificData(const Ptr<GameEvent>& event) override;
  void SetFakeData(const Ptr<wire::LeagueLeaderboardStats>& stats);
  // The league's logo as a picture name ("sprites/GameEvents/weekly_gold"); empty for a league
  // without one.
  static std::string LeagueLogoPicture(wire::LeaderboardEventLeague league);

  Ptr<wire::LeaderboardEventGroup> EventGroup;
  wire::LeaderboardEventLeague League{};
  wire::CountryGroup CountryGroup{};
  std::string LeagueGroupNumber;
  Ptr<Texture2D> LeagueLogoTexture;
  std::string LeagueName;

 private:
  void ApplyGroup();
};

class GameRealtimeBetEventModel : public GameEventModel {
  REFLECTED;

 public:
  GameRealtimeBetEventModel();
  ~GameRealtimeBetEventModel() override;
  void UpdateData(const Ptr<GameEvent>& event) override;
  void UpdateFromRegisterResponse(const Ptr<wire::SimpleRealtimeStatusResponse>& response);

  int32_t RacersOnline = 0;
  int32_t NextDistanceTime = 0;     // Unix seconds
  Ptr<RaceAwardsModel> AwardsData;  // what the next race pays
  Ptr<List<wire::Distance>> Distances;
  Ptr<wire::RealtimeBet> BetEntryFee;
  Ptr<wire::RealtimeLeague> ActiveLeague;
  Ptr<wire::RealtimeLeague> CompletedLeague;
  Ptr<wire::RealtimeLeague> UpcomingLeague;
  Ptr<wire::RealtimeLeague> ActiveTeamLeague;
  Ptr<wire::RealtimeLeague> CompletedTeamLeague;
  Ptr<wire::RealtimeLeague> UpcomingTeamLeague;
};

class GameTeamEventModel : public GameEventModel {
  REFLECTED;

 public:
  ~GameTeamEventModel() override;
  // Seconds added to the next day's start while the server is between two days.
  static constexpr int32_t TEAM_TOURNAMENT_IN_INTERMEDIATE_STATE_REFRESH_TIMER = 20;

  GameTeamEventModel();
  void UpdateSpecificData(const Ptr<GameEvent>& event) override;
  // The team tournament of a member whose car holds no team event yet.
  void SetFakeData();
  void UpdateFromRegisterResponse(const Ptr<wire::TeamEventRegisterResponse>& response);

  Ptr<TeamEventInfoModel> TeamEvent;
  bool UpdatedFromRegisterResponse = false;
};

class GameUCEventModel : public GameEventModel {
  REFLECTED;

 public:
  GameUCEventModel();
  ~GameUCEventModel() override;
  void UpdateData(const Ptr<GameEvent>& event) override;
  void UpdateSpecificData(const Ptr<GameEvent>& event) override;
  // True when the challenge is closed to the current car because its record is too slow.
  bool CheckUndergroundLocked(const Ptr<GameEvent>& event);

  Ptr<RaceAwardsModel> AwardsData;  // what the next race pays
};

class GameCarIntroEventModel : public GameEventModel {
  REFLECTED;

 public:
  GameCarIntroEventModel();
  ~GameCarIntroEventModel() override;
  void UpdateSpecificData(const Ptr<GameEvent>& event) override;

  // The event's pictures of its car are sprites: "<prefix>-<additional asset name>", or the
  // prefix alone (with a warning) for a car that has none of its own.
  static constexpr const char* CarPicturePrefix = "EventTiles/CarIntroduction";
  static constexpr const char* CarBigPicturePrefix = "EventTiles/CarIntroduction_big";

  Ptr<wire::CarIntroEventInfo> CarIntroInfo;
  Ptr<UiSprite> CarSprite, CarBigSprite;  // null only when even the generic picture is missing
};
