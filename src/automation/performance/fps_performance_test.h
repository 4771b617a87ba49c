// The frame-rate benchmark: for each quality level, dry and in rain, two drag-race scenes in
// offline mode are measured before the start and while the race runs. Its tests carry the
// benchmark mark, so only the benchmark runner (`--runner performance`) runs them; each raises
// ReportResults once with its settings and four reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automation/ui_test_with_races.h"
#include "engine/runtime/delegate.h"
#include "render/quality_settings.h"
#include "wire/RaceTrack.h"

class ApplicationEventDispatcher;
class GameEventManager;
class GPUQualitySettings;
class Settings;
class UIManager;

// One run of the benchmark: a quality level, dry or in rain. A key by value.
struct QualitySettings {
  static constexpr const char* QUALITY_FIELD_ID_IN_LINKED_GOOGLE_FORM = "entry.1961280288";

  QualityLevel qualityLevel = QualityLevel::Low;
  bool isRainEnabled = false;

  bool operator==(const QualitySettings&) const = default;
  // "----- Settings: Quality: High || IsRainEnabled: True\n"
  std::string ReportTest() const;
  // The level's name, followed by " || Rain" in rain.
  void FillForm(std::vector<std::pair<std::string, std::string>>& form) const;
};

// One measuring window.
struct PerformanceTestReport {
  static constexpr const char* SCENE_NAME_FIELD_ID_IN_LINKED_GOOGLE_FORM = "entry.1694622594";
  static constexpr const char* AVERAGE_FRAME_TIME_FIELD_ID_IN_LINKED_GOOGLE_FORM =
      "entry.689232621";
  static constexpr const char* FPS_FIELD_ID_IN_LINKED_GOOGLE_FORM = "entry.1088822132";

  std::string sceneName;
  float averageFrameTime = 0;  // ms
  float fps = 0;

  // " SceneName: X || AverageFrameTime: 16.7 || FPS: 60"
  std::string ReportTest() const;
  // Both numbers with one decimal.
  void FillForm(std::vector<std::pair<std::string, std::string>>& form) const;
};

class FPSPerformanceTest : public UITestWithRaces {
  REFLECTED;

 public:
  class PerformanceTestGameEventMagnager;

  FPSPerformanceTest();
  ~FPSPerformanceTest() override;

  Ptr<GPUQualitySettings> gpuQualitySettings;
  Ptr<Settings> settings;
  Ptr<UIManager> uiManager;
  Ptr<ApplicationEventDispatcher> applicationEventDispatcher;
  Ptr<GameEventManager> gameEventManager;
  std::vector<PerformanceTestReport> qualityResults;
  bool rain = false;
  int frames = 0;
  float accumulatedTimeSec = 0;
  float lastFrameTimestamp = 0;
  float averageFrameTime = 0;
  float fps = 0;
  // The process's processor time over all threads at the window's start (s), and per frame
  // over the window (ms): on a software renderer it repeats far better than the wall clock.
  double windowProcessorStart = -1;
  float processorFrameTime = 0;
  // The device's draw calls and triangles at the window's start: the window's figures say
  // how much each frame submits.
  std::uint32_t windowDrawsStart = 0, windowTrianglesStart = 0;
  Event<QualitySettings, std::vector<PerformanceTestReport>> ReportResults;

  Routine Init();
  Routine LowNoRain();
  Routine LowPlusRain();
  Routine MediumNoRain();
  Routine MediumPlusRain();
  Routine HighNoRain();
  Routine HighPlusRain();
  Routine UltraNoRain();
  Routine UltraPlusRain();

  Routine PrepareAndRunTest(QualityLevel qualityLevel, bool isRain);
  Routine RunQualityTest(QualityLevel quality, bool isRain);
  Routine LoadRaceScene(wire::RaceTrack raceTrack);
  Routine RunRaceWithMeasureFrameTime(std::string track);
  Routine MeasureFrameTime(float delay);
  void InitEvents();
  void AddReport(const std::string& sceneName, float frameTime, float framesPerSecond);

  // Counts every frame into the measuring window.
  void Update() override;
  // The window's result from its counts: ms per frame and frames per second.
  void FinishWindow();
};
