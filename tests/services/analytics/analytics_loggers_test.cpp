/*
 * Runs the analytics loggers, and the manager that feeds them, against fake platform services that
 * record what reaches them. The fixtures install each fake through platform::Installed, keep a raw
 * pointer to it for the assertions and put the previous service back on teardown. A test decides
 * when a service becomes ready, through a held callback, a flag or both, so it can log first and
 * then check what waited, in which order, and what was dropped. The start-up state of the Firebase
 * initializer and the attribution SDK outlives a test, so the fixtures reset it on the way in and
 * on the way out.
 */
#include "services/analytics/analytics_loggers.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "core/application_event_dispatcher.h"
#include "platform/services/install_attribution.h"
#include "platform/services/mobile_analytics.h"
#include "services/analytics/firebase_analytics_manager.h"

namespace {

using Parameter = platform::MobileAnalytics::Parameter;

// Analytics SDK whose dependency check stays open until Answer(), so a test can log while the SDK
// is not ready yet.
class RecordingSdk : public platform::MobileAnalytics {
 public:
  // Read at the moment of Answer(), not when the check is requested, so a test may still change it
  // in between.
  platform::SdkDependencyStatus status = platform::SdkDependencyStatus::Available;
  std::function<void(platform::SdkDependencyStatus)> pending;
  std::vector<std::pair<std::string, std::map<std::string, Parameter>>> events;
  std::vector<std::string> userIds;
  void CheckAndFixDependencies(std::function<void(platform::SdkDependencyStatus)> done) override {
    pending = std::move(done);
  }
  void LogEvent(const std::string& name, const std::map<std::string, Parameter>& p) override {
    events.emplace_back(name, p);
  }
  void SetUserId(const std::string& id) override { userIds.push_back(id); }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    properties[name] = value;
  }
  std::map<std::string, std::string> properties;
  void CrashBreadcrumb(const std::string&) override {}
  void RecordNonFatal(const std::string&) override {}
  // Empties `pending` before the call, so a callback that asks for another check can store a new
  // one without losing it. Calling this with no check open throws std::bad_function_call, which
  // fails the test.
  void Answer() { std::exchange(pending, nullptr)(status); }
};

class RecordingStats : public platform::GameStats {
 public:
  // Polled through IsAuthenticated(). Setting it notifies nobody, so a queue moves on at the next
  // update.
  bool signedIn = false;
  std::vector<std::string> recorded;
  // Counts requests, not events, which shows whether a flushed queue asks for one upload or for
  // one per event.
  int uploads = 0;
  bool IsAuthenticated() override { return signedIn; }
  void RecordEvent(const std::string& name, const nlohmann::ordered_json&) override {
    recorded.push_back(name);
  }
  void RequestEventsUpload() override { ++uploads; }
};

// Shared fixture: the fake SDK and the fake statistics are owned by platform::Installed for the
// length of a test, and sdk_ and stats_ only look at them.
class LoggersTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    ads_testing::AdsTest::SetUp();
    auto sdk = std::make_unique<RecordingSdk>();
    // Taken before the move below, because the unique_ptr is empty afterwards.
    sdk_ = sdk.get();
    previousSdk_ = platform::Installed<platform::MobileAnalytics>::Install(std::move(sdk));
    auto stats = std::make_unique<RecordingStats>();
    stats_ = stats.get();
    previousStats_ = platform::Installed<platform::GameStats>::Install(std::move(stats));
    // The initializer is a singleton. An SDK answer left over from an earlier test would make the
    // loggers send at once instead of waiting.
    FirebaseInitializer::Instance().ResetForTests();
  }
  void TearDown() override {
    FirebaseInitializer::Instance().ResetForTests();
    // Install hands back the fake, and dropping that result destroys it, so sdk_ must not be used
    // after this line. The same holds for stats_ one line down.
    platform::Installed<platform::MobileAnalytics>::Install(std::move(previousSdk_));
    platform::Installed<platform::GameStats>::Install(std::move(previousStats_));
    ads_testing::AdsTest::TearDown();
  }
  RecordingSdk* sdk_ = nullptr;
  RecordingStats* stats_ = nullptr;
  std::unique_ptr<platform::MobileAnalytics> previousSdk_;
  std::unique_ptr<platform::GameStats> previousStats_;
};

