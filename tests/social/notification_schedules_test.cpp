// What the notification service schedules: the words and delays of car-introduction reminders,
// the crew racer's reminders, team events, season stages and the server's come-back
// reminders.
#include <gtest/gtest.h>

#include "events/game_event_model.h"
#include "events/season_manager.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/notification_manager.h"
#include "player/profile/game_event.h"
#include "shop/service_fixture.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/Config.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/NotificationConfig.h"
#include "wire/NotificationType.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventRegistrationInfo.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Variant.h"

namespace {

// Stands in for the device side only: the scheduling logic under test is the inherited code, and
// its two outgoing calls end up in vectors. Cancelling does not erase anything from `sent`, so a
// test that cares about cancellation has to look at `cancelled`.
class RecordingNotifications : public NotificationManager {
 public:
  struct Sent {
    int32_t id;
    std::string text;
    int32_t delay;
  };
  std::vector<Sent> sent;
  std::vector<int32_t> cancelled;
  void CancelNotification(int32_t id) override { cancelled.push_back(id); }
  void SendNotification(int32_t id, const std::string& text, int32_t delay) override {
    sent.push_back({id, text, delay});
  }
  // Searches from the back, so a reminder sent twice under one id yields the newer one. The result
  // is null when the id was never sent, and it points into `sent`, so it must not be kept across
  // another send or a clear.
  const Sent* Last(int32_t id) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->id == id) return &*it;
    return nullptr;
  }
};

class NotificationSchedulesTest : public shop_testing::ServiceTest {
 protected:
  // The base SetUp has to run first because `settings_` is used below. The recorder then replaces
  // the registered NotificationManager, so code that resolves the service reaches the recorder
  // too.
  void SetUp() override {
    ServiceTest::SetUp();
    notifications = New<RecordingNotifications>();
    DependencyInjector::ReplaceComponent<NotificationManager>(notifications);
    config_ = settings_->Config()->GetThriftData();
    // A new, empty notification config means a test sees only the delays and reminders it adds
    // itself. The map and the list must exist before Delay() and Reminder() write into them.
    config_->SetNotification(New<wire::NotificationConfig>());
    config_->Notification()->SetNotificationDelaysInSeconds(
        New<Map<wire::NotificationType, int32_t>>());
    config_->Notification()->SetServerNotifications(New<List<Ptr<wire::ServerNotification>>>());
  }
  // A type that is never passed here has no entry in the map, which is how a test reaches the
  // service's built-in delay.
  void Delay(wire::NotificationType type, int32_t seconds) {
    config_->Notification()->NotificationDelaysInSeconds()->Set(type, seconds);
  }
  // `clientId` serves twice: the reminder is sent and cancelled under it, and its decimal string
  // is the key under which the profile remembers when it fired. `cooldown` is in seconds.
  Ptr<wire::ServerNotification> Reminder(int32_t clientId, int32_t cooldown) {
    auto notif = New<wire::ServerNotification>();
    notif->SetType(wire::ServerNotificationType::EVENT_DELAY_REMINDER);
    notif->SetClientId(clientId);
    notif->SetRepeatCooldown(cooldown);
    // The tests set the last played event type to this same value, so the reminder applies to the
    // profile.
    notif->SetEventMain(wire::EventType::CAREER);
    auto text = New<wire::Variant>();
    text->SetValue_string("Come back!");
    notif->SetParameters(New<List<Ptr<wire::Variant>>>(std::vector{text}));
    config_->Notification()->ServerNotifications()->Add(notif);
    return notif;
  }
  Ptr<RecordingNotifications> notifications;
  Ptr<wire::Config> config_;
};

TEST_F(NotificationSchedulesTest, CarIntroductionRemindersNameTheirTime) {
  const int64_t end = Now() + 100000;
  // `before` is how many seconds ahead of `end` the reminder should fire. With `end` 100000 s
  // away, 86400 gives a delay of 13600, 7200 gives 92800 and 93600 gives 6400, and each lead time
  // selects its own text.
  struct Case {
    int64_t before;
    const char* key;
  };
  for (Case c : {Case{86400, "labelCarIntropushID4"}, Case{7200, "labelCarIntropushID7"},
                 Case{93600, "labelCarIntropushID5"}}) {
    notifications->sent.clear();
    notifications->SendCarIntroNotification(3010, c.before, end, "Vela");
    ASSERT_EQ(notifications->sent.size(), 1u) << c.key;
    EXPECT_EQ(notifications->sent[0].text, Localize(c.key, std::string("Vela")));
    EXPECT_EQ(notifications->sent[0].delay, 100000 - c.before);
  }
  notifications->sent.clear();
  // 200000 s before an end that is 100000 s away would be a delay of -100000, so nothing may be
  // sent.
  notifications->SendCarIntroNotification(3010, 200000, end, "Vela");  // already past
  EXPECT_TRUE(notifications->sent.empty());
}

