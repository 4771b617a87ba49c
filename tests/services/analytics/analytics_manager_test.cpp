/*
 * Checks when the analytics manager becomes usable: how it reads its saved event counts, on a
 * worker or at once, when its remote set-up runs, and how reports wait for the player's consent.
 * Tests write a count file first, then make a manager under chosen settings, and control the
 * timing through a blocked thread pool, hand-run frames or a held consent answer. The settings
 * loader, the load pool and the consent state are static, so the set-up and teardown here restore
 * them for the next test.
 */
#include "services/analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "ads/ads_test_support.h"
#include "engine/runtime/runtime.h"
#include "platform/services/consent_sdk.h"
#include "platform/thread_pool.h"
#include "services/analytics/analytics_consent.h"
#include "services/consent_management.h"

namespace {

// Gives an empty string for a file that cannot be opened, so a lost count file shows up as a
// failed comparison.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A pool of one worker that the test holds busy until it lets the count file be read.
class HeldPool {
 public:
  HeldPool() {
    // A shared_future can be copied along with the job; a plain future could only be moved.
    std::shared_future<void> gate = gate_.get_future().share();
    held_ = pool_.Submit([gate] { gate.wait(); });
    AnalyticsManager::SetComboLoadPool(&pool_);
  }
  ~HeldPool() {
    // Opens the gate if the test has not, or the job would wait forever. It comes before pool_ is
    // withdrawn from the manager, so a queued read is finished by then.
    Release();
    AnalyticsManager::SetComboLoadPool(nullptr);
  }
  // Lets the worker go and waits until everything queued before now has run.
  void Release() {
    // set_value throws on a second call, and the destructor releases again after a test has done
    // so.
    if (!std::exchange(released_, true)) gate_.set_value();
    // Works because there is a single worker: an empty job queued last ends after the earlier
    // ones. With two workers it could finish while the file was still being read.
    pool_.Submit([] {}).wait();
  }

 private:
  platform::ThreadPool pool_{1};
  std::promise<void> gate_;
  std::future<void> held_;
  bool released_ = false;
};

// A manager made over a count file and the settings the test gives, in a scene on the virtual
// clock.
class AnalyticsManagerTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    runtime_.NewScene("First");
    countFile_ = AnalyticsManager::DefaultEventComboSaveFilePath();
    // The starting count of 2 is the base for the numbers below: 2 after loading, 3 after one more
    // "race_start".
    std::ofstream(countFile_) << R"({"race_start":2.0})";
  }
  void TearDown() override {
    AnalyticsSettings::SetLoader({});
    runtime_.NewScene("Empty");
    AdsTest::TearDown();
  }
  // A new manager (the one of the fixture goes) under settings with these two flags.
  Ptr<AnalyticsManager> Make(bool onLoad, bool asynchronously) {
    auto settings = New<AnalyticsSettings>();
    settings->InitializeOnLoad = onLoad;
    settings->InitializeAsynchronously = asynchronously;
    // Has to be in place before the manager is resolved, because the manager takes its flags from
    // here while it is being made.
    AnalyticsSettings::SetLoader([settings] { return settings; });
    // Without this, Resolve would return the existing manager, made under other settings.
    DependencyInjector::ClearCache();
    // The old configuration went with the cache, so the fixture's pointer must be renewed, or
    // SetRemote would fill an object the new manager does not use.
    remote_ = DependencyInjector::Resolve<RemoteConfigManager>();
    remote_->SetDefaultValues(nlohmann::json::object());
    auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
    analytics->AddLogger(logger_);
    return analytics;
  }
  void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) runtime_.Frame();
  }
  // Turns the expected std::logic_error into its text for comparison. Another kind of exception
  // passes through and fails the test.
  static std::string Failure(const std::function<void()>& call) {
    try {
      call();
    } catch (const std::logic_error& e) {
      return e.what();
    }
    return "no failure";
  }

  Runtime runtime_;
  std::string countFile_;
};