TEST_F(LoggersTest, MobileLoggerWaitsForTheSdkAndConvertsParameters) {
  auto logger = New<FirebaseAnalyticsLogger>();
  FirebaseInitializer::Instance().InitializeAsync();
  // One value of each JSON kind the test converts: null arrives as the text "null", the integer
  // and the boolean as int64_t (true becomes 1), the fraction as double and the text unchanged.
  logger->LogEvent(
      "race", {{"none", nullptr}, {"count", 3}, {"ratio", 1.5}, {"won", true}, {"mode", "drag"}});
  // Leaves no trace. Three events are logged before the answer, but two arrive: "race" and
  // "ad_impression".
  logger->LogEvent("firebase_id", {{"id", "x"}});
  // Revenue and country stay unset here, which is what the missing "value", "currency" and
  // "country" keys below depend on.
  AdImpressionData impression;
  impression.AdPlatform = "mediation";
  impression.AdType = "REWARDED";
  impression.AbGroup = "b";
  impression.SegmentName = "whales";
  impression.AdUnitName = "end_of_race";
  logger->LogAdImpression(impression);
  logger->SetUserId("42");
  EXPECT_TRUE(sdk_->events.empty()) << "nothing before the SDK is ready";

  sdk_->Answer();
  // An ASSERT, because the lines below index into the list and would read past its end if an event
  // were missing.
  ASSERT_EQ(sdk_->events.size(), 2u) << "the id event is never sent";
  const auto& race = sdk_->events[0].second;
  EXPECT_EQ(std::get<std::string>(race.at("none")), "null");
  EXPECT_EQ(std::get<int64_t>(race.at("count")), 3);
  EXPECT_DOUBLE_EQ(std::get<double>(race.at("ratio")), 1.5);
  EXPECT_EQ(std::get<int64_t>(race.at("won")), 1);
  EXPECT_EQ(std::get<std::string>(race.at("mode")), "drag");
  const auto& ad = sdk_->events[1];
  EXPECT_EQ(ad.first, "ad_impression");
  EXPECT_FALSE(ad.second.contains("currency")) << "no revenue, no currency";
  EXPECT_FALSE(ad.second.contains("value"));
  EXPECT_EQ(std::get<std::string>(ad.second.at("ad_format")), "REWARDED");
  EXPECT_EQ(std::get<std::string>(ad.second.at("ab_group")), "b");
  EXPECT_EQ(std::get<std::string>(ad.second.at("segment_name")), "whales");
  EXPECT_EQ(std::get<std::string>(ad.second.at("ad_unit_name")), "end_of_race");
  EXPECT_FALSE(ad.second.contains("country")) << "empty texts are left out";
  EXPECT_EQ(sdk_->userIds, std::vector<std::string>{"42"});

  // Once ready, calls go out at once.
  logger->LogSpendVirtualCurrency("gold", 25, "shop", "crate", {{"funds", 10}}, {});
  ASSERT_EQ(sdk_->events.size(), 3u);
  EXPECT_EQ(sdk_->events[2].first, "spend_virtual_currency");
  // The amount is passed as the integer 25 but must arrive as a double. std::get<double> throws if
  // the variant holds an int64_t.
  EXPECT_DOUBLE_EQ(std::get<double>(sdk_->events[2].second.at("item_value")), 25.0);
}

