// Per-profile state that lives only while the application runs; never saved.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class RumbleInfo;

class Session : public Object {
 public:
  static constexpr int DefaultCareerPrevStageIndexValue = -1;

  Session();
  ~Session() override;

  Ptr<Set<int32_t>> CancelledSaleItemIds = New<Set<int32_t>>();
  Ptr<wire::RumbleSets> RumbleSets;
  // The rumble last entered; kept until the next entry.
  Ptr<::RumbleInfo> RumbleInfo;
  bool TeamEventStateChangedOnLastSync = false;
  Ptr<Set<std::string>> HolidayNodesShown = New<Set<std::string>>();
  int32_t CurrentCarSeriesSetIndex = -1;
  int32_t CurrentCarSeriesStageIndex = -1;
  bool CarSeriesRaceCompleted = false;
  bool CareerRaceCompleted = false;
  int32_t CareerPrevStageIndex = DefaultCareerPrevStageIndexValue;
  int32_t CareerPrevRaceIndex = -1;
  Ptr<wire::CareerStageInfo> CareerPrevStage;
  Ptr<Map<int32_t, Ptr<wire::SeasonLeaderboardResponse>>> SeasonLeaderboards;
  Ptr<wire::DriftRealtimeSearchOpponentResponse> SearchResponse;
  Ptr<wire::DriftReplayRaceData> DriftReplayRaceData;
  Ptr<wire::DriftRealtimeResult> DriftRealtimeResult;
  int32_t NewCarIndex = 0;
  bool NeedToShowInfoAfterRTBRace = false;
  bool NeedToShowInfoAfterUpgradeCarTutorial = false;
  int32_t CurrentRaceIndex = 0;

  const std::string& TeamName() const { return teamName_; }
  void SetTeamName(std::string name) { teamName_ = std::move(name); }

  // Forgets the previous career race's stage (its race index stays).
  void InvalidateCareerCache();

 private:
  std::string teamName_;
};
