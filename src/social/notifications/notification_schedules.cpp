// What the notification service schedules: team events, the crew racer, leaderboard, holiday
// and car-introduction events, subscriptions, seasons and their tickets, and the server's
// come-back reminders. The platform operations of the class put the notices on the device.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>

#include "career/briefings/opponent_view.h"
#include "core/application_event_dispatcher.h"
#include "core/data/thrift_record_extensions.h"
#include "core/log.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/season_manager.h"
#include "events/tickets/event_tickets_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "shop/funds/subscriptions_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/CarClass.h"
#include "wire/Config.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/NotificationConfig.h"
#include "wire/NotificationType.h"
#include "wire/Profile.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/Season.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonStageInfo.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/Subscription.h"
#include "wire/SubscriptionType.h"
#include "wire/SubscriptionV2.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventRegistrationInfo.h"
#include "wire/Tier.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UnlockableContent.h"
#include "wire/Variant.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the steady clock, so a change of the device's wall clock during a sync cannot distort the
// logged duration.
int64_t ElapsedMs(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
}

// Narrows a 64-bit number of seconds to 32 bits by clamping instead of wrapping. A delay of
// 3,000,000,000 becomes 2,147,483,647, where a bare cast would turn it negative. Negative delays
// within range pass through unchanged, so callers that must not schedule in the past test for that
// themselves.
int32_t Delay(int64_t seconds) {
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
}

// Returns the list by value, empty when the config, its notification section or the list itself is
// missing, so callers can loop over it without checks. Single entries may still be null, and each
// loop tests for that.
std::vector<Ptr<wire::ServerNotification>> ServerNotifications(const Settings& settings) {
  const auto& config = settings.Config() ? settings.Config()->GetThriftData() : nullptr;
  const auto& notification = config ? config->Notification() : nullptr;
  if (!notification || !notification->ServerNotifications()) return {};
  return notification->ServerNotifications()->Items();
}

// Only the first parameter carries the text. A notification without parameters gives an empty
// string.
std::string ServerText(const wire::ServerNotification& notif) {
  if (!notif.Parameters() || notif.Parameters()->empty()) return {};
  return LocalizationExtensions::ParseServerLocalization(notif.Parameters()->Items().front());
}

int64_t ServerNow(const Settings& settings) {
  return settings.CurrentServerTimestamp();
}

}  // namespace

// Ties the scheduling to the events that make it stale: a game event sync, a lobby sync, a profile
// update, a profile switch and a return to the app. Dispose unsubscribes by owner, so handlers
// added here need this object as their owner.
void NotificationManager::PostConstruct() {
  auto events = DependencyInjector::Resolve<GameEventManager>();
  events->OnEventsSynced += {this, &NotificationManager::OnGameEventsSync};
  auto lobby = DependencyInjector::Resolve<LobbyRequestsManager>();
  lobby->OnLobbySync += {this, &NotificationManager::SyncSeasonNotifications};
  lobby->OnLobbySync += {this, &NotificationManager::SyncEventsWasntVisitedNotifications};
  if (EventDispatcher) {
    // This runs before the update is applied, so the handler gets both the current profile and the
    // incoming data and can compare the two.
    EventDispatcher->BeforeProfileUpdate +=
        {this, &NotificationManager::ProcessSubscriptionNotifications};
    EventDispatcher->OnProfileSwitched +=
        {this, &NotificationManager::ClearVisitEventServerNotifications};
    EventDispatcher->OnResume += {this, [this] {
                                    // The badge is cleared on resume only when the player is back
                                    // in the lobby. The initialised check comes first because the
                                    // app can resume before the UI has a scene to ask about.
                                    auto ui = DependencyInjector::Resolve<UIManager>();
                                    if (ui->IsInitialized() && ui->CurrentSceneName() == "Lobby")
                                      ResetBadgeCounter();
                                  }};
  }
  // The service starts before any sign-in, so the race starts are followed from whichever
  // profile is active, now and after every switch.
  if (EventDispatcher)
    EventDispatcher->OnProfileSwitched += {this, &NotificationManager::WatchPlayedEvents};
  // The switch event reports later changes only, so a profile that is already active has to be
  // picked up by hand.
  if (settings) WatchPlayedEvents(settings->Profile());
}

// Keeps at most one subscription to the played-event signal, on the active profile's cross-session
// data. Switching from profile A to B removes the handler from A and adds it to B; a null profile
// just removes it.
void NotificationManager::WatchPlayedEvents(const Ptr<::Profile>& profile) {
  CrossSessionData* next = profile ? profile->CrossSessionData.get() : nullptr;
  // Without this early return, a second call for the same profile would go on to remove and add
  // the same handler again for nothing.
  if (watchedCrossSession_.get() == next) return;
  if (CrossSessionData* previous = watchedCrossSession_.get())
    previous->OnlastPlayedEventType.RemoveOwner(this);
  watchedCrossSession_ = next;
  if (next)
    next->OnlastPlayedEventType += {this, &NotificationManager::CheckEventsDelayNotifications};
}

