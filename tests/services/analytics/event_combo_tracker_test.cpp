/*
 * Checks that event counts turn into finished combos and that the counts survive a trip through a
 * JSON file. The first tests drive the tracker directly: counts and properties go in, finished
 * combos come out, and loads run either in the constructor or on a worker. The saving tests follow
 * a change from memory to disk, where a change marks the tracker as saving, the next runtime frame
 * lets the write go ahead, and Drain waits for it before the file is read. The last test runs the
 * same rules through the analytics manager, with combos taken from remote config.
 */
#include "services/analytics/event_combo_tracker.h"

#include <gtest/gtest.h>

#include <fstream>

#include "ads/ads_test_support.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "platform/temp_folder.h"
#include "platform/thread_pool.h"

namespace {

// Returns the whole file unparsed, so expectations can compare the exact JSON text. A missing file
// reads as an empty string, so it shows up as a mismatch.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EventComboTracker, CombosFinishOnceEveryThresholdIsMet) {
  EventComboTracker tracker;
  tracker.KnownCombos = EventComboTracker::Combos{
      {"racer", {{"race_start", 3}, {"LifetimeRevenue", 0.5}}},
      {"anyone", {}},
      {"free", {{"race_start", 0}}},
      {"race_finish", {{"race_start", 1}}},  // an event of that name was logged already
  };
  tracker.IncrementCount("race_finish");
  tracker.IncrementCount("race_start");
  tracker.IncrementCount("race_start");
  tracker.SetPropertyValue(EventComboTracker::TrackedProperty::LifetimeRevenue, 1.0);
  // With race_start at 2, racer still lacks one start although its revenue of 1.0 passes 0.5. A
  // combo with no conditions counts as met, and so does a threshold of 0. The race_finish combo
  // meets its threshold too, but the count under its own name keeps it out.
  EXPECT_EQ(tracker.GetFinishedCombos(), (std::vector<std::string>{"anyone", "free"}));
  tracker.MarkComboAsFinished("anyone");
  tracker.MarkComboAsFinished("free");
  tracker.IncrementCount("race_start");
  // The third start completes racer. The two combos marked above no longer appear, though their
  // conditions still hold.
  EXPECT_EQ(tracker.GetFinishedCombos(), (std::vector<std::string>{"racer"}));
  tracker.MarkComboAsFinished("racer");
  // Reported combos stay reported whatever the new rules say.
  tracker.KnownCombos = EventComboTracker::Combos{{"racer", {{"race_start", 1}}}};
  // race_start stands at 3, above the new threshold of 1, so only the earlier mark keeps racer
  // out.
  EXPECT_TRUE(tracker.GetFinishedCombos().empty());

  // A property is replaced, not added to.
  tracker.SetPropertyValue(EventComboTracker::TrackedProperty::LifetimeRevenue, 0.7);
  EXPECT_DOUBLE_EQ(tracker.GetPropertyValue(EventComboTracker::TrackedProperty::LifetimeRevenue),
                   0.7);
  EXPECT_EQ(tracker.GetCount("unknown"), 0);
}

TEST(EventComboTracker, ALoadOnAWorkerReplacesTheCountsAndACancelledOneEmptiesThem) {
  testing_support::TempFolder folder;
  auto path = folder / "counts.data";
  std::ofstream(path) << R"({"race_start":2.0})";
  // One worker is essential: tasks then run one after another, so waiting for an empty task
  // submitted after the load means the load has already run.
  platform::ThreadPool pool(1);
  auto tracker = New<EventComboTracker>(std::map<std::string, double>{{"old", 5}}, path.string());
  CancellationSource source;
  auto load = tracker->LoadAsync(source.GetToken(), pool);
  pool.Submit([] {}).wait();
  ASSERT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Result());
  EXPECT_EQ(tracker->EventCount(), (std::map<std::string, double>{{"race_start", 2}}));

  std::vector<LogLevel> lines;
  const int observer =
      LogSink::AddObserver([&](LogLevel level, std::string_view) { lines.push_back(level); });
  // Cancelling before the load is requested makes the outcome independent of timing, as the worker
  // can only meet a token that is already cancelled.
  source.Cancel();
  load = tracker->LoadAsync(source.GetToken(), pool);
  pool.Submit([] {}).wait();
  ASSERT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Result()) << "cancelled, not failed";
  EXPECT_TRUE(tracker->EventCount().empty()) << "never the counts from before";
  EXPECT_TRUE(lines.empty()) << "a cancellation is not logged";
  LogSink::RemoveObserver(observer);
}

TEST(EventComboTracker, CountFileReadsNumbersAndABadFileStartsEmpty) {
  testing_support::TempFolder folder;
  auto path = folder / "counts.data";
  std::ofstream(path) << R"({"race_start":2.0,"LifetimeRevenue":0.25})";
  EventComboTracker loaded(path.string(), true);
  EXPECT_EQ(loaded.GetCount("race_start"), 2);
  // A property name in the file is read back like an event count, and fractions are kept.
  EXPECT_DOUBLE_EQ(loaded.GetCount("LifetimeRevenue"), 0.25);

  std::ofstream(path) << "not json";
  std::vector<LogLevel> lines;
  const int observer =
      LogSink::AddObserver([&](LogLevel level, std::string_view) { lines.push_back(level); });
  EventComboTracker broken(path.string(), true);
  // The observer writes to a local vector by reference, so it has to be removed before that vector
  // goes out of scope.
  LogSink::RemoveObserver(observer);
  EXPECT_TRUE(broken.EventCount().empty());
  // One warning: an error line would raise the technical-error alert over a file the player
  // can do nothing about.
  EXPECT_EQ(lines, std::vector<LogLevel>{LogLevel::Warning});
  // Whole counts are written with a decimal part, so 3 becomes 3.0. The file comparisons in the
  // saving tests rely on this form.
  EXPECT_EQ(EventComboTracker::Serialize({{"a", 3}, {"b", 0.5}}), R"({"a":3.0,"b":0.5})");
}