// Guards against a reference cycle: if a waiting call held a counted reference to the initializer
// whose event it waits on, the two would keep each other alive.
TEST_F(LoggersTest, CallsWaitingForTheSdkDoNotKeepItsInitializerAlive) {
  auto logger = New<FirebaseAnalyticsLogger>();
  FirebaseInitializer& initializer = FirebaseInitializer::Instance();
  initializer.InitializeAsync();  // the SDK's answer is pending
  // The baseline is read after InitializeAsync, so a reference taken by the check itself is not
  // blamed on the logger's calls.
  const int32_t refs = initializer.RefCount();
  logger->LogEvent("race", {});
  logger->SetUserProperty("league", "gold");
  EXPECT_EQ(initializer.RefCount(), refs) << "the initializer's own event would keep it forever";
  sdk_->Answer();
  ASSERT_EQ(sdk_->events.size(), 1u) << "what waited still goes out";
  EXPECT_EQ(sdk_->properties.at("league"), "gold");
}

TEST_F(LoggersTest, AnSdkThatIsUnavailableKeepsNothingWaiting) {
  auto logger = New<FirebaseAnalyticsLogger>();
  // Must be set before Answer(), which passes it on. The logger is made earlier and learns of the
  // failure through the initializer.
  sdk_->status = platform::SdkDependencyStatus::UnavailableDisabled;
  FirebaseInitializer::Instance().InitializeAsync();
  sdk_->Answer();
  // Logged after the refusal, so these calls meet an initializer that has already been told no.
  for (int i = 0; i < 3; ++i) logger->LogEvent("race", {});
  EXPECT_FALSE(FirebaseInitializer::Instance().IsInitialized());
  EXPECT_TRUE(sdk_->events.empty());
}

TEST_F(LoggersTest, GameStatsWaitForTheSignInKeepingTheNewestThirty) {
  auto logger = New<PlayGamesStatsLogger>();
  // Logs e0 to e30, which is 31 events for 30 places, so e0 falls out.
  for (int i = 0; i < 31; ++i) logger->LogGameStatsEvent("e" + std::to_string(i), {});
  EXPECT_EQ(logger->QueuedCount(), 30u);
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // The queue is looked at on the application's update event. This one finds the player signed out
  // and must leave the queue as it is.
  dispatcher->OnUpdate.Fire(0.016f);
  EXPECT_TRUE(stats_->recorded.empty()) << "still signed out";

  stats_->signedIn = true;
  // The player is signed in by now, yet the event joins the queue, because sending it directly
  // would put it ahead of older ones. The queue is full, so e1 falls out and e2 becomes the
  // oldest.
  logger->LogGameStatsEvent("late", {});  // waits behind the queue
  dispatcher->OnUpdate.Fire(0.016f);
  ASSERT_EQ(stats_->recorded.size(), 30u);
  EXPECT_EQ(stats_->recorded.front(), "e2") << "the two oldest were dropped";
  EXPECT_EQ(stats_->recorded.back(), "late");
  // Thirty events recorded in one flush cost a single upload request.
  EXPECT_EQ(stats_->uploads, 1);

  // With the queue empty and the player signed in, the event is recorded without waiting for an
  // update, and it asks for its own upload.
  logger->LogGameStatsEvent("now", {});
  EXPECT_EQ(stats_->recorded.back(), "now");
  EXPECT_EQ(stats_->uploads, 2);
}

TEST_F(LoggersTest, TheManagerHandsGameStatsToItsStatsLogger) {
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  ASSERT_TRUE(analytics->GameStats());
  // Signed in before the call, so the event passes straight through and the test needs no update.
  stats_->signedIn = true;
  analytics->LogGameStatsEvent("race_completed", {{"race_count", 1}});
  EXPECT_EQ(stats_->recorded, std::vector<std::string>{"race_completed"});
}

