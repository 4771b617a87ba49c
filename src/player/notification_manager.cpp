/*
 * Keeps the active profile's list of local notifications in step with what the device has
 * scheduled. Both senders stamp an entry with the server time, take out the entry of the same id
 * and add the new one. The phone's manager passes the notification to the device at once and
 * cancels there only what it finds in the list. The other manager just records it, starts what is
 * still due when the application suspends and stops it on resume. All of it goes through the
 * profile's list, so without a profile nothing is sent or cancelled.
 */
#include "player/notification_manager.h"

#include <utility>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "platform/services/device_notifications.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/NotificationInfoData.h"

REFLECT(NotificationManager, Object);
SERVICE(NotificationManager);
REFLECT(AndroidNotificationManager, NotificationManager);
REFLECT(PendingNotificationManager, NotificationManager);

namespace {

platform::DeviceNotifications& Device() {
  return platform::Installed<platform::DeviceNotifications>::Get();
}

}  // namespace

std::string NotificationChannel(int32_t id) {
  // Built on the first call and then shared. An id added to NotificationId needs a row here too;
  // without one its channel is just its digits, as for a server-given id: 4500 gives "4500".
  static const std::map<int32_t, const char*> kNames = {
      {1000, "TeamEventOpen"},
      {1001, "TeamEventStarted"},
      {1002, "TeamEventStageStarted1"},
      {1003, "TeamEventStageStarted2"},
      {1004, "TeamEventStageReminder1"},
      {1005, "TeamEventStageReminder2"},
      {1006, "TeamEventStageReminder3"},
      {1007, "TeamEventEnded"},
      {3002, "HolidayEventRaceReady"},
      {3003, "NewCarIsAvailable"},
      {3004, "CarIntroEnded"},
      {3010, "CarIntroTimeLeft1"},
      {3011, "CarIntroTimeLeft2"},
      {3020, "ShortTermAvailable"},
      {3021, "ShortTermOneHourLeft"},
      {3022, "ShortTermFinished"},
      {3023, "LeagueLeaderboardAvailable"},
      {3024, "LeagueLeaderboardOneHourLeft"},
      {3025, "LeagueLeaderboardFinished"},
      {3030, "GoldSubscriptionDailyBonus"},
      {3031, "GoldSubscriptionSummaryBonus"},
      {3032, "GoldSubscriptionEnding"},
      {3033, "CrewRacerWorkIsDone"},
      {3034, "CrewRacerIdleTooLong"},
      {3035, "CrewRacerTakeThePrize1"},
      {3036, "CrewRacerTakeThePrize2"},
      {3037, "CrewRacerTakeThePrize3"},
      {3050, "MechanicIsDone"},
      {3060, "GiftPrizeBoxBasicAvailable"},
      {3061, "GiftPrizeBoxBasic24HoursReminder"},
      {3062, "GiftPrizeBoxProAvailable"},
      {3063, "GiftPrizeBoxPro24HoursReminder"},
      {3064, "GiftPrizeBoxEliteAvailable"},
      {3065, "GiftPrizeBoxElite24HoursReminder"},
      {4000, "RTMBetLeagueEnded"},
      {4050, "SeasonStageStarted"},
      {4051, "SeasonFinished"},
      {4060, "DragSeasonTicketsRestocked"},
      {4061, "DriftSeasonTicketsRestocked"},
      {4062, "DragAndDriftSeasonTicketsRestocked"},
      {5001, "FortuneWheelAdAvailable"},
      {5002, "AdQuestAvailable"},
      {5003, "AdQuestStageAvailable"},
  };
  auto found = kNames.find(id);
  return found != kNames.end() ? found->second : std::to_string(id);
}

// ---- the shared part ----

List<Ptr<wire::NotificationInfoData>>* NotificationManager::PendingNotifications() {
  // The list belongs to the profile and is created on first use. Fetch it again for each operation
  // instead of keeping the pointer, because another profile can become active.
  const Ptr<Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile) return nullptr;
  if (!profile->PendingNotifications)
    profile->PendingNotifications = New<List<Ptr<wire::NotificationInfoData>>>();
  return profile->PendingNotifications.get();
}

bool NotificationManager::RemovePending(int32_t id) {
  auto* pending = PendingNotifications();
  if (!pending) return false;
  // Stopping at the first match is enough while every sender removes the id before adding it.
  // Entries can be null and are skipped.
  for (size_t i = 0; i < pending->size(); ++i) {
    if ((*pending)[i] && (*pending)[i]->Id() == id) {
      pending->RemoveAt(i);
      return true;
    }
  }
  return false;
}

// Server time in whole seconds' field width, so Start and the remaining delay are computed on the
// same clock; 0 without settings.
int32_t NotificationManager::Now() const {
  return settings ? static_cast<int32_t>(settings->CurrentServerTimestamp()) : 0;
}