// Undoes the subscriptions on the managers, the dispatcher and the watched cross-session data. The
// managers are resolved only if the injector still has them, since they may be gone before this
// object at shutdown. Removal goes by owner, so one call on the lobby event covers both handlers
// added to it.
void NotificationManager::Dispose() {
  if (DependencyInjector::Has<GameEventManager>())
    DependencyInjector::Resolve<GameEventManager>()->OnEventsSynced.RemoveOwner(this);
  if (DependencyInjector::Has<LobbyRequestsManager>())
    DependencyInjector::Resolve<LobbyRequestsManager>()->OnLobbySync.RemoveOwner(this);
  if (EventDispatcher) {
    EventDispatcher->BeforeProfileUpdate.RemoveOwner(this);
    EventDispatcher->OnProfileSwitched.RemoveOwner(this);
  }
  if (CrossSessionData* watched = watchedCrossSession_.get())
    watched->OnlastPlayedEventType.RemoveOwner(this);
  watchedCrossSession_ = nullptr;
}

// Looks up the server's delay for a type and uses the fallback if any link on the way is missing:
// settings, config, notification section, table or entry. A configured 0 counts as a value and is
// returned, not replaced by the fallback.
int32_t NotificationManager::ConfiguredDelay(wire::NotificationType type, int32_t fallback) const {
  const auto& config =
      settings && settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  const auto& notification = config ? config->Notification() : nullptr;
  const auto& delays = notification ? notification->NotificationDelaysInSeconds() : nullptr;
  if (!delays) return fallback;
  const int32_t* found = delays->Find(type);
  return found ? *found : fallback;
}

// ---- team events ----

void NotificationManager::SendTeamEventNotification(NotificationId id, wire::NotificationType type,
                                                    int64_t delay) {
  // The type's number picks the text, so type 3 uses labelTeamNotification3, and only 1 to 5 have
  // such a key. The old notice with this id is cancelled first. The configured delay is added to
  // the caller's: 7200 seconds with 600 configured gives 7800.
  const int32_t value = static_cast<int32_t>(type);
  CancelNotification(static_cast<int32_t>(id));
  const std::string key =
      value >= 1 && value <= 5 ? "labelTeamNotification" + std::to_string(value) : std::string();
  // A type without a configured delay adds none.
  SendNotification(static_cast<int32_t>(id), Localize(key),
                   Delay(delay + ConfiguredDelay(type, 0)));
}

// Schedules from the registration answer, with every delay counted from the event's start in
// server time. If some entry is registered, the start, first reminder, end and reopening are all
// scheduled. If none is but a team has members and no stage is set, only the start is. Otherwise
// nothing is scheduled or cancelled.
void NotificationManager::TeamEvent_Registration(
    const Ptr<wire::TeamEventRegisterResponse>& response) {
  if (!response || !settings) return;
  const auto started = Clock::now();
  const int64_t delay = response->StartTime() - ServerNow(*settings);
  const auto& infos = response->TeamEventsRegistrationInfo();
  // Tells whether some entry passes the test; a missing list and null entries count as not
  // passing.
  const auto any = [&](auto test) {
    return infos && std::any_of(infos->begin(), infos->end(),
                                [&](const auto& info) { return info && test(*info); });
  };
  using T = wire::NotificationType;
  if (any([](const wire::TeamEventRegistrationInfo& i) { return i.Registered(); })) {
    const auto& team = settings->Config() ? settings->Config()->TeamConfig() : nullptr;
    const int64_t day = team ? team->TeamEventOneDayTimeInMinutes() : 0;
    SendTeamEventNotification(NotificationId::TeamEventStarted, T::TEAM_EVENT_STARTED, delay);
    // This has the same base delay as the start notice; what sets the two apart in time is the
    // delay configured for each type.
    SendTeamEventNotification(NotificationId::TeamEventStageReminder1, T::TEAM_EVENT_STAGE_REMINDER,
                              delay);
    // The day length is in minutes and the event lasts three days, so the factor 180 is 3 days
    // times 60 seconds. A day of 1440 minutes gives 259,200 seconds after the start.
    SendTeamEventNotification(NotificationId::TeamEventEnded, T::TEAM_EVENT_ENDED,
                              delay + day * 180);
    SendTeamEventNotification(NotificationId::TeamEventOpen, T::TEAM_EVENT_OPENED,
                              delay + day * 180);
  } else if (any([](const wire::TeamEventRegistrationInfo& i) { return i.TeamMembers() > 0; }) &&
             !response->HasTeamEventStage()) {
    SendTeamEventNotification(NotificationId::TeamEventStarted, T::TEAM_EVENT_STARTED, delay);
  }
  Log::Info("Took " + std::to_string(ElapsedMs(started)) + "ms for notifs");
}

