// The race pass of offline mode: a season of ten tiers that runs for thirty days from the
// start, with cash, gold and kits on the free track and more of them on the premium one, and a
// player three tiers in with the first free prize taken. A claim or a tier skip is answered at
// once, before the call returns: a claim of a reached tier pays its prize into the account, a
// skip takes the season's price in gold and moves the player up a tier; anything else fails
// with the server's error and changes nothing. The premium track is sold by the phone's store
// only, so offline it stays locked. Main thread only.
#pragma once

#include <cstdint>

#include "rewards/race_pass/race_pass_requests.h"

namespace OfflineRacePass {

inline constexpr int32_t Tiers = 10;
inline constexpr int32_t TierSkipPrice = 50;
inline constexpr int32_t SeasonSeconds = 30 * 24 * 3600;

Ptr<wire::RacePassConfig> CreateConfig(int64_t now);
Ptr<wire::RacePassInfo> CreateInfo();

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
