/*
 * Checks the desktop versions of the platform services, and the thread pool and serial queue. The
 * desktop services mostly have nothing to offer, so the tests look for a definite refusal through
 * the return value or the callback. Installed holds one replaceable service per interface for the
 * whole process, and the current folders are shared in the same way, so tests that change them
 * keep the earlier value to put back. The queue tests call Drain before reading results that tasks
 * wrote.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/data_folders.h"
#include "platform/services/activity.h"
#include "platform/services/consent.h"
#include "platform/services/desktop_activity.h"
#include "platform/services/device_notifications.h"
#include "platform/services/sign_in.h"
#include "platform/thread_pool.h"

TEST(OutsideAddress, AllowsOnlyWebAndMailLinks) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // The scheme is matched without regard to case and needs something after it. A space or newline
  // anywhere refuses the address, even behind a good scheme.
  for (auto [url, allowed] : std::initializer_list<Case>{
           {"https://help.example.net/faq?x=1", true},
           {"HTTP://example.net", true},
           {"mailto:support@example.net", true},
           {"https://", false},
           {"mailto:", false},
           {"file:///etc/passwd", false},
           {"javascript:alert(1)", false},
           {"market://details?id=x", false},
           {"--help", false},
           {"https://example.net/a b", false},
           {"https://example.net/\n--new-window", false},
           {"", false},
       }) {
    EXPECT_EQ(platform::IsOutsideAddress(url), allowed) << url;
  }
}

TEST(DesktopActivity, AnswersForTheInstalledProgram) {
  platform::DesktopActivity activity({{"test", "Lobby*"}});
  EXPECT_EQ(activity.PackageName(), "com.kalvex.stv");
  EXPECT_EQ(activity.VersionName(), STREVO_VERSION);
  EXPECT_GT(activity.VersionCode(), 0);
  EXPECT_FALSE(activity.AdvertisingId());
  EXPECT_FALSE(activity.FindApp("com.example.video"));
  EXPECT_EQ(activity.LaunchExtra("test"), "Lobby*");
  EXPECT_FALSE(activity.LaunchExtra("other"));
  EXPECT_NE(activity.GameServicesAvailability(), 0);
  // The address is one that IsOutsideAddress refuses.
  EXPECT_FALSE(activity.OpenUrl("file:///etc/passwd"));
}

TEST(DesktopActivity, KeepsReleaseLinesInTheCacheFolderBegunAgainEachRun) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path root =
      fs::temp_directory_path() / ("strevo-activity-" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::optional<platform::DataFolders> previous;
  try {
    // Throws logic_error when no folders have been set yet, in which case previous stays empty.
    previous = platform::CurrentFolders();
  } catch (const std::logic_error&) {
  }
  // Has to come before the first DesktopActivity, whose log goes into the cache folder set here.
  platform::SetCurrentFolders({root, root / "cache"});
  const auto read = [&] {
    std::ifstream in(root / "cache" / platform::DesktopActivity::kReleaseLogName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  {
    // The block ends this activity before the file is read, so its lines are on disk by then.
    platform::DesktopActivity first;
    first.Log("\nError\tone\n");
    first.Log("two");
  }
  // Log adds a newline to each message even if it ends in one: "\nError\tone\n" gains a second,
  // which leaves the blank line before "two".
  EXPECT_EQ(read(), "\nError\tone\n\ntwo\n");
  {
    platform::DesktopActivity second;
    second.Log("three");
  }
  EXPECT_EQ(read(), "three\n");
  if (previous) platform::SetCurrentFolders(*previous);
  fs::remove_all(root);
}

TEST(DesktopServices, AnswerUnavailableThroughTheirCallbacks) {
  // Six callbacks each add 1. An unexpected success adds 100, so the total also tells a wrong
  // answer from a missing one. The count is read right after the calls, so the callbacks must have
  // run before those calls return.
  int calls = 0;
  auto& games = platform::Installed<platform::GameServices>::Get();
  games.PickAccount(true, [&](platform::SignInResult r) {
    EXPECT_EQ(r.error, platform::kUnavailable);
    EXPECT_TRUE(r.accountId.empty());
    ++calls;
  });
  games.Authenticate([&](bool signedIn) { calls += signedIn ? 100 : 1; });
  games.ReportProgress("a", 50, [&](bool ok) { calls += ok ? 100 : 1; });
  EXPECT_FALSE(games.ShowAchievements());
  platform::Installed<platform::SocialNetwork>::Get().LogIn([&](platform::SignInResult r) {
    EXPECT_FALSE(r.error.empty());
    ++calls;
  });
  platform::Installed<platform::Consent>::Get().Request([&](platform::ConsentAnswer a) {
    EXPECT_EQ(a, platform::ConsentAnswer::Unavailable);
    ++calls;
  });
  auto& notifications = platform::Installed<platform::DeviceNotifications>::Get();
  notifications.RequestPermission([&](platform::NotificationPermission p) {
    EXPECT_EQ(p, platform::NotificationPermission::Unavailable);
    ++calls;
  });
  EXPECT_FALSE(notifications.Schedule(1000, "TeamEventOpen", "Strevo", "Go", 60));
  EXPECT_EQ(calls, 6);
}

TEST(Installed, ReplacesAndRestoresTheDesktopAnswer) {
  class Fake : public platform::Consent {
   public:
    void Request(std::function<void(platform::ConsentAnswer)> done) override {
      done(platform::ConsentAnswer::Given);
    }
  };
  // Install hands back the service it replaces, which is kept so that later tests in this process
  // get the desktop answer again.
  auto previous = platform::Installed<platform::Consent>::Install(std::make_unique<Fake>());
  platform::ConsentAnswer answer{};
  platform::Installed<platform::Consent>::Get().Request([&](auto a) { answer = a; });
  EXPECT_EQ(answer, platform::ConsentAnswer::Given);
  platform::Installed<platform::Consent>::Install(std::move(previous));
}

TEST(ThreadPool, RunsTasksAsFuturesWithTheirErrors) {
  platform::ThreadPool pool(3);
  std::vector<std::future<int>> results;
  // The lambda copies i, since the loop moves on before a worker may run it. Each future belongs
  // to its own task, so the results match by index whatever order the three threads finish in.
  for (int i = 0; i < 20; ++i) results.push_back(pool.Submit([i] { return i * i; }));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(results[i].get(), i * i);
  // A lambda that only throws would deduce void; the stated int makes this a future<int> like the
  // others.
  auto failed = pool.Submit([]() -> int { throw std::runtime_error("no route"); });
  EXPECT_THROW(failed.get(), std::runtime_error);
}

TEST(SerialQueue, RunsOneTaskAtATimeInOrder) {
  platform::SerialQueue queue;
  std::vector<int> order;
  std::atomic<int> running{0};
  bool overlapped = false;
  for (int i = 0; i < 50; ++i) {
    queue.Post([&, i] {
      // fetch_add returns the count before the addition, so anything but 0 means another task is
      // still inside. The push below takes no lock and relies on tasks never overlapping.
      if (running.fetch_add(1) != 0) overlapped = true;
      order.push_back(i);
      running.fetch_sub(1);
    });
  }
  // A task that throws must not stop the queue: the one posted after it still adds 50, making 51
  // entries from 0 to 50.
  queue.Post([] { throw std::runtime_error("disk full"); });
  queue.Post([&] { order.push_back(50); });
  ASSERT_TRUE(queue.Drain(std::chrono::seconds(5)));
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(order.size(), 51u);
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(queue.TakeFailures(), std::vector<std::string>{"disk full"});
  // Taking the failures also clears them, so each is reported once.
  EXPECT_TRUE(queue.TakeFailures().empty());
}

TEST(SerialQueue, DrainGivesUpAtItsBound) {
  platform::SerialQueue queue;
  std::atomic<bool> release{false};
  queue.Post([&] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  // Giving up does not drop the task. It goes on waiting for release, and the second Drain sees it
  // finish.
  EXPECT_FALSE(queue.Drain(std::chrono::milliseconds(20)));
  release = true;
  EXPECT_TRUE(queue.Drain(std::chrono::seconds(5)));
}