// Called with the event's current day. It drops that day's pending reminder and, once the stage is
// completed, schedules the start of the next day and a reminder for it. Day 3 has no next day, so
// nothing follows it.
void NotificationManager::TeamEvent_InProgress(const TeamEventInfoModel& model,
                                               bool stageCompleted) {
  if (!settings) return;
  const auto started = Clock::now();
  const int32_t day = model.CurrentDay;
  // Days 1 to 3 map to ids 1004 to 1006, so day 2 cancels 1005. The range check keeps an
  // unexpected day from cancelling some unrelated id.
  if (day >= 1 && day <= 3) CancelNotification(1003 + day);
  if (stageCompleted) {
    const int64_t delay = model.NextDayStartTime - ServerNow(*settings);
    using T = wire::NotificationType;
    if (day == 1) {
      SendTeamEventNotification(NotificationId::TeamEventStageStarted1, T::TEAM_EVENT_STAGE_STARTED,
                                delay);
      SendTeamEventNotification(NotificationId::TeamEventStageReminder2,
                                T::TEAM_EVENT_STAGE_REMINDER, delay);
    } else if (day == 2) {
      SendTeamEventNotification(NotificationId::TeamEventStageStarted2, T::TEAM_EVENT_STAGE_STARTED,
                                delay);
      SendTeamEventNotification(NotificationId::TeamEventStageReminder3,
                                T::TEAM_EVENT_STAGE_REMINDER, delay);
    }
  }
  Log::Info("Took " + std::to_string(ElapsedMs(started)) + "ms for notifs");
}

// Covers the open, ended and started notices by name and leaves the stage notices to
// CancelTeamEventReminders, which can also be called alone to keep these three.
void NotificationManager::CancelAllTeamNotifications() {
  CancelNotification(static_cast<int32_t>(NotificationId::TeamEventOpen));
  CancelNotification(static_cast<int32_t>(NotificationId::TeamEventEnded));
  CancelNotification(static_cast<int32_t>(NotificationId::TeamEventStarted));
  CancelTeamEventReminders();
}

void NotificationManager::CancelTeamEventReminders() {
  Log::Info("Team Event notifications clear");
  // The loop relies on the ids 1002 to 1006 being consecutive. A new stage notice outside that
  // range would not be cleared here.
  for (int32_t id = 1002; id <= 1006; ++id) CancelNotification(id);
}

// ---- the crew racer ----

void NotificationManager::SendCrewRacerWorkIsDoneNotification(int32_t delay,
                                                              const std::string& message) {
  SendNotification(static_cast<int32_t>(NotificationId::CrewRacerWorkIsDone), message, delay);
}

void NotificationManager::SendCrewRacerIdleTooLongNotification(const std::string& message) {
  // These are the three prize reminders set by SendCrewRacerTakeThePrizesNotification. They are
  // cancelled so that the idle reminder takes their place. Its fallback delay of 28800 seconds is
  // eight hours.
  for (int32_t id = 3035; id <= 3037; ++id) CancelNotification(id);
  SendNotification(static_cast<int32_t>(NotificationId::CrewRacerIdleTooLong), message,
                   ConfiguredDelay(wire::NotificationType::CREW_RACER_USE_REMINDER, 28800));
}

void NotificationManager::SendCrewRacerTakeThePrizesNotification(int32_t delay,
                                                                 const std::string& message) {
  // Three reminders with ids 3035 to 3037 follow the finish at equal steps. With a delay of 3600
  // and a step of 28800 they come after 32400, 61200 and 90000 seconds. The step is held in 64
  // bits so that the sums cannot overflow before Delay clamps them.
  const int64_t a = ConfiguredDelay(wire::NotificationType::CREW_RACER_TAKE_PRIZE_REMINDER, 28800);
  for (int i = 1; i <= 3; ++i) SendNotification(3034 + i, message, Delay(delay + i * a));
}

// ---- game events ----

void NotificationManager::OnGameEventsSync(const Ptr<PlayerCar>& car,
                                           const Ptr<wire::ChallengeEventSyncDetails>&) {
  // The events are read from the car, so without one there is nothing to schedule and the notices
  // already set stay as they are.
  if (!car) return;
  const auto started = Clock::now();
  SyncShortTerm(*car);
  SyncLeagueLeaderboard(*car);
  SyncGameEvents(*car);
  SyncCarIntroStart();
  Log::Info("Spent " + std::to_string(ElapsedMs(started)) +
            "ms to update notifications in game event sync");
}

