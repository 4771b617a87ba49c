// Car selection, rental, test drives, repairs, customization and car purchases.

include "network_common.thrift"

namespace cpp wire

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

// Tyre widths in millimetres.
const list<i16> TYRE_WIDTHS = [
  165,
  175,
  185,
  195,
  215,
  225,
  235,
  245,
  255,
  265,
  285,
  325,
  335,
  345,
  385,
  425,
]
const list<i8> TYRE_PROFILES = [ 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85 ]
const double MAX_TYRE_WIDTH_FACTOR = 0.35
const double TORQUE_GROW_POINT = 0.6
const double POWER_GROW_POINT = 0.9
const i16 TORQUE_RPM_RANGE = 2000
const i16 POWER_RPM_RANGE = 1000
