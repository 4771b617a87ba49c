// Car selection, rental, test drives, repairs, customization and car purchases.

include "network_common.thrift"

namespace cpp strevo.wire

struct PlayerCarSelectRequest {
  1: optional i64 playerCarId
  2: optional i32 profileVersion
  3: optional i64 playerCarsVersion
}

struct PlayerCarSelectResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.PurchaseGoods purchaseGoods
  3: optional network_common.Profile profile
  4: optional network_common.PlayerCars playerCars
}

struct TestDriveRequest {
  1: optional i32 profileVersion
  2: optional i32 carId  // catalogue car id
  3: optional network_common.Price testDrivePrice
  4: optional string carCustomBuildId
}

struct TestDriveResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.CarDetails details
}

struct RentCarsRequest {
  1: optional network_common.EventType eventType
}

struct RentCarsResponse {
  1: optional list<RentCar> rentCars
}

struct RentCar {
  1: optional i32 rentCarId
  2: optional string goodId
  3: optional network_common.OpponentCar opponentCar
}

struct EngineRepairRequest {
  1: optional i64 playerCarId
  2: optional i64 playerCarVersion
  3: optional i32 profileVersion
  4: optional network_common.Price price
}

struct EngineRepairResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.PlayerCars playerCars
  3: optional network_common.Profile profile
}

struct CustomizeRequest {
  1: optional i64 playerCarId
  2: optional network_common.Customization customization
  3: optional string name
  4: optional i32 profileVersion
  5: optional i64 playerCarVersion
  6: optional network_common.Price customizationPrice
}

struct CustomizeResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
}

struct PurchaseCarRequest {
  1: optional i32 carId  // catalogue car id
  2: optional i32 profileVersion
  3: optional i64 playerCarVersion
  4: optional string name
  5: optional network_common.Price purchasePrice
  6: optional network_common.Customization customization
  8: optional string customBuildId
  9: optional string specialOfferId
}

struct PurchaseCarResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional i64 playerCarId  // player car id
  4: optional network_common.PlayerCars playerCars
  5: optional CarUpgradeOffer carUpgradeOffer
}

struct CarUpgradeOffer {
  1: optional i32 potentialRank
  2: optional network_common.Price fullPrice
  3: optional network_common.Price purchasePrice
  4: optional i32 expirationTime
}

struct PurchaseCarUpgradeOfferRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId  // player car id
  3: optional i64 playerCarVersion
  4: optional CarUpgradeOffer carUpgradeOffer
}

struct PurchaseCarUpgradeOfferResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
}

struct GetShortPlayerCarsRequest {
  1: optional i64 userId
}

struct GetShortPlayerCarsResponse {
  1: optional network_common.ResponseError error
  2: optional list<ShortPlayerCar> playerCars
}

struct ShortPlayerCar {
  1: optional i64 id  // player car id
  2: optional i32 carId  // catalogue car id
  3: optional string name
  4: optional network_common.Customization customization
  5: optional map<network_common.Distance, network_common.PlayerCarRecords> records
  6: optional i32 potentialRank
}
