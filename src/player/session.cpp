/*
 * Gives the session an empty leaderboard map from the start, so that it is not null, and resets
 * the career stage, its index and its completed flag on request.
 */
#include "player/session.h"

#include "player/profile/rumble_info.h"

#include "wire/CareerStageInfo.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/RumbleSets.h"
#include "wire/SeasonLeaderboardResponse.h"

Session::Session()
    : SeasonLeaderboards(New<Map<int32_t, Ptr<wire::SeasonLeaderboardResponse>>>()) {}
Session::~Session() = default;

void Session::InvalidateCareerCache() {
  CareerPrevStage = nullptr;
  CareerRaceCompleted = false;
  CareerPrevStageIndex = DefaultCareerPrevStageIndexValue;
}
