/*
 * Picks a card's colour by its type, dividing 0 to 255 channel values by 255.
 */
#include "wire/UpgradeBlueprintImprover.h"

#include "wire/UpgradeBlueprintImproverType.h"

namespace wire {

glm::vec4 UpgradeBlueprintImprover::Color() const {
  switch (Type()) {
    case UpgradeBlueprintImproverType::MODIFY_1:
      return {3 / 255.0f, 144 / 255.0f, 217 / 255.0f, 1};
    case UpgradeBlueprintImproverType::MODIFY_2:
      return {253 / 255.0f, 182 / 255.0f, 20 / 255.0f, 1};
    case UpgradeBlueprintImproverType::MODIFY_3:
      return {0, 0, 0, 1};
    // Types without a case of their own end here, so a new type is green until it gets one.
    default:
      return {25 / 255.0f, 153 / 255.0f, 0, 1};
  }
}

}  // namespace wire