TEST(EventComboTracker, ChangesOfOneFrameAreWrittenTogether) {
  testing_support::TempFolder folder;
  auto path = folder / "counts.data";
  Runtime runtime;
  runtime.NewScene("Counts");
  auto tracker = New<EventComboTracker>(path.string(), false);
  for (int i = 0; i < 5; ++i) tracker->IncrementCount("race_start");
  // The saving state begins with the change itself, before anything reaches the disk.
  EXPECT_TRUE(tracker->IsSavingFile());
  EXPECT_FALSE(std::filesystem::exists(path)) << "nothing is written before the next frame";
  runtime.Frame();
  ASSERT_TRUE(tracker->Drain(std::chrono::seconds(5)));
  // Five increments in one frame give one write holding the final total of 5.
  EXPECT_EQ(tracker->WriteCount(), 1);
  EXPECT_EQ(ReadAll(path), R"({"race_start":5.0})");
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));

  // Clearing writes nothing; the next change writes the small table.
  tracker->Clear();
  runtime.Frame();
  ASSERT_TRUE(tracker->Drain(std::chrono::seconds(5)));
  // The old total is still on disk although the table in memory is empty, so the file lags behind
  // until another change.
  EXPECT_EQ(ReadAll(path), R"({"race_start":5.0})");
  tracker->IncrementCount("race_finish");
  runtime.Frame();
  ASSERT_TRUE(tracker->Drain(std::chrono::seconds(5)));
  // The count goes from 1 to 2 over two further frames, which shows that the frame after Clear
  // added no write.
  EXPECT_EQ(tracker->WriteCount(), 2);
  EXPECT_EQ(ReadAll(path), R"({"race_finish":1.0})");
}

TEST(EventComboTracker, AFileThatCannotBeWrittenKeepsTheCountsAndTheNextChangeTriesAgain) {
  testing_support::TempFolder folder;
  auto path = folder / "counts.data";
  // A folder where the file should be: every write fails.
  std::filesystem::create_directory(path);
  Runtime runtime;
  runtime.NewScene("Counts");
  auto tracker = New<EventComboTracker>(path.string(), false);
  std::vector<LogLevel> lines;
  const int observer = LogSink::AddObserver([&](LogLevel level, std::string_view) {
    // Lower levels are ignored, so ordinary log output cannot satisfy the check for a logged
    // failure.
    if (level >= LogLevel::Warning) lines.push_back(level);
  });
  tracker->IncrementCount("race_start");
  runtime.Frame();
  ASSERT_TRUE(tracker->Drain(std::chrono::seconds(5)));
  LogSink::RemoveObserver(observer);
  EXPECT_EQ(tracker->WriteCount(), 0);
  // The saving state ends after a failed write as well, and the failure does not add to
  // WriteCount.
  EXPECT_FALSE(tracker->IsSavingFile());
  EXPECT_FALSE(lines.empty()) << "the failed write is logged";
  EXPECT_EQ(tracker->GetCount("race_start"), 1);

  // Once the place is free again, the next change writes the whole table.
  std::filesystem::remove(path);
  tracker->IncrementCount("race_start");
  runtime.Frame();
  ASSERT_TRUE(tracker->Drain(std::chrono::seconds(5)));
  EXPECT_EQ(tracker->WriteCount(), 1);
  // The 2 is the increment whose write failed plus the new one, so nothing counted during the
  // failure is lost.
  EXPECT_EQ(ReadAll(path), R"({"race_start":2.0})");
}

class AnalyticsCombosTest : public ads_testing::AdsTest {};

TEST_F(AnalyticsCombosTest, TheManagerLogsAFinishedComboOnceAndCountsIt) {
  // The rules form a chain: three_races needs three starts, and two_combos needs three_races
  // itself to have been logged once.
  SetRemote({{"AnalyticsEventComboRules",
              {{"three_races", {{"race_start", 3}}}, {"two_combos", {{"three_races", 1}}}}}});
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  analytics->InitializeWithRemoteConfigAsync(remote_);
  for (int i = 0; i < 4; ++i) analytics->LogEvent("race_start", nlohmann::json::object());
  // The third start finishes three_races, whose own count of 1 then finishes two_combos, both
  // before the fourth start is logged. That fourth start meets the threshold again but adds only
  // itself.
  EXPECT_EQ(logger_->Names(),
            (std::vector<std::string>{"race_start", "race_start", "race_start", "three_races",
                                      "two_combos", "race_start"}));
  EXPECT_EQ(analytics->ComboTracker().GetCount("three_races"), 1);
  analytics->ComboTracker().Drain(std::chrono::seconds(5));
  EXPECT_TRUE(std::filesystem::exists(AnalyticsManager::DefaultEventComboSaveFilePath()));
}

}  // namespace