// Remote configuration names the events that also go to the game statistics, under its names.
TEST_F(LoggersTest, MappedEventsAlsoGoToTheGameStatisticsUnderTheirMappedName) {
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  stats_->signedIn = true;
  analytics->LogEvent("race_start", {{"car_rank", 300}});
  // The player is already signed in, so an empty list here means the event was not mapped, not
  // that it is waiting.
  EXPECT_TRUE(stats_->recorded.empty()) << "no map, no game statistics";

  SetRemote({{AnalyticsManager::GameStatsEventsKey, {{"race_start", "CgkRaceStarted"}}}});
  analytics->ApplyRemoteLoggerSettings(*remote_);
  analytics->LogEvent("race_start", {{"car_rank", 300}});
  // Missing from the map, so it reaches the loggers but adds nothing to the statistics.
  analytics->LogEvent("race_finish", {{"car_rank", 300}});
  EXPECT_EQ(stats_->recorded, std::vector<std::string>{"CgkRaceStarted"});
  // The first "race_start" is the one logged before there was a map.
  EXPECT_EQ(logger_->Names(), (std::vector<std::string>{"race_start", "race_start", "race_finish"}))
      << "the loggers get every event under its own name";

  // nullopt removes the map. The next "race_start" leaves the recorded count at 1.
  analytics->SetGameStatsEvents(std::nullopt);
  analytics->LogEvent("race_start", nlohmann::json::object());
  EXPECT_EQ(stats_->recorded.size(), 1u);
}

// The settings asset ships with the manager's remote set-up started after the first scene and
// the counts read at once.
TEST_F(LoggersTest, TheShippedSettingsStartTheRemoteSetUpAtLoad) {
  Ptr<AnalyticsSettings> shipped = AnalyticsSettings::Load();
  ASSERT_TRUE(shipped);
  EXPECT_TRUE(shipped->InitializeOnLoad);
  EXPECT_FALSE(shipped->InitializeAsynchronously);
  EXPECT_TRUE(shipped->Singular().SetAttributionDataAsFirebaseCustomSignal);
}

// The fill hooks add to a report's parameters before any logger sees them; a failing handler
// is logged and the report still goes out.
class ReportRecorder : public IAnalyticsLogger {
 public:
  // Kept as raw JSON, so a test can tell null parameters from an empty object.
  std::vector<nlohmann::json> purchases, impressions;
  void LogEvent(const std::string&, const nlohmann::json&) override {}
  void LogInAppPurchase(const StoreProduct&, const nlohmann::json& p, bool) override {
    purchases.push_back(p);
  }
  void LogAdImpression(const AdImpressionData&, const nlohmann::json& p) override {
    impressions.push_back(p);
  }
};

TEST_F(LoggersTest, FillHooksAddToPurchaseAndImpressionParameters) {
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  auto reports = New<ReportRecorder>();
  analytics->AddLogger(reports);
  analytics->LogInAppPurchase({}, nullptr, false);
  // Null stays null when no handler is attached; it is not turned into an empty object.
  EXPECT_TRUE(reports->purchases.back().is_null()) << "no handler: the parameters as given";

  analytics->FillInAppPurchaseEventParameters +=
      {reports, [](nlohmann::json& p) { p["ab_group"] = "B"; }};
  // This hook throws on each impression report. The exception must not leave LogAdImpression, and
  // the impression must still reach the recorder.
  analytics->FillAdImpressionEventParameters +=
      {reports, [](nlohmann::json&) { throw std::runtime_error("broken hook"); }};
  analytics->LogInAppPurchase({}, nullptr, false);
  // Null parameters do not hinder a handler: the report becomes an object that holds just the
  // added key.
  EXPECT_EQ(reports->purchases.back(), (nlohmann::json{{"ab_group", "B"}}));
  analytics->LogInAppPurchase({}, {{"source", "Shop"}}, false);
  // The handler's key is merged with the caller's own; "source" is still there afterwards.
  EXPECT_EQ(reports->purchases.back(), (nlohmann::json{{"source", "Shop"}, {"ab_group", "B"}}));
  AdImpressionData impression;
  analytics->LogAdImpression(impression);
  ASSERT_EQ(reports->impressions.size(), 1u);
  // The impression was logged without parameters and its hook failed before adding one, so the
  // logger gets an empty object.
  EXPECT_EQ(reports->impressions[0], nlohmann::json::object());
  // The broken hook does not stop the counting either: one impression, one count.
  EXPECT_EQ(analytics->ComboTracker().GetCount(AnalyticsManager::AdImpressionEventName), 1);
}

