// Records of the offline catalogue that stock cars carry when a scenario asks for them: the one
// custom build of a car with custom builds, and the 25 % sale offer of a car on sale.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

namespace OfflineConfiguration {
// The build "<model> CustomBuild": an engine blueprint, fixed shop figures and nine painted
// parts.
Ptr<wire::CarCustomBuild> CreateCustomBuild(int32_t carId, const std::string& modelName);
// Active from 10 s before `nowSeconds` for 100000 s: 25 % off, for 1 in funds.
Ptr<wire::SpecialOffer> CreateCarSaleOffer(int32_t carId, int64_t nowSeconds);
}  // namespace OfflineConfiguration
