/*
 * Runs the start-up side of analytics against test services: the session counter kept in a save
 * file, the A/B groups read from activated remote values, and the install attribution passed on as
 * custom signals. The fixtures build on the ads test support and share its folder, logger and
 * remote-configuration manager. Service doubles go in before the analytics manager is initialized,
 * because it hands over its callbacks at that point, and the services they replaced return after
 * the base teardown. Work that ends on the main loop is driven by explicit frames, so a test must
 * run frames before it reads such a result.
 */
#include "services/analytics/analytics_session.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ads/ads_test_support.h"
#include "engine/runtime/runtime.h"
#include "platform/services/install_attribution.h"
#include "platform/services/remote_config.h"
#include "services/analytics/custom_signals.h"

namespace {

// A day is 86400 full seconds and the remainder is dropped: 86399 gives 0, 86400 gives 1, and
// three days plus 5 seconds gives 3. A clock that stands before the install time, as in 100 and
// 99, gives 0 and not a negative number.
TEST(AnalyticsSession, DaysSinceInstallAreWholeDays) {
  struct Case {
    int64_t install, now;
    int32_t days;
  };
  for (const Case& c : {Case{100, 100, 0}, Case{100, 99, 0}, Case{0, 86399, 0}, Case{0, 86400, 1},
                        Case{1000, 1000 + 3 * 86400 + 5, 3}})
    EXPECT_EQ(AnalyticsSession::CalculateDaysSinceInstall(c.install, c.now), c.days)
        << c.install << " " << c.now;
}

// The text after "_abt_" becomes the group name, so "_abt_shop" turns into "shop". The bare prefix
// would leave an empty name and is dropped, as is a key without the prefix.
TEST(AbTestAttribution, OnlyLongerPrefixedKeysBecomeGroups) {
  std::map<std::string, std::string> activated{
      {"_abt_", "x"}, {"_abt_a", "1"}, {"_abt_shop", "blue"}, {"other", "y"}};
  // An ordered_json object compares its members in sequence, so this also fixes their order: the
  // sorted order of the map's keys.
  EXPECT_EQ(AbTestAttribution::ExtractParameters(&activated),
            (nlohmann::ordered_json{{"a", "1"}, {"shop", "blue"}}));
  // A null map is accepted and counts as no groups.
  EXPECT_TRUE(AbTestAttribution::ExtractParameters(nullptr).empty());
}

class SessionSignalsTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    // The clock takes milliseconds while the save file holds seconds, so this value appears as
    // 1800000000 in the expected records.
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    runtime_.NewScene("First");
  }
  void TearDown() override {
    runtime_.NewScene("Empty");
    AdsTest::TearDown();
  }
  // Drives the asynchronous hook to its end. It runs at most five frames and stops as soon as the
  // callback has come; a hook that answers inside the call needs no frame at all. The last check
  // makes a hook that never answers fail here and not in a later comparison.
  void RunHook() {
    bool done = false;
    AnalyticsSession::ApplySessionSignalsAsync([&] { done = true; });
    for (int i = 0; i < 5 && !done; ++i) runtime_.Frame();
    EXPECT_TRUE(done);
  }
  // Returns the raw text, so comparisons cover member order and spacing as well as values. A file
  // that cannot be opened reads as an empty string.
  std::string File() {
    std::ifstream in(folder_ / SessionSaveDataController::FileName);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  Runtime runtime_;
};

// The first run finds no record, so it stores the current time as the install time with a count of
// 1. Later runs keep that time and raise only the count.
TEST_F(SessionSignalsTest, EachRunCountsASessionFromTheFirstRunsTime) {
  RunHook();
  EXPECT_EQ(File(), R"({"InstallUnixSeconds":1800000000,"SessionCount":1})");
  EXPECT_EQ(logger_->properties.at("session_count"), "1");
  EXPECT_EQ(logger_->properties.at("days_since_install"), "0");
  // Two days later, in a later run.
  std::ofstream(folder_ / SessionSaveDataController::FileName)
      << R"({"InstallUnixSeconds":1799827200,"SessionCount":1})";
  // The stored install time was moved back, not the clock forward: 1800000000 - 1799827200 =
  // 172800 seconds, which is 2 * 86400, hence "2" days below.
  RunHook();
  EXPECT_EQ(File(), R"({"InstallUnixSeconds":1799827200,"SessionCount":2})");
  EXPECT_EQ(logger_->properties.at("session_count"), "2");
  EXPECT_EQ(logger_->properties.at("days_since_install"), "2");
}

TEST_F(SessionSignalsTest, AnUnreadableFileStartsAgainWithOneWarning) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the hook reads it.
  std::ofstream(folder_ / SessionSaveDataController::FileName) << "{broken";
  RunHook();
  EXPECT_EQ(File(), R"({"InstallUnixSeconds":1800000000,"SessionCount":1})");
  EXPECT_TRUE(Warned("SessionSaveData.json cannot be read"));
}