TEST_F(LoggersTest, ProgressGoesToTheStatsLoggerUnderItsOwnKey) {
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  stats_->signedIn = true;
  // "currentProgress" starts at 0, so the 3 found after the call proves that an existing value is
  // overwritten, not kept.
  nlohmann::ordered_json parameters = {{"stage_name", "first"}, {"currentProgress", 0}};
  analytics->LogGameProgress(3, &parameters);
  EXPECT_EQ(parameters["currentProgress"], 3);  // the caller's map keeps the value
  EXPECT_EQ(parameters["stage_name"], "first");
  // The map is optional. Without one the progress is still recorded, under the same event name.
  analytics->LogGameProgress(4);
  EXPECT_EQ(stats_->recorded, (std::vector<std::string>{"progressUpdate", "progressUpdate"}));
  // Detaches the statistics logger. The player is still signed in, so the unchanged count of 2
  // comes from the missing logger.
  analytics->SetGameStatsLogger(nullptr);
  analytics->LogGameProgress(5);  // no statistics logger: nothing
  EXPECT_EQ(stats_->recorded.size(), 2u);
}

// Logger that fails on each event; it is placed between two recording loggers to show how far an
// event travels.
class Throwing : public IAnalyticsLogger {
 public:
  void LogEvent(const std::string&, const nlohmann::json&) override {
    throw std::runtime_error("broken");
  }
};

TEST_F(LoggersTest, TheAggregateCallsEachLoggerOnceInOrderAndStopsAtAFailure) {
  auto first = New<ads_testing::RecordingLogger>();
  auto last = New<ads_testing::RecordingLogger>();
  // The same logger is given twice but kept once: event "a" reaches `first` one time, not two.
  AggregatedAnalyticsLogger all({first, first});
  all.RegisterLogger(last);
  all.LogEvent("a", {});
  EXPECT_EQ(first->events.size(), 1u);
  EXPECT_EQ(last->events.size(), 1u);

  EXPECT_TRUE(all.UnregisterLogger(last));
  // The return value says whether the logger was registered, so a second removal reports false and
  // does not throw.
  EXPECT_FALSE(all.UnregisterLogger(last));
  all.RegisterLogger(New<Throwing>());
  // Registered again after the failing logger, which makes the order first, Throwing, last. Event
  // "b" takes `first` to 2 events, then the exception leaves LogEvent and `last` stays at 1.
  all.RegisterLogger(last);
  EXPECT_THROW(all.LogEvent("b", {}), std::runtime_error);
  EXPECT_EQ(first->events.size(), 2u);
  EXPECT_EQ(last->events.size(), 1u) << "not reached after the failure";

  // The arguments after the event name are alternating keys and values. "b" has no value, so the
  // call throws before the logger is reached and its count stays at 2.
  EXPECT_THROW(IAnalyticsLoggerExtensions::LogEvent(*first, "c", "a", 1, {"b"}), std::logic_error);
  EXPECT_EQ(first->events.size(), 2u);
  // Key "a" comes twice, first with 1 and then with 3. The later value wins.
  IAnalyticsLoggerExtensions::LogEvent(*first, "c", "a", 1, {"b", 2, "a", 3});
  EXPECT_EQ(first->events.back().attributes, (nlohmann::json{{"a", 3}, {"b", 2}}));
}

