/*
 * Drives the selected scenarios one after another from a chain of routines, while a second routine
 * reads the queued log lines each frame. A log line that counts as a failure fills the current
 * report and tears the scenario down; the driving loop only notices that the scenario is gone and
 * moves on. The log observer may be called on other threads, so it touches nothing but the queue
 * and its flag, both under one mutex. The reporting runner hooks into the same virtual steps to
 * write files around them, and the physics runner only changes the selection and the time limit.
 */
#include "automation/tests_runner.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <sstream>

#include "automation/missing_references.h"
#include "automation/ui_test.h"
#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/render/renderer.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "net/error_handler.h"
#include "platform/window.h"
#include "ui/device_services.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"

REFLECT(TestsRunner, Component, FIELD(Filter), FIELD(TestFreezedTimeMs));
REFLECT(ReportingTestsRunner, TestsRunner);
REFLECT(ValidatePhysicsRunner, ReportingTestsRunner);

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 become where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

float SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

std::string Fixed3(double value) {
  return Format("{0:0.000}", value);
}

std::string LocalTime(std::chrono::system_clock::time_point at, const char* pattern, bool millis) {
  std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, pattern, &local);
  std::string text = buffer;
  if (millis) {
    // The remainder keeps only the part below one second, padded to three digits: 42 ms gives
    // ".042", which continues the seconds that end the pattern.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()) % 1000;
    char part[8];
    std::snprintf(part, sizeof part, ".%03d", static_cast<int>(ms.count()));
    text += part;
  }
  return text;
}

}  // namespace

// Constructor and destructor are defined here because the header only declares MissingReferences,
// and unique_ptr needs the complete type to delete it.
TestsRunner::TestsRunner() : missingReferences_(std::make_unique<MissingReferences>()) {}

TestsRunner::~TestsRunner() {
  // OnDestroy sets the handle to -1, so the observer is removed once whichever comes first. It
  // captures this and must not outlive the runner.
  if (observer_ >= 0) LogSink::RemoveObserver(observer_);
}

Ref<TestsRunner> TestsRunner::running_;

void TestsRunner::SavePictureOf(const std::string& label) {
  if (!testRunning_) return;
  // The number is not reset between tests, so pictures sort in the order they were taken over the
  // whole run, and two with the same label do not overwrite each other.
  SavePicture(currentFullTestName_ + "-" + std::to_string(++screenshotCount_) + "-" + label);
}

void TestsRunner::Awake() {
  running_ = this;
  DependencyInjector::InjectObject(*this);
  DontDestroyOnLoad(GameObject());
  // A runner left without a filter takes the one the game was launched with.
  if (Filter.empty())
    Filter = DependencyInjector::Resolve<SystemTools>()->GetUITestFilter().value_or("");
  // The runner fails tests by reading the log, so the log stays on whatever the build.
  LogSink::SetEnabled(true);
  // This can run on the thread that logs, so it only copies the line into the queue. The text is
  // copied because a string_view does not own its characters.
  observer_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex_);
    if (watching_) pendingLog_.emplace_back(level, std::string(text));
  });
}

void TestsRunner::Start() {
  // The test loop wakes once a second; the second routine reads the log every frame, so that a
  // failure is pictured and stopped close to the moment it happens.
  StartRoutine(RunAndFinish());
  StartRoutine(WatchEveryFrame());
}

Routine TestsRunner::RunAndFinish() {
  co_await RunAllTests();
  // The last scenario's world goes with the run, so that its services let go of each other.
  DependencyInjector::ClearCache();
  // Set last, so that whoever polls Finished() finds the reports written and the cache cleared.
  finished_ = true;
}

void TestsRunner::OnDestroy() {
  if (observer_ >= 0) LogSink::RemoveObserver(observer_);
  observer_ = -1;
}

Routine TestsRunner::WatchEveryFrame() {
  while (true) {
    DrainLog();
    WatchShownScreens();
    co_await NextFrame{};
  }
}

// Each test makes its own screen manager; the pictures follow whichever is current.
void TestsRunner::WatchShownScreens() {
  if (ScreenshotsDir.empty() || !testRunning_ || !DependencyInjector::Has<UIManager>()) return;
  Ptr<UIManager> ui = DependencyInjector::Resolve<UIManager>();
  // Subscribes once for each manager. Without this check every frame would add another handler,
  // and one shown screen would be saved many times.
  if (ui.get() == watchedUi_.get()) return;
  watchedUi_ = ui.get();
  ui->OnScreenShown += {this, &TestsRunner::OnScreenShown};
}

