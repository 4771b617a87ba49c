/*
 * Runs the analytics manager against an SDK and a document store that live in memory and answer
 * before the call returns, so each check can follow the action directly. A login makes the manager
 * listen to the player's document; a test then hands it a snapshot through `deliver` and looks at
 * the events logged and the members written back. The SDK, the store and the initializer are
 * shared by the whole process, so the fixture swaps or resets them around each test.
 */
#include "services/analytics/firebase_analytics_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_test_support.h"
#include "engine/runtime/log_sink.h"
#include "firstrun/login_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"

namespace {

// Answers the dependency check at once with `status`, so a test must set that field before it
// starts the initializer.
class RecordingSdk : public platform::MobileAnalytics {
 public:
  platform::SdkDependencyStatus status = platform::SdkDependencyStatus::Available;
  std::vector<std::pair<std::string, std::map<std::string, Parameter>>> events;
  void CheckAndFixDependencies(std::function<void(platform::SdkDependencyStatus)> done) override {
    done(status);
  }
  void LogEvent(const std::string& name, const std::map<std::string, Parameter>& p) override {
    events.emplace_back(name, p);
  }
  void CrashBreadcrumb(const std::string&) override {}
  void RecordNonFatal(const std::string&) override {}
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.first);
    return names;
  }
};

class ScriptedDocuments : public platform::CloudDocuments {
 public:
  // Writes through a pointer into the store's `stopFlags`, so the store must outlive each watch it
  // gave out.
  struct Watch : Listener {
    bool* stopped;
    explicit Watch(bool* s) : stopped(s) {}
    void Stop() override { *stopped = true; }
  };
  std::vector<std::string> watched;
  std::function<void(const Snapshot&)> deliver;
  std::vector<nlohmann::json> updates;
  // Read at the moment of an update: a test sets it before the delivery that leads to the update.
  bool accepts = true;
  std::unique_ptr<Listener> Listen(const std::string& collection, const std::string& id,
                                   std::function<void(const Snapshot&)> onSnapshot) override {
    watched.push_back(collection + "/" + id);
    // Each new watch replaces the callback, so `deliver` reaches the latest listener only.
    deliver = std::move(onSnapshot);
    // The first watch gets flag 0, the second flag 1, and so on; the array has room for eight
    // watches in one test.
    return std::make_unique<Watch>(&stopFlags[watched.size() - 1]);
  }
  void Update(const std::string&, const std::string&, const nlohmann::json& members,
              std::function<void(bool)> done) override {
    updates.push_back(members);
    // The answer arrives inside the call, so the manager's follow-up, log line included, is over
    // when `deliver` returns.
    done(accepts);
  }
  bool stopFlags[8] = {};
};

class FirebaseAnalyticsTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    auto sdk = std::make_unique<RecordingSdk>();
    // The plain pointer is taken before ownership moves into the installed slot; it is valid until
    // TearDown installs the previous SDK again.
    sdk_ = sdk.get();
    previousSdk_ = platform::Installed<platform::MobileAnalytics>::Install(std::move(sdk));
    auto documents = std::make_unique<ScriptedDocuments>();
    documents_ = documents.get();
    previousDocuments_ =
        platform::Installed<platform::CloudDocuments>::Install(std::move(documents));
    // The initializer is a singleton, and without the reset it would carry its state over from an
    // earlier test.
    FirebaseInitializer::Instance().ResetForTests();
    settings_ = DependencyInjector::Resolve<Settings>();
    // The profile's id, 3, becomes the last part of the watched path and the id of each document
    // made below.
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    manager_ = DependencyInjector::Resolve<FirebaseAnalyticsManager>();
  }
  void TearDown() override {
    // The manager is let go and the loader drained while the test's SDK and store are still
    // installed. Putting the previous ones back destroys them, and with them whatever `sdk_` and
    // `documents_` point to.
    manager_ = nullptr;
    Settings::Loader().Drain(std::chrono::seconds(5));
    AdsTest::TearDown();
    FirebaseInitializer::Instance().ResetForTests();
    platform::Installed<platform::MobileAnalytics>::Install(std::move(previousSdk_));
    platform::Installed<platform::CloudDocuments>::Install(std::move(previousDocuments_));
  }
  platform::CloudDocuments::Snapshot Document(nlohmann::json data) {
    return {true, std::to_string(settings_->Profile()->Id()), std::move(data)};
  }

  RecordingSdk* sdk_ = nullptr;
  ScriptedDocuments* documents_ = nullptr;
  std::unique_ptr<platform::MobileAnalytics> previousSdk_;
  std::unique_ptr<platform::CloudDocuments> previousDocuments_;
  Ptr<Settings> settings_;
  Ptr<FirebaseAnalyticsManager> manager_;
};

TEST_F(FirebaseAnalyticsTest, TheInitializerWaitsForAnAvailableSdk) {
  sdk_->status = platform::SdkDependencyStatus::UnavailableDisabled;
  FirebaseInitializer::Instance().InitializeAsync();
  EXPECT_FALSE(FirebaseInitializer::Instance().IsInitialized());
  EXPECT_TRUE(Warned("Failed to initialize Firebase. DependencyStatus = UnavailableDisabled"));
  // The second attempt starts from a reset initializer, so its success owes nothing to the refused
  // one.
  FirebaseInitializer::Instance().ResetForTests();
  sdk_->status = platform::SdkDependencyStatus::Available;
  FirebaseInitializer::Instance().InitializeAsync();
  EXPECT_TRUE(FirebaseInitializer::Instance().IsInitialized());
}

