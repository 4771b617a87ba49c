/*
 * Measures what a frame costs in two drag-race scenes at a chosen quality level, dry or wet. Init
 * swaps in a game-event service that answers race ends locally; each test then sets the level,
 * prepares the training event and drives both scenes from the intro to the result screen. Update
 * counts frames without pause, while MeasureFrameTime resets the counters, waits, and leaves the
 * averages in the fixture's fields, which the caller must copy with AddReport before the next
 * window overwrites them. ReportResults hands the collected reports on once both scenes are done.
 */
#include "automation/performance/fps_performance_test.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "career/career_race_loader.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/render/gpu.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "events/game_event_manager.h"
#include "net/requests/response_handler.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/cameras/camera_rig_intro.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/modes/game_event_race.h"
#include "race/results/statistics_utils.h"
#include "race/rules/finish_checker_on_tick.h"
#include "ui/screens/ui_manager.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/EventType.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndRequest.h"
#include "wire/RaceEndResponse.h"
#include "wire/Surface.h"

// Named here only as the template argument of ScreenAppeared, so a declaration is enough.
class RaceResultScreen;

REFLECT(FPSPerformanceTest, UITestWithRaces);
// The names registered below must match routines of the fixture: Init as the set-up, and one
// routine for each pair of level and weather.
UI_TEST_FIXTURE(FPSPerformanceTest)
UI_SET_UP(FPSPerformanceTest, Init)
PERFORMANCE_TEST(FPSPerformanceTest, LowNoRain)
PERFORMANCE_TEST(FPSPerformanceTest, LowPlusRain)
PERFORMANCE_TEST(FPSPerformanceTest, MediumNoRain)
PERFORMANCE_TEST(FPSPerformanceTest, MediumPlusRain)
PERFORMANCE_TEST(FPSPerformanceTest, HighNoRain)
PERFORMANCE_TEST(FPSPerformanceTest, HighPlusRain)
PERFORMANCE_TEST(FPSPerformanceTest, UltraNoRain)
PERFORMANCE_TEST(FPSPerformanceTest, UltraPlusRain)