TEST(DebugAnalyticsLogger, WritesEachCallAsText) {
  EXPECT_EQ(DebugAnalyticsLogger::EventText("race", {{"mode", "drag"}, {"place", 1}}),
            "Event 'race' {\n  mode = drag,\n  place = 1,\n}");
  // The first balance map is printed as a nested block, indented one step further; the empty
  // second one leaves no line at all.
  EXPECT_EQ(DebugAnalyticsLogger::SpendText("gold", 25, "shop", "crate", {{"funds", 10}}, {}),
            "spend_virtual_currency {\n  currency_name = gold,\n  item_value = 25,\n"
            "  item_group = shop,\n  item_name = crate,\n  balance = {\n    funds = 10,\n  },\n}");
  // The second field, false here, has no line in the expected text, and the empty parameters add
  // none either.
  StoreProduct product{"pack", false, "Pack", "$1.99", "USD", "t1"};
  EXPECT_EQ(DebugAnalyticsLogger::InAppPurchaseText(product, {}),
            "InAppPurchase {\n  id = pack,\n  title = Pack,\n  price = $1.99,\n"
            "  currency = USD,\n  transactionId = t1,\n}");
  AdImpressionData impression;
  impression.AdPlatform = "mediation";
  impression.Revenue = 0.5;
  std::string text = DebugAnalyticsLogger::AdImpressionText(impression, {{"extra", "x"}});
  // rfind with position 0 can match only at the very start, so this is a prefix check. The fields
  // between the head and the tail are not pinned down.
  EXPECT_EQ(text.rfind("AdImpression {\n  AdPlatform = mediation,\n", 0), 0u) << text;
  EXPECT_NE(text.find("  Revenue = 0.5,\n"), std::string::npos) << text;
  // The closing brace is part of the search text, which proves that extra parameters come after
  // the impression's own fields.
  EXPECT_NE(text.find("  extra = x,\n}"), std::string::npos) << text;
}

// Attribution service with two separate steps to readiness: the start callback, held in
// pendingStart, and the `initialized` flag, which is polled. A test can therefore stop between
// "started" and "initialized".
class ScriptedAttribution : public platform::InstallAttribution {
 public:
  std::function<void(bool)> pendingStart;
  bool initialized = false;
  std::vector<std::string> events;
  std::vector<platform::AttributionAdRevenue> revenues;
  std::vector<std::string> purchases;
  // Handed over by the code under test. Calling it plays the part of the service delivering an
  // attribution, and it may be called repeatedly.
  std::function<void(const nlohmann::ordered_json&)> callback;
  void Start(std::function<void(bool)> done) override { pendingStart = std::move(done); }
  bool IsInitialized() override { return initialized; }
  void LogEvent(const std::string& name, const nlohmann::json&) override { events.push_back(name); }
  void LogPurchase(const std::string& id, const std::string&, const std::string&,
                   const nlohmann::json&, bool) override {
    purchases.push_back(id);
  }
  void LogAdRevenue(const platform::AttributionAdRevenue& r) override { revenues.push_back(r); }
  void SetCustomUserId(const std::string&) override {}
  void SetGlobalProperty(const std::string&, const std::string&) override {}
  void SetDeviceAttributionCallback(std::function<void(const nlohmann::ordered_json&)> c) override {
    callback = std::move(c);
  }
};

// Adds the attribution service to the Firebase and statistics fakes, since attribution data is
// also passed on as Firebase user properties.
class AttributionLoggerTest : public LoggersTest {
 protected:
  void SetUp() override {
    LoggersTest::SetUp();
    auto sdk = std::make_unique<ScriptedAttribution>();
    attribution_ = sdk.get();
    previous_ = platform::Installed<platform::InstallAttribution>::Install(std::move(sdk));
    // StartSdk is static, so whether the service was started is not tied to one logger. Without
    // this reset a new logger would see the outcome of an earlier test.
    SingularAnalyticsLogger::ResetSdkStateForTests();
  }
  void TearDown() override {
    // Done while the fake is still installed; the next line destroys it, and attribution_ is
    // dangling from then on.
    SingularAnalyticsLogger::ResetSdkStateForTests();
    platform::Installed<platform::InstallAttribution>::Install(std::move(previous_));
    LoggersTest::TearDown();
  }
  // Fires one application update by hand. The attribution logger sends its waiting events from
  // there, so nothing queued moves without it.
  void Frame() { DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnUpdate.Fire(0.016f); }
  ScriptedAttribution* attribution_ = nullptr;
  std::unique_ptr<platform::InstallAttribution> previous_;
};

