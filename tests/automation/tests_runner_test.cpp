/*
 * Drives the scenario runner from GoogleTest and checks what it makes of each kind of ending. A
 * small fixture is registered as real scenarios, Run plays those that a filter selects, and the
 * tests then read the in-memory reports, the exit status and the files under test-report. The
 * table of expected results is matched by position, so registration order and table must change
 * together. The last tests need no run: they call the filter matching and the report formatting
 * directly.
 */
#include "automation/tests_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/automation_runner.h"
#include "automation/test_registry.h"
#include "automation/ui_test.h"
#include "core/fake_activity.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_resources.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "support/runner_fixture.h"
#include "ui/device_services.h"

namespace fs = std::filesystem;

// Begins a memory clean when its object is destroyed, so a scenario only has to leave the object
// behind for the clean to start after its own last frame.
class CleansOnDestroy : public Component {
  REFLECTED;

 protected:
  void OnDestroy() override { DependencyInjector::Resolve<MemoryCleaner>()->CleanMemory(); }
};
REFLECT(CleansOnDestroy, Component);

// Scenarios that end each way a scenario can end.
class AutomationSelfTest : public UITest {
  REFLECTED;

 public:
  Routine Passes() {
    // The counter lives in the mutable lambda, so the condition holds at its third evaluation: 1
    // and 2 are not above 2, 3 is.
    co_await WaitFor(New<Predicate>("two frames", [n = 0]() mutable { return ++n > 2; }));
  }
  Routine LogsAnError() {
    co_await NextFrame{};
    Log::Error("the garage lost a wheel");
    // The scenario itself never fails. The pause keeps it running after the error, and the
    // expected failure message is the logged line.
    co_await Seconds{5};
  }
  Routine Throws() {
    co_await NextFrame{};
    Check(1 + 1 == 3, "arithmetic");
  }
  Routine WaitTimesOut() { co_await WaitFor(New<ObjectAppeared>("Canvas/NoSuchScreen")); }
  Routine Freezes() {
    // WaitUntil is used here instead of WaitFor: it ends with the runner's "FREEZ!" and not with a
    // wait's "Operation timed out".
    co_await WaitUntil{[] { return false; }};
  }
  Routine WarnsOnly() {
    Log::Warning("a warning is no failure");
    co_await NextFrame{};
  }
  Routine MissesAText() {
    // The same key is logged twice and a picture once, which makes three warnings but two distinct
    // missing references.
    for (int i = 0; i < 2; ++i) Log::Warning("Localization key not found 'labelNoSuchText'");
    Log::Warning("UiPictures: picture 'icons/none' not found");
    co_await NextFrame{};
  }
  // The runner's tidying after this test starts a memory clean, and then takes away the object
  // the clean's routine runs on.
  Routine EndsWithACleanUnderWay() {
    SceneObject::Create("Cleans-On-Destroy")->AddComponent<CleansOnDestroy>();
    co_await NextFrame{};
  }
  // Has to run straight after the scenario above, because it shows that a clean cut short there
  // does not spoil the next test.
  Routine AfterACleanItPasses() { co_await NextFrame{}; }
};

REFLECT(AutomationSelfTest, UITest);
// Registers the scenarios with the runner. The reports come back in the order listed here.
UI_TEST_FIXTURE(AutomationSelfTest)
UI_TESTS(AutomationSelfTest, Passes, LogsAnError, Throws, WaitTimesOut, Freezes, WarnsOnly,
         MissesAText, EndsWithACleanUnderWay, AfterACleanItPasses)

namespace {

using TestsRunnerTest = testing_support::RunnerTest;

TEST_F(TestsRunnerTest, ErrorsExceptionsTimeOutsAndFreezesFailTheirTestOnly) {
  // The trailing dot ends the fixture's name, so all nine scenarios are selected.
  auto runner = Run("AutomationSelfTest.", 30);
  ASSERT_EQ(runner->TestReports().size(), 2u);
  const auto& reports = runner->TestReports()[0].reports;
  struct Case {
    const char* name;
    bool failed;
    const char* message;
  };
  // One row for each registered scenario, in the same order; the message is a fragment that the
  // failure must contain.
  const Case cases[] = {
      {"Passes", false, ""},
      {"LogsAnError", true, "the garage lost a wheel"},
      {"Throws", true, "Check failed: arithmetic"},
      {"WaitTimesOut", true, "Operation timed out: ObjectAppeared(Canvas/NoSuchScreen)"},
      {"Freezes", true, "FREEZ!"},
      {"WarnsOnly", false, ""},
      {"MissesAText", false, ""},
      {"EndsWithACleanUnderWay", false, ""},
      {"AfterACleanItPasses", false, ""},
  };
  // A fatal assertion, since the loop below indexes both lists with the same counter.
  ASSERT_EQ(reports.size(), std::size(cases));
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(reports[i].Name, std::string("AutomationSelfTest.") + cases[i].name);
    EXPECT_EQ(reports[i].Failed(), cases[i].failed);
    // FailedMessage is optional and is dereferenced only for rows that expect a failure.
    if (cases[i].failed) {
      EXPECT_NE(reports[i].FailedMessage->find(cases[i].message), std::string::npos)
          << *reports[i].FailedMessage;
    }
  }
  // The failure names the scenario and its source line.
  EXPECT_NE(reports[3].FailedMessage->find("AutomationSelfTest.WaitTimesOut at tests_runner_test"),
            std::string::npos);
  EXPECT_EQ(AutomationRunner::ExitStatus(*runner), 1);

