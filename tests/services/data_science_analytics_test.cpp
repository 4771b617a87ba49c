/*
 * Exercises DataScienceAnalytics with its clock and its posting replaced: events travel through
 * AnalyticsManager to a Recorder, while error reports end up in posted. Two independent clocks
 * drive the limits, server time from ClockSettings for events of one name and TestAnalytics::clock
 * for repeated errors. SetUp puts the settings and the manager into the Injector before a test
 * uses the analytics object, and picks a host tag under which tracking is available.
 */
#include "services/data_science_analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "core/options.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "services/analytics_manager.h"
#include "wire/Config.h"

namespace {

class ClockSettings : public Settings {
 public:
  // In milliseconds: adding 1000 moves server_timestamp from 1700000000 to 1700000001.
  int64_t now = 1'700'000'000'000;
  int64_t CurrentServerTime() const override { return now; }
};

class Recorder : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
};

// Error reports are kept instead of posted, on a clock the test moves.
class TestAnalytics : public DataScienceAnalytics {
 public:
  double clock = 100;
  std::vector<nlohmann::ordered_json> posted;

 protected:
  double RealTime() const override { return clock; }
  void PostRequest(const nlohmann::ordered_json& record) override { posted.push_back(record); }
};

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    // The host tag is shared by the whole process, so it is saved here and put back in TearDown
    // for the tests that follow.
    previousTag = Options::HostTag();
    Options::SetHostTag("QA");
    settings = New<ClockSettings>();
    Injector::ReplaceComponent<Settings>(settings);
    manager = New<AnalyticsManager>();
    Injector::ReplaceComponent<AnalyticsManager>(manager);
    recorder = New<Recorder>();
    manager->AddLogger(recorder);
    analytics = New<TestAnalytics>();
  }
  void TearDown() override {
    Options::SetHostTag(previousTag);
    Injector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }
  // One folder for the suite: saved preferences keep the folder they were first opened in.
  static void SetUpTestSuite() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/strevo-analytics-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  static void TearDownTestSuite() {
    // With an error code remove_all reports a failure instead of throwing, so a leftover folder
    // does not fail the suite.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  static inline std::filesystem::path folder_;
  // An event that keeps to the once-a-second limit, as the typed events do.
  void TrackLimited(const std::string& name) {
    if (!analytics->IsEventTrackingAvailable(name)) return;
    auto a = analytics->CreateAttributesWithCommonData();
    // The saved second is what the next availability check for this name goes by, so it is stored
    // under the same name that is tracked.
    analytics->SaveEventTimestamp(name, settings->CurrentServerTimestamp());
    analytics->Track(name, a);
  }
  std::string previousTag;
  Ptr<ClockSettings> settings;
  Ptr<AnalyticsManager> manager;
  Ptr<Recorder> recorder;
  Ptr<TestAnalytics> analytics;
};

TEST_F(AnalyticsTest, OneEventOfANamePerServerSecond) {
  TrackLimited("race_start");
  TrackLimited("race_start");
  TrackLimited("race_finish");
  // Until here the second race_start has been dropped, while race_finish passed because the limit
  // is kept per name. One second later race_start passes again, which makes three events out of
  // four calls.
  settings->now += 1000;
  TrackLimited("race_start");
  ASSERT_EQ(recorder->events.size(), 3u);
  EXPECT_EQ(recorder->events[0].first, "race_start");
  EXPECT_EQ(recorder->events[1].first, "race_finish");
  EXPECT_EQ(recorder->events[2].second["server_timestamp"], "1700000001");
  EXPECT_FALSE(recorder->events[0].second.contains("user_id"));  // no profile
}

TEST_F(AnalyticsTest, AvailabilityByHostTagAndServerConfiguration) {
  EXPECT_EQ(DataScienceAnalytics::TopicName(), "stv_1.3_dev");
  Options::SetHostTag("LIVE");
  EXPECT_EQ(DataScienceAnalytics::TopicName(), "stv_1.3");
  EXPECT_TRUE(analytics->IsAnalyticsAvaliable());

  auto record = New<wire::Config>();
  settings->Config()->Update(record);
  EXPECT_TRUE(analytics->IsAnalyticsAvaliable());  // the field is absent
  record->SetDsAnalytiscEnabled(false);
  settings->Config()->Update(record);
  EXPECT_FALSE(analytics->IsAnalyticsAvaliable());

  // A new record without the field lifts the server's switch-off, so the next refusal can come
  // only from the host tag.
  settings->Config()->Update(New<wire::Config>());
  Options::SetHostTag("OFFLINE");
  EXPECT_FALSE(analytics->IsAnalyticsAvaliable());
  TrackLimited("race_start");
  analytics->LogError("boom", "");
  EXPECT_TRUE(recorder->events.empty());
  EXPECT_TRUE(analytics->posted.empty());
}

TEST_F(AnalyticsTest, RepeatedErrorsAreLimited) {
  // Seven calls 0.1 apart give four reports: the first is plain, the next three carry
  // repeating_error, and the last three are dropped.
  for (int i = 0; i < 7; ++i) {
    analytics->LogError("boom", "at Race.Start");
    analytics->clock += 0.1;
  }
  ASSERT_EQ(analytics->posted.size(), 4u);
  EXPECT_FALSE(analytics->posted[0].contains("repeating_error"));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(analytics->posted[i]["repeating_error"], "true");
  EXPECT_EQ(analytics->posted[0]["stack_trace"], "at Race.Start");

  analytics->LogError("other", "");  // a different error is not held back
  EXPECT_EQ(analytics->posted.size(), 5u);
  // An empty stack trace leaves the field out of the record altogether.
  EXPECT_FALSE(analytics->posted[4].contains("stack_trace"));

  // The last "boom" came at about 100.6 and the clock now reaches about 101.7, a gap of roughly
  // 1.1.
  analytics->clock += 1.0;  // a pause ends the repeat
  analytics->LogError("boom", "at Race.Start");
  ASSERT_EQ(analytics->posted.size(), 6u);
  EXPECT_FALSE(analytics->posted[5].contains("repeating_error"));
}

TEST_F(AnalyticsTest, SessionIdTextAndLogLine) {
  // The explicit length is needed because the text holds a zero byte, which would otherwise end it
  // after two bytes. Each byte becomes two lowercase digits, so 0x01 gives "01".
  EXPECT_EQ(analytics->ConvertSessionIdToHexString(std::string("\x01\xab\x00\xff", 4)), "01ab00ff");
  // Sixteen bytes would make 32 digits, but the text stops at 20, which covers the first ten
  // bytes.
  EXPECT_EQ(analytics->ConvertSessionIdToHexString(std::string(16, '\x10')).size(), 20u);

  EventAttributes a;
  a.Add("session_id", "01ab00ff").Add("count", 3).Add("zero", 0).Add("off", false);
  a.Add("none", static_cast<const char*>(nullptr));
  // The line hides the session id's value and leaves out the zero, false and null attributes, so
  // of the five only two appear.
  EXPECT_EQ(DataScienceAnalytics::TrackableEventLine("e", a),
            "STV Track event id: e | Attributes: session_id, ***; count, 3; ");
  analytics->Track("e", a);
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].second["session_id"], "01ab00ff");  // uploaded as it is
}

}  // namespace