void TestsRunner::OnScreenShown(ScreenController* screen) {
  if (!testRunning_ || !screen) return;
  // A screen may close, and its object go, while it is still being shown.
  SceneObject* object = screen->GameObject();
  if (!object) return;
  SavePicture(currentFullTestName_ + "-" + std::to_string(++screenshotCount_) + "-" +
              object->Name());
}

void TestsRunner::DrainLog() {
  std::vector<std::pair<LogLevel, std::string>> lines;
  {
    std::lock_guard lock(logMutex_);
    // The queue is swapped out and handled with the lock released. Handling a line can log again
    // or stop the test, and both take the same non-recursive mutex, so holding it here would
    // deadlock.
    lines.swap(pendingLog_);
  }
  for (const auto& [level, text] : lines) {
    // Once a line has stopped the test, the rest of the batch is dropped: the report keeps the
    // first failure, not its consequences.
    if (!testRunning_) break;
    OnApplicationLogReceived(text, level);
  }
}

bool TestsRunner::Passes(const std::string& filter, const std::string& fullTestName) {
  // These two words are compared exactly, before letter case is dropped. Anything else is a
  // substring search, so "tickers" selects every method of UITestTickers, and "tickers.message"
  // only those whose names begin with Message.
  if (filter.empty() || filter == "all" || filter == "true") return true;
  return Lower(fullTestName).find(Lower(filter)) != std::string::npos;
}

// The pointers lead into the fixture's own vector, so no method may be added to that fixture while
// a selection is in use.
std::vector<const TestMethod*> TestsRunner::SelectMethods(const TestFixture& fixture,
                                                          const std::string& filter,
                                                          TestMark mark) {
  std::vector<const TestMethod*> methods;
  for (const auto& m : fixture.methods) {
    if (m.Has(mark) && Passes(filter, fixture.fullName + "." + m.name)) methods.push_back(&m);
  }
  return methods;
}

int TestsRunner::TestsCount() const {
  int count = 0;
  for (const auto& f : testReports_) count += static_cast<int>(f.reports.size());
  return count;
}

int TestsRunner::TestsFailedCount() const {
  int count = 0;
  for (const auto& f : testReports_)
    for (const auto& r : f.reports) count += r.Failed() ? 1 : 0;
  return count;
}

UITest* TestsRunner::CurrentTest() const {
  return currentTest_.get();
}

Routine TestsRunner::RunAllTests() {
  testReports_.clear();
  for (const TestFixture* fixture : TestRegistry::Fixtures()) {
    auto methods = GetTestMethods(*fixture);
    // A class with nothing selected gets no entry in the reports, and so no XML file and no line
    // in the summary.
    if (methods.empty()) continue;
    co_await RunAllTestsForType(fixture, std::move(methods));
  }
  // Runs before the routine returns, so entries that an override adds to the reports are there for
  // the code that awaits this one.
  ReportMissingReferences();
}

Routine TestsRunner::RunAllTestsForType(const TestFixture* fixture,
                                        std::vector<const TestMethod*> methods) {
  Log::InfoFormat("\n{0} Test of a type started: {1}", DELIMITER, fixture->fullName);
  auto started = std::chrono::steady_clock::now();
  for (const TestMethod* method : methods) co_await RunSingleTest(fixture, method);
  Log::InfoFormat("\n{0} Test of a type ended: {1} ({2}s)", DELIMITER, fixture->fullName,
                  Fixed3(SecondsSince(started)));
}

// Finds or adds the class's entry and appends a report named after currentFullTestName_, which
// must be set already. The reference holds only until the next report of the class, since the
// vector may then move; RunSingleTest takes a new pointer for each test.
TestsRunner::TestReport& TestsRunner::InitializeReport(const TestFixture& fixture,
                                                       const TestMethod&) {
  auto it = std::find_if(testReports_.begin(), testReports_.end(),
                         [&](const FixtureReports& f) { return f.fixture == &fixture; });
  if (it == testReports_.end()) {
    testReports_.push_back({&fixture, fixture.fullName, {}});
    it = testReports_.end() - 1;
  }
  it->reports.push_back({currentFullTestName_, std::nullopt, {}, 0});
  return it->reports.back();
}