TEST_F(AttributionLoggerTest, EventsWaitInOrderForTheServiceAndRevenueDoesNot) {
  auto logger = New<SingularAnalyticsLogger>();
  // Only requests the start. The service's reply sits in pendingStart until the test calls it.
  SingularAnalyticsLogger::StartSdk();
  logger->LogEvent("first", nullptr);
  logger->LogSpendVirtualCurrency("gold", 5, "shop", "crate", {}, {});
  AdImpressionData impression;
  impression.AdPlatform = "mediation";
  // An empty currency is reported as "USD", and a revenue that was never set is reported as 0.
  impression.Currency.clear();
  impression.AdUnitName = "race_end";
  logger->LogAdImpression(impression, {{"extra", 1}});
  ASSERT_EQ(attribution_->revenues.size(), 1u) << "revenue is not held";
  EXPECT_EQ(attribution_->revenues[0].currency, "USD");
  EXPECT_EQ(attribution_->revenues[0].revenue, 0);
  EXPECT_EQ(attribution_->revenues[0].adUnitName, "race_end");
  EXPECT_EQ(attribution_->revenues[0].parameters.at("extra"), 1);
  StoreProduct subscription{"vip", true, "VIP", "$4.99", "USD", "t"};
  // The second product field marks this one as a subscription, so with the flag on its purchase is
  // not reported.
  logger->IgnoreSubscriptionIapEvents = true;
  logger->LogInAppPurchase(subscription, {}, false);
  EXPECT_TRUE(attribution_->purchases.empty());

  attribution_->pendingStart(true);
  Frame();
  EXPECT_TRUE(attribution_->events.empty()) << "started, not yet initialized";
  attribution_->initialized = true;
  // Logged with the service ready but the queue not yet flushed. Sending it directly would place
  // it before "first".
  logger->LogEvent("late", nullptr);  // behind the queue, not before it
  Frame();
  EXPECT_EQ(attribution_->events,
            (std::vector<std::string>{"first", "spend_virtual_currency", "late"}));
  // The queue is empty by now, so this event needs no update.
  logger->LogEvent("now", nullptr);
  EXPECT_EQ(attribution_->events.back(), "now");
}

TEST_F(AttributionLoggerTest, WhereTheServiceCannotRunNothingWaits) {
  auto logger = New<SingularAnalyticsLogger>();
  // Five more than the queue holds, so the check below fails if the limit is not applied.
  for (size_t i = 0; i < SingularAnalyticsLogger::MaxQueuedBeforeStart + 5; ++i)
    logger->LogEvent("e", nullptr);
  EXPECT_EQ(logger->QueuedCount(), SingularAnalyticsLogger::MaxQueuedBeforeStart)
      << "never started: only the newest are kept";
  SingularAnalyticsLogger::StartSdk();
  // The service reports that it cannot start. After the next update the queue is empty, and
  // although its events were given up, none was sent.
  attribution_->pendingStart(false);
  Frame();
  EXPECT_EQ(logger->QueuedCount(), 0u);
  // Logged after the refusal: it is not queued, since nothing would ever send it.
  logger->LogEvent("e", nullptr);
  EXPECT_EQ(logger->QueuedCount(), 0u);
  EXPECT_TRUE(attribution_->events.empty());
}