namespace {

// One leaderboard's constants, so that both leaderboards share the same code. The braces in
// SyncShortTerm and SyncLeagueLeaderboard fill it by position, and the three ids have the same
// type, so a change in the order of the fields could compile and still mix up the notices.
struct LeaderboardSync {
  wire::UnlockableContent unlock;
  wire::ServerNotificationType serverType;
  int32_t startId;
  wire::EventType eventType;
  int32_t finishedId;
  const char* finishKey;
  int32_t reminderId;
  const char* reminderKey;
  wire::NotificationType reminderType;
};

}  // namespace

// Does two jobs in one pass over the server notifications of the given type. Those that have not
// started yet get a start notice at once; those in force are paired with the car's event and
// returned for ActivateFinishReminders. A locked event group gives neither.
NotificationManager::ActiveEventNotifs NotificationManager::GetActiveEventNotifs(
    const PlayerCar& car, wire::UnlockableContent unlock, wire::ServerNotificationType serverType,
    int32_t startId, wire::EventType eventType) {
  ActiveEventNotifs active;
  const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Locks().IsUnlocked(unlock)) return active;
  // The settings pointer can be used from here on, because a non-null profile can only have come
  // from it.
  const int64_t now = ServerNow(*settings);
  for (const auto& notif : ServerNotifications(*settings)) {
    if (!notif || notif->Type() != serverType) continue;
    // A start time of 0 means no start limit, so such an entry is treated as already begun.
    if (notif->StartTime() != 0 && now < notif->StartTime()) {
      SendNotification(startId, ServerText(*notif), Delay(notif->StartTime() - now));
      continue;
    }
    // An expiration time of 0 means it does not expire. At the exact second of expiry the entry
    // already counts as over.
    if (notif->ExpirationTime() != 0 && now >= notif->ExpirationTime()) continue;
    Ptr<GameEvent> event = ThriftExtensions::GetEvent(car.Events(), eventType);
    // Pairs without an end time are left out here because ActivateFinishReminders dereferences it
    // without a check. Other callers of that method must keep to the same rule.
    if (event && event->NextActivationTime()) active.emplace_back(notif, event);
  }
  return active;
}

// For each pair, schedules a notice at the event's end and a reminder some time before it, then
// records the server notification so that the next sync skips it. The pairs must hold events with
// a next activation time.
void NotificationManager::ActivateFinishReminders(const ActiveEventNotifs& notifs,
                                                  int32_t finishedId, const std::string& finishKey,
                                                  int32_t reminderId,
                                                  const std::string& reminderKey,
                                                  wire::NotificationType reminderType) {
  if (!settings) return;
  const int64_t now = ServerNow(*settings);
  for (const auto& [notif, event] : notifs) {
    const int64_t delay = *event->NextActivationTime() - now;
    // Skips events that are already over, those still only assigned to the player, and
    // notifications handled by an earlier sync.
    if (delay < 0 || event->State() == wire::EventState::ASSIGNED ||
        ServerNotifAlreadyShown(*notif))
      continue;
    SendNotification(finishedId, Localize(finishKey, event->Name), Delay(delay));
    // The lead is one hour unless configured. With 5400 seconds left the reminder comes after 1800
    // and the finish after 5400; with 3000 left the reminder's time has passed and only the finish
    // is scheduled.
    const int64_t d = ConfiguredDelay(reminderType, 3600);
    if (delay - d > 0)
      SendNotification(reminderId, Localize(reminderKey, event->Name), Delay(delay - d));
    ShowServerNotif(notif);
  }
}

// Chains the two steps: the pairs found for the event type go straight into the finish reminders.
static void SyncLeaderboardEvent(NotificationManager& manager, const PlayerCar& car,
                                 const LeaderboardSync& sync) {
  manager.ActivateFinishReminders(
      manager.GetActiveEventNotifs(car, sync.unlock, sync.serverType, sync.startId, sync.eventType),
      sync.finishedId, sync.finishKey, sync.reminderId, sync.reminderKey, sync.reminderType);
}

// Uses id 3020 for the start, 3021 for the reminder and 3022 for the finish. SyncLeagueLeaderboard
// uses the next three, so the two never replace each other's notices.
void NotificationManager::SyncShortTerm(const PlayerCar& car) {
  if (!settings) return;
  SyncLeaderboardEvent(
      *this, car,
      {wire::UnlockableContent::EVENT_GROUP_SHORT_TERM,
       wire::ServerNotificationType::SHORT_TERM_LEADERBOARD_READY, 3020,
       wire::EventType::SHORT_TERM_LEADERBOARD, 3022, "labelWEEventFinishedPush", 3021,
       "labelWEeventonehour", wire::NotificationType::SHORT_TERM_LEADERBOARD_REMINDER});
}