namespace {

std::string LevelName(QualityLevel level) {
  std::string_view name = EnumName(level);
  // A level without a name is reported by its number, so the field is not left blank.
  return name.empty() ? std::to_string(static_cast<int>(level)) : std::string(name);
}

// Rounds for the forms and the log: 16.66 becomes "16.7". Text longer than the buffer would be
// cut, not overrun.
std::string OneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// The wall clock, in seconds since the first call: a headless run steps the game's own clocks
// by a fixed 1/60 s a frame, so only the wall clock tells what a frame costs.
float RealNow() {
  // The first call fixes the origin, so the values stay small enough for a float to keep useful
  // fractions of a second.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of the whole process, all threads, in seconds.
double ProcessorNow() {
  // The clock adds up the threads' time, so with several threads busy it can advance faster than
  // the wall clock.
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The resident memory in MiB, from /proc; 0 when unreadable.
double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The text after the six characters of "VmRSS:" is a count in kB; stod skips the blanks before
    // it and stops at the unit. 204800 kB gives 200.
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// A race at the highest level, drawn in software on a busy machine, can take minutes of real
// time to load and run, far past a scenario's usual wait: the benchmark measures those slow
// frames, so it waits this long for each step before it gives up.
constexpr double kSlowFramesWait = 600.0;  // s of real time

// Waits as UITest::WaitFor does, with the benchmark's longer limit.
Routine WaitThroughSlowFrames(Ptr<WaitCondition> condition) {
  // The condition is tested before the limit and before any frame passes: one that already holds
  // returns at once, and one that comes true on the last frame still counts as success.
  double elapsed = 0;
  while (!condition->Satisfied()) {
    if (elapsed > kSlowFramesWait)
      throw ScenarioFailure("Operation timed out: " + condition->ToString());
    co_await NextFrame{};
    elapsed += Time::unscaledDeltaTime();
  }
}

}  // namespace

// --- QualitySettings, PerformanceTestReport ---

std::string QualitySettings::ReportTest() const {
  return Format("----- Settings: Quality: {0} || IsRainEnabled: {1}\n", LevelName(qualityLevel),
                isRainEnabled ? "True" : "False");
}

// Appends to the form and leaves the fields already in it alone, so the runner can put the
// device's fields first.
void QualitySettings::FillForm(std::vector<std::pair<std::string, std::string>>& form) const {
  form.emplace_back(QUALITY_FIELD_ID_IN_LINKED_GOOGLE_FORM,
                    LevelName(qualityLevel) + (isRainEnabled ? " || Rain" : ""));
}

std::string PerformanceTestReport::ReportTest() const {
  // The numbers go to Format as they are; only the form's fields are rounded to one decimal.
  return Format(" SceneName: {0} || AverageFrameTime: {1} || FPS: {2}", sceneName, averageFrameTime,
                fps);
}

void PerformanceTestReport::FillForm(std::vector<std::pair<std::string, std::string>>& form) const {
  form.emplace_back(SCENE_NAME_FIELD_ID_IN_LINKED_GOOGLE_FORM, sceneName);
  form.emplace_back(AVERAGE_FRAME_TIME_FIELD_ID_IN_LINKED_GOOGLE_FORM,
                    OneDecimal(averageFrameTime));
  form.emplace_back(FPS_FIELD_ID_IN_LINKED_GOOGLE_FORM, OneDecimal(fps));
}

// --- The game-event service of the benchmark ---

// Every race end is answered at once with the run's own time and no awards, so the races need
// no server and show no prizes.
class FPSPerformanceTest::PerformanceTestGameEventMagnager : public OfflineGameEventManager {
 public:
  Inject<ResponseHandler> responseHandler{this};

  // Builds the answer on the spot and reports success before returning. The failure callback is
  // left unnamed because this path has no failure to report. Without settings or a profile the
  // answer still carries awards and a time, but no profile.
  void EndRace(const Ptr<GameEvent>& event, const Ptr<wire::RaceDetails>& details,
               Callback<> onSuccess, Callback<>, bool, bool) override {
    auto response = New<wire::RaceEndResponse>();
    auto settings = DependencyInjector::Resolve<Settings>();
    const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
    if (profile) response->SetProfile(profile->Thrift());
    response->SetAwards(New<wire::RaceAwards>());
    // The run's own time is taken as verified; a race end without details counts as 0.
    response->SetVerifiedRaceTime(details ? details->RaceTime() : 0);
    // The event must hold the answer before onSuccess fires, so that whoever reacts to the
    // callback can read it from there.
    if (event) event->SetRaceEndResponse(response);
    // The answer's profile is applied as any answer's is.
    if (ResponseHandler* handler = responseHandler.get(); handler && profile) {
      handler->Handle(New<wire::RaceEndRequest>(), response, {});
    }
    onSuccess.Fire();
  }
};

// --- FPSPerformanceTest ---

FPSPerformanceTest::FPSPerformanceTest() = default;
FPSPerformanceTest::~FPSPerformanceTest() = default;

Routine FPSPerformanceTest::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  // Resolved before the replacement on the next line, so this field keeps the earlier service, and
  // InitEvents loads the events through that one.
  gameEventManager = DependencyInjector::Resolve<GameEventManager>();
  DependencyInjector::ReplaceComponent<GameEventManager>(New<PerformanceTestGameEventMagnager>());
  uiManager = DependencyInjector::Resolve<UIManager>();
  applicationEventDispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  gpuQualitySettings = DependencyInjector::Resolve<GPUQualitySettings>();
  gpuQualitySettings->DetectQualitySettings();
  co_return;
}

Routine FPSPerformanceTest::LowNoRain() {
  co_await PrepareAndRunTest(QualityLevel::Low, false);
}
Routine FPSPerformanceTest::LowPlusRain() {
  co_await PrepareAndRunTest(QualityLevel::Low, true);
}
Routine FPSPerformanceTest::MediumNoRain() {
  co_await PrepareAndRunTest(QualityLevel::Medium, false);
}
Routine FPSPerformanceTest::MediumPlusRain() {
  co_await PrepareAndRunTest(QualityLevel::Medium, true);
}
Routine FPSPerformanceTest::HighNoRain() {
  co_await PrepareAndRunTest(QualityLevel::High, false);
}
Routine FPSPerformanceTest::HighPlusRain() {
  co_await PrepareAndRunTest(QualityLevel::High, true);
}
Routine FPSPerformanceTest::UltraNoRain() {
  co_await PrepareAndRunTest(QualityLevel::Ultra, false);
}
Routine FPSPerformanceTest::UltraPlusRain() {
  co_await PrepareAndRunTest(QualityLevel::Ultra, true);
}

// The event is raised only after the run has finished, so a listener gets the complete list,
// passed together with the settings that identify it.
Routine FPSPerformanceTest::PrepareAndRunTest(QualityLevel qualityLevel, bool isRain) {
  co_await RunQualityTest(qualityLevel, isRain);
  ReportResults.Fire(QualitySettings{qualityLevel, isRain}, qualityResults);
}

// The order matters: InitEvents reads the rain flag, and the level has to be set before the scenes
// load. Clearing the list keeps an earlier run's reports out. Two tracks with two windows each
// give four reports.
Routine FPSPerformanceTest::RunQualityTest(QualityLevel quality, bool isRain) {
  rain = isRain;
  InitEvents();
  qualityResults.clear();
  Options::SetQualityLevelIndex(static_cast<int32_t>(quality));
  co_await LoadRaceScene(wire::RaceTrack::AmsterdamDay);
  co_await LoadRaceScene(wire::RaceTrack::AmsterdamNight);
}

// Rebuilds the current car's events and makes the training race the one to be run, over an eighth
// of a mile. Without a current car it returns after setting the surface.
void FPSPerformanceTest::InitEvents() {
  // Rainy races run on the wet surface, which brings the rain into the scene.
  if (rain) {
    DependencyInjector::Resolve<OfflineWorld>()->GameEventSurface = wire::Surface::WET_ASPHALT;
  }
  Ptr<::PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  if (!car) return;
  // The old events are dropped first, so that the lookup below works on what the load brings in.
  car->ClearEvents();
  gameEventManager->LoadEventsForCurrentCar({});
  Ptr<GameEvent> event = car->FindEventByType(wire::EventType::TRAINING);
  if (event) {
    event->ManualDistance = wire::Distance::DISTANCE_1_8;
    // An event kept from before the surface was set takes it too.
    if (rain) event->ManualSurface = wire::Surface::WET_ASPHALT;
  }
  // Fired after the distance and surface are set, so listeners see the event in its final form.
  applicationEventDispatcher->FireOnGameEventsSync(car, nullptr);
  if (CrossSessionData* data = settings->Profile()->CrossSessionData.get()) {
    data->SetLastPlayedEventType(static_cast<int32_t>(wire::EventType::TRAINING));
  }
}

// Takes one scene from loading to the result screen and adds two reports. Each wait relies on the
// one before it: the scene, then the race, the intro camera, and last the finish checker and HUD.
Routine FPSPerformanceTest::LoadRaceScene(wire::RaceTrack raceTrack) {
  std::string scene = CareerRaceLoader::SceneOfTrack(raceTrack);
  uiManager->LoadRace(scene, GameEventRace::StaticType(), {});
  co_await WaitThroughSlowFrames(New<SceneLoaded>(scene));
  co_await WaitThroughSlowFrames(New<ComponentAppeared<GameEventRace>>());
  // The intro camera comes once the cars are built; the player's tap skips it.
  auto intro = New<ComponentAppeared<CameraRigIntro>>();
  co_await WaitThroughSlowFrames(intro);
  Ref<CameraRigIntro> rig = intro->Found();
  // The intro is skipped only once it is playing. A rig that has gone meanwhile also ends the
  // wait, instead of holding it until the time limit.
  co_await WaitThroughSlowFrames(
      New<Predicate>("CameraRigIntro.Playing", [rig] { return !rig || rig->Playing(); }));
  co_await SkipIntro();
  co_await WaitThroughSlowFrames(New<ComponentAppeared<FinishCheckerOnTick>>());
  co_await WaitThroughSlowFrames(New<ComponentAppeared<DragHud>>());
  co_await Seconds{1};
  // Drops a leading "Race" from the scene's name for the reports and pictures; a name without it
  // is used whole.
  std::string track = scene.rfind("Race", 0) == 0 ? scene.substr(4) : scene;
  // A picture of the cars on the start line (with --screenshots), before the window opens.
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf(track + "-start");
  // The cars still stand on the start line here, since the accelerator is pressed only in
  // RunRaceWithMeasureFrameTime.
  co_await MeasureFrameTime(2);
  AddReport(track + " - Before Start", averageFrameTime, fps);
  co_await RunRaceWithMeasureFrameTime(track);
  // The race has run to its end by now, but the averages are still those of its seven-second
  // window: frames counted later do not change them.
  AddReport(track + " - Race In Progress", averageFrameTime, fps);
}

// Starts the race, measures a stretch of it and then shifts gears until it ends. The window opens
// three seconds after the accelerator is pressed and closes before the first gear change, so
// neither the shifting nor the result screen is part of the figures.
Routine FPSPerformanceTest::RunRaceWithMeasureFrameTime(std::string track) {
  Ref<DragHud> hud = FindActiveComponent<DragHud>();
  co_await WaitThroughSlowFrames(
      New<Predicate>("the HUD is shown", [hud] { return !hud || hud->Shown(); }));
  Ref<DragPlayerController> controller = FindActiveComponent<DragPlayerController>();
  std::string hudPath = hud ? ScenePath(hud->GameObject()) : "Hud";
  co_await PressControl(hudPath + "/Button-Accelerator");
  co_await Seconds{3};
  co_await MeasureFrameTime(7);
  co_await WaitThroughSlowFrames(
      New<Predicate>("DragPlayerController.CurrentFixedTick > 250",
                     [controller] { return !controller || controller->CurrentFixedTick > 250; }));
  // And one of the race under way, once the window has closed.
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf(track + "-race");
  // Ends on a finished race, a blown engine, or a controller or HUD that is gone, hidden or
  // disabled.
  while (controller && !controller->IsEnded() && !controller->EngineBlown && hud &&
         hud->GameObject()->ActiveInHierarchy() && hud->Enabled()) {
    co_await NextFixedStep{};
    // The HUD may have been destroyed while the routine was suspended, so it is tested again
    // before use.
    if (!hud) break;
    Grade grade = hud->RpmGrade();
    // OVERREV counts too, so a shift is still made when the PERFECT range was passed between two
    // looks at the gauge.
    if (grade == Grade::PERFECT || grade == Grade::OVERREV)
      co_await PressControl(hudPath + "/Button-Gear");
  }
  co_await CloseRewardBoxes();
  co_await WaitThroughSlowFrames(New<ScreenAppeared<RaceResultScreen>>());
  co_await Seconds{1};
}

Routine FPSPerformanceTest::MeasureFrameTime(float delay) {
  frames = 0;
  accumulatedTimeSec = 0;
  // Starts the first interval here; otherwise the first frame would also be charged with time from
  // before the window.
  lastFrameTimestamp = RealNow();
  windowProcessorStart = ProcessorNow();
  const GpuStats& stats = Gpu::Device().Stats();
  windowDrawsStart = stats.drawCalls;
  windowTrianglesStart = stats.triangles;
  co_await Seconds{delay};
  FinishWindow();
}

void FPSPerformanceTest::FinishWindow() {
  // 120 frames in 2.4 s give 20 ms a frame and 50 frames a second. An empty window gives 0 for
  // both instead of dividing by zero.
  averageFrameTime = frames > 0 ? accumulatedTimeSec / static_cast<float>(frames) * 1000.0f : 0;
  fps = accumulatedTimeSec > 0 ? static_cast<float>(frames) / accumulatedTimeSec : 0;
  if (windowProcessorStart < 0 || frames <= 0) return;
  processorFrameTime =
      static_cast<float>((ProcessorNow() - windowProcessorStart) * 1000.0 / frames);
  // Marks the window as closed: another call would refresh the averages but skip the processor
  // time and the log line.
  windowProcessorStart = -1;
  // The counters are 32 bits wide and run on through the game: the difference wraps right.
  const GpuStats& stats = Gpu::Device().Stats();
  std::uint32_t count = static_cast<std::uint32_t>(frames);
  // Unsigned subtraction survives a wrap: from 4294967290 to 114 is 120 draws, or 1 a frame over
  // 120 frames. The division rounds down.
  std::uint32_t draws = (stats.drawCalls - windowDrawsStart) / count;
  std::uint32_t triangles = (stats.triangles - windowTrianglesStart) / count;
  Log::ReleaseInfo(
      Format("{0} frames, {1} ms a frame, {2} ms of processor time a frame, {3} MiB "
             "resident, {4} draws and {5} triangles a frame",
             frames, OneDecimal(averageFrameTime), OneDecimal(processorFrameTime),
             OneDecimal(static_cast<float>(ResidentMiB())), draws, triangles));
}

// Runs outside the windows as well; that does no harm because MeasureFrameTime resets the count,
// the sum and the timestamp before it waits.
void FPSPerformanceTest::Update() {
  ++frames;
  float now = RealNow();
  accumulatedTimeSec += now - lastFrameTimestamp;
  lastFrameTimestamp = now;
}

void FPSPerformanceTest::AddReport(const std::string& sceneName, float frameTime,
                                   float framesPerSecond) {
  qualityResults.push_back(PerformanceTestReport{sceneName, frameTime, framesPerSecond});
}
