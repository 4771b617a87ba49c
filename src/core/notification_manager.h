// Local notifications: the one service that schedules them, and its platform ends.
//
// `NotificationManager` carries the operations every feature calls; in this class the
// platform operations do nothing. The creation table makes `AndroidNotificationManager` in its
// place, which asks for the permission to post, schedules through platform::DeviceNotifications
// (the desktop's has no notification system and schedules nothing) and keeps every scheduled
// notification, one per id, in the pending list. `PendingNotificationManager` is for platforms
// whose notifications must be armed again at every suspension. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Settings;

// The fixed ids of the game's notifications; a server-given reminder uses its own id.
enum class NotificationId : int32_t {
  TeamEventOpen = 1000,
  TeamEventStarted = 1001,
  TeamEventStageStarted1 = 1002,
  TeamEventStageStarted2 = 1003,
  TeamEventStageReminder1 = 1004,
  TeamEventStageReminder2 = 1005,
  TeamEventStageReminder3 = 1006,
  TeamEventEnded = 1007,
  HolidayEventRaceReady = 3002,
  NewCarIsAvailable = 3003,
  CarIntroEnded = 3004,
  CarIntroTimeLeft1 = 3010,
  CarIntroTimeLeft2 = 3011,
  ShortTermAvailable = 3020,
  ShortTermOneHourLeft = 3021,
  ShortTermFinished = 3022,
  LeagueLeaderboardAvailable = 3023,
  LeagueLeaderboardOneHourLeft = 3024,
  LeagueLeaderboardFinished = 3025,
  GoldSubscriptionDailyBonus = 3030,
  GoldSubscriptionSummaryBonus = 3031,
  GoldSubscriptionEnding = 3032,
  CrewRacerWorkIsDone = 3033,
  CrewRacerIdleTooLong = 3034,
  CrewRacerTakeThePrize1 = 3035,
  CrewRacerTakeThePrize2 = 3036,
  CrewRacerTakeThePrize3 = 3037,
  MechanicIsDone = 3050,
  GiftPrizeBoxBasicAvailable = 3060,
  GiftPrizeBoxBasic24HoursReminder = 3061,
  GiftPrizeBoxProAvailable = 3062,
  GiftPrizeBoxPro24HoursReminder = 3063,
  GiftPrizeBoxEliteAvailable = 3064,
  GiftPrizeBoxElite24HoursReminder = 3065,
  RTMBetLeagueEnded = 4000,
  SeasonStageStarted = 4050,
  SeasonFinished = 4051,
  DragSeasonTicketsRestocked = 4060,
  DriftSeasonTicketsRestocked = 4061,
  DragAndDriftSeasonTicketsRestocked = 4062,
  FortuneWheelAdAvailable = 5001,
  AdQuestAvailable = 5002,
  AdQuestStageAvailable = 5003,
};

// The id's name ("CrewRacerWorkIsDone" for 3033), or its digits for an id without one.
std::string NotificationChannel(int32_t id);

class NotificationManager : public Object {
  REFLECTED;

 public:
  // The game's title, the header of a notification sent without one.
  static constexpr const char* kTitle = "Strevo";

  Inject<::Settings> settings{this};
  Inject<ApplicationEventDispatcher> EventDispatcher{this};

  virtual void Register() {}
  virtual void ResetBadgeCounter() {}
  virtual void CacheAlreadyScheduled() {}
  virtual void PausePendingNotifications() {}
  virtual void CancelNotification(int32_t id) {}
  virtual void SendNotification(int32_t id, const std::string& text, int32_t delay) {}
  virtual void SendNotification(int32_t id, const std::string& header, const std::string& text,
                                int32_t delay) {}

  // The active profile's scheduled notifications, at most one per id; null without a profile.
  // TODO(Profile.PendingNotifications): keep this list in the profile so that it is saved with
  // it (the local record's pendingNotifications); until then it lasts for the run.
  List<Ptr<wire::NotificationInfoData>>* PendingNotifications();

 protected:
  virtual void PostConstruct() {}
  virtual void Dispose() {}
  // Removes the first entry of that id; false when there is none.
  bool RemovePending(int32_t id);
  int32_t Now() const;

 private:
  std::map<int64_t, Ptr<List<Ptr<wire::NotificationInfoData>>>> pending_;
};

class AndroidNotificationManager : public NotificationManager {
  REFLECTED;

 public:
  // Asks for the permission to post unless it is granted; the answer is not acted on.
  void Register() override;
  void CancelNotification(int32_t id) override;
  void SendNotification(int32_t id, const std::string& text, int32_t delay) override;
  void SendNotification(int32_t id, const std::string& header, const std::string& text,
                        int32_t delay) override;

 private:
  Routine RequestPermission();
};

class PendingNotificationManager : public NotificationManager {
  REFLECTED;

 public:
  // Stops every pending notification; the entries stay (called on resume).
  void PausePendingNotifications() override;
  void CancelNotification(int32_t id) override;
  // Kept to be armed at the next suspension; a delay of 0 is accepted.
  void SendNotification(int32_t id, const std::string& text, int32_t delay) override;
  using NotificationManager::SendNotification;

 protected:
  void PostConstruct() override;
  void Dispose() override;
  virtual void StopNotification(int32_t id) {}
  virtual void StartNotification(const wire::NotificationInfoData& notification, int32_t delay) {}
  // Arms what is still due, from the last entry to the first, and drops what is out of date.
  virtual void OnSuspend();

 private:
  void OnResume() { PausePendingNotifications(); }
};
