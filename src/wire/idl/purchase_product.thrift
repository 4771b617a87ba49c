// Shop goods, purchases, market, offers, subscriptions, prize boxes, crates, race pass and VIP.

include "network_common.thrift"

namespace cpp wire

enum PriceCurrency { Soft = 0, Premium = 1, Both = 2 }
enum PurchaseSource {
  Unknown = 0,
  Shop = 1,
  Lobby = 2,
  Popup = 3,
  CareerOffer = 4,
  Drift = 5,
  AutomaticRenewal = 6,
  RentOffer = 7,
}

struct PurchaseProfileDetails {
  1: optional i64 userId
  2: optional map<string, PurchaseDetails> lastPurchases
  3: optional i32 version
  4: optional map<string, PurchaseGoodCounter> counters
  5: optional map<string, i32> expirationTimes
  6: optional map<string, AdViewInfo> adViews
}

struct PurchaseDetails {
  1: optional i32 timeCreated
  2: optional string goodId
  3: optional network_common.GoodPrice price
}

struct PurchaseGoodCounter {
  1: optional i32 timesPurchased
  2: optional i32 timeCreated
  3: optional i32 timeUpdated
  4: optional i32 timePriceReset
  5: optional i32 timesPurchasedSinceLastPriceReset
}

struct GoodOffer {
  1: optional string goodId
  2: optional set<network_common.GoodPopupPlacement> placements
}

struct PurchaseNotifyRequestV2 {
  1: optional network_common.PurchaseGood good
  2: optional PurchaseSource source
  4: optional i64 playerCarId
}

struct PurchaseNotifyResponseV2 {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct PurchaseRequestV2 {
  1: optional i32 profileVersion
  8: optional i64 playerCarsVersion
  10: optional network_common.PurchaseGood good
  11: optional i64 playerCarId
  12: optional list<i32> pendingItemIds
}

struct PurchaseResponseV2 {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  7: optional list<PurchaseTransaction> transactions
  14: optional network_common.PurchaseGoods purchaseGoods
}

struct PurchaseTransaction {
  1: optional string id
  2: optional network_common.PurchaseProduct product
  3: optional PurchaseSource source
  4: optional network_common.PurchaseGood good
}

struct GoodPopupConfig {
  1: optional string goodId
  2: optional network_common.GoodPopupConditions conditions
  3: optional set<network_common.GoodPopupPlacement> placements
}

struct GoodPopupsConfig {
  1: optional list<GoodPopupConfig> popups
  2: optional i32 lastModified
}

struct PurchaseAdvertisingFunctionalityRequest {
  1: optional i32 profileVersion
  2: optional network_common.VideoOfferType type
  3: optional string orderId
  4: optional i32 rentCarId
}

struct PurchaseAdvertisingFunctionalityResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional bool validate
}

struct MarketAdsRequest {
  1: optional i32 carId  // catalogue car id
  2: optional i32 profileVersion
  3: optional network_common.Price refreshPrice
}

struct MarketAdsResponse {
  1: optional network_common.ResponseError error
  2: optional list<network_common.MarketItem> marketItems
  3: optional network_common.Profile profile
}

struct MarketPurchaseRequest {
  1: optional i32 profileVersion
  2: optional network_common.MarketItem marketItem
  3: optional network_common.Price inventorySlotPurchasePrice
}

struct MarketSaleRequest {
  1: optional i32 profileVersion
  2: optional i32 inventoryItemId
  3: optional network_common.Price price
  4: optional network_common.Price marketSlotPurchasePrice
}

struct MarketPurchaseSlotRequest {
  1: optional i32 profileVersion
  2: optional i32 slotsQuantity
  3: optional network_common.Price purchasePrice
}

struct MarketRecallRequest {
  1: optional i32 profileVersion
  2: optional i32 inventoryItemId
  3: optional network_common.Price marketRecallPrice
}

struct MarketPurchaseResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct MarketSaleResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct MarketPurchaseSlotResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct MarketRecallResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct SpecialOfferPurchaseRequest {
  1: optional i32 profileVersion
  2: optional network_common.SpecialOffer specialOffer
}

struct SpecialOfferPurchaseResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct VideoOfferOrderConfirmRequest {
  1: optional i32 profileVersion
  2: optional network_common.VideoOfferType type
  3: optional i64 playerCarsVersion
  4: optional string orderId
  5: optional network_common.EventType eventType
  6: optional i64 playerCarId
  7: optional network_common.Consumable consumable
  8: optional i32 carId  // catalogue car id
  9: optional network_common.PurchaseGood good
  10: optional i32 requiredAmount
  11: optional i32 rentCarId
}

struct VideoOfferOrderConfirmResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult award
  4: optional network_common.PlayerCars playerCars
  5: optional list<network_common.MarketItem> marketItems
  6: optional network_common.PurchaseGoods purchaseGoods
  7: optional i32 fortuneWheelPrizeIndex
  8: optional bool validate
}

struct VideoOfferConfirmRequest {
  1: optional i32 profileVersion
  2: optional network_common.VideoOfferType type
  3: optional i64 playerCarsVersion
}

struct VideoOfferConfirmResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult award
  4: optional network_common.PlayerCars playerCars
  5: optional i32 transactionsProcessed
}

struct AdViewInfo {
  1: optional string goodId
  2: optional i32 timeCreated
  3: optional i32 timesViewed
}

struct InvestOfferRequest {
  1: optional i32 profileVersion
  2: optional i32 prizeIndex
  3: optional i64 playerCarsVersion
}

struct InvestOfferResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult award
  4: optional network_common.PlayerCars playerCars
}

struct ApplyWildCardRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarVersion
  4: optional i32 inventoryItemId
  5: optional network_common.UpgradeCategory category
  6: optional network_common.UpgradeUnit unit
  7: optional bool forceCreate
}

struct ApplyWildCardResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional i32 inventoryItemId
  5: optional set<network_common.UpgradeUnit> unitsBestUpgradeAlreadyInstalled
}

struct PurchasePrizeBoxRequest {
  1: optional i32 profileVersion
  2: optional network_common.PurchasePrizeBox prizeBox
  3: optional PurchaseSource source
}

struct PurchasePrizeBoxResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional i32 purchasedPrizeBoxId
}

struct PrizeBoxRequest {
  1: optional i32 profileVersion
  2: optional i32 id
  5: optional i32 specialPrizeSlotIndex
  6: optional i64 playerCarId  // player car id
  7: optional i64 playerCarsVersion
}

struct PrizeBoxResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult awardResult
  4: optional network_common.PrizeRouletteSector wonRouletteSector
  5: optional network_common.PlayerCars playerCars
}

struct PrizeCardOpenRequest {
  1: optional i32 profileVersion
  2: optional i32 prizeCardId
}

struct PrizeCardOpenResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional i32 inventoryItemId
}

struct BuyCrateRequest {
  1: optional i32 profileVersion
  2: optional i32 count
  3: optional i64 playerCarId
  4: optional i64 playerCarsVersion
}

struct BuyCrateResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional list<network_common.PrizeAwardResult> awardResults
  4: optional network_common.PlayerCars playerCars
}

struct OpenFreeCrateRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
}

struct OpenFreeCrateResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult awardResult
  4: optional network_common.PlayerCars playerCars
}

struct ClaimCrateRewardRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarsVersion
  4: optional i32 claimIndex
}

struct ClaimCrateRewardResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional list<network_common.PrizeAwardResult> rewards
  4: optional network_common.PlayerCars playerCars
}

struct FortuneWheelSpinResponse {
  1: optional network_common.ResponseError error
  2: optional i32 prizeIndex
  3: optional network_common.Profile profile
  4: optional network_common.PrizeAwardResult awardResult
}

struct ClaimRacePassTierRewardRequest {
  1: optional i32 profileVersion
  2: optional i32 tierIndex
  3: optional bool premium
  4: optional i32 carId
}

struct ClaimRacePassTierRewardResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult award
}

struct ClaimRacePassTaskRequest {
  1: optional i32 profileVersion
  2: optional string taskId
}

struct ClaimRacePassTaskResponse {
  1: optional i32 error
  2: optional network_common.Profile profile
}

struct SkipRacePassTierRequest {
  1: optional i32 profileVersion
}

struct SkipRacePassTierResponse {
  1: optional i32 error
  2: optional network_common.Profile profile
}

struct PurchaseVipStatusRequest {
  1: optional i32 profileVersion
  2: optional network_common.VipStatusPurchase vipStatusPurchase
}

struct PurchaseVipStatusResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}