Routine TestsRunner::RunSingleTest(const TestFixture* fixture, const TestMethod* method) {
  // Every test starts with the caches of the last one freed.
  co_await CleanMemory();
  // The clock starts after the memory clean, so the time spent on the last test's leftovers is not
  // charged to this one.
  currentTestStarted_ = std::chrono::steady_clock::now();
  currentFullTestName_ = fixture->fullName + "." + method->name;
  currentReport_ = &InitializeReport(*fixture, *method);
  Log::ReleaseInfoFormat("\n{0} Single test started: {1}.", DELIMITER, currentFullTestName_);
  auto object = SceneObject::Create(fixture->fullName);
  // A test outlives the scenes it loads; a test destroyed with a scene would count as passed.
  DontDestroyOnLoad(object.get());
  currentTest_ = fixture->addTo(*object);
  OnCurrentTestCreated();
  {
    // Collecting starts only after the scenario has been made, so lines logged during its creation
    // cannot fail it. Both flags are up before its routine starts, so its first lines and pictures
    // count.
    std::lock_guard lock(logMutex_);
    pendingLog_.clear();
    watching_ = true;
  }
  testRunning_ = true;
  currentTest_->StartRoutine(currentTest_->RunTest(fixture, method));
  int polls = 0;
  bool frozen = false;
  while (true) {
    DrainLog();
    // The test is over when the reference is empty: either a failing log line had it torn down, or
    // the scenario's object is gone. With no failure recorded by then, it counts as passed.
    if (!currentTest_) {
      StopSingleTest();
      break;
    }
    // The limit counts passes of this loop, not milliseconds: with 300, the line is written after
    // 301 waits of one second. It fails the test by the same path as any other error line, and the
    // flag keeps it from being repeated on each later pass.
    if (polls > TestFreezedTimeMs && !frozen) {
      frozen = true;
      LogSink::Write(LogLevel::Error,
                     currentTest_->DisplayText() + ".Routine " + method->name + "() FREEZ!");
    }
    co_await RealSeconds{1};
    ++polls;
  }
}

Routine TestsRunner::CleanMemory() {
  auto cleaner = DependencyInjector::Resolve<MemoryCleaner>();
  // Shared with the callback, which may still be held by the cleaner after this routine is gone
  // and must not write into a dead frame.
  auto finished = std::make_shared<bool>(false);
  cleaner->CleanMemory({{this, [finished] { *finished = true; }}});
  // A clean that the last test's end cut short (its routine's host went with the scenes) tells
  // no one; the next request does, so one is made whenever the cleaner stands idle.
  while (!*finished) {
    co_await NextFrame{};
    if (!*finished && !cleaner->IsCleaning()) cleaner->CleanMemory();
  }
}

void TestsRunner::OnApplicationLogReceived(const std::string& condition, LogLevel type) {
  if (!testRunning_ || !currentReport_) return;
  // Asked before the level is looked at: a line it claims as a missing reference does not fail the
  // test, even when logged as an error.
  if (missingReferences_->LookForMissingReferencesInLog(currentTest_.get(), condition, type))
    return;
  if (type != LogLevel::Error && type != LogLevel::Exception) return;
  // Engine and platform messages known to be harmless fail nothing.
  if (ErrorHandler::PlatformError(condition)) return;
  // The message is what makes Failed() true, so it is set before the stop logs the outcome. The
  // picture also comes first, because stopping destroys the screens and clears the test's name.
  currentReport_->FailedMessage = condition;
  currentReport_->FailedStackTrace = condition;
  SaveFailurePicture();
  StopSingleTest();
}

void TestsRunner::SaveFailurePicture() {
  SavePicture("FAILED-" + currentFullTestName_);
}

