// The car class ladder: which class level a class and tier pair belongs to, and the pairs of a
// level. The table is the server's shared constant, walked in its own order (race tier first,
// then street; classes in the listed order); the pro tier has no levels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "wire/CarClass.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTierCode.h"
#include "wire/Tier.h"
#include "wire/wire_fwd.h"

namespace CarClassLevelExtensions {

// D when the pair has no entry.
wire::CarClassLevel GetCarClassLevel(wire::Tier tier, wire::CarClass carClass);
wire::CarClassLevel ToCarClassLevel(const wire::CarClassTier& pair);
// The first tier, in table order, that has a class of that level; street when none has.
wire::Tier GetTier(wire::CarClassLevel level);
// New records, one per table entry of that level, in table order; the fun class only when asked.
Ptr<List<Ptr<wire::CarClassTier>>> ToClassTierKeysList(wire::CarClassLevel level,
                                                       bool includeFunClass);

// "Class_" + the localized class name in lower case + "-" + the tier's name in lower case.
std::string GetIconName(wire::Tier tier, wire::CarClass carClass);
std::string GetIconName(const wire::CarClassTier& pair);
// The same for the code's pair; none for a code the table lacks.
std::optional<std::string> GetIconName(wire::CarClassTierCode code);
// The tier's name and the localized class name, upper case: "STREETD", and "STREET D".
std::string GetName(const wire::CarClassTier& pair);
std::string GetNameForUser(const wire::CarClassTier& pair);

}  // namespace CarClassLevelExtensions
