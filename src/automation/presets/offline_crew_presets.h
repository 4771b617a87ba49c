// Crew presets of the scenarios: each puts the offline player's crew into the state a scenario
// starts from, on the active profile of the world of the latest offline entry. They change the
// profile in place and build nothing else. Main thread only.
#pragma once

#include <cstdint>

namespace OfflineCrewPresets {

// A racer with two works of five seconds each (an A-class and a C-class favourite), no rest.
void InitCrewMemberRacer();
// A mechanic ready now: last used at 0, no cooldown.
void AvailableMechanic();
// A mechanic used just now and resting `seconds`; the one-hour speed-up is priced at 10
// premium unless a price is listed under its id.
void CooldownMechanic(int32_t seconds);

}  // namespace OfflineCrewPresets
