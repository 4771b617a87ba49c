// The daily list of the race pass tasks: while its object is active it counts down to the daily
// renewal on the server clock, syncs once the renewal time has come and, when the season still
// runs after the sync, raises Recreating so that the tasks section forms the daily list again.
// A failed sync is tried again kRetrySeconds later. Its rows go before Recreating.
#pragma once

#include <cstdint>
#include <exception>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "rewards/race_pass/race_pass_tasks.h"

class PlayerManager;
class Settings;
class UiText;

namespace RacePass {

class DailyTasks : public Tasks {
  REFLECTED;

 public:
  Inject<::PlayerManager> playerManager{this};
  Inject<::Settings> settings{this};

  Ref<UiText> _dailyTasksTimer;  // the time left until the renewal
  Event<> Recreating;

  // Seconds between a failed renewal sync and the next try.
  static constexpr int32_t kRetrySeconds = 30;

  bool TimerEnded() const { return _timerEnded; }

  void Update() override;

 private:
  void OnSynced();
  void OnSyncFailed(std::exception_ptr failure);

  int32_t _lastTimerUpdate = -1;  // the seconds field last seen, -1 before the first
  bool _timerEnded = false;
  int64_t retryAt_ = 0;  // server time before which a failed renewal is not asked for again
};

}  // namespace RacePass
