// The nine suspension tuning parameters: where a car's details keep each one and how its
// stored integer reads (thousandths for cambers and spring lengths, whole values otherwise).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/object.h"
#include "wire/SuspensionTuningParameter.h"
#include "wire/SuspensionTuningType.h"
#include "wire/wire_fwd.h"

namespace SuspensionExtensions {

// Throws std::out_of_range naming "param" for a value outside the nine.
void ApplyTuningParam(wire::CarDetails& details, wire::SuspensionTuningParameter param,
                      int32_t value);
// Every entry of the record's map, in its order; nothing for a null record or map.
void ApplyTuning(wire::CarDetails& details, const wire::SuspensionTuning* tuning);
float FormatFloat(wire::SuspensionTuningParameter param, int32_t value);
int32_t FormatInt(wire::SuspensionTuningParameter param, float value);
// A new record with all nine parameters, in value order, from the details.
Ptr<wire::SuspensionTuning> ToSuspensionTuning(const wire::CarDetails& details);
// The parameters a suspension upgrade type changes; throws naming "type" for others.
const std::vector<wire::SuspensionTuningParameter>& Parameters(wire::SuspensionTuningType type);

}  // namespace SuspensionExtensions
