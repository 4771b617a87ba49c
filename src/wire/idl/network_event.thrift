// Race preparation, start and end; career, car series, rating ladder, real-time races and
// bets, leagues, game events, rumble, seasons and leaderboards.

include "network_common.thrift"

namespace cpp wire

enum RealtimeBetRaiseState {
  RAISE_POSSIBLE = 1,
  PLAYER_HAS_NO_MONEY = 2,
  OPPONENT_HAS_NO_MONEY = 3,
}
enum RealtimeBetRequestType { STATUS = 0, CALL = 1, RAISE_CASH = 2, FOLD = 3, RAISE_GOLD = 4 }
enum RealtimeBetState {
  PLAYER_TURN = 0,
  PLAYER_TURN_OPPONENT_RAISED = 1,
  OPPONENT_TURN = 2,
  PLAYER_FOLDED = 3,
  OPPONENT_FOLDED = 4,
  START_RACE = 5,
}
enum RumbleState { PREPARATION = 1, STARTED = 2, COMPLETED = 3 }

struct RacePrepareRequest {
  1: optional i32 eventId
  2: optional i64 playerCarId
  3: optional i32 challengeEventSyncVersion
  4: optional i32 profileVersion
  5: optional network_common.Distance opponentDistance
  6: optional network_common.Price eventParticipationCost
  7: optional i64 playerCarVersion
}

struct RacePrepareResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.ChallengeEventSyncDetails syncDetails
  3: optional network_common.RestrictionError eventRestrictionCheckError
  4: optional network_common.LeaderboardEntry playerLeaderboardEntry
  5: optional network_common.LeaderboardEntry opponentLeaderboardEntry
  6: optional network_common.Profile profile
  7: optional i32 finalFundsAwardOnWin
  8: optional RaceCacheSigned raceCacheSigned
  9: optional ShortOpponentGames shortOpponentGames
  10: optional i32 maxRecordTimeForUndergroundChallenge
  11: optional network_common.PlayerCars playerCars
} (members = "wire/members/race_prepare_response.h")

struct RaceStartRequest {
  1: optional i32 eventId
  2: optional i64 playerCarId
  3: optional i32 challengeEventSyncVersion
  4: optional i32 profileVersion
  5: optional RaceCacheSigned raceCacheSigned
  6: optional OpponentSelection opponentSelection
  7: optional set<network_common.CarBooster> useCarBoosters
  8: optional set<network_common.CarBooster> purchaseCarBoosters
  9: optional network_common.Price purchaseCarBoostersPrice
  10: optional i64 playerCarVersion
}

struct RaceStartResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.ChallengeEventSyncDetails syncDetails
  3: optional network_common.Profile profile
  4: optional i32 repairCost
  5: optional i32 maintenanceCost
  6: optional RaceCacheSigned raceCacheSigned
  7: optional network_common.OpponentGame opponentGame
  8: optional bool resetOpponents
  9: optional bool requestEvents
  10: optional network_common.PlayerCars playerCars
}

struct RaceEndRequest {
  1: optional i32 eventId
  2: optional i64 playerCarId
  3: optional network_common.RaceDetails raceDetails
  4: optional i32 profileVersion
  5: optional i32 challengeEventSyncVersion
  6: optional bool cheatWin
  7: optional bool disqualified
  12: optional i64 playerCarVersion
  13: optional RaceCacheSigned raceCacheSigned
}

struct RaceEndResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.RaceAwards awards
  3: optional network_common.Profile profile
  4: optional network_common.ChallengeEventSyncDetails syncDetails
  5: optional network_common.PlayerCars playerCars
  6: optional network_common.PlayerCarModifications playerCarModifications
  7: optional i64 newRankAfterRace
  8: optional i32 verifiedRaceTime
  9: optional list<network_common.EventType> resetRacePrepareCacheForEventTypes
  10: optional bool win
}

struct RaceResult {
  1: optional network_common.RaceAwards awards
  2: optional bool win
  3: optional i32 verifiedRaceTime
  4: optional RaceAwardResult awardResult
  5: optional i32 verifiedDriftPoints
  6: optional string debugDriftVerificationResult
}

