/*
 * Runs the benchmark tests, gathers their reports by quality setting, uploads them as web forms
 * and logs a summary. It subscribes to each benchmark test when the test is created and
 * unsubscribes before it is destroyed, so the results outlive the tests. The device's data is read
 * before the first test, and the forms and the summary are built from it after the last.
 */
#include "automation/performance/performance_tests_runner.h"

#include <chrono>
#include <future>

#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "platform/deployment.h"
#include "platform/http_client.h"
#include "platform/system_memory.h"
#include "platform/thread_pool.h"
#include "render/quality_settings.h"
#include "social/avatar_loader.h"

REFLECT(PerformanceTestsRunner, TestsRunner);

PerformanceTestsRunner::PerformanceTestsRunner() {
  // A run of the benchmark takes minutes.
  TestFreezedTimeMs = 7200;
  Mark = TestMark::Performance;
}

// Empty without a deployment, which PostAllResults takes as the sign to upload nothing.
std::string PerformanceTestsRunner::FormUrl() {
  const auto& deployment = platform::CurrentDeployment();
  return deployment ? deployment->benchmarkFormUrl : std::string();
}

// Must run before the tests, because each of them sets the quality level; autoQualityLevel is
// meant to hold the level found at the start.
void PerformanceTestsRunner::CacheSystemInfo() {
  GraphicsDevice device = GraphicsDevice::Current();
  deviceModel = device.vendor.empty() ? "desktop" : device.vendor;
  deviceGPU = device.renderer;
  deviceMemory = std::to_string(platform::TotalSystemMemoryMb());
  std::string_view level = EnumName(CurrentQualityLevel());
  autoQualityLevel =
      level.empty() ? std::to_string(static_cast<int>(CurrentQualityLevel())) : std::string(level);
}

Routine PerformanceTestsRunner::RunAllTests() {
  CacheSystemInfo();
  co_await TestsRunner::RunAllTests();
  co_await PostAllResults();
  Log::Info(PrintResults());
}

void PerformanceTestsRunner::OnCurrentTestCreated() {
  // Tests of other types raise no reports and are passed over.
  auto* test = dynamic_cast<FPSPerformanceTest*>(CurrentTest());
  if (!test) return;
  subscribed_ = test;
  test->ReportResults += {this, &PerformanceTestsRunner::OnReportResults};
}

void PerformanceTestsRunner::BeforeCurrentTestDestroyed() {
  // Clear removes every handler of the event, not just this runner's.
  if (FPSPerformanceTest* test = subscribed_.get()) test->ReportResults.Clear();
  subscribed_ = nullptr;
}

void PerformanceTestsRunner::OnReportResults(
    QualitySettings qualitySettings, std::vector<PerformanceTestReport> performanceTestResults) {
  // A setting that was run again replaces its earlier reports and keeps its place in the list, so
  // no setting appears twice.
  for (auto& [settings, list] : results) {
    if (settings == qualitySettings) {
      list = std::move(performanceTestResults);
      return;
    }
  }
  results.emplace_back(qualitySettings, std::move(performanceTestResults));
}

std::vector<PerformanceTestsRunner::Form> PerformanceTestsRunner::BuildForms() const {
  std::vector<Form> forms;
  for (const auto& [settings, list] : results) {
    for (const PerformanceTestReport& report : list) {
      Form form{{DEVICE_MODEL_FIELD_ID_IN_LINKED_GOOGLE_FORM, deviceModel},
                {GPU_FIELD_ID_IN_LINKED_GOOGLE_FORM, deviceGPU},
                {SYSTEM_MEMORY_FIELD_ID_IN_LINKED_GOOGLE_FORM, deviceMemory},
                {QUALITY_FIELD_ID_IN_LINKED_GOOGLE_FORM, autoQualityLevel}};
      settings.FillForm(form);
      report.FillForm(form);
      forms.push_back(std::move(form));
    }
    // A form with only the device model closes each setting's group: four reports give five forms.
    forms.push_back(Form{{DEVICE_MODEL_FIELD_ID_IN_LINKED_GOOGLE_FORM, deviceModel}});
  }
  return forms;
}

Routine PerformanceTestsRunner::PostAllResults() {
  if (FormUrl().empty()) {
    if (!results.empty()) Log::Info("No benchmark form in the deployment: nothing is uploaded");
    co_return;
  }
  // Each form is awaited before the next is sent, so they go out one at a time and in order.
  for (Form& form : BuildForms()) co_await PostForm(std::move(form));
}

Routine PerformanceTestsRunner::PostForm(Form form) {
  platform::HttpRequest request;
  request.method = "POST";
  request.url = FormUrl();
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  for (const auto& [key, value] : form) {
    if (!request.body.empty()) request.body += '&';
    // Keys and values are encoded so that an '&' or '=' inside them cannot split a field.
    request.body += AvatarLoader::PercentEncode(key) + "=" + AvatarLoader::PercentEncode(value);
  }
  // The request is copied into the job, and the shared pointer lets the waiting condition hold the
  // future, which cannot itself be copied.
  auto sent = std::make_shared<std::future<std::string>>(
      platform::ThreadPool::Shared().Submit([request]() -> std::string {
        // The job returns an empty text for success and the reason otherwise; statuses from 400 up
        // count as failures.
        try {
          platform::HttpResponse response = platform::SendHttp(request);
          if (response.status >= 400) return "HTTP " + std::to_string(response.status);
          return {};
        } catch (const std::exception& e) {
          return e.what();
        }
      }));
  // Polls without blocking, so frames go on while the pool's thread sends.
  co_await WaitUntil{
      [sent] { return sent->wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
  std::string error = sent->get();
  if (!error.empty()) {
    // A failed form is only logged, and the remaining ones are still tried.
    Log::Error("The benchmark form was not sent: " + error);
  } else {
    Log::Info("Form upload complete!");
  }
}

std::string PerformanceTestsRunner::PrintResults() const {
  std::string text = "---------------------PerformanceTestResult------------------------ \n";
  text += Format("Device Model: {0} GPU: {1} SystemMemory: {2}\nDeviceAverageScore: {3}\n",
                 deviceModel, deviceGPU, deviceMemory, autoQualityLevel);
  for (const auto& [settings, list] : results) {
    text += settings.ReportTest() + "\n";
    for (const PerformanceTestReport& report : list) text += report.ReportTest() + "\n";
  }
  return text;
}
