#include "automation/automation_runner.h"

#include "automation/performance/performance_tests_runner.h"
#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "engine/runtime/scene_object.h"
#include "offline/offline_mode_manager.h"

namespace {

TestMark MarkOf(const std::string& runner) {
  if (runner == "physics") return TestMark::Physics;
  if (runner == "performance") return TestMark::Performance;
  return TestMark::UITest;
}

}  // namespace

namespace AutomationRunner {

int CountMatching(const std::string& filter, const std::string& runner) {
  int count = 0;
  for (const TestFixture* fixture : TestRegistry::Fixtures())
    count += static_cast<int>(TestsRunner::SelectMethods(*fixture, filter, MarkOf(runner)).size());
  return count;
}

Ref<TestsRunner> Start(const std::string& filter, const std::string& runner,
                       const std::optional<std::filesystem::path>& screenshots) {
  // Scenarios start with the tutorials played; one that plays a tutorial gives its player a
  // registration version of its own.
  OfflineModeManager::NewPlayersHavePlayedTheTutorials = true;
  // They start in a club too, so that the club invitation waits only in its own scenarios.
  OfflineModeManager::NewPlayersAreClubMembers = true;
  auto object = SceneObject::Create("TestsRunner");
  // The fields are read when the runner starts, on the next frame. The benchmark has its own
  // runner, which reports to the log (and a form) instead of JUnit files.
  Ptr<TestsRunner> component;
  if (runner == "performance") {
    component = object->AddComponent<PerformanceTestsRunner>();
  } else if (runner == "physics") {
    component = object->AddComponent<ValidatePhysicsRunner>();
  } else {
    component = object->AddComponent<ReportingTestsRunner>();
  }
  component->Filter = filter;
  component->Mark = MarkOf(runner);
  if (screenshots) component->ScreenshotsDir = *screenshots;
  return Ref<TestsRunner>(component.get());
}

int ExitStatus(const TestsRunner& runner) {
  return runner.TestsCount() > 0 && runner.TestsFailedCount() == 0 ? 0 : 1;
}

}  // namespace AutomationRunner