struct RaceCacheSigned {
  1: optional binary raceCache
  2: optional binary signature
} (members = "wire/members/race_cache_signed.h")

struct RaceCache {
  1: optional i64 timestamp  // unix time in seconds
  2: optional i32 fundsAward
  3: optional i32 totalRaceCost
  4: optional i32 teamPoints
  5: optional bool blueprint
  6: optional set<network_common.CarBooster> useCarBoosters
  7: optional network_common.CarDetails playerCarDetails
  8: optional OpponentSelection opponentSelection
  9: optional list<RaceCacheCostAndAward> raceAwards
}

struct RaceCacheCostAndAward {
  1: optional i32 fundsAward
  2: optional i32 totalRaceCost
  3: optional i32 teamPoints
  4: optional bool blueprint
}

struct RaceAwardResult {
  1: optional network_common.PrizeAwardResult raceAwardIncludingBonusResult
  3: optional network_common.BonusAward raceBonusAward
  2: optional network_common.PrizeAwardResult lastRaceAdditionalAwardResult
  4: optional network_common.Prize specialPrize
}

struct OpponentSelection {
  1: optional i32 opponentIndex
  2: optional i64 opponentCreationTime
}

struct ShortOpponentGames {
  1: optional list<network_common.ShortOpponentGame> games
  2: optional i64 timeCreated
}

struct CareerState {
  1: optional string token
  2: optional network_common.CarDetails playerCarDetails
  3: optional network_common.OpponentGame opponentGame
  4: optional i64 timeCreatedInMillis
}

struct CareerRaceStartRequest {
  1: optional i64 playerCarId  // player car id
  2: optional i32 profileVersion
  3: optional i64 playerCarsVersion
  4: optional i32 rentCarId
}

struct CareerRaceStartResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.RestrictionError restrictionError
  3: optional network_common.Profile profile
  4: optional network_common.PlayerCars playerCars
  5: optional CareerState state
  6: optional i32 repairCost
  7: optional i32 maintenanceCost
}

struct CareerRaceEndRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarsVersion
  3: optional i64 playerCarId
  4: optional string token
  5: optional network_common.RaceDetails raceDetails
  6: optional bool cheatWin
  7: optional bool disqualified
  8: optional i32 rentCarId
}

struct CareerRaceEndResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional network_common.PlayerCarModifications playerCarModifications
  5: optional RaceResult raceResult
  6: optional network_common.Career career
}

struct CarSeriesState {
  1: optional string token
  2: optional network_common.CarDetails playerCarDetails
  3: optional network_common.OpponentGame opponentGame
  4: optional i64 timeCreatedInMillis
  5: optional i32 carSeriesSetId
  7: optional i32 carSeriesId
}

struct CarSeriesRaceStartRequest {
  1: optional i64 playerCarId  // player car id
  2: optional i32 profileVersion
  3: optional i64 playerCarsVersion
  4: optional i32 carSeriesSetId
  5: optional i32 carSeriesZeroBasedNr
  6: optional i32 carSeriesId
}

struct CarSeriesRaceStartResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.RestrictionError restrictionError
  3: optional network_common.Profile profile
  4: optional network_common.PlayerCars playerCars
  5: optional CarSeriesState state
  6: optional i32 repairCost
  7: optional i32 maintenanceCost
}

struct CarSeriesRaceEndRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarsVersion
  3: optional i64 playerCarId
  4: optional string token
  5: optional network_common.RaceDetails raceDetails
  6: optional bool cheatWin
}

struct CarSeriesRaceEndResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional network_common.PlayerCarModifications playerCarModifications
  5: optional RaceResult raceResult
  6: optional i32 currentCarSeriesRaceNr
  7: optional network_common.CarSeriesSets carSeriesSets
}

struct RatingLadderStartRequest {
  1: optional i64 playerCarId
  2: optional i32 profileVersion
  3: optional i64 playerCarsVersion
  4: optional network_common.Distance distance
}

