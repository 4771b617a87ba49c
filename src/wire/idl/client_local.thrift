// Records of the local data files (settings, profile backups, drift replays, drafts).

include "network_common.thrift"
include "network_drift.thrift"
include "network_team.thrift"

namespace cpp wire

enum DriftHudControl {
  NONE = 0,
  WHEEL = 1,
  STEERING_SLIDER = 2,
  GYROSCOPE = 3,
  LEFT_ARROW = 4,
  RIGHT_ARROW = 5,
  ACCELERATION_PEDAL = 6,
  ACCELERATION_SLIDER = 7,
  AUTO_ACCELERATION = 8,
  BRAKE_PEDAL = 9,
  HANDBRAKE = 10,
}

struct SettingsData {
  1: optional ClientStateData clientState
  2: optional network_common.Config config
  3: optional CarsData cars
  4: optional list<ProfileData> profiles
  5: optional map<i32, network_common.Price> pricelist
  6: optional i32 clientVersionCode
  7: optional network_common.AchievementConfig achievementConfig
  8: optional i64 activeProfileId
  9: optional i32 pricelistVersion
  10: optional network_common.VipConfig vipConfig
  11: optional network_common.LocalizationConfig localizationConfig
  12: optional network_common.DriftConfig driftConfig
  13: optional network_common.RacePassConfig racePassConfig
  // The car-entity prices and customization assets of the sync that brought the configuration
  // and catalogue versions above.
  14: optional map<i32, network_common.Price> carPriceList
  15: optional map<i32, network_common.CustomizationAsset> carCustomizationAssets
}

struct ClientStateData {
  1: optional i64 userId
  2: optional binary sessionId
  3: optional i32 sessionSequence
  4: optional i32 timeSessionCreated  // unix time in seconds
  5: optional i32 timeSessionLastUsed  // unix time in seconds
  6: optional binary channelSecret
}

struct CarsData {
  1: optional i32 version
  2: optional list<network_common.Car> cars
  3: optional UpgradeResultData min
  4: optional UpgradeResultData max
}

struct ProfilesBackupData {
  1: optional i64 activeProfileId
  2: optional list<ProfileCredentialsData> profiles
}

struct ProfileCredentialsData {
  1: optional i64 id
  2: optional binary passwordHash
}

struct ProfileData {
  1: optional i64 id
  2: optional binary passwordHash
  3: optional network_common.Profile profile
  4: optional PlayerCarsData playerCars
  5: optional list<TuningTestRacesData> tuningTestRaces
  8: optional list<i32> newUpgrades
  9: optional list<network_common.Ticker> tickers
  10: optional TeamChatData teamChat
  11: optional list<i32> newStorageItems
  12: optional i32 UCPrize  // underground-challenge prize funds not yet shown
  13: optional list<network_common.ServerNotification> serverNotificationsFinalShown
  14: optional list<NotificationInfoData> pendingNotifications
  16: optional list<i32> upgradesUnlocks
  17: optional network_common.CarIntroStats carIntroStats
  18: optional network_common.ShortTermLeaderboardStats shortTermStats
  19: optional network_common.LeagueLeaderboardStats leagueLeaderboardStats
  20: optional network_common.PurchaseProducts purchaseProducts
  21: optional network_common.Career career
  22: optional LastCareerStageRaceData lastCareerStageRaceData
  23: optional network_common.RatingLadder ratingLadder
  24: optional CarSeriesData carSeriesData
  25: optional LastCarSeriesData lastCarSeriesData
  26: optional CarSeriesSeriePrizeData carSeriesSeriePrizeData
  27: optional HolidayQuests holidayQuests
  28: optional network_common.Season season
  29: optional network_common.UnlockableContent lastTuningTutorial
  30: optional network_common.DriftRealtime driftRealtime
  31: optional DriftControlsConfig driftControlsConfig
  32: optional network_common.SeasonStats seasonReward
  33: optional network_common.SeasonStageStats seasonDragStageReward
  34: optional network_common.SeasonStageStats seasonDriftStageReward
  35: optional network_common.GoodsInAppInfo goodsSKUConfig
  36: optional bool dsWillUserPurchase  // analytics prediction that the player will pay
  37: optional network_common.RacePassCompletedSeasonData racePassCompletedSeasonData
}

struct PlayerCarsData {
  1: optional i32 currentIndex
  2: optional i32 version
  3: optional list<PlayerCarData> playerCars
  4: optional list<i64> favouriteCars  // player car id
}

struct PlayerCarData {
  1: optional network_common.PlayerCar playerCar
  2: optional i32 earnedClanPoints
  3: optional network_common.ClanRaceStats finalClanRaceStats
  4: optional network_common.ClanMemberStats finalClanMemberStats
}

struct Vector3I {
  1: optional i32 x  // fixed point: value × 1000
  2: optional i32 y  // fixed point: value × 1000
  3: optional i32 z  // fixed point: value × 1000
}

struct Vector4I {
  1: optional i32 x  // fixed point: value × 1000
  2: optional i32 y  // fixed point: value × 1000
  3: optional i32 z  // fixed point: value × 1000
  4: optional i32 w  // fixed point: value × 1000
}

