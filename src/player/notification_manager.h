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
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class CrossSessionData;
class GameEvent;
class PlayerCar;
class Profile;
class Settings;
class TeamEventInfoModel;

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

  // ---- what the game schedules (the texts are localized here) ----

  // Cancels the id and schedules the team-event text of the type, the type's configured delay
  // after `delay`.
  void SendTeamEventNotification(NotificationId id, wire::NotificationType type, int64_t delay);
  void TeamEvent_Registration(const Ptr<wire::TeamEventRegisterResponse>& response);
  void TeamEvent_InProgress(const TeamEventInfoModel& model, bool stageCompleted);
  void CancelAllTeamNotifications();
  void CancelTeamEventReminders();
  void SendCrewRacerWorkIsDoneNotification(int32_t delay, const std::string& message);
  void SendCrewRacerIdleTooLongNotification(const std::string& message);
  void SendCrewRacerTakeThePrizesNotification(int32_t delay, const std::string& message);
  // After a game-event sync of the player's car: leaderboard, holiday and car-introduction
  // reminders.
  void OnGameEventsSync(const Ptr<PlayerCar>& car,
                        const Ptr<wire::ChallengeEventSyncDetails>& details);
  // The server notifications of a leaderboard group that are running, each with the car's
  // event of that type (in configuration order); a notification still to start is scheduled
  // under `startId` instead. Nothing while the group is locked.
  using ActiveEventNotifs = std::vector<std::pair<Ptr<wire::ServerNotification>, Ptr<GameEvent>>>;
  ActiveEventNotifs GetActiveEventNotifs(const PlayerCar& car, wire::UnlockableContent unlock,
                                         wire::ServerNotificationType serverType, int32_t startId,
                                         wire::EventType eventType);
  // Each event's finish notice and the reminder before it, once per server notification.
  void ActivateFinishReminders(const ActiveEventNotifs& notifs, int32_t finishedId,
                               const std::string& finishKey, int32_t reminderId,
                               const std::string& reminderKey, wire::NotificationType reminderType);
  void SyncShortTerm(const PlayerCar& car);
  void SyncLeagueLeaderboard(const PlayerCar& car);
  void SyncGameEvents(const PlayerCar& car);
  void SyncCarIntroStart();
  void SyncCarIntroFinishReminders(int64_t endTime, const std::string& name, bool isStarted,
                                   bool isCompleted);
  void SendCarIntroNotification(int32_t id, int64_t before, int64_t endTime,
                                const std::string& name);
  // Before every profile merge: the gold subscription's bonus and ending notices.
  void ProcessSubscriptionNotifications(const Ptr<::Profile>& profile,
                                        const Ptr<wire::Profile>& update);
  // After every lobby sync: stage start, season end, qualification end and season tickets.
  void SyncSeasonNotifications();
  void SyncStageStartNotification();
  // The start of one season stage; nothing without a stage.
  void SendNextStageNotification(const Ptr<wire::SeasonStageInfo>& stage);
  void SyncSeasonEndNotification();
  void SyncSeasonQualificationEndNotification(bool isDrift);
  void SyncSeasonTicketsNotifications();
  // Server-defined reminders to come back to an event, each under its own id.
  void SendVisitEventServerNotification(const wire::ServerNotification& notif, int64_t extra);
  void SyncEventsWasntVisitedNotifications();
  void CheckEventsDelayNotifications(int32_t eventType);
  void ClearVisitEventServerNotifications(const Ptr<::Profile>& profile);
  // Whether a server notification was acted on already; recording one keeps it with the
  // profile.
  bool ServerNotifAlreadyShown(const wire::ServerNotification& notif) const;
  void ShowServerNotif(const Ptr<wire::ServerNotification>& notif);
  static bool ByteArrayCompare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
  // The configured delay of a notification type, or the fallback when it has none.
  int32_t ConfiguredDelay(wire::NotificationType type, int32_t fallback) const;

  // The active profile's scheduled notifications, at most one per id, saved with the profile;
  // null without a profile.
  List<Ptr<wire::NotificationInfoData>>* PendingNotifications();

 protected:
  virtual void PostConstruct();
  virtual void Dispose();
  // Removes the first entry of that id; false when there is none.
  bool RemovePending(int32_t id);
  int32_t Now() const;

 private:
  // Follows the race starts of the active profile (its cross-session data's last played event
  // type), moving to each profile that becomes active.
  void WatchPlayedEvents(const Ptr<::Profile>& profile);
  Ref<CrossSessionData> watchedCrossSession_;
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
