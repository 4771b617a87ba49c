/*
 * Pairs a car's own upgrade or modify improver type with its universal twin.
 */
#include "upgrades/inventory/improvers_utils.h"

namespace ImproversUtils {

wire::UpgradeBlueprintImproverType ToUniversal(wire::UpgradeBlueprintImproverType type) {
  using T = wire::UpgradeBlueprintImproverType;
  switch (type) {
    case T::UPGRADE_1:
      return T::UNIVERSAL_UPGRADE_1;
    case T::UPGRADE_2:
      return T::UNIVERSAL_UPGRADE_2;
    case T::MODIFY_1:
      return T::UNIVERSAL_MODIFY_1;
    case T::MODIFY_2:
      return T::UNIVERSAL_MODIFY_2;
    case T::MODIFY_3:
      return T::UNIVERSAL_MODIFY_3;
    default:
      // Universal types land here too, so mapping a result again changes nothing.
      return type;
  }
}

}  // namespace ImproversUtils
