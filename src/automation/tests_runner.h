// Runs the scenarios one at a time through the real screens of the game and watches the log:
// the first error or exception line while a test is current fails and stops it; a test that
// outlives the freeze limit fails by its own freeze line. The reporting runner writes the
// per-test logs, the JUnit reports and the run's summary.
//
// Lives on a scene object that survives scene loads; Finished() turns true when every test
// has run. Main thread only (log lines of other threads are queued and read each frame).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "automation/test_registry.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class MissingReferences;
class ScreenController;
class UIManager;
class UITest;

class TestsRunner : public Component {
  REFLECTED;

 public:
  static constexpr const char* DELIMITER =
      "--------------------------------------------------------------------------------";

  struct TestReport {
    std::string Name;
    std::optional<std::string> FailedMessage;
    std::string FailedStackTrace;
    float Duration = 0;
    bool Failed() const { return FailedMessage.has_value(); }
  };
  struct FixtureReports {
    const TestFixture* fixture = nullptr;
    std::string fullName;
    std::vector<TestReport> reports;
  };

  TestsRunner();
  ~TestsRunner() override;

  // Which tests run: none, "all" or "true" run every test; otherwise a test runs when its
  // full name contains the filter, letter case aside.
  std::string Filter;
  // Polls of one second after which a running test is declared frozen.
  int32_t TestFreezedTimeMs = 300;
  // The marked methods this runner selects.
  TestMark Mark = TestMark::UITest;
  // Where each shown screen and each failure is saved as a picture; empty for none.
  std::filesystem::path ScreenshotsDir;
  Event<> OnTestFinished;

  bool FilterName(const std::string& fullTestName) const { return Passes(Filter, fullTestName); }
  std::vector<const TestMethod*> GetTestMethods(const TestFixture& fixture) const {
    return SelectMethods(fixture, Filter, Mark);
  }
  static bool Passes(const std::string& filter, const std::string& fullTestName);
  // The fixture's methods with the mark whose full names pass the filter, in order.
  static std::vector<const TestMethod*> SelectMethods(const TestFixture& fixture,
                                                      const std::string& filter, TestMark mark);

  const std::vector<FixtureReports>& TestReports() const { return testReports_; }
  MissingReferences& GetMissingReferences() { return *missingReferences_; }
  int TestsCount() const;
  int TestsFailedCount() const;
  UITest* CurrentTest() const;
  const std::string& CurrentFullTestName() const { return currentFullTestName_; }
  bool Finished() const { return finished_; }
  // The runner of this process, null when none runs.
  static TestsRunner* Running() { return running_.get(); }
  // A picture of the screen now, named after the running test and `label`, when pictures are
  // asked for; for moments that no screen's showing marks (an overlay, a stage of a flow).
  void SavePictureOf(const std::string& label);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  virtual Routine RunAllTests();
  virtual Routine RunAllTestsForType(const TestFixture* fixture,
                                     std::vector<const TestMethod*> methods);
  // Right after the scenario is made, and right before the runner destroys one that still
  // exists.
  virtual void OnCurrentTestCreated() {}
  virtual void BeforeCurrentTestDestroyed() {}
  virtual TestReport& InitializeReport(const TestFixture& fixture, const TestMethod& method);
  virtual void OnApplicationLogReceived(const std::string& condition, LogLevel type);
  virtual void ReportMissingReferences();
  virtual void StopSingleTest();

  TestReport* currentReport_ = nullptr;
  std::vector<FixtureReports> testReports_;
  std::unique_ptr<MissingReferences> missingReferences_;

 private:
  Routine CleanMemory();
  Routine RunAndFinish();
  // The log watch and the screen pictures, once a frame.
  Routine WatchEveryFrame();
  Routine RunSingleTest(const TestFixture* fixture, const TestMethod* method);
  void DrainLog();
  void SaveFailurePicture();
  void SavePicture(const std::string& name);
  void WatchShownScreens();
  void OnScreenShown(ScreenController* screen);

  Ref<UITest> currentTest_;
  bool testRunning_ = false;
  std::string currentFullTestName_;
  std::chrono::steady_clock::time_point currentTestStarted_;
  bool finished_ = false;
  int observer_ = -1;
  std::mutex logMutex_;
  std::vector<std::pair<LogLevel, std::string>> pendingLog_;
  bool watching_ = false;
  int screenshotCount_ = 0;
  Ref<UIManager> watchedUi_;
  static Ref<TestsRunner> running_;
};

// Writes test-report/TEST-<test>.out while each test runs, test-report/TEST-<class>.xml after
// each class, and the summary of the run to the log at the end.
class ReportingTestsRunner : public TestsRunner {
  REFLECTED;

 public:
  static constexpr const char* TEST_REPORT_PATH = "test-report";

  static std::string GetReportLogFilePath(const std::string& testName);
  static std::string XmlEscapeFailedMessage(const std::optional<std::string>& message);
  static std::string FormatTime(std::chrono::seconds elapsed);

  void Awake() override;

 protected:
  Routine RunAllTests() override;
  Routine RunAllTestsForType(const TestFixture* fixture,
                             std::vector<const TestMethod*> methods) override;
  TestReport& InitializeReport(const TestFixture& fixture, const TestMethod& method) override;
  void OnApplicationLogReceived(const std::string& condition, LogLevel type) override;
  void ReportMissingReferences() override;
  void StopSingleTest() override;

 private:
  void ReportXml(const FixtureReports& fixture, std::chrono::system_clock::time_point start,
                 std::chrono::steady_clock::duration elapsed);
  void ReportText();

  std::chrono::steady_clock::time_point timeStarted_;
  std::ofstream currentFileOutput_;
};

// The runner of the car-physics replay checks: the reporting runner over the methods with the
// physics mark, each allowed two hours of real time, since a check drives many whole races.
class ValidatePhysicsRunner : public ReportingTestsRunner {
  REFLECTED;

 public:
  static constexpr int32_t PhysicsTestFreezedTimeMs = 7200;

  void Awake() override;
};
