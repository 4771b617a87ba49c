#pragma once

// The detailed statistics of a race, opened from the result screen's "more info" button: both
// racers' times at the split distances and the bar of every shift and nitro shot.

#include "ui/screens/screen_controller.h"

class FullPlayerStatistics;
class FullStatistics;
class RaceResultShiftStats;
class RaceResultTimeStats;

class TemporaryRaceResultScreenController : public ScreenController {
  REFLECTED;

 public:
  // Set from the template.
  Ref<RaceResultTimeStats> timeStats;
  Ref<RaceResultShiftStats> shiftStats;

  void Init(const FullPlayerStatistics* playerStats, const FullStatistics* opponentStats,
            bool carBoosters, bool checkRecord);
  // Whether the player's best time beats the old record; `difference` is old record minus best.
  bool CheckNewRecord(bool carBoosters, float& difference) const;
  void Close();

 private:
  const FullPlayerStatistics* playerStats_ = nullptr;
};
