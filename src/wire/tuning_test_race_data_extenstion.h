// Read-outs of one tuning test run (wire::TuningTestRaceData).
#pragma once

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

namespace TuningTestRaceDataExtenstion {

// The run's time over the distance in seconds; -1 when there is no run or no time for it.
float GetTimeSec(const Ptr<wire::TuningTestRaceData>& run, wire::Distance distance);
// The run's own gearbox tuning (the stored record itself, not a copy); without one, a tuning
// built from the opponent car's details: rev limiter, final drive and a copy of the gears.
Ptr<wire::GearboxTuning> ToGearboxTuning(const Ptr<wire::TuningTestRaceData>& run);

}  // namespace TuningTestRaceDataExtenstion
