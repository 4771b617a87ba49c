/*
 * Checks the two ways of delivering local notifications against a fake device and a clock set by
 * hand. The phone's manager hands each notification to the device as soon as it is sent. The
 * pending manager keeps a list and arms it when the application is suspended, with the delay that
 * is left, then stops it on resume. The fixture installs the fake and the settings before a
 * manager is resolved or made.
 */
#include "player/notification_manager.h"

#include <gtest/gtest.h>

#include "core/application_event_dispatcher.h"
#include "engine/runtime/runtime.h"
#include "platform/data_folders.h"
#include "platform/services/device_notifications.h"
#include "platform/temp_folder.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/NotificationInfoData.h"
#include "wire/Profile.h"

namespace {

// Records what the manager asks of the device and shows nothing.
class FakeNotifications : public platform::DeviceNotifications {
 public:
  platform::NotificationPermission permission = platform::NotificationPermission::Denied;
  int requests = 0;
  // Held back instead of called inside RequestPermission, so the test chooses when the answer
  // comes.
  std::function<void(platform::NotificationPermission)> pendingAnswer;
  struct Scheduled {
    int32_t id;
    std::string channel, title, text;
    int32_t delay;
  };
  std::vector<Scheduled> scheduled;
  std::vector<int32_t> cancelled;

  platform::NotificationPermission Permission() override { return permission; }
  void RequestPermission(std::function<void(platform::NotificationPermission)> answered) override {
    ++requests;
    pendingAnswer = std::move(answered);
  }
  bool Schedule(int32_t id, const std::string& channel, const std::string& title,
                const std::string& text, int32_t delay) override {
    scheduled.push_back({id, channel, title, text, delay});
    return true;
  }
  void Cancel(int32_t id) override { cancelled.push_back(id); }
};

// Server time is in milliseconds, while notification starts and delays are in seconds; tests move
// nowSeconds and the override converts.
class ClockSettings : public Settings {
 public:
  int64_t nowSeconds = 1000;
  int64_t CurrentServerTime() const override { return nowSeconds * 1000; }
};

// A pending manager that records what it arms and stops.
class RecordingPending : public PendingNotificationManager {
 public:
  std::vector<std::pair<int32_t, int32_t>> started;
  std::vector<int32_t> stopped;

 protected:
  // These two hooks replace the real arming, so each suspension or resume leaves a trace of ids
  // and delays.
  void StopNotification(int32_t id) override { stopped.push_back(id); }
  void StartNotification(const wire::NotificationInfoData& n, int32_t delay) override {
    started.emplace_back(n.Id(), delay);
  }
};

class NotificationsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "data");
    platform::SetCurrentFolders({folder_.path() / "data", folder_.path() / "cache"});
    // The installed holder owns the fake and device_ merely points at it, so device_ must not be
    // used once TearDown has put the previous service back.
    previous_ = platform::Installed<platform::DeviceNotifications>::Install(
        std::unique_ptr<platform::DeviceNotifications>(device_ = new FakeNotifications));
    // Cleared first so that no component left by an earlier test, with its old settings, is
    // resolved here.
    DependencyInjector::ClearCache();
    settings_ = New<ClockSettings>();
    DependencyInjector::ReplaceComponent<Settings>(settings_);
    auto record = New<wire::Profile>();
    record->SetId(8);
    settings_->SetProfile(New<Profile>(record, nullptr, settings_.get()));
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    platform::Installed<platform::DeviceNotifications>::Install(std::move(previous_));
    // The profile's saves reach the folder before it goes.
    Settings::Loader().Drain(std::chrono::seconds(5));
  }

  // Members are destroyed in reverse order, so the settings go before the folder they save to, and
  // the runtime goes last.
  Runtime runtime_;
  testing_support::TempFolder folder_;
  FakeNotifications* device_ = nullptr;
  std::unique_ptr<platform::DeviceNotifications> previous_;
  Ptr<ClockSettings> settings_;
};

}  // namespace