struct RatingLadderStartResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.RestrictionError restrictionError
  3: optional network_common.Profile profile
  4: optional network_common.PlayerCars playerCars
  5: optional RatingLadderState state
  6: optional i32 repairCost
  7: optional i32 maintenanceCost
}

struct RatingLadderState {
  1: optional string token
  2: optional network_common.CarDetails playerCarDetails
  3: optional network_common.OpponentGame opponentGame
  4: optional i64 timeCreatedInMillis
}

struct RatingLadderRaceEndRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarsVersion
  3: optional i64 playerCarId
  4: optional string token
  5: optional network_common.RaceDetails raceDetails
  6: optional bool cheatWin
  7: optional bool disqualified
}

struct RatingLadderRaceEndResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional network_common.PlayerCarModifications playerCarModifications
  5: optional RaceResult raceResult
  6: optional network_common.RatingLadder ratingLadder
}

struct RealtimeLeagueIWantMyPrizeRequest {
  1: optional i32 profileVersion
  2: optional i32 carId  // catalogue car id
  3: optional string leagueId
  4: optional i64 playerCarsVersion
}

struct RealtimeLeagueIWantMyPrizeResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult prize
  4: optional network_common.PlayerCars playerCars
}

struct TLeagueLevel {
  1: optional network_common.PlayerLeague league
  2: optional network_common.PlayerLeagueLevel level
}

struct RealtimeTeamLeague {
  1: optional string id
  2: optional network_common.UnixTimeInterval activeInterval
  3: optional network_common.Variant localizedName
  4: optional list<network_common.RealtimeLeaguePlace> places
  5: optional i32 participants
  6: optional i32 teamScore
  7: optional i32 teamPlace
}

struct RealtimeTeamLeaguePlace {
  1: optional i32 score
  2: optional network_common.Variant localizedName
  3: optional network_common.Prize prize
  4: optional i32 teams
  5: optional i32 color
  6: optional i32 qualificationLimit
  7: optional list<RealtimeLeagueQualifiedTeam> qualifiedTeams
}

struct RealtimeLeagueQualifiedTeam {
  1: optional i32 rank
  2: optional i32 score
  3: optional string name
  4: optional i64 teamId
}

struct SimpleRealtimeStatusRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
  4: optional i32 eventId
}

struct SimpleRealtimeStatusResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional list<network_common.Distance> distances
  5: optional network_common.Distance distance
  6: optional network_common.Distance nextDistance
  7: optional i32 nextDistanceTime  // unix time in seconds
  8: optional i32 playersOnline
  9: optional i32 fundsAward
  10: optional network_common.RealtimeBet betEntryFee
  11: optional i32 betBankCashFeePercent
  12: optional i32 betBankGoldFeePercent
  13: optional network_common.RealtimeLeague activeLeague
  14: optional network_common.RealtimeLeague completedLeague
  15: optional network_common.RealtimeLeague upcomingLeague
  16: optional network_common.RealtimeLeague activeTeamLeague
  17: optional network_common.RealtimeLeague completedTeamLeague
  18: optional network_common.RealtimeLeague upcomingTeamLeague
}

struct SimpleRealtimeSearchOpponentRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
  4: optional i32 eventId
}

struct SimpleRealtimeSearchOpponentResponse {
  1: optional network_common.ResponseError error
  2: optional RealtimeRace race
  3: optional network_common.Profile profile
  4: optional network_common.PlayerCars playerCars
}

struct RealtimeRace {
  1: optional string token
  2: optional bool host
  3: optional network_common.Distance distance
  4: optional network_common.CarDetails playerCarDetails
  5: optional network_common.OpponentGame opponent
  6: optional network_common.RaceTrack raceTrack
}

struct SimpleRealtimeRaceStartRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
  4: optional string token
  5: optional i32 eventId
}

struct SimpleRealtimeRaceStartResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional i32 repairCost
  5: optional i32 maintenanceCost
}

struct SimpleRealtimeRaceEndRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarsVersion
  3: optional string token
  4: optional network_common.RaceDetails raceDetails
  5: optional bool connectionLost
  6: optional bool tunnelled
  8: optional i32 usedSmilesCount
}

