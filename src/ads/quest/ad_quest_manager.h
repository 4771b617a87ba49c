// The weekly advertising quest: one reward a day of the week, each for one rewarded video on its
// day, the Sunday reward only for a player who collected the six others. The server keeps the
// quest's rewards and period (the ADVERTISING_QUEST offer's configuration) and the player's
// progress (the profile's stage, collected days and end of the period); this service answers
// what the quest screen and the lobby ask, watches the quest video and plans the two local
// notifications. A service; main thread only.
//
//   if (quest->IsQuestAvailable()) quest->StartNextQuestStage({this, &Screen::OnAdWatched});
#pragma once

#include <cstdint>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class DataScienceAnalytics;
class NotificationManager;
class Settings;
class VideoOffersManager;

class AdQuestManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* DailyRewardLocalizationKey = "labelNewDailyReward";
  static constexpr const char* StageAvailableLocalizationKey = "advertisingquest.push1";
  static constexpr int32_t Sunday = 7;
  static constexpr int32_t CollectedRewardsForLastRewardAvailability = 6;
  static constexpr int64_t SecondsInDay = 86400;

  Inject<::Settings> settings{this};
  Inject<::VideoOffersManager> videoOffersManager{this};
  Inject<::DataScienceAnalytics> dataScienceAnalytics{this};
  Inject<::NotificationManager> notificationManager{this};

  // Video offers work here and the quest's offer is configured and switched on.
  bool IsQuestAvailable();
  // The quest's configuration while its offer entry exists and is active; else null.
  Ptr<wire::AdvertisingQuestConfig> GetConfig();
  // The quest video may be watched now (switch, exclusions and cool-down).
  bool IsAdAvailable();
  // Seconds of server time until the next quest video; 0 or negative when it may run now.
  double GetAdCooldown();
  // Every configured reward has been earned this period.
  bool IsCompleted();
  // The configured rewards, Monday first; empty without a configuration.
  std::vector<Ptr<wire::Prize>> GetPrizes();
  // Whether the day (1 Monday .. 7 Sunday) is among the collected ones.
  bool IsStageCollected(int32_t day);
  int32_t CollectedCount();
  // Any day but Sunday; Sunday once exactly six days are collected.
  bool IsCurrentRewardAvailable(int32_t currentDayOfWeek);
  // Watches the quest video; `onSuccess` gets the award once the server confirmed it. A video
  // that fails or is closed early calls nothing.
  void StartNextQuestStage(Callback<const Ptr<wire::PrizeAwardResult>&> onSuccess);
  // The period ran out: a new one starts here, without a request, until a sync says otherwise.
  void StartNextStage();
  // Unix seconds at which the current period ends.
  int64_t GetExpirationTime();
  int64_t GetExpirationAdTime();
  // Plans the new-reward notification for the period's end and the video one for the end of
  // the cool-down; a delay under a second plans nothing.
  void ScheduleNotifications();

  // The server clock's day of the week, Monday 1 .. Sunday 7, and its next midnight.
  int32_t Today() const;
  int64_t NextMidnight() const;
  static int32_t DayOfWeek(int64_t unixSeconds);

 protected:
  void PostConstruct();

 private:
  int64_t Now() const;
  double showAdTime_ = 0;
};