TEST_F(NotificationSchedulesTest, TheIdleRacerCancelsThePrizeRemindersAndPrizesRepeat) {
  // The configured 600 s is also the step between repeats: counted from the 100 s passed in, the
  // first reminder comes at 100 + 600 = 700 and the third at 100 + 3 * 600 = 1900.
  Delay(wire::NotificationType::CREW_RACER_TAKE_PRIZE_REMINDER, 600);
  notifications->SendCrewRacerTakeThePrizesNotification(100, "prizes");
  ASSERT_EQ(notifications->sent.size(), 3u);
  EXPECT_EQ(notifications->Last(3035)->delay, 700);
  EXPECT_EQ(notifications->Last(3037)->delay, 1900);
  notifications->SendCrewRacerIdleTooLongNotification("bored");
  // Comparing the whole list also proves that scheduling the prizes cancelled nothing beforehand.
  EXPECT_EQ(notifications->cancelled, (std::vector<int32_t>{3035, 3036, 3037}));
  EXPECT_EQ(notifications->Last(3034)->delay, 28800);  // no configured delay
}

TEST_F(NotificationSchedulesTest, ARegisteredTeamHearsOfTheStartAndTheEndThreeDaysOn) {
  settings_->Config()->GetThriftData()->SetTeam(New<wire::TeamConfig>());
  // An event day lasts 10 minutes here, so three days are 3 * 10 * 60 = 1800 s, the figure in the
  // expectations below.
  settings_->Config()->GetThriftData()->Team()->SetTeamEventOneDayTimeInMinutes(10);
  Delay(wire::NotificationType::TEAM_EVENT_ENDED, 60);
  auto response = New<wire::TeamEventRegisterResponse>();
  response->SetStartTime(static_cast<int32_t>(Now() + 500));
  auto info = New<wire::TeamEventRegistrationInfo>();
  info->SetRegistered(true);
  response->SetTeamEventsRegistrationInfo(
      New<List<Ptr<wire::TeamEventRegistrationInfo>>>(std::vector{info}));
  notifications->TeamEvent_Registration(response);
  EXPECT_EQ(notifications->Last(1001)->delay, 500);
  EXPECT_EQ(notifications->Last(1004)->delay, 500);
  // The configured 60 s is added after the end for this id alone: 500 + 1800 + 60 = 2360, while id
  // 1000 fires at the end itself, 2300.
  EXPECT_EQ(notifications->Last(1007)->delay, 500 + 1800 + 60);
  EXPECT_EQ(notifications->Last(1000)->delay, 500 + 1800);
  EXPECT_EQ(notifications->Last(1001)->text, Localize("labelTeamNotification2"));
}

TEST_F(NotificationSchedulesTest, StagesStartingTogetherShareOneNotice) {
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  // Builds a one-hour stage; whether the drift info is set is all that tells the two kinds apart.
  auto stage = [&](int64_t start, bool drift) {
    auto s = New<wire::SeasonStageInfo>();
    auto interval = New<wire::UnixTimeInterval>();
    interval->SetStarts(start);
    interval->SetEnds(start + 3600);
    s->SetActiveInterval(interval);
    if (drift) s->SetDrift(New<wire::DriftSeasonStageInfo>());
    return s;
  };
  // The two gaps sit on either side of the limit: starts 4 s apart are merged, starts 5 s apart
  // are not.
  for (auto [gap, together] : {std::pair{4, true}, std::pair{5, false}}) {
    auto season = New<wire::Season>();
    season->SetSeasonId(1);
    auto interval = New<wire::UnixTimeInterval>();
    interval->SetStarts(Now() - 10);
    interval->SetEnds(Now() + 100000);
    season->SetActiveInterval(interval);
    season->SetStages(New<List<Ptr<wire::SeasonStageInfo>>>(
        std::vector{stage(Now() + 1000, true), stage(Now() + 1000 + gap, false)}));
    seasons->SetSeason(season);
    // Cleared after SetSeason, so only what the sync call itself sends is counted.
    notifications->sent.clear();
    notifications->SyncStageStartNotification();
    if (together) {
      ASSERT_EQ(notifications->sent.size(), 1u);
      EXPECT_EQ(notifications->sent[0].text, Localize("labelSStageStartAll"));
      // The shared notice waits for the later stage, 1004 s, so both have started when it appears.
      EXPECT_EQ(notifications->sent[0].delay, 1000 + gap);
    } else {
      ASSERT_EQ(notifications->sent.size(), 2u);
      EXPECT_EQ(notifications->sent.back().delay, 1000 + gap);  // the drag stage's stays
    }
  }
}