TEST_F(AttributionLoggerTest, AttributionBecomesPrefixedUserPropertiesAndReachesHandlers) {
  auto logger = New<SingularAnalyticsLogger>();
  FirebaseInitializer::Instance().InitializeAsync();
  // Firebase answers first, so user properties reach the SDK during the attribution callback
  // instead of waiting.
  sdk_->Answer();
  ASSERT_TRUE(attribution_->callback);
  // Three values in, two kept: "video" as it is, 0.25 as the text "0.25", and the empty campaign
  // left out. Each kept key gains the "sin_" prefix.
  attribution_->callback({{"network", "video"}, {"campaign", ""}, {"cost", 0.25}});
  EXPECT_TRUE(logger->AttributionReceived());
  EXPECT_EQ(logger->Attribution(),
            (std::map<std::string, std::string>{{"sin_network", "video"}, {"sin_cost", "0.25"}}));
  EXPECT_EQ(sdk_->properties.at("sin_network"), "video");
  EXPECT_FALSE(sdk_->properties.contains("sin_campaign")) << "empty values are skipped";
  std::map<std::string, std::string> heard;
  // The handler captures `heard` by reference, so it has to be removed by this id before `heard`
  // goes out of scope if more attributions can follow.
  const int32_t id = logger->AddAttributionReceivedHandler([&](const auto& a) { heard = a; });
  EXPECT_EQ(heard.size(), 2u) << "a late handler hears it at once";
  // A later attribution adds to the one kept; a removed handler hears no more.
  attribution_->callback({{"network", "search"}, {"campaign", "winter"}});
  // The network is replaced, the campaign is added and the cost survives from the first delivery,
  // although the second did not mention it.
  EXPECT_EQ(heard.at("sin_network"), "search");
  EXPECT_EQ(heard.at("sin_campaign"), "winter");
  EXPECT_EQ(heard.at("sin_cost"), "0.25");
  logger->RemoveAttributionReceivedHandler(id);
  heard.clear();
  attribution_->callback({{"network", "social"}});
  EXPECT_TRUE(heard.empty());
  // Removing a handler does not stop the logger from updating its own copy.
  EXPECT_EQ(logger->Attribution().at("sin_network"), "social");
}

// The handler can be tested without fixtures, because both of its effects are callbacks passed to
// the constructor.
TEST(SingularAttributionToFirebaseHandler, NeedsAPropertyHandlerAndCompletesOnlyAWholeMap) {
  try {
    SingularAttributionToFirebaseHandler missing({});
    ADD_FAILURE() << "made without a property handler";
  } catch (const std::invalid_argument& e) {
    // The exception text is the name of the missing argument.
    EXPECT_STREQ(e.what(), "setUserProperty");
  }
  std::vector<std::string> set;
  int completed = 0;
  SingularAttributionToFirebaseHandler handler(
      [&](const std::string& name, const std::string& value) {
        // Makes one chosen value fail, in order to stop a pass halfway.
        if (value == "boom") throw std::runtime_error("the property cannot be set");
        set.push_back(name + "=" + value);
      },
      [&] { ++completed; });
  handler.OnSingularDeviceAttributionCallback(nullptr);
  EXPECT_EQ(completed, 0) << "no map, nothing";
  // The null entry is skipped and the number becomes text, so three entries set two properties. A
  // skipped entry does not stop the map from counting as complete.
  handler.OnSingularDeviceAttributionCallback({{"network", "video"}, {"none", nullptr}, {"n", 2}});
  EXPECT_EQ(set, (std::vector<std::string>{"sin_network=video", "sin_n=2"}));
  EXPECT_EQ(completed, 1);
  // Entries are taken in the order given: "bad" fails first and "after" is not reached. Sorted
  // keys would have set "after" before the failure and made the size 3. The exception is kept
  // inside the call.
  handler.OnSingularDeviceAttributionCallback({{"bad", "boom"}, {"after", "x"}});
  EXPECT_EQ(set.size(), 2u) << "the failure ends the pass";
  EXPECT_EQ(completed, 1) << "and nobody is told of a partial map";
}

TEST_F(AttributionLoggerTest, ADisposedManagerLeavesItsWaitingAttributionEventsUnsent) {
  // This pointer keeps the object alive after it is replaced, so the test shows the effect of
  // disposal and not of destruction.
  auto disposed = DependencyInjector::Resolve<AnalyticsManager>();
  SingularAnalyticsLogger::StartSdk();
  // Started but not initialized, which makes the manager's attribution logger hold the event
  // below.
  attribution_->pendingStart(true);
  disposed->LogEvent("queued", nlohmann::json::object());
  Frame();
  EXPECT_TRUE(attribution_->events.empty()) << "the service is not initialized yet";
  DependencyInjector::ReplaceComponent<AnalyticsManager>(New<AnalyticsManager>());
  // The service becomes ready only after the replacement. The update that follows would have sent
  // the event if the old logger were still listening.
  attribution_->initialized = true;
  Frame();
  EXPECT_TRUE(attribution_->events.empty()) << "the disposed manager's dispatch ended";
}

}  // namespace
