#include "rewards/race_pass/daily_tasks.h"

#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/date_utils.h"
#include "wire/Profile.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"

namespace RacePass {

REFLECT(DailyTasks, Tasks, FIELD(_dailyTasksTimer));

void DailyTasks::Update() {
  if (_timerEnded || !settings) return;
  const auto& profile = settings->Profile();
  const auto& info = profile && profile->Thrift() ? profile->Thrift()->RacePassInfo() : nullptr;
  // Without a renewal time there is nothing to count down to.
  if (!info || !info->HasDailyTaskUpdateTime()) return;
  const int64_t now = settings->CurrentServerTimestamp();
  if (now < retryAt_) return;
  const auto second = static_cast<int32_t>(now % 60);
  if (second == _lastTimerUpdate) return;
  _lastTimerUpdate = second;
  const int32_t renewal = info->DailyTaskUpdateTime();
  _dailyTasksTimer->SetText(
      DateUtils::GetTimeLeft(renewal, static_cast<int32_t>(now), DateUtils::TimeFormat::DHMS));
  if (now < renewal) return;
  _timerEnded = true;
  playerManager->Sync({{this, &DailyTasks::OnSynced}}, {{this, &DailyTasks::OnSyncFailed}});
}

void DailyTasks::OnSyncFailed(std::exception_ptr) {
  // The renewal is asked for again a little later rather than the countdown standing at its end.
  _timerEnded = false;
  _lastTimerUpdate = -1;
  retryAt_ = settings ? settings->CurrentServerTimestamp() + kRetrySeconds : 0;
}

void DailyTasks::OnSynced() {
  const auto& config = settings->RacePassConfig;
  // After the season's end the list and its ended countdown stay as they are.
  if (!config || config->EndTime() < settings->CurrentServerTimestamp()) return;
  _timerEnded = false;
  _lastTimerUpdate = -1;
  Clear();
  Recreating.Fire();
}

}  // namespace RacePass
