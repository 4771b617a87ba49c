// What the improver pages share about improver types.
#pragma once

#include "wire/UpgradeBlueprintImproverType.h"

namespace ImproversUtils {

// The universal improver that may stand in for a car's own one of the type; a universal type
// is its own twin.
wire::UpgradeBlueprintImproverType ToUniversal(wire::UpgradeBlueprintImproverType type);

}  // namespace ImproversUtils