struct SimpleRealtimeRaceEndResponse {
  1: optional network_common.ResponseError error
  2: optional SimpleRealtimeResult result
  3: optional network_common.Profile profile
  4: optional network_common.PlayerCars playerCars
  5: optional network_common.PlayerCarModifications playerCarModifications
}

struct SimpleRealtimeResult {
  1: optional bool win
  2: optional network_common.RaceDetails raceDetails
  3: optional network_common.RaceDetails opponentRaceDetails
  4: optional network_common.RaceAwards awards
  5: optional i32 repairCost
  6: optional i32 maintenanceCost
  7: optional network_common.LeagueLevelRating playerRatingBefore
  8: optional network_common.LeagueLevelRating playerRatingNow
  9: optional network_common.LeagueLevelRating opponentRatingBefore
  10: optional network_common.LeagueLevelRating opponentRatingNow
  11: optional bool draw
  12: optional bool opponentLost
  13: optional network_common.EventType eventType
  14: optional network_common.RealtimeBet betNewEntryFee
  15: optional i32 leagueScoreBefore
  16: optional i32 leagueScoreNow
  17: optional bool leagueCompleted
  18: optional i32 teamLeagueScoreBefore
  19: optional i32 teamLeagueScoreNow
  20: optional bool teamLeagueCompleted
}

struct SimpleRealtimeBetRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
  4: optional string token
  5: optional RealtimeBetRequestType type
}

struct SimpleRealtimeBetResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional RealtimeBetStatus betStatus
}

struct RealtimeBetStatus {
  1: optional RealtimeBetState state
  2: optional i32 timeout  // unix time in seconds
  3: optional network_common.RealtimeBet bank
  4: optional network_common.RealtimeBet bankFee
  5: optional network_common.RealtimeBet playerTotalBet
  6: optional network_common.RealtimeBet playerLastBet
  7: optional network_common.RealtimeBet opponentTotalBet
  8: optional network_common.RealtimeBet opponentLastBet
  9: optional network_common.RealtimeBet betRaise
  10: optional network_common.RealtimeBet betCall
  11: optional network_common.RealtimeBet prize
  12: optional i32 timeoutDuration  // seconds
  13: optional network_common.RealtimeBet playerEntryFee
  14: optional RealtimeBetRaiseState betRaiseStateObsolete  // retired; kept for its id
  15: optional RealtimeBetRaiseState betRaiseStateCash
  16: optional RealtimeBetRaiseState betRaiseStateGold
  17: optional i32 carRatingPenalty
  18: optional i32 leagueRatingPenalty
}

struct EventGroup {
  1: optional network_common.EventType type
  2: optional list<network_common.Event> events
  3: optional network_common.License requiredLicense
}

struct WantSpecialEventAwardRequest {
  1: optional network_common.SpecialAppearance specialEvent
  2: optional i32 profileVersion
}

struct WantSpecialEventAwardResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct PurchaseEventTicketRequest {
  1: optional i32 profileVersion
  2: optional network_common.EventType eventType
  3: optional network_common.Price price
  4: optional bool purchasePack
}

struct PurchaseEventTicketResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct RumbleEnterRequest {
  1: optional i32 profileVersion
  2: optional i32 rumbleSetId
  3: optional i32 rumbleId
  4: optional network_common.Price participationCost
}

struct RumbleEnterResponse {
  1: optional string token
  2: optional network_common.ResponseError error
  3: optional network_common.Profile profile
  4: optional RumbleStatus status
  5: optional i32 preparationTimeInSeconds
  6: optional i32 competitionTimeInSeconds
  7: optional network_common.OpponentCar car
  8: optional network_common.Distance distance
  9: optional network_common.RaceTrack raceTrack
  11: optional network_common.Surface surface
  12: optional RumbleQuest quest
}

struct RumbleStatus {
  1: optional RumbleState state
  2: optional i32 countdownInSeconds
  3: optional RumbleLeaderboard leaderboard
}

struct RumbleLeaderboard {
  1: optional RumbleLeaderboardEntry player
  2: optional list<RumbleLeaderboardEntry> entries
  3: optional i32 totalEntries
}

