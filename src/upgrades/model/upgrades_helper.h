// Helpers of the upgrade screens, the lobby and the tutorials over the current car: the entries
// of a category's empty slots, the entry of any schema in a slot, whether upgrades and the
// nitro-upgrade tutorial are open, and how many stored blueprints would raise the car's rank.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

class PlayerCar;
class Profile;
class Settings;
class UpgradeItemDataModel;

namespace UpgradesHelper {

using ActiveMap = Map<wire::UpgradeUnit, int32_t>;
using BoughtMap = Map<wire::UpgradeUnit, Ptr<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>>;

Ptr<List<Ptr<UpgradeItemDataModel>>> GetDefaultUpgrades(wire::UpgradeCategory category);
Ptr<ActiveMap> GetActiveUpgrades(const PlayerCar& playerCar, wire::UpgradeCategory category);
Ptr<BoughtMap> GetPurchasedUpgrades(const PlayerCar& playerCar, wire::UpgradeCategory category);
// Null when the current car's catalogue car lacks the slot.
Ptr<UpgradeItemDataModel> CreateDefault(const Settings& settings, wire::UpgradeCategory category,
                                        wire::UpgradeUnit unit);
// From a stored blueprint, an upgrade the car owns (with its id), or neither.
Ptr<UpgradeItemDataModel> CreateDataModel(const Settings& settings, wire::UpgradeCategory category,
                                          wire::UpgradeUnit unit, int16_t schema,
                                          const Ptr<wire::InventoryItem>& inventoryItem,
                                          const Ptr<wire::PlayerCarUpgrade>& playerCarUpgrade,
                                          int32_t upgradeId);
// True when installing the entry would leave the car rank and every figure it lists (power,
// torque, grip, nitro, ...) as they are now.
bool ChangesNothing(const UpgradeItemDataModel& model);
bool IsUpgradesUnlocked(const Profile* profile);
bool IsUpgradeNitroTutorialAvailable(const Profile* profile);
// The stored, unlocked NITRO blueprints of the car.
bool HasNitroUpgrade(int32_t carId);
int32_t CountPositiveBlueprintsForCurrentCar(const Profile* profile);
int32_t CountPositiveBlueprintsForCategory(const Profile* profile, wire::UpgradeCategory category);
int32_t CountPositiveBlueprintsForUnit(const Profile* profile, wire::UpgradeCategory category,
                                       wire::UpgradeUnit unit);

}  // namespace UpgradesHelper