TEST_F(NotificationSchedulesTest, ComeBackRemindersFollowTheirCooldown) {
  auto& cross = *settings_->Profile()->CrossSessionData;
  // Set while the reminder list is still empty, since a race start can itself schedule reminders,
  // as the profile test further down shows.
  cross.SetLastPlayedEventType(static_cast<int32_t>(wire::EventType::CAREER));
  Reminder(77, 3600);
  Reminder(78, 3600);
  const int32_t now = static_cast<int32_t>(Now());
  cross.AddToEventsNotifications("77", now - 100);       // fired 100 s ago
  cross.AddToEventsNotifications("78", now - 3 * 3600);  // more than one cooldown ago
  notifications->SyncEventsWasntVisitedNotifications();
  // 100 s of the 3600 s cooldown have passed, leaving 3500. Reminder 78 fired 10800 s ago, so its
  // cooldown has run out and a full one starts again.
  EXPECT_EQ(notifications->Last(77)->delay, 3500);
  EXPECT_EQ(notifications->Last(78)->delay, 3600);
  EXPECT_EQ(notifications->Last(77)->text, "Come back!");

  // A profile switch forgets them all.
  notifications->cancelled.clear();
  notifications->ClearVisitEventServerNotifications(settings_->Profile());
  EXPECT_EQ(notifications->cancelled, (std::vector<int32_t>{77, 78}));
  EXPECT_TRUE(cross.EventsNotifications().empty());
}

// A race start is followed in whichever profile is active: the service, made before any
// sign-in, follows the profile that comes later, and no longer the one it replaced.
TEST_F(NotificationSchedulesTest, RaceStartsAreFollowedInTheProfileThatBecomesActive) {
  // Keeps hold of the first profile after it is replaced, because the end of the test changes it
  // once more.
  auto first = settings_->Profile();
  auto later = New<RecordingNotifications>();
  // The new service is registered while no profile is set, so it has to pick up `other` from the
  // later SetProfile call.
  settings_->SetProfile(nullptr);
  DependencyInjector::ReplaceComponent<NotificationManager>(later);
  Reminder(77, 3600);
  auto other = New<Profile>(settings_.get(), 9, "hash");
  settings_->SetProfile(other);
  other->CrossSessionData->SetLastPlayedEventType(static_cast<int32_t>(wire::EventType::CAREER));
  ASSERT_TRUE(later->Last(77));
  // The new profile has no record of reminder 77 having fired, so the whole cooldown applies.
  EXPECT_EQ(later->Last(77)->delay, 3600);
  later->sent.clear();
  first->CrossSessionData->SetLastPlayedEventType(static_cast<int32_t>(wire::EventType::CAREER));
  EXPECT_TRUE(later->sent.empty());
}

}  // namespace

namespace {

TEST_F(NotificationSchedulesTest, ALeaderboardsFinishAndItsReminderAreScheduledOncePerNotice) {
  Delay(wire::NotificationType::SHORT_TERM_LEADERBOARD_REMINDER, 1800);
  // `endsIn` is relative to now and goes into the next activation time, which the finish reminder
  // counts down to; a negative value makes an event that has ended.
  auto eventOf = [&](int64_t endsIn, wire::EventState state) {
    auto record = New<wire::Event>();
    record->SetType(wire::EventType::SHORT_TERM_LEADERBOARD);
    auto event = New<GameEvent>(record);
    event->Name = "Sprint Week";
    event->SetNextActivationTime(Now() + endsIn);
    event->SetState(state);
    return event;
  };
  // Distinct ids keep the three notices apart when the service checks which were already shown.
  auto notice = [](uint8_t id) {
    auto notif = New<wire::ServerNotification>();
    notif->SetId(wire::Bytes{id});
    notif->SetType(wire::ServerNotificationType::SHORT_TERM_LEADERBOARD_READY);
    return notif;
  };
  NotificationManager::ActiveEventNotifs active = {
      {notice(1), eventOf(7200, wire::EventState::STARTED)},
      {notice(2), eventOf(7200, wire::EventState::ASSIGNED)},  // not entered: no reminder
      {notice(3), eventOf(-5, wire::EventState::STARTED)},     // over already
  };
  notifications->ActivateFinishReminders(active, 3022, "labelWEEventFinishedPush", 3021,
                                         "labelWEeventonehour",
                                         wire::NotificationType::SHORT_TERM_LEADERBOARD_REMINDER);
  // Both sends come from the first notice: the finish at 7200 s, then the reminder 1800 s earlier,
  // at 5400. The other two add nothing, not even a finish.
  ASSERT_EQ(notifications->sent.size(), 2u);
  EXPECT_EQ(notifications->sent[0].id, 3022);
  EXPECT_EQ(notifications->sent[0].delay, 7200);
  EXPECT_EQ(notifications->sent[0].text,
            Localize("labelWEEventFinishedPush", std::string("Sprint Week")));
  EXPECT_EQ(notifications->sent[1].id, 3021);
  EXPECT_EQ(notifications->sent[1].delay, 7200 - 1800);
  // Scheduling marks the notice as shown, and that mark is what keeps the second call from sending
  // the pair again.
  EXPECT_TRUE(notifications->ServerNotifAlreadyShown(*active[0].first));
  // The same notice again: its reminders are set already.
  notifications->ActivateFinishReminders(active, 3022, "labelWEEventFinishedPush", 3021,
                                         "labelWEeventonehour",
                                         wire::NotificationType::SHORT_TERM_LEADERBOARD_REMINDER);
  EXPECT_EQ(notifications->sent.size(), 2u);
}

}  // namespace