void TestsRunner::SavePicture(const std::string& name) {
  if (ScreenshotsDir.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(ScreenshotsDir, ignored);
  std::string error;
  auto file = ScreenshotsDir / (name + ".png");
  if (!Renderer::SaveScreenshot(file, platform::Screen::Width(), platform::Screen::Height(),
                                &error)) {
    // Logged as information, since an error line would itself fail the running test. A folder that
    // could not be created shows up here too, as its own error is ignored above.
    Log::ReleaseInfo("No picture of the failure: " + error);
  }
}

void TestsRunner::ReportMissingReferences() {
  missingReferences_->PrintMissingReferencesToLog();
  missingReferences_->Clear();
}

// Ends the current test and empties the world for the next. The order matters: collecting stops
// first, so that noise from the teardown is not queued; the duration is taken before the
// destruction; the name is cleared only after the hook and the cleanup have run.
void TestsRunner::StopSingleTest() {
  {
    std::lock_guard lock(logMutex_);
    watching_ = false;
  }
  if (currentReport_) {
    currentReport_->Duration = SecondsSince(currentTestStarted_);
    Log::ReleaseInfoFormat("\n{0} Single test {1}: {2} ({3:0.000}s)\n", DELIMITER,
                           currentReport_->Failed() ? "failed" : "passed", currentReport_->Name,
                           currentReport_->Duration);
  }
  if (UITest* test = currentTest_.get()) {
    BeforeCurrentTestDestroyed();
    test->StopAllRoutines();
    Destroy(test->GameObject());
  }
  currentTest_ = nullptr;
  try {
    Runtime* runtime = Runtime::Current();
    for (Scene* scene : {runtime->ActiveScene(), runtime->PersistentScene()}) {
      if (!scene) continue;
      // A copy of the list, since destroying a root changes the scene's own. An entry may have
      // become empty by its turn, so each is checked; the runner's own object and inactive roots
      // are left alone.
      auto roots = scene->Roots();
      for (const auto& root : roots) {
        if (root && root.get() != GameObject() && root->ActiveSelf()) DestroyImmediate(root.get());
      }
    }
  } catch (const std::exception& e) {
    // A throwing cleanup is only logged, so that the flags below are still reset and the run goes
    // on.
    Log::ReleaseInfoFormat("Exception during StopSingleTest {0}", std::string(e.what()));
  }
  testRunning_ = false;
  currentFullTestName_.clear();
  // Fired last: handlers see no current test and an empty test name.
  OnTestFinished.Fire();
}

// ---- Reporting ----

std::string ReportingTestsRunner::GetReportLogFilePath(const std::string& testName) {
  return std::string(TEST_REPORT_PATH) + "/TEST-" + testName + ".out";
}

std::string ReportingTestsRunner::XmlEscapeFailedMessage(const std::optional<std::string>& m) {
  if (!m) return {};
  // Only the first line goes into the attribute; the full text follows in the element's body.
  // Without a line break find returns npos, and substr then takes the whole message. Apostrophes
  // need no escape, as the attribute is in double quotes.
  std::string line = m->substr(0, m->find('\n'));
  std::string out;
  for (char c : line) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string ReportingTestsRunner::FormatTime(std::chrono::seconds elapsed) {
  // Hours wrap at a full day: 90061 seconds leave 3661, shown as 01:01:01.
  long long s = elapsed.count() % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

void ReportingTestsRunner::Awake() {
  TestsRunner::Awake();
  timeStarted_ = std::chrono::steady_clock::now();
  std::error_code ignored;
  // The streams that write the reports do not create folders, so the folder has to exist before
  // the first test opens its log.
  std::filesystem::create_directories(TEST_REPORT_PATH, ignored);
}

Routine ReportingTestsRunner::RunAllTests() {
  co_await TestsRunner::RunAllTests();
  // The base run has already added the missing references as a class of their own, so they count
  // in the totals and the percentage.
  ReportText();
}

Routine ReportingTestsRunner::RunAllTestsForType(const TestFixture* fixture,
                                                 std::vector<const TestMethod*> methods) {
  // Two clocks on purpose: the wall clock gives the report's timestamp, while the steady one
  // measures the duration and is not upset by a clock change.
  auto wallStart = std::chrono::system_clock::now();
  auto start = std::chrono::steady_clock::now();
  co_await TestsRunner::RunAllTestsForType(fixture, std::move(methods));
  for (const auto& f : TestReports()) {
    if (f.fixture == fixture) ReportXml(f, wallStart, std::chrono::steady_clock::now() - start);
  }
}

TestsRunner::TestReport& ReportingTestsRunner::InitializeReport(const TestFixture& fixture,
                                                                const TestMethod& method) {
  TestReport& report = TestsRunner::InitializeReport(fixture, method);
  // Opening a stream that is still open fails, so a file left from the previous test is closed
  // first.
  if (currentFileOutput_.is_open()) currentFileOutput_.close();
  currentFileOutput_.open(GetReportLogFilePath(report.Name), std::ios::trunc | std::ios::binary);
  return report;
}

void ReportingTestsRunner::OnApplicationLogReceived(const std::string& condition, LogLevel type) {
  if (currentFileOutput_.is_open()) {
    std::string name(LogLevelName(type));
    // Pads the level to ten characters so that the messages line up; a longer name is kept whole.
    name.resize(std::max<size_t>(name.size(), 10), ' ');
    currentFileOutput_ << LocalTime(std::chrono::system_clock::now(), "%H:%M:%S", true) << ' '
                       << name << ": " << condition << '\n';
    if (type != LogLevel::Info) currentFileOutput_ << '\n';
    // Flushed line by line, so the log is on disk up to the last line even if the process dies in
    // the middle of a test.
    currentFileOutput_.flush();
  }
  // The base comes last because a failing line makes it stop the test, which closes this file; the
  // line that caused the failure would otherwise be absent from it.
  TestsRunner::OnApplicationLogReceived(condition, type);
}

void ReportingTestsRunner::ReportMissingReferences() {
  MissingReferences& missing = GetMissingReferences();
  missing.WriteMissingReferencesToFile();
  // Stored as a class with a null fixture, which no real class matches when its XML is looked up.
  // The reports must be created before Clear() empties their source.
  testReports_.push_back({nullptr, "MissingReferences", missing.CreateTestReports()});
  missing.Clear();
  auto now = std::chrono::system_clock::now();
  ReportXml(testReports_.back(), now, std::chrono::steady_clock::duration::zero());
}

void ReportingTestsRunner::StopSingleTest() {
  TestsRunner::StopSingleTest();
  if (currentFileOutput_.is_open()) currentFileOutput_.close();
}

void ReportingTestsRunner::ReportXml(const FixtureReports& f,
                                     std::chrono::system_clock::time_point start,
                                     std::chrono::steady_clock::duration elapsed) {
  if (f.reports.empty()) return;
  int failed = 0;
  for (const auto& r : f.reports) failed += r.Failed() ? 1 : 0;
  std::ofstream out(std::string(TEST_REPORT_PATH) + "/TEST-" + f.fullName + ".xml",
                    std::ios::trunc | std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<testsuite name=\"" << f.fullName << "\" tests=\"" << f.reports.size()
      << "\" skipped=\"0\" failures=\"" << failed << "\" errors=\"0\" timestamp=\""
      << LocalTime(start, "%Y-%m-%dT%H:%M:%S", false) << "\" time=\""
      << Fixed3(std::chrono::duration<double>(elapsed).count()) << "\">\n";
  for (const auto& r : f.reports) {
    std::string method = r.Name;
    // The class has its own attribute, so "UITestTickers.MessageTickerShown" is written as
    // "MessageTickerShown". A name without the prefix stays whole.
    if (method.rfind(f.fullName + ".", 0) == 0) method = method.substr(f.fullName.size() + 1);
    out << "<testcase name=\"" << method << "\" classname=\"" << f.fullName << "\" time=\""
        << Fixed3(r.Duration) << "\">\n";
    if (r.Failed()) {
      out << "<failure message=\"" << XmlEscapeFailedMessage(r.FailedMessage) << "\"><![CDATA["
          << r.FailedStackTrace << "]]></failure>\n";
    }
    std::ifstream log(GetReportLogFilePath(r.Name), std::ios::binary);
    std::stringstream text;
    // The test's own log is read back into the report. If there is no such file, the stream yields
    // nothing and the element stays empty.
    text << log.rdbuf();
    out << "<system-out><![CDATA[" << text.str() << "]]></system-out>\n";
    out << "</testcase>\n";
  }
  out << "</testsuite>\n";
}

void ReportingTestsRunner::ReportText() {
  int count = TestsCount(), failedCount = TestsFailedCount();
  // The cast makes the division a float one: 7 passed of 8 gives 87.500, where integers would give
  // 0. An empty run gives 0 and, by the check on count below, no line saying that all passed.
  float percentage = count ? static_cast<float>(count - failedCount) / count * 100.0f : 0.0f;
  auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                  timeStarted_);
  std::string summary = std::string("\n") + DELIMITER + "\nTESTS DURATION: " + FormatTime(elapsed) +
                        "\n\nALL UI TESTS FINISHED\n";
  if (failedCount == 0 && count > 0) summary += "\nALL UI TESTS PASSED\n";
  // Appended before and after the list of tests, so the result can be read at either end of a long
  // log.
  auto addResult = [&] {
    summary += std::string(DELIMITER) + "\nTEST RESULTS: " + Fixed3(percentage) +
               "% = " + std::to_string(count - failedCount) + "/" + std::to_string(count) + "\n";
  };
  addResult();
  for (const auto& f : TestReports()) {
    summary += "\tTest Fixture : " + f.fullName + "\n";
    for (const auto& r : f.reports) {
      summary += std::string("\t\t") + (r.Failed() ? "FAILED" : "OK    ") + " : " + r.Name + " (" +
                 Fixed3(r.Duration) + "s)\n";
    }
  }
  addResult();
  Log::Info(summary);
}

// ---- Physics checks ----

void ValidatePhysicsRunner::Awake() {
  ReportingTestsRunner::Awake();
  // Set in Awake because the routines begin in Start, and the selection reads the mark as soon as
  // the run begins.
  Mark = TestMark::Physics;
  TestFreezedTimeMs = PhysicsTestFreezedTimeMs;
}