// Follows one manager through three states: file unread, file read on the worker, and counts taken
// over on the main thread.
TEST_F(AnalyticsManagerTest, ReadingTheCountsOnAWorkerHoldsCountingUntilTheFileIsIn) {
  HeldPool pool;
  auto analytics = Make(true, true);
  SetRemote({{AnalyticsManager::EventComboRulesKey, {{"three_races", {{"race_start", 3}}}}},
             {AnalyticsManager::GameStatsEventsKey, {{"race_start", "CgkRaceStarted"}}}});
  analytics->InitializeWithRemoteConfigAsync(remote_);
  Frames();
  EXPECT_FALSE(analytics->IsInitialized()) << "the file is not read yet";

  const std::string notReady = "AnalyticsManager is not initialized.";
  EXPECT_EQ(Failure([&] { analytics->LogEvent("race_start", nlohmann::json::object()); }),
            notReady);
  EXPECT_EQ(logger_->Names(), std::vector<std::string>{"race_start"})
      << "the loggers have the event before counting refuses it";
  EXPECT_EQ(Failure([&] { analytics->GetEventCount("race_start"); }), notReady);
  EXPECT_EQ(Failure([&] { analytics->SetComboRules({}); }), notReady);
  // An impression with lifetime revenue is refused as well while the counts are missing.
  AdImpressionData paid;
  paid.LifetimeRevenue = 1.5;
  EXPECT_EQ(Failure([&] { analytics->LogAdImpression(paid); }), notReady);
  // Saving now would replace the stored 2 with a count that started from nothing.
  EXPECT_EQ(ReadAll(countFile_), R"({"race_start":2.0})") << "nothing saved over the file";

  // When this returns the worker has finished reading, yet the manager changes state only in a
  // later frame.
  pool.Release();
  EXPECT_FALSE(analytics->IsInitialized()) << "it becomes initialized on the main thread";
  Frames();
  ASSERT_TRUE(analytics->IsInitialized());
  EXPECT_EQ(analytics->GetEventCount("race_start"), 2) << "the refused event was not counted";
  ASSERT_TRUE(analytics->ComboTracker().KnownCombos) << "the rules waited for the counts";
  // Raises the count from 2 to 3, which meets the "three_races" rule, so the combo event follows
  // under its own name. The first name in the list is the event that was refused earlier.
  analytics->LogEvent("race_start", nlohmann::json::object());
  EXPECT_EQ(logger_->Names(),
            (std::vector<std::string>{"race_start", "race_start", "three_races"}));
  EXPECT_EQ(analytics->GetEventCount("race_start"), 3);
}

TEST_F(AnalyticsManagerTest, AManagerDisposedBeforeTheReadBeganIsNeverInitialized) {
  HeldPool pool;
  auto analytics = Make(true, true);
  bool initialized = false;
  // The local pointer keeps the disposed manager alive, so its state can still be asked for after
  // the pool has run.
  analytics->OnInitialized += {analytics, [&] { initialized = true; }};
  // The read is still queued behind the gate here, so disposal comes before it starts.
  DependencyInjector::ClearCache();  // disposes the manager
  pool.Release();
  Frames();
  EXPECT_FALSE(analytics->IsInitialized());
  EXPECT_FALSE(initialized);
}

TEST_F(AnalyticsManagerTest, WithoutTheFlagTheCountsAreInWhenTheManagerIsMade) {
  // No frame is run before the checks, so the counts must have been read inside Make.
  auto analytics = Make(true, false);
  ASSERT_TRUE(analytics->IsInitialized());
  EXPECT_EQ(analytics->GetEventCount("race_start"), 2);
}

// A tool without a main loop has no frame to come back in: the manager waits for the read.
class AnalyticsManagerWithoutLoopTest : public ads_testing::AdsTest {
 protected:
  void TearDown() override {
    AnalyticsSettings::SetLoader({});
    AdsTest::TearDown();
  }
};

TEST_F(AnalyticsManagerWithoutLoopTest, TheCountsAreReadBeforeTheManagerIsReturned) {
  // States the precondition: this fixture has no Runtime member, so no frame will ever complete a
  // read in the background.
  ASSERT_EQ(Runtime::Current(), nullptr);
  std::ofstream(AnalyticsManager::DefaultEventComboSaveFilePath()) << R"({"race_start":4.0})";
  auto settings = New<AnalyticsSettings>();
  // Asks for the worker on purpose; the manager must be complete on return all the same.
  settings->InitializeAsynchronously = true;
  AnalyticsSettings::SetLoader([settings] { return settings; });
  DependencyInjector::ClearCache();
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  ASSERT_TRUE(analytics->IsInitialized());
  EXPECT_EQ(analytics->GetEventCount("race_start"), 4);
}

// With InitializeOnLoad off the manager is still made after the first scene, so events are
// logged and counted, but its remote set-up waits for a caller.
TEST_F(AnalyticsManagerTest, WithoutInitializeOnLoadTheRemoteSetUpWaitsForACaller) {
  Make(false, false);
  SetRemote({{AnalyticsManager::EventComboRulesKey, {{"three_races", {{"race_start", 3}}}}}});
  // The step that runs at load. With the flag off it leaves the combo rules unset, although the
  // remote values are already there.
  AnalyticsManager::RuntimeInitialize();
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  ASSERT_TRUE(analytics->IsInitialized());
  EXPECT_FALSE(analytics->ComboTracker().KnownCombos) << "no remote set-up at load";
  analytics->LogEvent("race_start", nlohmann::json::object());
  // The 2 from the file plus this one event. Counting does not need the remote set-up.
  EXPECT_EQ(analytics->GetEventCount("race_start"), 3);

  // A null configuration is refused, and the manager can still be set up properly afterwards.
  EXPECT_THROW(analytics->InitializeWithRemoteConfigAsync(nullptr), std::invalid_argument);
  analytics->InitializeWithRemoteConfigAsync(remote_);
  ASSERT_TRUE(analytics->ComboTracker().KnownCombos);
  EXPECT_EQ(analytics->ComboTracker().KnownCombos->count("three_races"), 1u);

  // The shipped settings start it by themselves.
  Make(true, false);
  // Make has replaced the manager and the configuration, so the rules must be given again. Their
  // presence after RuntimeInitialize comes from the new manager alone.
  SetRemote({{AnalyticsManager::EventComboRulesKey, {{"one_race", {{"race_start", 1}}}}}});
  AnalyticsManager::RuntimeInitialize();
  ASSERT_TRUE(DependencyInjector::Resolve<AnalyticsManager>()->ComboTracker().KnownCombos);
}

}  // namespace

