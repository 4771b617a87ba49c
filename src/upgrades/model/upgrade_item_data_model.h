// One upgrade choice for one slot of the current car, as the upgrade lists and the install
// request see it: where it comes from (a stored blueprint, an upgrade the car owns, or the
// slot's standard schema), what it costs and what it changes.
#pragma once

#include <cstdint>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/wire_fwd.h"

namespace Upgrade {
class Parameter;
}

class UpgradeItemDataModel : public Object {
 public:
  UpgradeItemDataModel();
  ~UpgradeItemDataModel() override;

  wire::UpgradeCategory Category = wire::UpgradeCategory::ENGINE;
  wire::UpgradeUnit Unit = wire::UpgradeUnit::UNIT_1;
  int32_t StockCarId = 0;
  Ptr<wire::Price> InstallPrice;
  // False when the price list lacks the install price the catalogue names: the part is not for
  // sale and no install is sent for it.
  bool InstallPriceKnown = true;
  Ptr<List<Ptr<Upgrade::Parameter>>> Parameters;
  int32_t CarRankAffect = 0;               // rank after installing minus the present rank
  Ptr<wire::InventoryItem> InventoryItem;  // a stored blueprint
  Ptr<wire::UpgradeBlueprint> Blueprint;   // that item's blueprint
  int32_t PlusPoints = 0;
  bool IsNew = false;
  Ptr<wire::PlayerCarUpgrade> PlayerCarUpgrade;  // an upgrade the car owns
  int32_t PlayerCarUpgradeId = -1;               // -1 when the choice is not an owned upgrade
  int16_t DefaultUpgradeSchema = 0;              // a standard upgrade's schema
};
