#include "offline/races/offline_race_result.h"

#include <limits>

#include "wire/LeaderboardEntry.h"
#include "wire/RaceDetails.h"

namespace OfflineRaceResult {

bool Won(const Ptr<wire::RaceDetails>& run, float opponentSeconds) {
  if (!run || run->RaceTime() <= 0 || run->EngineBlown() || run->EngineStall() || run->Dnf())
    return false;
  return static_cast<float>(run->RaceTime()) / 1000.0f < opponentSeconds;
}

bool Finished(const Ptr<wire::RaceDetails>& run) {
  return Won(run, std::numeric_limits<float>::max());
}

bool KeepBestTime(wire::LeaderboardEntry& entry, const Ptr<wire::RaceDetails>& run, int32_t rank) {
  if (!Finished(run)) return false;
  const int32_t time = run->RaceTime();
  if (entry.HasTimeInMillis() && entry.TimeInMillis() > 0 && entry.TimeInMillis() <= time)
    return false;
  entry.SetTimeInMillis(time);
  entry.SetRank(rank);
  return true;
}

}  // namespace OfflineRaceResult
