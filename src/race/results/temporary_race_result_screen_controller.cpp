/*
 * Passes both racers' statistics on to the two views and works out the record flag for the time
 * view.
 */
#include "race/results/temporary_race_result_screen_controller.h"

#include "engine/runtime/scene_object.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_statistics.h"

REFLECT(TemporaryRaceResultScreenController, ScreenController, FIELD(timeStats), FIELD(shiftStats),
        METHOD(Close));

void TemporaryRaceResultScreenController::Close() {
  CloseScreen();
}

bool TemporaryRaceResultScreenController::CheckNewRecord(bool carBoosters,
                                                         float& difference) const {
  difference = 0;
  // Without player statistics there is no record and `difference` stays 0.
  return playerStats_ &&
         RaceResultPlayersView::CheckNewRecord(*playerStats_, carBoosters, difference);
}

void TemporaryRaceResultScreenController::Init(const FullPlayerStatistics* playerStats,
                                               const FullStatistics* opponentStats,
                                               bool carBoosters, bool checkRecord) {
  // Must come before CheckNewRecord, which reads this pointer. The pointer is not owned, so the
  // statistics have to outlive its use here.
  playerStats_ = playerStats;
  float difference = 0;
  const bool record = checkRecord && CheckNewRecord(carBoosters, difference);
  timeStats->Init(playerStats, opponentStats, record);
  shiftStats->Init(playerStats, opponentStats);
}