struct RumbleLeaderboardEntry {
  1: optional network_common.LeaderboardEntry entry
  2: optional network_common.Price bankShare
  3: optional i32 emoticonId
}

struct RumbleQuest {
  1: optional network_common.Prize prize
  2: optional i32 startProgress
  3: optional i32 currentProgress
  4: optional i32 maxProgress
}

struct RumbleStatusRequest {
  1: optional string token
  2: optional i32 profileVersion
  3: optional i32 rumbleSetId
  4: optional i32 rumbleId
  5: optional i32 emoticonId
}

struct RumbleStatusResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional RumbleStatus status
  4: optional RaceAwardResult awardResult
  6: optional RumbleQuest quest
}

struct RumbleLeaveRequest {
  1: optional string token
  2: optional i32 profileVersion
  3: optional i32 rumbleSetId
  4: optional i32 rumbleId
}

struct RumbleLeaveResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional RumbleStatus status
}

struct RumbleRaceEndRequest {
  1: optional string token
  2: optional i32 profileVersion
  3: optional i32 rumbleSetId
  4: optional i32 rumbleId
  5: optional network_common.RaceDetails raceDetails
  6: optional i64 playerCarId  // player car id
}

struct RumbleRaceEndResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional RumbleState state
}

struct SeasonStatusRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
  4: optional i64 seasonLastModified
}

struct SeasonStatusResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional network_common.Season season
}

struct SeasonRaceStartRequest {
  1: optional i64 playerCarId
  2: optional i32 profileVersion
  3: optional i64 playerCarsVersion
  4: optional bool drift
}

struct SeasonRaceStartResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.PlayerCars playerCars
  3: optional network_common.Profile profile
  5: optional SeasonRaceState state
  6: optional i32 repairCost
  7: optional i32 maintenanceCost
  8: optional network_common.RestrictionError restrictionError
}

struct SeasonRaceState {
  1: optional string token
  2: optional network_common.CarDetails playerCarDetails
  3: optional network_common.OpponentGame opponentGame
  4: optional i64 timeCreatedInMillis
  5: optional i32 seasonId
  6: optional i32 stageId
  7: optional network_common.DriftOpponentGame driftOpponentGame
  8: optional network_common.DriftRaceCarPoint driftStartPoint
}

struct SeasonRaceEndRequest {
  1: optional i64 playerCarId
  2: optional i32 profileVersion
  3: optional i64 playerCarsVersion
  4: optional string token
  5: optional network_common.RaceDetails raceDetails
  6: optional bool cheatWin
  7: optional network_common.DriftRaceDetails driftRaceDetails
}

struct SeasonRaceEndResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.PlayerCars playerCars
  3: optional network_common.Profile profile
  4: optional RaceResult raceResult
  5: optional network_common.PlayerCarModifications playerCarModifications
  6: optional network_common.SeasonGroup seasonGroup
  7: optional network_common.SeasonGroup driftSeasonGroup
}

struct SeasonLeaderboardRequest {
  1: optional i32 profileVersion
  2: optional i32 seasonId
  3: optional network_common.SeasonLeague seasonLeague
  4: optional bool drift
}

struct SeasonLeaderboardResponse {
  1: optional network_common.ResponseError error
  2: optional SeasonLeaderboard leaderboard
  3: optional i32 seasonNumber
  4: optional network_common.UnixTimeInterval activeInterval
  5: optional network_common.Profile profile
  6: optional list<network_common.PlacePrize> placePrizes
}

struct SeasonLeaderboard {
  1: optional network_common.LeaderboardEntry player
  2: optional list<network_common.LeaderboardEntry> leaderboard
  3: optional i32 totalEntries
  4: optional bool drift
}

struct LeaderboardRequest {
  1: optional i32 carId
  2: optional network_common.Distance distance
  3: optional network_common.CarClassTier carClassTier
  4: optional list<network_common.CarClassTier> carClassTiers
}