struct DriftTickData {
  1: optional i16 tick
  2: optional i32 acceleration  // fixed point: value × 1000
  3: optional i32 steering  // fixed point: value × 1000
  4: optional i32 brake  // fixed point: value × 1000
  5: optional i32 handBrake  // fixed point: value × 1000
  6: optional Vector3I carPosition
  7: optional Vector4I carRotation
  8: optional Vector3I carVelocity
  9: optional i32 score
  10: optional i32 totalScore
  11: optional bool inAir
  12: optional bool autoSteering
  13: optional i16 tractionControl
}

struct DriftReplayPlayerData {
  1: optional list<DriftTickData> ticksData
}

struct DriftReplayRaceData {
  1: optional network_drift.DriftRealtimeRace driftRealtimeRace
  2: optional DriftReplayPlayerData playerTicks
  3: optional DriftReplayPlayerData opponentTicks
}

struct DriftControlSetup {
  1: optional DriftHudControl control
  2: optional network_common.Rect2I rect
}

struct DriftControlsConfig {
  1: optional list<DriftControlSetup> controls
  2: optional bool autoSteering
  3: optional i32 tractionControlLevel
  4: optional double sensitivityMultiplyer
  5: optional double gravityMultiplyer
  6: optional double accelUpMultiplyer
  7: optional double accelDownMultiplyer
}

struct TuningTestdriveKey {
  1: optional network_common.Distance distance
  2: optional network_common.Surface surface
}

struct TuningTestRaceData {
  1: optional network_common.OpponentGame opponentGame
  2: optional i32 time60  // milliseconds
  3: optional i32 time100  // milliseconds
  4: optional i32 topSpeed  // fixed point: value × 1000
  5: optional map<network_common.Distance, i32> times
  6: optional network_common.GearboxTuning gearboxTuning
  7: optional i32 time100Kmh  // milliseconds; absent from runs saved before it was kept
}

struct TuningTestRacesData {
  1: optional i64 carId
  2: optional list<TuningTestRaceData> obsoleteRacesDistance1  // retired; kept for its id
  3: optional list<TuningTestRaceData> obsoleteRacesDistance12  // retired; kept for its id
  4: optional list<TuningTestRaceData> obsoleteRacesDistance14  // retired; kept for its id
  5: optional list<TuningTestRaceData> obsoleteRacesDistance18  // retired; kept for its id
  6: optional map<TuningTestdriveKey, list<TuningTestRaceData>> testRaces
} (members = "wire/members/tuning_test_races_data.h")

struct UpgradeResultData {
  1: optional double power
  2: optional double torque
  3: optional double weight
  4: optional double durability
  5: optional double originalGrip
  6: optional double grip
  7: optional double nitroTorqueBonus
  8: optional double nitroDurationInMillis
  9: optional double shiftTimeInMillis
  10: optional list<network_common.TorqueCurveSample> torqueCurve
  11: optional list<network_common.TorqueCurveSample> torqueCurveOriginal
  12: optional i32 stockRevLimiter
  13: optional i32 weightRank
  14: optional i32 shiftTimeInMillisRank
}

struct CarCustomizationDraftData {
  1: optional network_common.CustomizationColor tint
  2: optional network_common.CustomizationVariant stockPaintVariant
  3: optional network_common.Rims rims
  4: optional map<network_common.CarPart, network_common.CarPartInfo> parts
  5: optional map<network_common.DecalView, list<network_common.DecalLayer>> addedDecals
  6: optional map<network_common.DecalView, list<network_common.DecalLayer>> editedDecals
  7: optional map<network_common.DecalView, list<network_common.DecalLayer>> removedDecals
  8: optional network_common.Underglow underglow
}

struct CarSeriesData {
  1: optional i32 currentSet
  2: optional i32 currentSerie
  4: optional network_common.CarSeriesSets carSeriesSets
}

struct CarSeriesSeriePrizeData {
  1: optional network_common.PrizeAwardResult seriePrizeAwardResult
  2: optional string lastFinishedCarSerieName
}

struct LastCarSeriesData {
  1: optional i32 serieSet
  2: optional i32 serie
  3: optional network_common.CarSeries carSeries
}

struct LastCareerStageRaceData {
  1: optional i32 stage
  2: optional i32 race
  3: optional network_common.CareerStageInfo careerStageInfo
}

struct TeamChatData {
  1: optional i32 latestMessageId
  2: optional i32 latestNotificationId
  3: optional list<TeamChatEntryData> messages
  4: optional list<TeamChatEntryData> newMessages
  5: optional i64 teamId
  6: optional list<network_common.Ticker> futureTickers
}

struct TeamChatEntryData {
  1: optional network_team.TeamChatMessage message
  2: optional network_common.Ticker ticker
}

struct NotificationInfoData {
  1: optional i32 id
  2: optional i32 start  // unix time in seconds
  3: optional i32 delay  // seconds
  4: optional string title
  5: optional string text
  6: optional string userData
}

struct HolidayQuestNodes {
  1: optional set<string> nodes
}

struct HolidayQuests {
  1: optional map<network_common.SpecialAppearance, HolidayQuestNodes> quest
  2: optional map<network_common.SpecialAppearance, HolidayQuestNodes> progress
}