// ---- the phone's notification system ----

void AndroidNotificationManager::Register() {
  if (Device().Permission() == platform::NotificationPermission::Allowed) return;
  if (EventDispatcher) EventDispatcher->StartCoroutine(RequestPermission());
}

Routine AndroidNotificationManager::RequestPermission() {
  // The flag is shared between the coroutine and the callback, so it stays valid for whichever of
  // the two ends last.
  auto answered = std::make_shared<bool>(false);
  Device().RequestPermission([answered](platform::NotificationPermission) { *answered = true; });
  // The answer is not acted on: the next start asks again while it is missing.
  while (!*answered) co_await NextFrame{};
}

void AndroidNotificationManager::SendNotification(int32_t id, const std::string& text,
                                                  int32_t delay) {
  SendNotification(id, kTitle, text, delay);
}

void AndroidNotificationManager::SendNotification(int32_t id, const std::string& header,
                                                  const std::string& text, int32_t delay) {
  auto* pending = PendingNotifications();
  // A rejected call changes nothing: a notification already scheduled under this id stays as it
  // was.
  if (delay < 1 || !pending || text.empty()) return;
  auto info = New<wire::NotificationInfoData>();
  info->SetId(id);
  info->SetStart(Now());
  info->SetDelay(delay);
  info->SetTitle(header);
  info->SetText(text);
  info->SetUserData(std::string());
  // Has to come before the Add. CancelNotification looks the id up in the same list, so afterwards
  // it would take out the new entry and leave the device without it.
  CancelNotification(id);
  pending->Add(info);
  Device().Schedule(id, NotificationChannel(id), header, text, delay);
}

void AndroidNotificationManager::CancelNotification(int32_t id) {
  // The device is asked only for an id that is pending.
  if (RemovePending(id)) Device().Cancel(id);
}

// ---- notifications armed at every suspension ----

void PendingNotificationManager::PostConstruct() {
  // The base goes first here and last in Dispose, so the two handlers are attached only while the
  // base part is set up.
  NotificationManager::PostConstruct();
  if (!EventDispatcher) return;
  EventDispatcher->OnResume += {this, &PendingNotificationManager::OnResume};
  EventDispatcher->OnSuspend += {this, &PendingNotificationManager::OnSuspend};
}

void PendingNotificationManager::Dispose() {
  if (EventDispatcher) {
    EventDispatcher->OnResume -= {this, &PendingNotificationManager::OnResume};
    EventDispatcher->OnSuspend -= {this, &PendingNotificationManager::OnSuspend};
  }
  NotificationManager::Dispose();
}

void PendingNotificationManager::SendNotification(int32_t id, const std::string& text,
                                                  int32_t delay) {
  auto* pending = PendingNotifications();
  if (delay < 0 || !pending) return;
  auto info = New<wire::NotificationInfoData>();
  info->SetId(id);
  info->SetStart(Now());
  info->SetDelay(delay);
  info->SetTitle(kTitle);
  info->SetText(text);
  info->SetUserData(std::string());
  // Only the list changes here. The device hears of the entry in OnSuspend, which works out the
  // delay that is left by then.
  RemovePending(id);
  pending->Add(info);
}

void PendingNotificationManager::CancelNotification(int32_t id) {
  if (!PendingNotifications()) return;
  // Unlike the phone's manager, this stops the id even when the list has no entry for it.
  StopNotification(id);
  RemovePending(id);
}

void PendingNotificationManager::OnSuspend() {
  auto* pending = PendingNotifications();
  if (!pending) return;
  const int32_t now = Now();
  // Going backwards lets RemoveAt drop an entry without shifting those still to be visited.
  for (size_t i = pending->size(); i-- > 0;) {
    const Ptr<wire::NotificationInfoData> entry = (*pending)[i];
    if (!entry) continue;
    // The time left, counted from when the entry was sent: with Start 1000, Delay 600 and now 1200
    // it is 400. At now 1600 it is 0 and the entry is dropped. The stored Start and Delay stay
    // unchanged, so the next suspension computes from the same values.
    const int32_t delay = entry->Start() + entry->Delay() - now;
    if (delay < 1) {
      Log::Info(Format("Out of date. Removing: {0}", entry->Id()));
      pending->RemoveAt(i);
    } else {
      StartNotification(*entry, delay);
      Log::Info(Format("Start: {0} newDelay: {1}", entry->Id(), delay));
    }
  }
}

void PendingNotificationManager::PausePendingNotifications() {
  auto* pending = PendingNotifications();
  if (!pending) return;
  for (const auto& entry : *pending)
    if (entry) StopNotification(entry->Id());
}