void NotificationManager::SyncLeagueLeaderboard(const PlayerCar& car) {
  if (!settings) return;
  SyncLeaderboardEvent(
      *this, car,
      {wire::UnlockableContent::EVENT_GROUP_LEAGUE_LEADERBOARD,
       wire::ServerNotificationType::LEAGUE_LEADERBOARD_READY, 3023,
       wire::EventType::LEAGUE_LEADERBOARD, 3025, "labelStWeeklyFinPush", 3024,
       "labelStWeeklyOneHourPush", wire::NotificationType::LEAGUE_LEADERBOARD_REMINDER});
}

// Handles the event types that schedule from the car's own event data, without a server
// notification: the end of a holiday race's cooldown and the end of a car introduction. Events
// whose time is not set are passed over.
void NotificationManager::SyncGameEvents(const PlayerCar& car) {
  if (!settings) return;
  const int64_t now = ServerNow(*settings);
  for (const Ptr<GameEvent>& event : car.Events()) {
    if (!event) continue;
    if (event->Type() == wire::EventType::HOLIDAY && event->RaceCooldownExpire()) {
      SendNotification(static_cast<int32_t>(NotificationId::HolidayEventRaceReady),
                       Localize("labelXmasReadyPush"), Delay(*event->RaceCooldownExpire() - now));
    } else if (event->Type() == wire::EventType::CAR_INTRODUCTION && event->NextActivationTime()) {
      SyncCarIntroFinishReminders(*event->NextActivationTime(), event->Name,
                                  event->State() == wire::EventState::STARTED,
                                  event->State() == wire::EventState::COMPLETED);
    }
  }
}

// The end notice goes only to players who started or completed the event, while the two earlier
// reminders are tried in any state.
void NotificationManager::SyncCarIntroFinishReminders(int64_t endTime, const std::string& name,
                                                      bool isStarted, bool isCompleted) {
  const int64_t now = settings ? ServerNow(*settings) : 0;
  if ((isStarted || isCompleted) && endTime - now > 0)
    SendNotification(static_cast<int32_t>(NotificationId::CarIntroEnded),
                     Localize("labelCarIntropushID6", name), Delay(endTime - now));
  const auto& config =
      settings && settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  const auto& notification = config ? config->Notification() : nullptr;
  const auto& delays = notification ? notification->NotificationDelaysInSeconds() : nullptr;
  // The delays are looked up directly and not through ConfiguredDelay, since there is no fallback
  // here: a reminder the server does not configure is not sent.
  if (!delays) return;
  if (const int32_t* first = delays->Find(wire::NotificationType::CAR_INTRO_COMPLETE_EVENT_FIRST))
    SendCarIntroNotification(3010, *first, endTime, name);
  if (const int32_t* second = delays->Find(wire::NotificationType::CAR_INTRO_COMPLETE_EVENT_SECOND))
    SendCarIntroNotification(3011, *second, endTime, name);
}

// Schedules a reminder the given number of seconds before the end, or none if that moment has
// passed. Exactly now still counts.
void NotificationManager::SendCarIntroNotification(int32_t id, int64_t before, int64_t endTime,
                                                   const std::string& name) {
  const int64_t d = endTime - before - (settings ? ServerNow(*settings) : 0);
  if (d < 0) return;
  // The text depends on the lead, split into whole days and leftover hours. 7200 seconds is 0 days
  // and 2 hours and takes ID7; 93600 is 1 day and 2 hours and takes ID5; 172800 is 2 days with no
  // hours over and takes ID4.
  const int64_t hours = (before / 3600) % 24, days = before / 86400;
  const char* key = hours != 0 ? (days < 1 ? "labelCarIntropushID7" : "labelCarIntropushID5")
                               : "labelCarIntropushID4";
  SendNotification(id, Localize(key, name), Delay(d));
}

// Announces cars that will be introduced later. The car's id is the first parameter of the server
// notification, and the player must already have unlocked the car's class and tier.
void NotificationManager::SyncCarIntroStart() {
  if (!settings || !settings->Profile() || !settings->Cars()) return;
  const int64_t now = ServerNow(*settings);
  for (const auto& notif : ServerNotifications(*settings)) {
    if (!notif || notif->Type() != wire::ServerNotificationType::CAR_INTRO_POPUP) continue;
    if (!notif->Parameters() || notif->Parameters()->empty()) continue;
    const auto& parameter = notif->Parameters()->Items().front();
    const int32_t carId = parameter ? parameter->Value_i32() : 0;
    Ptr<Cars::Car> car = settings->Cars()->Item(carId);
    if (!car || !settings->Profile()->Locks().IsCarUnlocked(car->Class(), car->Tier())) continue;
    // Only a start still ahead is announced; an entry without a start time has no moment to
    // schedule for.
    if (notif->StartTime() == 0 || now >= notif->StartTime()) continue;
    const std::string carName =
        OpponentModelFiller::GetBrandName(*settings, carId) + " " + car->ModelName();
    SendNotification(static_cast<int32_t>(NotificationId::NewCarIsAvailable),
                     Localize("labelCarIntropushID3", carName), Delay(notif->StartTime() - now));
  }
}