TEST_F(FirebaseAnalyticsTest, MilestonesNeedTheSdkExceptTheUnguardedOnes) {
  // No status has been given to the manager yet, so the tutorial and race milestones log nothing,
  // while the ad counts and the VIP level go out all the same.
  manager_->TrackTutorialCompleted("race_tutorial");
  manager_->TrackRaceCompleted();
  // Only the exact counts 5, 10 and 20 log an event; 4, 6 and 21 show that neighbours of a
  // milestone do not.
  for (int count : {4, 5, 6, 10, 20, 21}) manager_->TrackEndRewardAdAmount(count);
  manager_->TrackVipLevelUp(3);
  EXPECT_EQ(sdk_->Names(), (std::vector<std::string>{"rewarded_video_5", "rewarded_video_10",
                                                     "rewarded_video_20", "vip_level_up"}));
  // Parameters are variants: `std::get` throws if the level was stored as anything but a 64-bit
  // integer.
  EXPECT_EQ(std::get<int64_t>(sdk_->events.back().second.at("value")), 3);

  sdk_->events.clear();
  manager_->UpdateDependencyStatus(platform::SdkDependencyStatus::Available);
  manager_->TrackTutorialCompleted("suspension_tutorial");
  ASSERT_EQ(sdk_->Names(), (std::vector<std::string>{"tutorial_complete"}));
  EXPECT_EQ(std::get<std::string>(sdk_->events[0].second.at("tutorial_id")), "suspension_tutorial");
  EXPECT_TRUE(sdk_->events[0].second.count("is_debug"));
}

TEST_F(FirebaseAnalyticsTest, AnUnprocessedDocumentReportsAPayingPlayerOnce) {
  manager_->UpdateDependencyStatus(platform::SdkDependencyStatus::Available);
  manager_->Init();
  // Init alone opens no watch that the test counts; after one login there is exactly one, on the
  // current profile's document.
  DependencyInjector::Resolve<LoginManager>()->OnPlayerLoggedIn.Fire();
  ASSERT_EQ(documents_->watched.size(), 1u);
  EXPECT_EQ(documents_->watched[0], std::string(FirebaseAnalyticsManager::UsersCollection()) + "/" +
                                        std::to_string(settings_->Profile()->Id()));

  documents_->deliver(Document({{"events", {{"processed", false}, {"offer", "x"}}}}));
  EXPECT_EQ(sdk_->Names(), (std::vector<std::string>{"PayingPlayer"}));
  ASSERT_EQ(documents_->updates.size(), 1u);
  // The whole `events` member is written back with only `processed` turned, so `offer` has to
  // survive the update.
  EXPECT_EQ(documents_->updates[0],
            (nlohmann::json{{"events", {{"processed", true}, {"offer", "x"}}}}));
  // A document already marked, one without `events` and one that does not exist follow in turn;
  // none of them may add to the single event counted at the end.
  documents_->deliver(Document({{"events", {{"processed", true}}}}));
  std::vector<std::string> lines;
  const int observer =
      LogSink::AddObserver([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  documents_->deliver(Document({{"name", "someone"}}));
  // The observer holds a reference to `lines`, so it is removed before that vector goes out of
  // scope.
  LogSink::RemoveObserver(observer);
  // The document is the player's: the log names its members and shows none of their values.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("User data: name: ***") != std::string::npos;
  }));
  for (const auto& line : lines) EXPECT_EQ(line.find("someone"), std::string::npos) << line;
  documents_->deliver({false, "3", nlohmann::json::object()});
  EXPECT_EQ(sdk_->events.size(), 1u);

  // The next login stops the first watch before the second starts.
  DependencyInjector::Resolve<LoginManager>()->OnPlayerLoggedIn.Fire();
  // The flag belongs to the first watch, which shows that the old listener was stopped and not
  // merely replaced.
  EXPECT_TRUE(documents_->stopFlags[0]);
  EXPECT_EQ(documents_->watched.size(), 2u);
}

TEST_F(FirebaseAnalyticsTest, ARefusedMarkIsNotLoggedAsDoneAndIsTriedAgainWithoutACount) {
  manager_->UpdateDependencyStatus(platform::SdkDependencyStatus::Available);
  manager_->Init();
  DependencyInjector::Resolve<LoginManager>()->OnPlayerLoggedIn.Fire();
  std::vector<std::string> lines;
  const int observer =
      LogSink::AddObserver([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
  auto said = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  };
  const std::string id = std::to_string(settings_->Profile()->Id());
  documents_->accepts = false;
  documents_->deliver(Document({{"events", {{"processed", false}}}}));
  // The two texts cannot be mistaken for each other: "3 updated" does not occur in "3 not
  // updated".
  EXPECT_FALSE(said("Data for user " + id + " updated"));
  EXPECT_TRUE(said("Data for user " + id + " not updated"));
  // The next login hears the document still unprocessed: the mark goes again, the count not.
  DependencyInjector::Resolve<LoginManager>()->OnPlayerLoggedIn.Fire();
  documents_->accepts = true;
  documents_->deliver(Document({{"events", {{"processed", false}}}}));
  LogSink::RemoveObserver(observer);
  // Two deliveries gave two updates but one event: the refused mark is remembered, so the payment
  // is not counted twice.
  EXPECT_EQ(sdk_->Names(), (std::vector<std::string>{"PayingPlayer"}));
  EXPECT_EQ(documents_->updates.size(), 2u);
  EXPECT_TRUE(said("Data for user " + id + " updated: events - processed = true"));
  // Once the store holds the mark, a document set unprocessed again is a new payment.
  documents_->deliver(Document({{"events", {{"processed", false}}}}));
  // The accepted update ended that memory, so this delivery counts again and the name appears a
  // second time.
  EXPECT_EQ(sdk_->Names(), (std::vector<std::string>{"PayingPlayer", "PayingPlayer"}));
}

}  // namespace
