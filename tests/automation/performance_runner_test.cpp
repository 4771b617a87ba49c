// The benchmark's results: the measuring window's arithmetic, the table it prints, the forms it
// posts (and that it posts none without a form in the deployment), and a run reported twice.
#include "automation/performance/performance_tests_runner.h"

#include <gtest/gtest.h>

#include "automation/automation_runner.h"
#include "platform/deployment.h"

namespace {

PerformanceTestReport Report(std::string name, float ms, float fps) {
  return PerformanceTestReport{std::move(name), ms, fps};
}

// A key that is not in the form gives "?", so a missing field fails the comparison instead of
// passing as empty text.
std::string Field(const PerformanceTestsRunner::Form& form, const std::string& key) {
  for (const auto& [k, v] : form) {
    if (k == key) return v;
  }
  return "?";
}

TEST(PerformanceRunnerTest, AWindowAtASteadyThirtyFramesASecond) {
  auto test = New<FPSPerformanceTest>();
  // 60 frames in 2 seconds give 2000 / 60 = 33.333 ms a frame and 60 / 2 = 30 frames a second.
  test->frames = 60;
  test->accumulatedTimeSec = 2.0f;
  test->FinishWindow();
  EXPECT_NEAR(test->averageFrameTime, 33.333f, 1e-3);
  EXPECT_NEAR(test->fps, 30.0f, 1e-4);
  // No frame in the window: no division by zero.
  test->frames = 0;
  test->accumulatedTimeSec = 0;
  test->FinishWindow();
  EXPECT_EQ(test->averageFrameTime, 0);
  EXPECT_EQ(test->fps, 0);
}

TEST(PerformanceRunnerTest, EachReportIsOneFormAndEachRunEndsWithTheDeviceAlone) {
  auto owner = New<PerformanceTestsRunner>();
  PerformanceTestsRunner& runner = *owner;
  runner.deviceModel = "Desk";
  runner.deviceGPU = "llvmpipe";
  runner.deviceMemory = "16000";
  runner.autoQualityLevel = "Medium";
  // The settings, quality and rain together, identify a run. This one has two reports and the next
  // has one; with a closing form after each run that makes 2 + 1 + 1 + 1 = 5 forms.
  runner.OnReportResults({QualityLevel::High, true},
                         {Report("AmsterdamDay - Before Start", 33.333f, 29.96f),
                          Report("AmsterdamDay - Race In Progress", 16.7f, 60.f)});
  runner.OnReportResults({QualityLevel::High, false},
                         {Report("AmsterdamNight - Before Start", 20.f, 50.f)});
  std::vector<PerformanceTestsRunner::Form> forms = runner.BuildForms();
  ASSERT_EQ(forms.size(), 5u);
  EXPECT_EQ(Field(forms[0], PerformanceTestsRunner::DEVICE_MODEL_FIELD_ID_IN_LINKED_GOOGLE_FORM),
            "Desk");
  EXPECT_EQ(Field(forms[0], PerformanceTestsRunner::GPU_FIELD_ID_IN_LINKED_GOOGLE_FORM),
            "llvmpipe");
  EXPECT_EQ(Field(forms[0], PerformanceTestsRunner::SYSTEM_MEMORY_FIELD_ID_IN_LINKED_GOOGLE_FORM),
            "16000");
  EXPECT_EQ(Field(forms[0], PerformanceTestsRunner::QUALITY_FIELD_ID_IN_LINKED_GOOGLE_FORM),
            "Medium");
  // Rain is added to the quality name when it is on; the dry run below gives plain "High".
  EXPECT_EQ(Field(forms[0], QualitySettings::QUALITY_FIELD_ID_IN_LINKED_GOOGLE_FORM),
            "High || Rain");
  // Forms carry one decimal: 33.333 becomes "33.3", and 29.96 rounds up to "30.0", keeping its
  // zero.
  EXPECT_EQ(
      Field(forms[0], PerformanceTestReport::AVERAGE_FRAME_TIME_FIELD_ID_IN_LINKED_GOOGLE_FORM),
      "33.3");
  EXPECT_EQ(Field(forms[0], PerformanceTestReport::FPS_FIELD_ID_IN_LINKED_GOOGLE_FORM), "30.0");
  EXPECT_EQ(forms[0].size(), 8u);
  // The end of a run: the device model alone.
  ASSERT_EQ(forms[2].size(), 1u);
  EXPECT_EQ(forms[2][0].second, "Desk");
  // Index 3 is the dry run's single report, since 0 and 1 are the rainy run's reports and 2 is its
  // closing form.
  EXPECT_EQ(Field(forms[3], QualitySettings::QUALITY_FIELD_ID_IN_LINKED_GOOGLE_FORM), "High");

  // The same run reported again keeps only the later list, in its place.
  runner.OnReportResults({QualityLevel::High, true}, {Report("again", 10.f, 100.f)});
  // Still two runs: the rainy one was replaced at index 0, and its two earlier reports are gone.
  ASSERT_EQ(runner.results.size(), 2u);
  EXPECT_EQ(runner.results[0].second.size(), 1u);
  EXPECT_EQ(runner.results[0].second[0].sceneName, "again");

  std::string table = runner.PrintResults();
  EXPECT_NE(
      table.find(
          "Device Model: Desk GPU: llvmpipe SystemMemory: 16000\nDeviceAverageScore: Medium\n"),
      std::string::npos);
  EXPECT_NE(table.find("----- Settings: Quality: High || IsRainEnabled: True\n"),
            std::string::npos);
  // Unlike the forms, the table prints whole numbers without a decimal, 10 and not 10.0.
  EXPECT_NE(table.find(" SceneName: again || AverageFrameTime: 10 || FPS: 100"), std::string::npos);
}

TEST(PerformanceRunnerTest, WithoutResultsThePrintedTableIsTheHeaderAndNoFormIsMade) {
  auto owner = New<PerformanceTestsRunner>();
  PerformanceTestsRunner& runner = *owner;
  runner.deviceModel = "Desk";
  // The closing form belongs to a run, so without runs not even the device model is sent.
  EXPECT_TRUE(runner.BuildForms().empty());
  std::string table = runner.PrintResults();
  EXPECT_EQ(table.rfind("---------------------PerformanceTestResult------------------------ \n", 0),
            0u);
  EXPECT_EQ(table.find("----- Settings"), std::string::npos);
}

TEST(PerformanceRunnerTest, TheFormAddressComesFromTheDeploymentOnly) {
  // The deployment is process-wide: it is emptied first so that an earlier one cannot supply the
  // address, and again below so that this one does not stay for later tests.
  platform::SetCurrentDeployment(std::nullopt);
  EXPECT_EQ(PerformanceTestsRunner::FormUrl(), "");
  platform::Deployment d =
      platform::Deployment::Parse("benchmark_form: https://forms.example/benchmark\n", "test.yaml");
  EXPECT_EQ(d.benchmarkFormUrl, "https://forms.example/benchmark");
  platform::SetCurrentDeployment(d);
  EXPECT_EQ(PerformanceTestsRunner::FormUrl(), "https://forms.example/benchmark");
  platform::SetCurrentDeployment(std::nullopt);
  // An address with the ftp scheme is refused while the deployment is parsed, before FormUrl could
  // return it.
  EXPECT_THROW(platform::Deployment::Parse("benchmark_form: ftp://x\n", "test.yaml"),
               platform::DeploymentError);
  // The benchmark's eight tests are its runner's alone.
  EXPECT_EQ(AutomationRunner::CountMatching("FPSPerformanceTest", "performance"), 8);
  EXPECT_EQ(AutomationRunner::CountMatching("FPSPerformanceTest", "ui"), 0);
}

}  // namespace
