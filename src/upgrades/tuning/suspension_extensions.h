// The nine suspension tuning parameters: where a car's details keep each one and how its
// stored integer reads (thousandths for cambers and spring lengths, whole values otherwise).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/object.h"
#include "wire/SuspensionTuningParameter.h"
#include "wire/SuspensionTuningType.h"
#include "wire/wire_fwd.h"

namespace vehicle {
struct VehicleDesc;
}  // namespace vehicle

namespace SuspensionExtensions {

// The stored integer of the parameter's field in the details; std::out_of_range naming "param"
// for a value outside the nine.
int32_t GetValue(const wire::CarDetails& details, wire::SuspensionTuningParameter param);
// Throws std::out_of_range naming "param" for a value outside the nine.
void ApplyTuningParam(wire::CarDetails& details, wire::SuspensionTuningParameter param,
                      int32_t value);
// The same stored value, read through FormatFloat, into the simulation's description of the
// car (the steering lock, cambers, spring lengths, spring rates and anti-roll bars), so that a
// car in a scene takes a setting at once without a round trip through its details.
void ApplyTuningParam(vehicle::VehicleDesc& desc, wire::SuspensionTuningParameter param,
                      int32_t value);
// Every entry of the record's map, in its order; nothing for a null record or map.
void ApplyTuning(wire::CarDetails& details, const wire::SuspensionTuning* tuning);
float FormatFloat(wire::SuspensionTuningParameter param, int32_t value);
int32_t FormatInt(wire::SuspensionTuningParameter param, float value);
// A new record with all nine parameters, in value order, from the details.
Ptr<wire::SuspensionTuning> ToSuspensionTuning(const wire::CarDetails& details);
// The parameters a suspension upgrade type changes; throws naming "type" for others.
const std::vector<wire::SuspensionTuningParameter>& GetParameters(wire::SuspensionTuningType type);

}  // namespace SuspensionExtensions