// ---- subscriptions ----

void NotificationManager::ProcessSubscriptionNotifications(const Ptr<::Profile>& profile,
                                                           const Ptr<wire::Profile>& update) {
  if (!profile || !update || !settings) return;
  const int64_t now = ServerNow(*settings);
  // All subscription notices use ids 3030 to 3032, so this clears whatever an earlier update set
  // once no subscription is active.
  auto cancelAll = [this] {
    for (int32_t id = 3030; id <= 3032; ++id) CancelNotification(id);
  };
  // The older subscription list wins: when the update carries it, the method returns before
  // looking at the newer kind. An update with neither list leaves the scheduled notices alone.
  if (update->Subscriptions()) {
    Ptr<wire::Subscription> gold = ::Profile::GetActiveSubscriptionOfType(
        update->Subscriptions(), wire::SubscriptionType::GOLD_PASS, static_cast<int32_t>(now), 0);
    if (!gold) {
      cancelAll();
      return;
    }
    // An expiry of -1 marks a subscription without an end. Otherwise the notice comes one hour
    // before the end, as does the one for a reward about to be lost.
    if (gold->TimeExpire() != -1)
      SendNotification(3032, Localize("labelSubscMessage3"),
                       Delay(gold->TimeExpire() - now - 3600));
    if (gold->HasTimeNextReward())
      SendNotification(3030, Localize("sub41"), Delay(gold->TimeNextReward() - now));
    if (gold->HasTimeNextRewardLost())
      SendNotification(3031, Localize("labelSubscMessage2"),
                       Delay(gold->TimeNextRewardLost() - now - 3600));
    auto& cross = *profile->CrossSessionData;
    // The time of the last announced reward is kept in the cross-session data, so each reward is
    // shown once and not on every profile update. Saving straight away keeps that true after a
    // restart.
    if (cross.LastSubscriptionRewardTimestamp() != gold->TimeLastReward()) {
      DependencyInjector::Resolve<TickersManager>()->ShowLocalizedMessage(
          Localize("labelSubscMessage4", gold->LastRewardedPremiumAmount()));
      cross.SetLastSubscriptionRewardTimestamp(gold->TimeLastReward());
      cross.Save();
    }
    return;
  }
  if (update->SubscriptionsV2()) {
    Ptr<wire::SubscriptionV2> active =
        DependencyInjector::Resolve<SubscriptionsManager>()->GetActiveInvestmentSubscriptionV2();
    if (!active) {
      cancelAll();
      return;
    }
    // Tomorrow (UTC) at the time of day the subscription began.
    const int64_t activeFrom = active->ActiveFromInMillis() / 1000;
    // Taking the remainder twice keeps the result between 0 and 86399 even for a negative time,
    // where a single % in C++ would give a negative one.
    const int64_t timeOfDay = ((activeFrom % 86400) + 86400) % 86400;
    const int64_t today = now - ((now % 86400) + 86400) % 86400;
    // With a start at 468000 the time of day is 36000. If now is 1000000, today began at 950400
    // and the target is 1072800, so the notice comes after 72800 seconds plus the 300 added below.
    const int64_t target = today + 86400 + timeOfDay;
    SendNotification(3030, Localize("sub41"), Delay(target - now + 300));
  }
}

// ---- seasons ----

void NotificationManager::SyncSeasonNotifications() {
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  if (!seasons->HasSeason()) return;
  SyncStageStartNotification();
  SyncSeasonEndNotification();
  SyncSeasonQualificationEndNotification(false);
  SyncSeasonQualificationEndNotification(true);
  SyncSeasonTicketsNotifications();
}

namespace {

// A stage without an interval gives 0, which spares the callers a null check.
int64_t Starts(const wire::SeasonStageInfo& stage) {
  return stage.ActiveInterval() ? stage.ActiveInterval()->Starts() : 0;
}

}  // namespace

void NotificationManager::SyncStageStartNotification() {
  if (!settings) return;
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  const int64_t now = ServerNow(*settings);
  const auto drift = seasons->GetNextStage(true), drag = seasons->GetNextStage(false);
  const int32_t id = static_cast<int32_t>(NotificationId::SeasonStageStarted);
  // Drift and drag stages that start within four seconds of each other get one joint notice.
  // Starts at 1000 and 1003 are joined; 1000 and 1005 are announced by stage name, one call each.
  if (drift && drag && std::abs(Starts(*drift) - Starts(*drag)) <= 4) {
    SendNotification(id, Localize("labelSStageStartAll"), Delay(Starts(*drag) - now));
    return;
  }
  SendNextStageNotification(drift);
  SendNextStageNotification(drag);
}

