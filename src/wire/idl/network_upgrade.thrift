// Upgrade installs and sales, suspension and gearbox tuning.

include "network_common.thrift"

namespace cpp wire

struct UpgradeBlueprints {
  1: optional i32 carId
  2: optional list<network_common.UpgradeBlueprint> blueprints
}

struct UpgradeRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarVersion
  4: optional network_common.UpgradeCategory upgradeCategory
  5: optional network_common.UpgradeUnit upgradeUnit
  6: optional i32 upgradeId
  7: optional i16 upgradeSchema
  8: optional i32 blueprintId
  9: optional network_common.Price upgradePrice
  10: optional i32 suspensionUpgradeInventoryId
  11: optional i32 suspensionUpgradeId
}

struct UpgradeResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional i32 upgradeId
  5: optional list<network_common.EventType> resetRacePrepareCacheForEventTypes
}

struct UpgradeSaleRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarId
  3: optional i64 playerCarVersion
  4: optional network_common.UpgradeCategory upgradeCategory
  5: optional network_common.UpgradeUnit upgradeUnit
  6: optional i32 upgradeId
  7: optional network_common.Price salePrice
  8: optional i32 suspensionUpgradeId
}

struct UpgradeSaleResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
}

struct SuspensionTuneRequest {
  1: optional i64 playerCarId
  2: optional i64 playerCarVersion
  3: optional map<network_common.SuspensionTuningPreset, network_common.SuspensionTuning>
      tuningPresets
  4: optional network_common.SuspensionTuning activeTuning
  5: optional set<network_common.SuspensionTuningPreset> deleteTuningPresets
}

struct SuspensionUpgradesAndTuning {
  1: optional i32 carId
  2: optional network_common.SuspensionTuning tuning
  3: optional list<network_common.SuspensionTuningUpgrade> upgrades
}

struct SuspensionTuneResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.PlayerCars playerCars
}

struct GearboxTuneRequest {
  1: optional i64 playerCarId
  2: optional i64 playerCarVersion
  3: optional map<network_common.GearboxTuningPreset, network_common.GearboxTuning> tuningPresets
  4: optional network_common.GearboxTuning activeTuning
  5: optional i32 overRevLimiter
  6: optional set<network_common.GearboxTuningPreset> deleteTuningPresets
}

struct GearboxTuneResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.PlayerCars playerCars
}

// Ratio of the extra gear, in thousandths.
const i32 UPGRADE_DRIVETRAIN_ADDITIONAL_GEAR = 750
// Preset point schemas.
const i16 UPGRADE_SCHEMA_A = 0x1000
const i16 UPGRADE_SCHEMA_B = 0x2000
const i16 UPGRADE_SCHEMA_C = 0x3000
const i16 UPGRADE_SCHEMA_D = 0x4000
const map<network_common.UpgradeCategory, network_common.Consumable> UPGRADE_CONSUMABLE_V2_MAP = {
  network_common.UpgradeCategory.ENGINE: network_common.Consumable.ENGINE_UPGRADE_KIT,
  network_common.UpgradeCategory.FORCED_INDUCTION: network_common.Consumable.ENGINE_UPGRADE_KIT,
  network_common.UpgradeCategory.DRIVETRAIN: network_common.Consumable.TRANSMISSION_UPGRADE_KIT,
  network_common.UpgradeCategory.INTAKE: network_common.Consumable.ENGINE_UPGRADE_KIT,
  network_common.UpgradeCategory.TIRES: network_common.Consumable.TIRE_PREP,
  network_common.UpgradeCategory.WEIGHT: network_common.Consumable.WEIGHT_REDUCTION_KIT,
  network_common.UpgradeCategory.NITRO: network_common.Consumable.NITROUS_KIT,
}