  // Missing references fail one test of their own at the end, each counted once.
  const auto& missing = runner->TestReports()[1];
  EXPECT_EQ(missing.fullName, "MissingReferences");
  ASSERT_EQ(missing.reports.size(), 1u);
  EXPECT_EQ(missing.reports[0].FailedMessage, "FAILED with 2 missing references");
  std::string missingLog = Read("test-report/TEST-MissingReferencesTest.out");
  // The heading's position is kept so that the next search begins there and cannot be met by the
  // same warning earlier in the log.
  size_t section = missingLog.find("----------------> Missing Localizations:\n");
  ASSERT_NE(section, std::string::npos) << missingLog;
  EXPECT_NE(missingLog.find("Localization key not found 'labelNoSuchText' | Scene: ", section),
            std::string::npos)
      << missingLog;
  EXPECT_NE(missingLog.find("Current Test: AutomationSelfTest.MissesAText"), std::string::npos);
  EXPECT_NE(Read("test-report/TEST-MissingReferences.xml").find("FAILED with 2 missing"),
            std::string::npos);

  std::string xml = Read("test-report/TEST-AutomationSelfTest.xml");
  // Four of the nine fail: the logged error, the exception, the time-out and the freeze. The
  // missing references are reported in a file of their own and do not raise this count.
  EXPECT_NE(xml.find("tests=\"9\" skipped=\"0\" failures=\"4\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<testcase name=\"LogsAnError\" classname=\"AutomationSelfTest\""),
            std::string::npos);
  std::string out = Read("test-report/TEST-AutomationSelfTest.LogsAnError.out");
  EXPECT_NE(out.find("Error     : "), std::string::npos) << out;
}

TEST_F(TestsRunnerTest, APassingRunExitsCleanly) {
  auto runner = Run("AutomationSelfTest.Passes");
  EXPECT_EQ(runner->TestsCount(), 2) << "the test and the missing-reference report";
  EXPECT_EQ(AutomationRunner::ExitStatus(*runner), 0);
}

TEST_F(TestsRunnerTest, ARunnerLeftWithoutAFilterTakesTheOneTheGameWasLaunchedWith) {
  ActivityScope activity;
  // The extra is set before the component is added, because the filter is expected to be filled in
  // as soon as AddComponent returns.
  activity->extras["test"] = "AutomationSelfTest.Passes";
  Ptr<SceneObject> object = SceneObject::Create("Runner");
  Ptr<TestsRunner> runner = object->AddComponent<TestsRunner>();
  EXPECT_EQ(runner->Filter, "AutomationSelfTest.Passes");
  Destroy(object.get());
}

TEST(TestsRunnerFilterTest, SelectsByNameWithoutLetterCase) {
  EXPECT_EQ(AutomationRunner::CountMatching("AutomationSelfTest", "ui"), 9);
  EXPECT_EQ(AutomationRunner::CountMatching("automationselftest.throws", "ui"), 1);
  EXPECT_EQ(AutomationRunner::CountMatching("AutomationSelfTest", "physics"), 0);
  EXPECT_EQ(AutomationRunner::CountMatching("no such scenario", "ui"), 0);
  for (const char* everything : {"", "all", "true"})
    EXPECT_TRUE(TestsRunner::Passes(everything, "AutomationSelfTest.Passes"));
  // Only the lower-case word selects everything. "All" is an ordinary filter:
  // "AutomationSelfTest.Passes" does not contain it, "UITestAllCars.Shown" does.
  EXPECT_FALSE(TestsRunner::Passes("All", "AutomationSelfTest.Passes"));
  EXPECT_TRUE(TestsRunner::Passes("All", "UITestAllCars.Shown"));
}

TEST(TestsRunnerFilterTest, FailureMessagesAreEscapedToTheirFirstLine) {
  EXPECT_EQ(ReportingTestsRunner::XmlEscapeFailedMessage(std::nullopt), "");
  EXPECT_EQ(ReportingTestsRunner::XmlEscapeFailedMessage("a<b & \"c\">\nsecond line"),
            "a&lt;b &amp; &quot;c&quot;&gt;");
  // 3 * 3600 + 62 is 10862 seconds: three hours, one minute and two seconds, each padded to two
  // digits.
  EXPECT_EQ(ReportingTestsRunner::FormatTime(std::chrono::seconds(3 * 3600 + 62)), "03:01:02");
}

}  // namespace
