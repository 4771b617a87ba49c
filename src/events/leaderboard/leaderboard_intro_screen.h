// The car introduction's standings: every row shows the racer's time and the award his place
// earns (wild cards, blueprint cards or coupons, as an icon and a count), by the award ranges
// that end at the designed last places.
//
//   uiManager->Open<LeaderboardIntroScreen>()->InitForceCloseState(true)->Init(config);
//
// Opened with the force-close state, the screen goes back when the event's countdown ends;
// otherwise it stays. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "events/leaderboard/common_leaderboard_screen.h"

class GameCarIntroEventModel;
class RaceCarIntroPopupConfig;

class LeaderboardIntroScreen : public CommonLeaderboardScreen {
  REFLECTED;

 public:
  Ref<SceneObject> _awardsCaption;  // optional: the award column's heading

  LeaderboardIntroScreen* InitForceCloseState(bool forceClose) {
    _forceCloseIfEventExpires = forceClose;
    return this;
  }
  void Init(const Ptr<RaceCarIntroPopupConfig>& config);

  // The max place of every award range, in the designed order, with the place prize of exactly
  // that place (null for none).
  using PlacePrizes = std::vector<std::pair<int32_t, Ptr<wire::PlacePrize>>>;
  static PlacePrizes BuildPlacePrizes(const std::vector<int32_t>& maxPlaces,
                                      const Ptr<List<Ptr<wire::PlacePrize>>>& prizes);
  // The award a rank earns: its picture (empty for none) and count.
  static std::pair<std::string, int32_t> Award(const PlacePrizes& table, int32_t rank,
                                               const ::LeaderboardSettings& looks);
  const PlacePrizes& Table() const { return _placePrizes; }
  bool Loaded() const { return _loaded; }

 protected:
  void OnTimerEnded() override;

 private:
  void OnLeaderboard(Ptr<wire::CarIntroLeaderboardResponse> response);

  PlacePrizes _placePrizes;
  Ptr<wire::CarIntroStats> _carIntroStats;
  bool _forceCloseIfEventExpires = false;
  bool _loaded = false;
};