// Each record breaks one rule: a count already at the largest int32_t that cannot be raised by
// one, a count too large for int32_t, a negative count, a fractional count, a negative install
// time and a fractional install time. One bad member discards the whole record, so a valid install
// time beside a bad count is lost too.
TEST_F(SessionSignalsTest, NumbersThatAreNoCountStartAgainWithAWarning) {
  for (const char* record : {
           R"({"InstallUnixSeconds":1799827200,"SessionCount":2147483647})",
           R"({"InstallUnixSeconds":1799827200,"SessionCount":10000000000})",
           R"({"InstallUnixSeconds":1799827200,"SessionCount":-3})",
           R"({"InstallUnixSeconds":1799827200,"SessionCount":4.5})",
           R"({"InstallUnixSeconds":-1,"SessionCount":4})",
           R"({"InstallUnixSeconds":1799827200.5,"SessionCount":4})",
       }) {
    // Opening the stream truncates the file, so the record written by the previous round does not
    // leak into this one.
    std::ofstream(folder_ / SessionSaveDataController::FileName) << record;
    RunHook();
    EXPECT_EQ(File(), R"({"InstallUnixSeconds":1800000000,"SessionCount":1})") << record;
    EXPECT_TRUE(Warned("SessionSaveData.json cannot be read")) << record;
  }
}

// A remote-configuration service that runs and serves the test's values.
class ServingRemote : public platform::RemoteConfig {
 public:
  std::map<std::string, std::string> values;
  std::vector<std::string> signals;
  int fetches = 0;
  void Start(std::function<void(bool)> done) override { done(true); }
  // Answers inside the call with a default result, so whatever follows a fetch has already run
  // when the caller gets control back.
  void FetchAndActivate(int64_t, std::function<void(const FetchResult&)> done) override {
    ++fetches;
    done({});
  }
  std::map<std::string, std::string> Values() override { return values; }
  void SetCustomSignals(const std::string& json, int64_t id,
                        std::function<void(std::string)> reply) override {
    signals.push_back(json);
    // The reply carries the request's own id as text, which lets the caller match it to the
    // signals it sent.
    reply(std::to_string(id));
  }
  void ListenForUpdates(std::function<void(std::vector<std::string>, std::string)>) override {}
  void StopListening() override {}
};

class AbTestEventTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    // The hooks are static and outlive a single test, so those registered earlier in the process
    // would otherwise run before this fixture's fetches.
    RemoteConfigManager::ClearPreFetchHooksForTests();
    auto remote = std::make_unique<ServingRemote>();
    // The raw pointer is taken before ownership moves to the installed slot; it stays valid until
    // TearDown installs the previous service again.
    service_ = remote.get();
    previous_ = platform::Installed<platform::RemoteConfig>::Install(std::move(remote));
    AdsTest::SetUp();
    DependencyInjector::Resolve<AnalyticsManager>()->InitializeWithRemoteConfigAsync(remote_);
  }
  void TearDown() override {
    // The base teardown comes first, so the double is still installed while the base fixture's
    // objects go away.
    AdsTest::TearDown();
    platform::Installed<platform::RemoteConfig>::Install(std::move(previous_));
  }
  int Count(const std::string& name) {
    auto names = logger_->Names();
    return int(std::ranges::count(names, name));
  }
  ServingRemote* service_ = nullptr;
  std::unique_ptr<platform::RemoteConfig> previous_;
};

// Only "_abt_garage" is a group, so "speed" must not show up in the event. The second activation
// serves the same values and must add no further event.
TEST_F(AbTestEventTest, TheFirstActivationWithGroupsIsLoggedOnce) {
  service_->values = {{"_abt_garage", "B"}, {"speed", "3"}};
  remote_->FetchAndActivate(Callback<bool>::Handler(remote_, [](bool) {}));
  ASSERT_EQ(Count("ABTestAttribution"), 1);
  // Other events may be recorded beside this one, so it is looked up by name and not by position.
  for (const auto& e : logger_->events)
    if (e.name == "ABTestAttribution") EXPECT_EQ(e.attributes, (nlohmann::json{{"garage", "B"}}));
  remote_->FetchAndActivate(Callback<bool>::Handler(remote_, [](bool) {}));
  EXPECT_EQ(Count("ABTestAttribution"), 1) << "once a run";
}

// An attribution service that hands the test its attribution callback.
class CapturingAttribution : public platform::InstallAttribution {
 public:
  std::function<void(const nlohmann::ordered_json&)> callback;
  // Reports that the start did not succeed, in line with IsInitialized below. The attribution
  // callback is therefore shown to be registered without a running service.
  void Start(std::function<void(bool)> done) override { done(false); }
  bool IsInitialized() override { return false; }
  void LogEvent(const std::string&, const nlohmann::json&) override {}
  void LogPurchase(const std::string&, const std::string&, const std::string&,
                   const nlohmann::json&, bool) override {}
  void LogAdRevenue(const platform::AttributionAdRevenue&) override {}
  void SetCustomUserId(const std::string&) override {}
  void SetGlobalProperty(const std::string&, const std::string&) override {}
  void SetDeviceAttributionCallback(std::function<void(const nlohmann::ordered_json&)> c) override {
    callback = std::move(c);
  }
};