// Accepts a null stage and does nothing, so the caller can pass on whatever GetNextStage returned.
void NotificationManager::SendNextStageNotification(const Ptr<wire::SeasonStageInfo>& stage) {
  if (!stage || !settings) return;
  SendNotification(static_cast<int32_t>(NotificationId::SeasonStageStarted),
                   Localize("labelSStageStart", SeasonManager::GetStageName(stage)),
                   Delay(Starts(*stage) - ServerNow(*settings)));
}

void NotificationManager::SyncSeasonEndNotification() {
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  // Only players taking part hear about the end of the season, and a negative time left means it
  // is already over.
  if (!seasons->IsParticapatingInSeason()) return;
  const auto season = seasons->Season();
  const int64_t left = seasons->GetSeasonTimeLeftInSeconds(season);
  if (left < 0) return;
  std::string number, month, year;
  SeasonManager::GetSeasonNames(season, number, month, year);
  SendNotification(static_cast<int32_t>(NotificationId::SeasonFinished),
                   Localize("labelSeasonEnd", number + " " + month + " " + year), Delay(left));
}

void NotificationManager::SyncSeasonQualificationEndNotification(bool isDrift) {
  if (!settings) return;
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  const auto stage = seasons->GetQualificationStage(isDrift);
  const auto group = seasons->GetSeasonGroup(isDrift);
  // The end of qualification matters only to a player who has been given a group number; the
  // interval is checked here because its end is read directly below.
  if (!stage || !group || !group->HasGroupNumber() || !stage->ActiveInterval()) return;
  SendNotification(static_cast<int32_t>(NotificationId::SeasonStageStarted),
                   Localize("labelStageQFinished"),
                   Delay(stage->ActiveInterval()->Ends() - ServerNow(*settings)));
}

// Tells the player when season tickets are fully restocked, either with one joint notice or with
// one for each discipline. Each path cancels the ids of the other, so a change between syncs does
// not leave both kinds pending.
void NotificationManager::SyncSeasonTicketsNotifications() {
  auto tickets = DependencyInjector::Resolve<EventTicketsManager>();
  const int64_t drag = tickets->IsTicketsEnabledForEvent(wire::EventType::SEASON)
                           ? tickets->GetTicketsFullRestockDelay(wire::EventType::SEASON)
                           : 0;
  const bool driftEnabled = tickets->IsTicketsEnabledForEvent(wire::EventType::DRIFT_SEASON);
  const int64_t drift =
      driftEnabled ? tickets->GetTicketsFullRestockDelay(wire::EventType::DRIFT_SEASON) : 0;
  // Five seconds or less counts as already full. The joint notice needs both restocks within 1799
  // seconds of each other and waits for the later one: 3600 and 5000 give one notice at 5000,
  // while 3600 and 7200 give two.
  if (driftEnabled && drag > 5 && drift > 5 && std::abs(drag - drift) <= 1799) {
    CancelNotification(4060);
    CancelNotification(4061);
    SendNotification(4062, Localize("labelPushSeasonRestored"), Delay(std::max(drag, drift)));
    return;
  }
  CancelNotification(4062);
  if (drag <= 5)
    CancelNotification(4060);
  else
    SendNotification(4060, Localize("labelPushSeasonDragRestored"), Delay(drag));
  if (driftEnabled && drift > 5)
    SendNotification(4061, Localize("labelPushSeasonDriftRestored"), Delay(drift));
  else
    CancelNotification(4061);
}

// ---- come-back reminders ----

namespace {

// The list's values are compared with the event type's number itself, so it is searched as a list
// of types and not of times.
bool Raced(CrossSessionData& cross, wire::EventType type) {
  const auto& played = cross.EventsPlayedTime();
  return std::find(played.begin(), played.end(), static_cast<int32_t>(type)) != played.end();
}

}  // namespace

// Schedules the next repeat of a reminder and records when it is due. The extra is 0 for a fresh
// start, or negative by the number of seconds the last one is overdue.
void NotificationManager::SendVisitEventServerNotification(const wire::ServerNotification& notif,
                                                           int64_t extra) {
  if (!settings || !settings->Profile()) return;
  CancelNotification(notif.ClientId());
  // Counting from the old due time keeps the rhythm. With a cooldown of 86400, a reminder due at
  // 1000 and handled at 4600 has an extra of -3600 and is next due after 82800, at 87400. If more
  // than a whole cooldown has been missed, the count starts afresh from now.
  if (extra < 0 && -extra > notif.RepeatCooldown()) extra = 0;
  const int64_t delay = notif.RepeatCooldown() + extra;
  SendNotification(notif.ClientId(), ServerText(notif), Delay(delay));
  // The due time is stored in server time under the client id written as text.
  // SyncEventsWasntVisitedNotifications searches by that key, and
  // ClearVisitEventServerNotifications parses it back into an id.
  settings->Profile()->CrossSessionData->AddToEventsNotifications(
      std::to_string(notif.ClientId()), Delay(ServerNow(*settings) + delay));
}

