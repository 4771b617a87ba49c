// The race pass of offline mode: a season of ten tiers that runs for thirty days from the
// start, with cash, gold and kits on the free track and more of them on the premium one, and a
// player three tiers in with the first free prize taken. A claim or a tier skip is answered at
// once, before the call returns: a claim of a reached tier pays its prize into the account, a
// skip takes the season's price in gold and moves the player up a tier; anything else fails
// with the server's error and changes nothing. The season's quests and daily tasks count the
// player's races as the server would (CountRace). The premium track is sold by the phone's store
// only, so offline it stays locked. Main thread only.
#pragma once

#include <cstdint>

#include "rewards/race_pass/race_pass_requests.h"
#include "wire/EventType.h"

class Settings;
namespace wire {
class RaceDetails;
}

namespace OfflineRacePass {

inline constexpr int32_t Tiers = 10;
inline constexpr int32_t TierSkipPrice = 50;
inline constexpr int32_t SeasonSeconds = 30 * 24 * 3600;
inline constexpr int64_t DaySeconds = 24 * 3600;

Ptr<wire::RacePassConfig> CreateConfig(int64_t now);
// The next renewal of the daily tasks is a day after `now`.
Ptr<wire::RacePassInfo> CreateInfo(int64_t now = 0);

// Counts a race that ended towards the season's tasks, as the server does: each task of the
// race's kind gains its part (a race, a win, thousandths of a mile driven), a task that reaches
// its target is complete and credits its XP, and XP past a tier's own becomes the next tier (the
// last tier keeps its bar full). Daily tasks start again once their renewal time has passed.
// Listeners of the race pass hear of the change before it is made, as after a server's answer.
// Returns whether anything changed; with no season, no pass or no run nothing does.
bool CountRace(Settings& settings, wire::EventType event, const Ptr<wire::RaceDetails>& run,
               bool won);

}  // namespace OfflineRacePass

class OfflineRacePassRequests : public RacePass::RacePassRequests {
  REFLECTED;

 public:
  OfflineRacePassRequests();
  ~OfflineRacePassRequests() override;
  void ClaimTierReward(int32_t tierIndex, bool premium, ClaimSuccess onSuccess,
                       Callback<Failure> onFailure) override;
  void SkipTier(SkipSuccess onSuccess, Callback<Failure> onFailure) override;
};
