// Profile-related requests, mail, gifts and other players' public cards.

include "network_common.thrift"

namespace cpp wire

enum SocialNetwork {
  FACEBOOK = 0,
  TWITTER = 1,
  YOUTUBE = 2,
  SV_COMMUNITY = 3,
  INSTAGRAM = 4,
  TELEGRAM = 5,
  DISCORD = 6,
  REDDIT = 7,
}
enum MailAddressType { BROADCAST = 0, PERSONAL = 1, GROUP = 2 }
enum MailAttachmentType { STORED_RACE = 0 }
enum MailBoxType { INBOX = 0, SENT_ITEMS = 1 }
enum MailType {
  SYSTEM = 0,
  ORDINARY = 1,
  GROUP = 2,
  SUPPORT = 3,
  INVITE = 4,
  GIFT = 5,
  FROM_DEVELOPERS = 6,
}

struct ShortProfile {
  1: optional string username
  2: optional i32 clan
  3: optional i32 achievementLevel
  4: optional i32 achievementPoints
  5: optional set<network_common.Achievement> achievements
  6: optional network_common.CarClassTier highestUnlockedCarClass
  7: optional i64 teamId
  8: optional network_common.TeamPosition teamPosition
  9: optional i32 timeCreated  // unix time in seconds
  10: optional network_common.CarClassLevel bestLevel
  11: optional i32 bestLevelRacerRating
  12: optional map<i64, network_common.WinRatio> playerCarWinRatios
  13: optional i32 countryId
  14: optional map<i64, i32> playerCarLikes
  15: optional i32 clanPoints
  16: optional i32 clanRank
  17: optional network_common.License license
  18: optional network_common.LeagueLevelRating bestLeagueLevelRating
  19: optional string facebookId
  20: optional string googleId
  21: optional string gravatarId
  22: optional bool vipAvatarFrameActive
  23: optional i32 vipLevel
  24: optional i32 activePlayerCarsCount
}

struct PlayerStats {
  1: optional i32 careerScore
  2: optional i32 teamScore
  3: optional i32 ratingScore
  4: optional i32 carScore
  5: optional i32 achievementScore
  6: optional i32 rankByTotalScore
  7: optional i32 raceFundsWon
  8: optional i32 raceMaxFundsWon
  9: optional i32 marketPremiumFunds
  10: optional i32 marketMaxPremiumFundsForOneItem
  11: optional list<i32> racerRatings
  12: optional network_common.TeamTournamentStats teamTournamentStats
  13: optional map<network_common.Distance, map<network_common.CarClassTier, i32>> playerRanks
  14: optional bool profileIsOlderThanDataCollectionStarted
}

struct InventorySavePendingRequest {
  1: optional i32 profileVersion
  2: optional list<i32> pendingItems
}

struct InventorySavePendingResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct LikePlayerCarRequest {
  1: optional i64 opponentId
  2: optional i64 opponentPlayerCarId  // player car id
}

struct LikePlayerCarResponse {
  1: optional network_common.ResponseError error
  2: optional i32 likeCount
}

struct SeenMailRequest {
  1: optional i32 profileVersion
  2: optional i32 id
}

struct SeenMailResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct UpdateProfileRequest {
  1: optional string username
  2: optional string facebookId
  3: optional binary oldPasswordHash
  4: optional binary newPasswordHash
  5: optional i32 profileVersion
  6: optional i32 clan
  7: optional string email
  8: optional bool subscribedToMarketingBullshit  // newsletter subscription
  9: optional string googleId
  10: optional network_common.GameCenterIdentityVerification gameCenterIdentityVerification
  11: optional string appleId
}

struct UpdateProfileResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct SocializeRequest {
  1: optional i32 profileVersion
  2: optional network_common.Price socializePrice
  3: optional SocialNetwork socialNetwork
}

struct HideProfileRequest {
  1: optional i32 profileVersion
  2: optional network_common.Price price
  3: optional bool hide
}

struct GetShortProfileRequest {
  1: optional i64 userId
}

struct GetShortProfileResponse {
  1: optional network_common.ResponseError error
  2: optional ShortProfile profile
  3: optional network_common.ShortTeam team
}

struct SocializeResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct HideProfileResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct GetPlayerStatsResponse {
  1: optional network_common.ResponseError error
  2: optional PlayerStats stats
}

struct ClaimMailRewardRequest {
  1: optional i32 profileVersion
  2: optional i32 id
  3: optional i64 playerCarId
  4: optional i64 playerCarsVersion
}

struct ClaimMailRewardResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult award
  4: optional network_common.PlayerCars playerCars
}

struct DeleteMailRequest {
  1: optional i32 profileVersion
  2: optional i32 id
}

struct DeleteMailResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct Mail {
  1: optional i64 id
  2: optional i64 sentTime
  3: optional MailType type
  4: optional i64 senderId
  5: optional string senderName
  6: optional set<MailAddress> recipients
  7: optional string header
  8: optional string body
  9: optional list<MailAttachment> attachments
}

struct MailAddress {
  1: optional MailAddressType type
  2: optional i64 id
  3: optional string name
}

struct MailAttachment {
  1: optional MailAttachmentType type
  2: optional StoredRace storedRace
}

struct StoredRace {
  1: optional network_common.OpponentGame firstLine
  2: optional network_common.OpponentGame secondLine
}

struct MailProfile {
  1: optional i32 version
  2: optional map<MailBoxType, i32> mailBoxSizes
  3: optional i32 headerSize
  4: optional i32 bodySize
  5: optional map<MailType, i32> dailyQuotes
}

struct ClaimGiftRequest {
  1: optional i32 profileVersion
  2: optional network_common.GiftType giftType
}

struct ClaimGiftResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult awardResult
}

struct InventoryPurchaseSlotRequest {
  1: optional i32 profileVersion
  2: optional i32 slotsQuantity
  3: optional network_common.Price purchasePrice
  4: optional list<i32> pendingItems
}

struct InventoryPurchaseSlotResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct InventorySaleRequest {
  1: optional i32 profileVersion
  2: optional list<network_common.InventoryItem> items
  3: optional network_common.Price salePrice
}

struct InventorySaleResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

// Over-rev bounds in percent above the stock limiter.
const i32 OVER_REV_LIMITER_MIN_VALUE = 0
const i32 OVER_REV_LIMITER_MAX_VALUE = 20
// Gearbox ratio bounds, in thousandths.
const i32 GEARBOX_TUNING_FINAL_DRIVE_MIN_VALUE = 1000
const i32 GEARBOX_TUNING_FINAL_DRIVE_MAX_VALUE = 5000
const i32 GEARBOX_TUNING_GEAR_MIN_VALUE = 400
const i32 GEARBOX_TUNING_GEAR_MAX_VALUE = 5000