void NotificationManager::SyncEventsWasntVisitedNotifications() {
  if (!settings || !settings->Profile()) return;
  const Ptr<Profile>& profile = settings->Profile();
  auto& cross = *profile->CrossSessionData;
  const int64_t now = ServerNow(*settings);
  for (const auto& notif : ServerNotifications(*settings)) {
    if (!notif || notif->Type() != wire::ServerNotificationType::EVENT_DELAY_REMINDER) continue;
    // Reminders with an additional event are started by playing that event, in
    // CheckEventsDelayNotifications, so the lobby sync leaves them out.
    if (!notif->HasEventMain() || notif->HasEventAdditional()) continue;
    const bool raced = Raced(cross, notif->EventMain());
    // A reminder tied to an unlock invites the player to try something new, so it stops once the
    // event has been raced or while it is locked. One without an unlock calls the player back, so
    // it needs an earlier race.
    if (notif->HasUnlock()) {
      if (raced || !profile->Locks().IsUnlocked(notif->Unlock())) {
        CancelNotification(notif->ClientId());
        continue;
      }
    } else if (!raced) {
      continue;
    }
    const auto& recorded = cross.EventsNotifications();
    auto found = std::find_if(recorded.begin(), recorded.end(), [&](const auto& entry) {
      return entry.first == std::to_string(notif->ClientId());
    });
    // With no record the full cooldown starts now; a due time that has passed moves on to the next
    // repeat. One still ahead is left alone, otherwise each visit to the lobby would push the
    // reminder further away.
    if (found == recorded.end())
      SendVisitEventServerNotification(*notif, 0);
    else if (found->second <= now)
      SendVisitEventServerNotification(*notif, found->second - now);
  }
}

// Reacts to the type of the event just played. Playing an additional event starts the reminder for
// its main event if that was never raced. Playing the main event restarts the cooldown, or cancels
// the reminder if it only served to get an unlocked event tried.
void NotificationManager::CheckEventsDelayNotifications(int32_t eventType) {
  if (!settings || !settings->Profile()) return;
  auto& cross = *settings->Profile()->CrossSessionData;
  const auto type = static_cast<wire::EventType>(eventType);
  for (const auto& notif : ServerNotifications(*settings)) {
    if (!notif || notif->Type() != wire::ServerNotificationType::EVENT_DELAY_REMINDER) continue;
    if (notif->HasEventAdditional()) {
      if (type == notif->EventAdditional() && !Raced(cross, notif->EventMain()))
        SendVisitEventServerNotification(*notif, 0);
    } else if (type == notif->EventMain()) {
      if (notif->HasUnlock() && Raced(cross, notif->EventMain()))
        CancelNotification(notif->ClientId());
      else
        SendVisitEventServerNotification(*notif, 0);
    }
  }
}

void NotificationManager::ClearVisitEventServerNotifications(const Ptr<::Profile>&) {
  if (!settings || !settings->Profile()) return;
  auto& cross = *settings->Profile()->CrossSessionData;
  // The recorded keys are the only list of client ids that were scheduled, so the notices are
  // cancelled from them before the record is emptied.
  for (const auto& [key, time] : cross.EventsNotifications()) {
    char* end = nullptr;
    const long id = std::strtol(key.c_str(), &end, 10);
    // Only a key that is a number to its last character is used, so 12x is passed over. The empty
    // key needs its own test, because parsing it also stops at the terminating zero.
    if (!key.empty() && end && *end == '\0') CancelNotification(static_cast<int32_t>(id));
  }
  cross.SetEventsNotifications({});
}

// ---- server notifications acted on ----

bool NotificationManager::ByteArrayCompare(const std::vector<uint8_t>& a,
                                           const std::vector<uint8_t>& b) {
  // The sizes must be compared first: this form of std::equal reads as many bytes from b as a has
  // and would run past the end of a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Compares ids by content, because the same notification can arrive as a different object after a
// new config. Without a profile or a list, nothing counts as shown.
bool NotificationManager::ServerNotifAlreadyShown(const wire::ServerNotification& notif) const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->ServerNotificationsFinalShown) return false;
  for (const auto& shown : *profile->ServerNotificationsFinalShown)
    if (shown && ByteArrayCompare(shown->Id(), notif.Id())) return true;
  return false;
}

// Displays nothing itself; it adds the notification to the profile's list, which is created on
// first use. ActivateFinishReminders relies on this entry to schedule only once, and the check
// above keeps an id from being added twice.
void NotificationManager::ShowServerNotif(const Ptr<wire::ServerNotification>& notif) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !notif || ServerNotifAlreadyShown(*notif)) return;
  if (!profile->ServerNotificationsFinalShown)
    profile->ServerNotificationsFinalShown = New<List<Ptr<wire::ServerNotification>>>();
  profile->ServerNotificationsFinalShown->Add(notif);
}