class AttributionSignalsTest : public AbTestEventTest {
 protected:
  // The order matters: the attribution double and a freshly reset signals receiver must be in
  // place before the base set-up initializes the manager, which registers its attribution callback
  // during that call.
  void SetUp() override {
    auto attribution = std::make_unique<CapturingAttribution>();
    attribution_ = attribution.get();
    previousAttribution_ =
        platform::Installed<platform::InstallAttribution>::Install(std::move(attribution));
    runtime_.NewScene("First");
    CustomSignalsBridge::ResetForTests();
    CustomSignalsBridge::InitializeReceiver();
    AbTestEventTest::SetUp();
    analytics_ = DependencyInjector::Resolve<AnalyticsManager>();
  }
  // The base goes first, while the attribution double is still installed; the static signals
  // bridge is then reset so that no state of it reaches the next test.
  void TearDown() override {
    AbTestEventTest::TearDown();
    CustomSignalsBridge::ResetForTests();
    runtime_.NewScene("Empty");
    platform::Installed<platform::InstallAttribution>::Install(std::move(previousAttribution_));
  }
  // Lets replies and follow-up fetches that are delivered on the main loop arrive; three frames of
  // 1/60 second are the default.
  void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) runtime_.Frame(1.0 / 60);
  }
  Runtime runtime_;
  CapturingAttribution* attribution_ = nullptr;
  std::unique_ptr<platform::InstallAttribution> previousAttribution_;
  Ptr<AnalyticsManager> analytics_;
};

TEST_F(AttributionSignalsTest, AttributionBecomesCustomSignalsAndAFetchWhileSwitchedOn) {
  ASSERT_TRUE(attribution_->callback);
  EXPECT_FALSE(analytics_->SingularAttributionReceived());
  EXPECT_TRUE(analytics_->SingularAttribution().empty());
  // The start-up's own signals and fetch (the session hook runs in the first test of a process
  // that makes the manager) are over before the attribution comes.
  Frames();
  // Signals and fetches are counted from here: the list is emptied, while the fetch counter is
  // compared with its value at this moment.
  service_->signals.clear();
  int fetchesBefore = service_->fetches;
  // Default settings have both switches on: attribution is sent as signals, and a fetch follows.
  analytics_->InitializeWithSettings({});
  attribution_->callback({{"network", "video"}});
  // The signals go out inside the callback, with "sin_" put before each key. The fetch comes only
  // after the reply, which is why frames are run before it is counted.
  ASSERT_EQ(service_->signals, (std::vector<std::string>{R"({"sin_network":"video"})"}));
  EXPECT_TRUE(analytics_->SingularAttributionReceived());
  EXPECT_EQ(analytics_->SingularAttribution().at("sin_network"), "video");
  Frames();
  EXPECT_EQ(service_->fetches, fetchesBefore + 1) << "fetched after the signals were set";

  SingularSettings off;
  off.SetAttributionDataAsFirebaseCustomSignal = false;
  analytics_->InitializeWithSettings(off);
  // With the switch off the attribution is still remembered, though nothing is sent; the next
  // settings show that it was kept.
  attribution_->callback({{"campaign", "spring"}});
  EXPECT_EQ(service_->signals.size(), 1u) << "switched off";
  SingularSettings onWithoutFetch;
  onWithoutFetch.FetchRemoteConfigAfterSettingAttributionSignals = false;
  analytics_->InitializeWithSettings(onWithoutFetch);
  ASSERT_EQ(service_->signals.size(), 2u) << "switching on hands over what came meanwhile";
  // The whole gathered attribution is sent again, not just the new part, and "sin_campaign" stands
  // before "sin_network" although it arrived later.
  EXPECT_EQ(service_->signals[1], R"({"sin_campaign":"spring","sin_network":"video"})");
  Frames();
  EXPECT_EQ(service_->fetches, fetchesBefore + 1);

  // Whether a fetch follows is read once the signals went, not when they were handed over.
  analytics_->InitializeWithSettings({});
  attribution_->callback({{"source", "store"}});
  ASSERT_EQ(service_->signals.size(), 3u);
  analytics_->InitializeWithSettings(onWithoutFetch);
  Frames();
  EXPECT_EQ(service_->fetches, fetchesBefore + 1) << "switched off while the signals went";
}

// A settings record may name just some of the members: the one present takes its value from the
// JSON, and the other two keep the true set by their initializers.
TEST(SingularSettings, AMissingMemberKeepsItsDefault) {
  SingularSettings settings =
      nlohmann::json{{"IgnoreSubscriptionIapEvents", true}}.get<SingularSettings>();
  EXPECT_TRUE(settings.IgnoreSubscriptionIapEvents);
  EXPECT_TRUE(settings.SetAttributionDataAsFirebaseCustomSignal);
  EXPECT_TRUE(settings.FetchRemoteConfigAfterSettingAttributionSignals);
}

}  // namespace
