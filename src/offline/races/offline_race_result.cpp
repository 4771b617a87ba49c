#include "offline/races/offline_race_result.h"

#include "wire/RaceDetails.h"

namespace OfflineRaceResult {

bool Won(const Ptr<wire::RaceDetails>& run, float opponentSeconds) {
  if (!run || run->RaceTime() <= 0 || run->EngineBlown() || run->EngineStall() || run->Dnf())
    return false;
  return static_cast<float>(run->RaceTime()) / 1000.0f < opponentSeconds;
}

}  // namespace OfflineRaceResult
