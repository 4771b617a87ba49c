// Crew members: mechanic, racer, manager and promoter requests.

include "network_common.thrift"

namespace cpp wire

enum CrewMechanicRequestTypeV1 {
  CLAIM = 0,
  DISASSEMBLE_CAR = 1,
  BLUEPRINT_CREATE = 2,
  BLUEPRINT_MODIFY = 3,
  BLUEPRINT_UPGRADE = 4,
  DO_IT_NOW = 5,
}
enum CrewRacerRequestType { ORDER = 0, CLAIM = 1, DO_IT_NOW = 2 }

struct CrewMechanicResetCooldownRequest {
  1: optional i32 profileVersion
  2: optional network_common.Price price
}

struct CrewMechanicQueryCarDisassembleRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarVersion
  3: optional i64 playerCarId
}

struct CrewMechanicQueryCarDisassembleResponse {
  1: optional network_common.ResponseError error
  2: optional i32 disassembleFunds
  3: optional i32 disassembleBlueprintPlusPoints
  4: optional i32 disassembleConsumablesCount
  5: optional map<network_common.Consumable, i32> disassembleConsumables
}

struct CrewMechanicCarDisassembleRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarVersion
  3: optional i64 playerCarId
  4: optional i32 carIdForBlueprint
}

struct CrewMechanicCarDisassembleResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional list<network_common.InventoryItem> inventoryItems
  5: optional list<network_common.InventoryItem> pendingInventoryItems
  6: optional map<network_common.Consumable, i32> consumables
}

struct CrewMechanicCreateBlueprintRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarVersion
  3: optional i64 playerCarId
}

struct CrewMechanicCreateBlueprintResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional list<network_common.InventoryItem> inventoryItems
  4: optional list<network_common.InventoryItem> pendingInventoryItems
}

struct CrewMechanicModifyOrUpgradeBlueprintRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarVersion
  3: optional i64 playerCarId
  4: optional i32 blueprintId
  5: optional i32 blueprintImproverId
  6: optional network_common.Price price
}

struct CrewMechanicSetPossibleModifyBlueprintRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarVersion
  3: optional i64 playerCarId
  4: optional i32 blueprintId
  5: optional i32 blueprintImproverId
  6: optional network_common.UpgradeBlueprint oldBlueprint
  7: optional network_common.UpgradeBlueprint newBlueprint
  8: optional network_common.Price price
}

struct CrewMechanicReworkBlueprintRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarVersion
  3: optional i64 playerCarId
  4: optional i32 blueprintId
  5: optional network_common.Price price
}

struct CrewMechanicAnalyzeBlueprintRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarVersion
  3: optional i64 playerCarId
  4: optional i32 blueprintId
}

struct CrewMechanicResetCooldownResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct CrewMechanicModifyOrUpgradeBlueprintResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.InventoryItem inventoryItem
}

struct CrewMechanicGetPossibleModifyBlueprintResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.InventoryItem inventoryItem
}

struct CrewMechanicSetPossibleModifyBlueprintResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.InventoryItem inventoryItem
}

struct CrewMechanicReworkBlueprintResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.InventoryItem inventoryItem
}

struct CrewMechanicAnalyzeBlueprintResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.UpgradeBlueprint blueprint
}

struct CrewMechanicQueryRequestV1 {
  1: optional CrewMechanicRequestTypeV1 type
  2: optional i32 blueprintId
  3: optional i64 playerCarId
}

struct CrewMechanicQueryResponseV1 {
  1: optional network_common.ResponseError error
  2: optional i32 workTimeInSeconds
  3: optional i32 disassembleFunds
  4: optional i32 disassembleBlueprintPlusPoints
  5: optional i32 disassembleRandomConsumables
}

struct CrewMechanicRequestV1 {
  1: optional CrewMechanicRequestTypeV1 type
  2: optional i32 profileVersion
  3: optional i64 playerCarVersion
  4: optional i64 playerCarId
  5: optional i32 blueprintId
  6: optional i32 blueprintImproverId
  7: optional network_common.Price price
}

struct CrewMechanicResponseV1 {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional list<network_common.InventoryItem> inventoryItems
  5: optional list<network_common.InventoryItem> pendingInventoryItems
  6: optional map<network_common.Consumable, i32> consumables
}

struct CrewMechanicGetPossibleModifyBlueprintRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarVersion
  3: optional i64 playerCarId
  4: optional i32 blueprintId
  5: optional i32 blueprintImproverId
  6: optional network_common.Price price
}

struct CrewRacerRequest {
  1: optional network_common.Price price
  2: optional i32 profileVersion
  3: optional network_common.CrewRacerWorkType workType
  4: optional CrewRacerRequestType requestType
  5: optional i64 playerCarId
  6: optional i32 secondsBeforeWorkCompleted
}

struct CrewRacerResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PrizeAwardResult awardResult
}

struct CrewManagerRequest {
  1: optional network_common.Price price
  2: optional i32 profileVersion
  3: optional i32 itemPricelistId
  4: optional bool redoubleLastAward
}

struct CrewPromoterRequest {
  1: optional network_common.Price price
  2: optional i32 profileVersion
  3: optional network_common.EventType createEventType
  4: optional i64 playerCarId
  5: optional i32 challengeEventSyncVersion
  6: optional i32 itemPricelistId
  7: optional i64 playerCarVersion
}

struct CrewPromoterResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.ChallengeEventSyncDetails syncDetails
  4: optional network_common.PlayerCars playerCars
}

struct CrewManagerResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

// Price-list ids.
const map<network_common.CrewSpeciality, i32> CREW_AWAKE_PRICELIST = {
  network_common.CrewSpeciality.PROMOTER: 2001,
  network_common.CrewSpeciality.MANAGER: 2002,
  network_common.CrewSpeciality.MECHANIC: 2003,
  network_common.CrewSpeciality.RACER: 2004,
}
const i32 CREW_MANAGER_10_RACES_PRICE_ID = 2100
const i32 CREW_MANAGER_50_RACES_PRICE_ID = 2101
const i32 CREW_MANAGER_200_RACES_PRICE_ID = 2102
const i32 CREW_MECHANIC_SPEED_UP_ONE_HOUR_PRICE_ID = 2103
const i32 CREW_PROMOTER_10_RACES_PRICE_ID = 2104
const i32 CREW_PROMOTER_50_RACES_PRICE_ID = 2105
const i32 CREW_PROMOTER_200_RACES_PRICE_ID = 2106
