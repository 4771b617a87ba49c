// Real-time drift races and drift verification.

include "network_common.thrift"

namespace cpp wire

enum DriftRaceTrackingType {
  SCORE_PENALTY_COLLISION = 1,
  CAR_FRONT_LEFT_WHEEL_ABOVE_ROAD = 2,
  CAR_FRONT_RIGHT_WHEEL_ABOVE_ROAD = 3,
  CAR_REAR_LEFT_WHEEL_ABOVE_ROAD = 4,
  CAR_REAR_RIGHT_WHEEL_ABOVE_ROAD = 5,
  CAR_CRASH = 6,
  CAR_COLLISION = 7,
}
enum DriftVerificationStatus {
  UNKNOWN = 0,
  SUCCESS = 1,
  INTERSECTION = 2,
  MISMATCH_SCORE = 3,
  FLIGHT_ERROR = 4,
  BONUS_ERROR = 5,
  SCENE_ERROR = 6,
  PROXIMITY_ERROR = 7,
}

struct DriftRealtimeRace {
  1: optional string token
  2: optional bool host
  3: optional network_common.CarDetails playerCarDetails
  4: optional network_common.DriftOpponentGame opponent
  5: optional network_common.RaceTrack raceTrack
  6: optional network_common.DriftRaceCarPoint startPoint
  7: optional list<network_common.DriftRaceBonusPoint> bonusPoints
  8: optional i32 raceTime  // seconds
  9: optional network_common.DriftRaceCarPoint opponentStartPoint
}

struct DriftRealtimeResult {
  1: optional bool win
  2: optional network_common.DriftRaceDetails raceDetails
  3: optional network_common.DriftRaceDetails opponentRaceDetails
  4: optional network_common.RaceAwards awards
  5: optional i32 repairCost
  6: optional i32 maintenanceCost
  7: optional bool draw
  8: optional bool opponentLost
  9: optional network_common.EventType eventType
  10: optional network_common.RealtimeBet betNewEntryFee
  11: optional i32 leagueScoreBefore
  12: optional i32 leagueScoreNow
  13: optional bool leagueCompleted
  14: optional i32 teamLeagueScoreBefore
  15: optional i32 teamLeagueScoreNow
  16: optional bool teamLeagueCompleted
}

struct DriftRealtimeSearchOpponentRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
  4: optional i32 eventId
}

struct DriftRealtimeSearchOpponentResponse {
  1: optional network_common.ResponseError error
  2: optional DriftRealtimeRace race
  3: optional network_common.Profile profile
  4: optional network_common.PlayerCars playerCars
}

struct DriftRealtimeRaceStartRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
  4: optional string token
  5: optional i32 eventId
}

struct DriftRealtimeRaceStartResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional i32 repairCost
  5: optional i32 maintenanceCost
  6: optional network_common.RestrictionError restrictionError
}

struct DriftRealtimeRaceEndRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarsVersion
  3: optional string token
  4: optional network_common.DriftRaceDetails raceDetails
  6: optional bool tunnelled
  7: optional bool cheatWin
}

struct DriftRealtimeRaceEndResponse {
  1: optional network_common.ResponseError error
  2: optional DriftRealtimeResult result
  3: optional network_common.Profile profile
  4: optional network_common.PlayerCars playerCars
  5: optional network_common.PlayerCarModifications playerCarModifications
  6: optional bool dontSendDetails
}

struct DriftRealtimeStatusRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
  4: optional i32 eventId
}

struct DriftRealtimeStatusResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional i32 playersOnline
  5: optional i32 fundsAward
  6: optional network_common.RealtimeBet betEntryFee
  7: optional i32 betBankCashFeePercent
  8: optional i32 betBankGoldFeePercent
  9: optional network_common.RaceTrack raceTrack
  10: optional i32 raceTime
  11: optional network_common.DriftRacePointId startPoint
  12: optional network_common.DriftRealtime driftRealtime
  13: optional i64 nextTime  // milliseconds
}

struct DriftVerificationResult {
  1: optional bool conclusion
  2: optional DriftVerificationStatus status
  3: optional i32 totalScore
}

struct DriftVerificationDetails {
  1: optional network_common.CarDetails carDetails
  2: optional network_common.DriftRaceDetails raceDetails
  3: optional list<network_common.DriftRaceBonusPoint> bonusPoints
  4: optional network_common.DriftRaceConfig driftConfig
  5: optional network_common.TVersion clientVersion
  6: optional i64 profileId
  7: optional i64 playerCarId
  8: optional DriftVerificationResult verificationResult
  9: optional i32 timeCreated
}

// Milliseconds of one fixed tick.
const i32 FIXED_TICK_DELTA_TIME = 20
// Fixed ticks per tracking tick.
const i32 TRACKING_TICK_INTERVAL = 10
// Milliseconds of one tracking tick.
const i32 TRACKING_TICK_DELTA_TIME = 200
const i32 CAR_WHEELS_COUNT = 4
const i32 RANDOM_POSITION_DELTA = 100
const i32 RANDOM_EULER_ANGLE_DELTA = 5000
const i32 SHIFT_OFFSET = 1
// Thousandths.
const i32 BONUS_SCORE_MULTIPLIER_REPRESENTATION_ERROR = 1
// Thousandths of a metre.
const i32 DRIFT_PROXIMITY_CAR_EXTENT_WIDTH = 1000
// Thousandths of a metre.
const i32 DRIFT_PROXIMITY_CAR_EXTENT_LENGTH = 2000
// Fraction bits of the drift fixed-point numbers.
const i32 FIXED_FLOAT_Q_PRECISION = 16