struct LeaderboardResponse {
  1: optional network_common.ResponseError error
  2: optional list<network_common.LeaderboardEntry> leaderboard
  3: optional network_common.LeaderboardEntry playerEntry
}

struct ShortTermLeaderboardRequest {
  1: optional i32 eventId
  2: optional i32 offset
  3: optional i32 size
}

struct ShortTermLeaderboardResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.LeaderboardEntry player
  3: optional list<network_common.LeaderboardEntry> entries
  4: optional i32 totalEntries
}

struct LeagueLeaderboardRequest {
  1: optional i32 eventId
  2: optional i32 offset
  3: optional i32 size
  4: optional network_common.LeaderboardEventGroup eventGroup
}

struct LeagueLeaderboardResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.LeaderboardEntry player
  3: optional list<network_common.LeaderboardEntry> entries
  4: optional i32 totalEntries
  5: optional i32 totalEventEntries
  6: optional i32 transferThreshold
  7: optional network_common.LeaderboardEventGroup eventGroup
}

struct ChallengeEventSyncRequest {
  1: optional i32 challengeEventSyncVersion
  2: optional i64 playerCarId
  3: optional i32 profileVersion
  4: optional i64 playerCarVersion
}

struct ChallengeEventSyncResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.ChallengeEventSyncDetails syncDetails
  3: optional network_common.Profile profile
  4: optional network_common.PlayerCars playerCars
}

struct CarIntroLeaderboardRequest {
  1: optional i32 eventId
  2: optional i32 offset
  3: optional i32 size
}

struct CarIntroLeaderboardResponse {
  1: optional network_common.ResponseError error
  2: optional list<network_common.LeaderboardEntry> leaderboard
  3: optional network_common.LeaderboardEntry playerEntry
}

// The game-event types of each event group, in insertion order.
const map<network_common.UnlockableContent, list<network_common.EventType>> EVENT_GROUP_MAP = {
  network_common.UnlockableContent.EVENT_GROUP_CAR_INTRO: [
    network_common.EventType.CAR_INTRODUCTION,
  ],
  network_common.UnlockableContent.EVENT_GROUP_TRAINING: [ network_common.EventType.TRAINING ],
  network_common.UnlockableContent.EVENT_GROUP_CAREER: [ network_common.EventType.CAREER ],
  network_common.UnlockableContent.EVENT_GROUP_DAILY_NEW: [
    network_common.EventType.DRIVERS_BATTLE,
  ],
  network_common.UnlockableContent.EVENT_GROUP_DAILY: [ network_common.EventType.CLAN_TOURNAMENT ],
  network_common.UnlockableContent.EVENT_GROUP_RATING: [ network_common.EventType.RATING_LADDER ],
  network_common.UnlockableContent.EVENT_GROUP_SPECIAL: [
    network_common.EventType.SPECIAL_RACE_SET,
  ],
  network_common.UnlockableContent.EVENT_GROUP_RUMBLE: [ network_common.EventType.RUMBLE ],
  network_common.UnlockableContent.EVENT_GROUP_REALTIME: [
    network_common.EventType.REALTIME,
    network_common.EventType.REALTIME_BET,
    network_common.EventType.DRIFT_REALTIME,
  ],
  network_common.UnlockableContent.EVENT_GROUP_LEAGUE_LEADERBOARD: [
    network_common.EventType.LEAGUE_LEADERBOARD,
    network_common.EventType.SEASON,
  ],
  network_common.UnlockableContent.EVENT_GROUP_UNDERGROUND_REACTION: [
    network_common.EventType.UNDERGROUND_CHALLENGE,
  ],
  network_common.UnlockableContent.EVENT_GROUP_SHORT_TERM: [
    network_common.EventType.SHORT_TERM_LEADERBOARD,
  ],
  network_common.UnlockableContent.EVENT_GROUP_HOLIDAY: [ network_common.EventType.HOLIDAY ],
  network_common.UnlockableContent.EVENT_GROUP_TEAM: [ network_common.EventType.TEAM_TOURNAMENT ],
  network_common.UnlockableContent.EVENT_GROUP_CAR_SERIES: [ network_common.EventType.CAR_SERIES ],
}
