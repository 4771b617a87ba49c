// How offline mode decides a race that no server replays: the player's run against the time the
// recorded opponent crossed the line in.
#pragma once

#include "engine/runtime/object.h"

namespace wire {
class LeaderboardEntry;
class RaceDetails;
}  // namespace wire

namespace OfflineRaceResult {

// Whether the run is a win: a clean finish (a time, no stall, blown engine or did-not-finish)
// whose time in seconds is below the opponent's, which is the largest float when the opponent
// had not reached the finish by the end of the player's run. Equal times lose; no run loses.
bool Won(const Ptr<wire::RaceDetails>& run, float opponentSeconds);

// Whether the run reached the finish cleanly, whatever the opponent did.
bool Finished(const Ptr<wire::RaceDetails>& run);

// With no server keeping a leaderboard, the player leads their own: a clean run that beats the
// entry's time (or the first one) becomes its time, and the entry gets the given rank. Returns
// whether the entry changed.
bool KeepBestTime(wire::LeaderboardEntry& entry, const Ptr<wire::RaceDetails>& run, int32_t rank);

}  // namespace OfflineRaceResult