// Three sends with two ids: the second 3033 replaces the first, on the device as well as in the
// list.
TEST_F(NotificationsTest, ThePhoneKeepsOneNotificationPerIdAndAsksForPermission) {
  auto manager = DependencyInjector::Resolve<NotificationManager>();
  ASSERT_TRUE(Cast<AndroidNotificationManager>(manager));
  manager->SendNotification(3033, "Work done", 60);
  manager->SendNotification(5001, "Spin", 30);
  manager->SendNotification(3033, "Work done again", 90);
  auto* pending = manager->PendingNotifications();
  ASSERT_EQ(pending->size(), 2u);
  // The replaced entry is not updated in place: 3033 was sent first, yet it now stands behind
  // 5001.
  EXPECT_EQ((*pending)[1]->Id(), 3033);
  EXPECT_EQ((*pending)[1]->Delay(), 90);
  EXPECT_EQ((*pending)[1]->Start(), 1000);
  // The entry keeps what the device shows, so the saved list names each notice whole.
  EXPECT_EQ((*pending)[1]->Title(), "Strevo");
  EXPECT_EQ((*pending)[1]->Text(), "Work done again");
  EXPECT_TRUE((*pending)[1]->HasUserData());
  ASSERT_EQ(device_->scheduled.size(), 3u);
  EXPECT_EQ(device_->scheduled[2].channel, "CrewRacerWorkIsDone");
  EXPECT_EQ(device_->scheduled[2].title, "Strevo");
  EXPECT_EQ(device_->cancelled, std::vector<int32_t>{3033});  // the earlier one, only
  // An id without a channel name of its own uses its number as the name.
  EXPECT_EQ(NotificationChannel(777), "777");

  // Too short a delay or no text schedules nothing and keeps the earlier one.
  manager->SendNotification(3033, "Now", 0);
  manager->SendNotification(3033, "", 60);
  EXPECT_EQ(pending->size(), 2u);
  EXPECT_EQ(device_->scheduled.size(), 3u);
  // Cancelling an id that is not pending leaves the device alone.
  manager->CancelNotification(4051);
  EXPECT_EQ(device_->cancelled.size(), 1u);
  // This one is pending, so it is cancelled on the device and leaves the list.
  manager->CancelNotification(5001);
  EXPECT_EQ(device_->cancelled.back(), 5001);
  EXPECT_EQ(pending->size(), 1u);

  // Permission is still Denied in the fake, so registering asks once.
  manager->Register();
  EXPECT_EQ(device_->requests, 1);
  runtime_.Frame(0.01);
  // The answer comes between two frames, after Register has returned.
  device_->pendingAnswer(platform::NotificationPermission::Denied);
  runtime_.Frame(0.01);
  device_->permission = platform::NotificationPermission::Allowed;
  manager->Register();
  EXPECT_EQ(device_->requests, 1);  // granted: nothing asked
}

TEST_F(NotificationsTest, PendingNotificationsAreArmedAtSuspensionUntilTheyAreDue) {
  auto manager = New<RecordingPending>();
  DependencyInjector::ReplaceComponent<NotificationManager>(manager);
  // Sent at second 1000 with a delay of 60, so it is due at 1060; the id 1000 is unrelated to the
  // clock.
  manager->SendNotification(1000, "Team", 60);
  manager->SendNotification(3050, "Mechanic", 0);   // accepted, dropped at suspension
  manager->SendNotification(3050, "Mechanic", -1);  // refused
  ASSERT_EQ(manager->PendingNotifications()->size(), 2u);

  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // One second before it is due, so it is armed with 1060 - 1059 = 1. The entry with delay 0 was
  // due at 1000 and is dropped.
  settings_->nowSeconds = 1059;
  dispatcher->OnSuspend.Fire();
  EXPECT_EQ(manager->started, (std::vector<std::pair<int32_t, int32_t>>{{1000, 1}}));
  EXPECT_EQ(manager->PendingNotifications()->size(), 1u);

  dispatcher->OnResume.Fire();
  EXPECT_EQ(manager->stopped, std::vector<int32_t>{1000});
  EXPECT_EQ(manager->PendingNotifications()->size(), 1u);  // resuming keeps the entries

  // Now 1060 - 1060 leaves 0 seconds, which counts as due: the entry is dropped, not armed.
  settings_->nowSeconds = 1060;
  dispatcher->OnSuspend.Fire();
  EXPECT_TRUE(manager->PendingNotifications()->empty());
}