// A consent SDK whose answer comes when the test gives it.
class AnsweredLater : public platform::ConsentSdk {
 public:
  platform::ConsentStatus status = platform::ConsentStatus::Unknown;
  // Holds the reply to the information update. The two form calls below finish at once without an
  // error, so this is the single point where the flow waits.
  Done pending;
  void RequestInfoUpdate(bool, Done done) override { pending = std::move(done); }
  void LoadAndShowFormIfRequired(Done done) override { done(std::nullopt); }
  void ShowPrivacyOptionsForm(Done done) override { done(std::nullopt); }
  bool CanRequestAds() override { return false; }
  bool IsFormAvailable() override { return true; }
  platform::ConsentStatus Status() override { return status; }
  platform::PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() override {
    return platform::PrivacyOptionsRequirementStatus::Required;
  }
  void Reset() override {}
};

class AnalyticsConsentTest : public AnalyticsManagerTest {
 protected:
  void SetUp() override {
    AnalyticsManagerTest::SetUp();
    auto sdk = std::make_unique<AnsweredLater>();
    sdk_ = sdk.get();
    previous_ = platform::Installed<platform::ConsentSdk>::Install(std::move(sdk));
    // The held reports and the answer are static, so they would carry over from one test to the
    // next.
    AnalyticsConsent::Clear();
  }
  void TearDown() override {
    AnalyticsConsent::Clear();
    platform::Installed<platform::ConsentSdk>::Install(std::move(previous_));
    AnalyticsManagerTest::TearDown();
  }
  // The start-up's consent flow, answered with `status`.
  void Answer(platform::ConsentStatus status) {
    // Starts the flow, which leaves its callback in sdk_->pending; the last line of this method
    // calls it.
    ConsentManagement::UpdateConsent(false, {}, {});
    // Must come before the callback runs, because the flow asks for the status in reply to it.
    sdk_->status = status;
    // nullopt means no error. The callback is taken out first, so a test can call Answer again
    // with a fresh request.
    std::exchange(sdk_->pending, {})(std::nullopt);
  }
  AnsweredLater* sdk_ = nullptr;
  std::unique_ptr<platform::ConsentSdk> previous_;
};

TEST_F(AnalyticsConsentTest, ReportsWaitForThePlayersAnswerAndThenGoOutInTheirOrder) {
  auto analytics = Make(true, false);
  analytics->LogEvent("race_start", nlohmann::json::object());
  analytics->LogEvent("race_finish", nlohmann::json::object());
  EXPECT_TRUE(logger_->Names().empty()) << "no logger hears anything before the answer";
  // The 2 comes from the count file; the held event adds its one only when it is released, which
  // gives the 3 below.
  EXPECT_EQ(analytics->GetEventCount("race_start"), 2) << "nor is anything counted";
  EXPECT_EQ(AnalyticsConsent::HeldCount(), 2u);

  Answer(platform::ConsentStatus::Required);  // the form failed: still no answer
  EXPECT_TRUE(logger_->Names().empty());

  Answer(platform::ConsentStatus::Obtained);
  EXPECT_EQ(logger_->Names(), (std::vector<std::string>{"race_start", "race_finish"}));
  EXPECT_EQ(analytics->GetEventCount("race_start"), 3);
  EXPECT_EQ(AnalyticsConsent::HeldCount(), 0u);
  analytics->LogEvent("race_start", nlohmann::json::object());
  EXPECT_EQ(logger_->Names().size(), 3u) << "after the answer reports go out at once";
}

TEST_F(AnalyticsConsentTest, WhileNoAnswerComesOnlyTheNewestReportsAreKept) {
  auto analytics = Make(true, false);
  // Two more reports than can be held, so event_0 and event_1 are dropped and event_2 is the
  // oldest one left.
  for (size_t i = 0; i < AnalyticsConsent::kMaxHeld + 2; ++i)
    analytics->LogEvent("event_" + std::to_string(i), nlohmann::json::object());
  EXPECT_EQ(AnalyticsConsent::HeldCount(), AnalyticsConsent::kMaxHeld);
  EXPECT_EQ(AnalyticsConsent::DroppedCount(), 2u);
  // A player who need not be asked counts as answered, so the held reports go out here too.
  Answer(platform::ConsentStatus::NotRequired);
  ASSERT_EQ(logger_->Names().size(), AnalyticsConsent::kMaxHeld);
  EXPECT_EQ(logger_->Names().front(), "event_2");
}
