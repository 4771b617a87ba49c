// The runner of the frame-rate benchmark: runs only the benchmark's tests (up to two hours
// each), collects the reports they raise, prints one table to the log and, when the deployment
// names a form, posts each report with the device's description to it. Writes no JUnit
// reports. Lives on the runner's scene object; main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "automation/performance/fps_performance_test.h"
#include "automation/tests_runner.h"

class PerformanceTestsRunner : public TestsRunner {
  REFLECTED;

 public:
  static constexpr const char* DEVICE_MODEL_FIELD_ID_IN_LINKED_GOOGLE_FORM = "entry.1586297273";
  static constexpr const char* GPU_FIELD_ID_IN_LINKED_GOOGLE_FORM = "entry.1748101363";
  static constexpr const char* SYSTEM_MEMORY_FIELD_ID_IN_LINKED_GOOGLE_FORM = "entry.49017547";
  static constexpr const char* QUALITY_FIELD_ID_IN_LINKED_GOOGLE_FORM = "entry.399239323";

  using Form = std::vector<std::pair<std::string, std::string>>;

  std::string deviceModel, deviceGPU, deviceMemory, autoQualityLevel;
  // In the order the runs reported; a run reported again replaces its list in place.
  std::vector<std::pair<QualitySettings, std::vector<PerformanceTestReport>>> results;

  PerformanceTestsRunner();

  void OnReportResults(QualitySettings qualitySettings,
                       std::vector<PerformanceTestReport> performanceTestResults);
  void CacheSystemInfo();
  // Every form the results make, in the order they are posted: per report the device, the
  // run and the report; after each run's last report, the device model alone.
  std::vector<Form> BuildForms() const;
  std::string PrintResults() const;
  // The address of the form from the deployment; empty when it names none.
  static std::string FormUrl();

 protected:
  Routine RunAllTests() override;
  void OnCurrentTestCreated() override;
  void BeforeCurrentTestDestroyed() override;

 private:
  Routine PostAllResults();
  Routine PostForm(Form form);
  Ref<FPSPerformanceTest> subscribed_;
};
