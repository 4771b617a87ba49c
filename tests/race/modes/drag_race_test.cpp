#include <gtest/gtest.h>

#include <filesystem>

#include "car_scene/car_race.h"
#include "core/injector.h"
#include "core/input/haptics_manager.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/runtime/resources.h"
#include "platform/data_folders.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/drivers/ai_controller.h"
#include "race/race_fixture.h"
#include "race/rules/crash_checker.h"
#include "race/rules/distance_utils.h"
#include "race/rules/finish_checker_on_tick.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "tutorial/race_tutorial.h"
#include "ui/screens/screen_helpers.h"
#include "wire/AntiCheatConfig.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Config.h"
#include "wire/PlayerCar.h"
#include "wire/codec.h"

namespace race_testing {
REFLECT(SimDragCar, Component);
REFLECT(TestTwoCarRace, TwoCarRace);
REFLECT(TestReactionRace, TestTwoCarRace);
REFLECT(FactoryTwoCarRace, TestTwoCarRace);
REFLECT(ScriptedDriver, Component, FIELD(drive), FIELD(nitroFromTick));
}  // namespace race_testing

namespace {

using namespace race_testing;

vehicle::VehicleDesc Car(float hp, float kg, vehicle::DriveType drive = vehicle::DriveType::Rear) {
  return vehicle::testing::MakeCar({hp, kg, drive});
}

class DragRaceTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    PrefsTest::TearDown();
  }
};

struct RaceRun {
  float playerTime = -1;
  float opponentTime = -1;
  Ptr<wire::RaceDetails> details;
  std::vector<std::string> countdown;  // "tick:state" as the HUD showed it
  int opponentStartTick = -1;
  bool resultShown = false;
  std::vector<uint64_t> tickHashes;
};

// Runs one race at `fps` until the end request has been answered or the opponent finished.
RaceRun RunRace(const vehicle::VehicleDesc& player, const vehicle::VehicleDesc& opponent,
                Ptr<wire::RaceDetails> opponentRun, bool drive, double fps,
                int nitroFromTick = -1) {
  Runtime runtime;
  runtime.NewScene("RaceTest");
  RaceScene scene(OpponentWithRun(std::move(opponentRun)), [&](TestTwoCarRace& r) {
    r.playerDesc = player;
    r.opponentDesc = opponent;
    r.nitroTorque = 150;
    r.nitroTime = 3;
  });
  scene.driver->drive = drive;
  scene.driver->nitroFromTick = nitroFromTick;
  RaceRun run;
  std::string lastCountdown;
  for (int frame = 0; frame < 200000; ++frame) {
    runtime.Frame(1.0 / fps);
    TestTwoCarRace* r = scene.race.get();
    if (!r) break;
    if (DragHud* hud = r->GetDragHud(); hud && hud->CountdownState() != lastCountdown) {
      lastCountdown = hud->CountdownState();
      run.countdown.push_back(std::to_string(r->Tick()) + ":" + lastCountdown);
    }
    if (SimDragCar* o = r->Opponent(); o && run.opponentStartTick < 0 && o->accelerationStarts) {
      run.opponentStartTick = r->Tick();
    }
    bool opponentDone = r->AiController && r->AiController->Finished;
    if (r->ResultShown() || (!drive && opponentDone)) {
      run.resultShown = r->ResultShown();
      if (r->PlayerStatistics) run.playerTime = r->PlayerStatistics->Time;
      if (r->OpponentStatistics) run.opponentTime = r->OpponentStatistics->Time;
      run.details = r->sentDetails;
      run.tickHashes = r->TickHashes();
      break;
    }
  }
  return run;
}

TEST_F(DragRaceTest, CountdownAndStartOnTheirTicks) {
  auto car = Car(250, 1300);
  RaceRun run = RunRace(car, car, nullptr, true, 60);
  ASSERT_TRUE(run.resultShown);
  // The HUD is read after each frame, so a state shows at the first frame that reaches its
  // tick; the states change in this order and not before their ticks.
  ASSERT_GE(run.countdown.size(), 4u);
  auto tickOf = [&](const std::string& state) {
    for (const auto& c : run.countdown) {
      if (c.substr(c.find(':') + 1) == state) return std::stoi(c.substr(0, c.find(':')));
    }
    return -1;
  };
  EXPECT_GE(tickOf("Countdown-3"), 76);
  EXPECT_LT(tickOf("Countdown-3"), 80);
  EXPECT_GE(tickOf("Countdown-2"), 126);
  EXPECT_GE(tickOf("Countdown-1"), 176);
  EXPECT_GE(tickOf("Countdown-GO"), 226);
  EXPECT_LT(tickOf("Countdown-GO"), 230);
  // The player's car launched in the step of tick 225 and the opponent's with it.
  ASSERT_TRUE(run.details);
  EXPECT_EQ(run.details->StartTick(), 225);
  EXPECT_GE(run.opponentStartTick, 226);
  EXPECT_LT(run.opponentStartTick, 230);
  // The first press began in tick 0 and was held through the start.
  ASSERT_TRUE(run.details->PreparationFrames());
  EXPECT_EQ(run.details->PreparationFrames()->Get(0, -1), 225);
  EXPECT_GT(run.details->GearFrames()->Count(), 2);
  EXPECT_EQ(run.details->GearQuality()->Count(), run.details->GearFrames()->Count());
  EXPECT_EQ(run.details->Distance(), wire::Distance::DISTANCE_1_4);
  EXPECT_GT(run.playerTime, 8.0f);
  EXPECT_LT(run.playerTime, 25.0f);
  EXPECT_EQ(run.details->RaceTime(), static_cast<int32_t>(std::floor(run.playerTime * 1000.0f)));
}

// A run that the player drove, replayed by the opponent on the same car, finishes in the same
// millisecond, at every frame rate; the spread of cars covers power, mass and drive.
// The race's state (both cars, the player's controller, the finish line, the race's own tick)
// hashes alike tick by tick when the same race is run again, and to the same value in every
// build: the server re-simulates races from their records. A deliberate change of the model or
// of the race's rules changes the pinned value.
TEST_F(DragRaceTest, AWholeRaceHashesAlikeTickByTickInEveryBuild) {
  auto car = Car(250, 1300);
  RaceRun first = RunRace(car, car, nullptr, true, 60, 400);
  RaceRun again = RunRace(car, car, nullptr, true, 60, 400);
  ASSERT_TRUE(first.resultShown);
  ASSERT_GT(first.tickHashes.size(), 700u);
  EXPECT_EQ(again.tickHashes, first.tickHashes);
  EXPECT_EQ(first.tickHashes.size(), 912u);
  EXPECT_EQ(first.tickHashes.back(), 4715226214559281271ull);
  // Nitro fired later: the same race up to the first shot, another one from then on.
  RaceRun later = RunRace(car, car, nullptr, true, 60, 500);
  size_t same = 0;
  while (same < later.tickHashes.size() && same < first.tickHashes.size() &&
         later.tickHashes[same] == first.tickHashes[same]) {
    ++same;
  }
  EXPECT_GE(same, 400u);
  EXPECT_LT(same, 420u);
}

TEST_F(DragRaceTest, ReplayedRunFinishesInTheSameMillisecond) {
  struct Spec {
    float hp, kg;
    vehicle::DriveType drive;
  };
  for (Spec spec :
       {Spec{140, 1150, vehicle::DriveType::Front}, Spec{320, 1450, vehicle::DriveType::Rear},
        Spec{650, 1600, vehicle::DriveType::AllWheel}}) {
    auto car = Car(spec.hp, spec.kg, spec.drive);
    RaceRun driven = RunRace(car, car, nullptr, true, 60, 500);
    ASSERT_TRUE(driven.details) << spec.hp;
    ASSERT_TRUE(driven.details->HasNitroStart());
    for (double fps : {20.0, 60.0, 144.0}) {
      // The run travels the wire as the server hands it back.
      auto run = wire::Decode<wire::RaceDetails>(wire::Encode(*driven.details));
      RaceRun replay = RunRace(car, car, run, false, fps);
      EXPECT_GT(replay.opponentTime, 0) << spec.hp << " hp at " << fps << " fps";
      EXPECT_EQ(replay.opponentTime, driven.playerTime) << spec.hp << " hp at " << fps << " fps";
    }
  }
}

// A scene whose race the test drives frame by frame.
class RaceFlowTest : public DragRaceTest {
 protected:
  void Start(const std::function<void(TestTwoCarRace&)>& configure = {}, bool reaction = false,
             Ptr<wire::RaceDetails> opponentRun = nullptr) {
    runtime.SetVirtualClock(true, 1'000'000);
    runtime.NewScene("RaceTest");
    auto car = Car(250, 1300);
    scene = std::make_unique<RaceScene>(
        OpponentWithRun(std::move(opponentRun)),
        [&](TestTwoCarRace& r) {
          r.playerDesc = car;
          r.opponentDesc = car;
          if (configure) configure(r);
        },
        reaction);
  }
  TestTwoCarRace& Race() { return *scene->race; }
  void RunUntil(const std::function<bool()>& done, int frames = 20000) {
    ASSERT_TRUE(runtime.RunUntil(done, frames));
  }
  // The player's car with a stock limiter far under its own, so that it blows when revved.
  Ptr<::PlayerCar> FragileCar(int durability) {
    auto stock = New<wire::Car>();
    stock->SetId(7);
    stock->SetDetails(New<wire::CarDetails>());
    stock->Details()->SetRevLimiter(4000);
    auto cars = New<Cars>();
    cars->AddCar(New<Cars::Car>(stock));
    auto record = New<wire::PlayerCar>();
    record->SetCarId(7);
    record->SetDetails(New<wire::CarDetails>());
    record->Details()->SetDurability(durability);
    return New<::PlayerCar>(record, cars);
  }

  Runtime runtime;
  std::unique_ptr<RaceScene> scene;
};

TEST_F(RaceFlowTest, StalledEngineShowsTheResultWithoutAnEndRequest) {
  Start();
  RunUntil([&] { return Race().Tick() > 400; });
  Race().Player()->StopEngine();
  RunUntil([&] { return Race().PlayerController->IsEnded(); });
  EXPECT_TRUE(Race().PlayerStatistics->EngineStalled);
  int stalledAt = Race().Tick();
  RunUntil([&] { return Race().ResultShown(); });
  // Three seconds of real time later at the least; the loop has stopped acting for the player.
  EXPECT_GE(Race().Tick() - stalledAt, 145);
  EXPECT_EQ(Race().endRequests, 0);
  // The rival's time is the one it reached the line in, or none when it never got there.
  if (Race().FinishChecker->OpponentCarFinished()) {
    EXPECT_GT(Race().OpponentStatistics->Time, 0);
  } else {
    EXPECT_EQ(Race().OpponentStatistics->Time, 0);
  }
}

// The race's main camera carries the screen fade, as in the race scenes.
TEST_F(RaceFlowTest, TheStartShowsTheSceneWithoutACutToTheFadeColour) {
  Ref<ScreenFade> fade;
  Start([&](TestTwoCarRace&) {
    DragRaceEnvironment* env = DragRaceEnvironment::Find();
    ASSERT_NE(env, nullptr);
    Ptr<SceneObject> camera = SceneObject::Create("MainCamera", env->GameObject());
    env->mainCamera = camera->AddComponent<Camera>().get();
    fade = camera->AddComponent<ScreenFade>().get();
    env->ScreenFade = fade;
  });
  ASSERT_TRUE(fade.get());
  // From the cars' set-up through the intro to the countdown, no frame is covered.
  for (int frame = 0; frame < 120; ++frame) {
    runtime.Frame();
    ASSERT_FALSE(fade->isActive()) << "frame " << frame;
    ASSERT_FLOAT_EQ(fade->CurrentColor().x, 1) << "frame " << frame;
  }
  EXPECT_GT(Race().Tick(), 0);
  // A faded scene is still revealed.
  Race().ShowFadeScreen(glm::vec4(0, 0, 0, 1), 0.1f);
  RunUntil([&] { return fade->state() == ScreenFade::State::FadeWait; }, 60);
  EXPECT_FLOAT_EQ(fade->CurrentColor().x, 0);
  Race().RevealScene();
  RunUntil([&] { return !fade->isActive(); }, 120);
  EXPECT_GT(fade->CurrentColor().x, 0.9f);
}

// Keeps the analytics events that the race sends.
class RaceEventRecorder : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
  const nlohmann::json* Find(const std::string& name) const {
    for (const auto& [n, a] : events)
      if (n == name) return &a;
    return nullptr;
  }
};

TEST_F(RaceFlowTest, RaceEventsCarryThePlayerCarsRank) {
  auto manager = New<AnalyticsManager>();
  DependencyInjector::ReplaceComponent<AnalyticsManager>(manager);
  auto recorder = New<RaceEventRecorder>();
  manager->AddLogger(recorder);
  DependencyInjector::ReplaceComponent<DataScienceAnalytics>(New<DataScienceAnalytics>());
  Start([&](TestTwoCarRace& r) {
    r.PlayerCar = FragileCar(0);
    r.PlayerCar->SetCarRank(310);
  });
  RunUntil([&] { return Race().Tick() > 400; });
  Race().Player()->StopEngine();
  RunUntil([&] { return Race().PlayerController->IsEnded(); });
  const nlohmann::json* start = recorder->Find("race_start");
  const nlohmann::json* finish = recorder->Find("race_finish");
  ASSERT_TRUE(start && finish);
  EXPECT_EQ(start->value("car_rank", 0), 310);
  EXPECT_EQ(finish->value("car_rank", 0), 310);
  EXPECT_EQ(finish->value("race_result", ""), "engine stalled");
}

TEST_F(RaceFlowTest, BlownEngineSendsADidNotFinishOnceTheCarIsAtRest) {
  Start([&](TestTwoCarRace& r) { r.PlayerCar = FragileCar(100000); });
  RunUntil([&] { return Race().endRequests > 0; });
  ASSERT_TRUE(Race().sentDetails);
  EXPECT_TRUE(Race().sentDetails->Dnf());
  EXPECT_TRUE(Race().sentDetails->EngineBlown());
  EXPECT_TRUE(Race().PlayerStatistics->EngineBlown);
  EXPECT_TRUE(Race().PlayerController->EngineBlown);
  EXPECT_EQ(Race().Player()->crashes, 1);
  EXPECT_LT(Race().Player()->Speed(), 0.1f);
  EXPECT_TRUE(Race().ResultShown());
}

TEST_F(RaceFlowTest, WithoutDurabilityTheEngineNeverBlows) {
  Start([&](TestTwoCarRace& r) { r.PlayerCar = FragileCar(0); });
  RunUntil([&] { return Race().ResultShown(); });
  EXPECT_FALSE(Race().PlayerController->EngineBlown);
  EXPECT_EQ(Race().BlowRandomizer->Seed(), 0u);
}

TEST_F(RaceFlowTest, PauseInMidRaceLeavesForTheLobby) {
  Start();
  RunUntil([&] { return Race().Tick() > 300; });
  runtime.SetPaused(true);
  runtime.Frame();
  EXPECT_FALSE(Race().IsRaceInterrupted);  // going away alone shows nothing
  runtime.SetPaused(false);
  EXPECT_TRUE(Race().IsRaceInterrupted);
  EXPECT_TRUE(Race().PlayerController->RaceInterrupted);
  double resumedAt = runtime.UnscaledTime();
  RunUntil([&] { return Race().LeftForLobby(); });
  EXPECT_GE(runtime.UnscaledTime() - resumedAt, 1.0);
  EXPECT_FALSE(Race().PhysicsEnabled);
  EXPECT_FALSE(Race().GetDragHud());
  EXPECT_EQ(runtime.TimeScale(), 1);
  // A second resume finds the race interrupted already.
  runtime.SetPaused(true);
  runtime.SetPaused(false);
  EXPECT_EQ(Race().endRequests, 0);
}

TEST_F(RaceFlowTest, FailedEndRequestLeavesForTheLobby) {
  Start([&](TestTwoCarRace& r) { r.endRequestFails = true; });
  RunUntil([&] { return Race().LeftForLobby(); });
  EXPECT_EQ(Race().endRequests, 1);
  EXPECT_FALSE(Race().ResultShown());
  EXPECT_FALSE(Race().PhysicsEnabled);
}

TEST_F(RaceFlowTest, JumpStartDisqualifiesAndLeavesForTheLobby) {
  auto run = New<wire::RaceDetails>();
  run->SetDistance(wire::Distance::DISTANCE_1_4);
  run->SetStartTick(240);
  Start({}, true, run);
  RunUntil([&] { return Race().Tick() > 150; });
  DragHud* hud = Race().GetDragHud();
  EXPECT_TRUE(hud->SemaphoreEnabled());
  EXPECT_TRUE(hud->LaunchUsable());
  hud->PressLaunch();
  RunUntil([&] { return Race().PlayerController->IsEnded(); });
  EXPECT_TRUE(Race().PlayerController->PrematureEnded());
  EXPECT_EQ(hud->LastMessage(), "Disqualified");
  EXPECT_EQ(hud->ReactionTimeText().front(), '-');
  EXPECT_LT(Race().Tick(), 225);
  RunUntil([&] { return Race().LeftForLobby(); });
  EXPECT_EQ(Race().endRequests, 0);
}

TEST_F(RaceFlowTest, ReactionStartLaunchesOnTheLightsTicks) {
  auto run = New<wire::RaceDetails>();
  run->SetDistance(wire::Distance::DISTANCE_1_4);
  run->SetStartTick(240);
  Start({}, true, run);
  RunUntil([&] { return Race().Tick() >= 226; });
  DragHud* hud = Race().GetDragHud();
  EXPECT_EQ(hud->SemaphoreFraction(), 1.0f);
  hud->PressLaunch();
  RunUntil([&] { return Race().PlayerController->RaceStarted; });
  EXPECT_GT(Race().PlayerController->RaceDetailsRecord()->StartTick(), 225);
  RunUntil([&] { return Race().Opponent()->accelerationStarts > 0; });
  EXPECT_GE(Race().Tick(), 241);
  EXPECT_FLOAT_EQ(Race().OpponentStatistics->ReactionTime, 15 * 0.02f);
}

// With the anti-cheat start delay of the configuration the race loop starts between its two
// bounds of game time after the first accelerator press; without it, in the press's frame.
TEST_F(RaceFlowTest, TheConfiguredStartDelayHoldsTheLoopBetweenItsBounds) {
  struct Case {
    int minMs, maxMs;  // 0: no delay configured
    double earliest, latest;
  };
  const double frame = 1.0 / 60 + 1e-6;
  const Case cases[] = {
      {800, 800, 0.8 - 1e-6, 0.8 + frame}, {500, 1500, 0.5 - 1e-6, 1.5 + frame}, {0, 0, 0, frame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minMs) + " to " + std::to_string(c.maxMs) + " ms");
    auto record = DependencyInjector::Resolve<Settings>()->Config()->GetThriftData();
    if (c.maxMs > 0) {
      auto antiCheat = New<wire::AntiCheatConfig>();
      antiCheat->SetStartDelayMin(c.minMs);
      antiCheat->SetStartDelayMax(c.maxMs);
      record->SetAntiCheatConfig(antiCheat);
    } else {
      record->SetAntiCheatConfig(nullptr);
    }
    scene.reset();
    Start();
    RunUntil([&] {
      DragPlayerController* controller = Race().PlayerController.get();
      return controller && static_cast<bool>(controller->FirstAccelCallback);
    });
    double pressed = -1;
    Race().PlayerController->FirstAccelCallback += {&Race(), [&] { pressed = Time::time(); }};
    RunUntil([&] { return Race().PhysicsEnabled; });
    ASSERT_GE(pressed, 0);
    const double waited = Time::time() - pressed;
    EXPECT_GE(waited, c.earliest);
    EXPECT_LE(waited, c.latest);
  }
}

// The same run driven against its own replay: a dead heat, slowed down into the line.
TEST_F(RaceFlowTest, DeadHeatPlaysThePhotoFinish) {
  Start();
  RunUntil([&] { return Race().ResultShown(); });
  ASSERT_TRUE(Race().sentDetails);
  auto run = wire::Clone(Race().sentDetails);
  float firstTime = Race().PlayerStatistics->Time;
  scene.reset();
  Start({}, false, run);
  PhotoFinishTracker* tracker = scene->environment->GetComponent<PhotoFinishTracker>();
  bool hidden = false;
  tracker->OnEffectOver += {tracker, [&] { hidden = true; }};
  double slowest = 1;
  RunUntil([&] {
    slowest = std::min(slowest, runtime.TimeScale());
    return Race().ResultShown();
  });
  EXPECT_TRUE(tracker->IsTriggered());
  EXPECT_TRUE(hidden);
  EXPECT_LT(slowest, 0.01);
  EXPECT_EQ(runtime.TimeScale(), 1);
  EXPECT_EQ(Race().GetResultScreenDelay(), 2.0f);
  // The replay keeps its millisecond; the player, pressing between frames that the slow
  // motion spread out, arrives within a few of it.
  EXPECT_EQ(Race().OpponentStatistics->Time, std::floor(firstTime * 1000.0f) / 1000.0f);
  EXPECT_NEAR(Race().PlayerStatistics->Time, firstTime, 0.01f);
}

// The scene cars of the car factory, driven by the player and by the replay of that run.
TEST_F(RaceFlowTest, FactoryCarsRaceAndReplayToTheMillisecond) {
  Resources::SetRoot(std::string(STREVO_SOURCE_DIR) + "/assets");
  runtime.SetVirtualClock(true, 1'000'000);
  runtime.NewScene("RaceTest");
  scene =
      std::make_unique<RaceScene>(OpponentWithRun(nullptr), [](TestTwoCarRace&) {}, false, true);
  RunUntil([&] { return Race().ResultShown(); }, 40000);
  EXPECT_TRUE(dynamic_cast<CarDragRace*>(Race().RaceCar.get()));
  ASSERT_TRUE(Race().sentDetails);
  EXPECT_GT(Race().sentDetails->GearFrames()->Count(), 1);
  float driven = Race().PlayerStatistics->Time;
  auto run = wire::Clone(Race().sentDetails);
  scene.reset();
  runtime.NewScene("RaceTest");
  scene = std::make_unique<RaceScene>(OpponentWithRun(run), [](TestTwoCarRace&) {}, false, true);
  scene->driver->drive = false;
  RunUntil([&] { return Race().AiController && Race().AiController->Finished; }, 40000);
  EXPECT_EQ(Race().OpponentStatistics->Time, driven);
}

// Counts the race's vibrations.
class CountingHaptics : public HapticsManager {
  REFLECTED;

 public:
  void HapticFeedbackImpactMedium() override { ++medium; }
  void HapticFeedbackImpactLight() override { ++light; }
  int medium = 0, light = 0;
};

}  // namespace
REFLECT(CountingHaptics, HapticsManager);
namespace {

// With the haptics option on, the player's over-revving is felt as the car's events are.
TEST_F(RaceFlowTest, AnOverRevVibratesWithTheHapticsOptionOn) {
  Resources::SetRoot(std::string(STREVO_SOURCE_DIR) + "/assets");
  Options::SetIsHapticsEnabled(true);
  auto haptics = New<CountingHaptics>();
  DependencyInjector::ReplaceComponent<HapticsManager>(haptics);
  runtime.SetVirtualClock(true, 1'000'000);
  runtime.NewScene("RaceTest");
  scene =
      std::make_unique<RaceScene>(OpponentWithRun(nullptr), [](TestTwoCarRace&) {}, false, true);
  RunUntil([&] { return Race().PlayerController && Race().PlayerController->RaceStarted; }, 40000);
  const int before = haptics->medium;
  Race().PlayerController->OnOverRev.Fire();
  EXPECT_EQ(haptics->medium, before + 1);
  RunUntil([&] { return haptics->light > 0; }, 40000);  // a shift up
}

// A repair cost at least twice the crash cost crashes the car in the finish line's box.
TEST_F(RaceFlowTest, AHighRepairCostCrashesTheCarAtTheFinish) {
  Resources::SetRoot(std::string(STREVO_SOURCE_DIR) + "/assets");
  for (int maintenance : {150, 200}) {
    runtime.SetVirtualClock(true, 1'000'000);
    runtime.NewScene("RaceTest");
    scene = std::make_unique<RaceScene>(
        OpponentWithRun(nullptr),
        [&](TestTwoCarRace& r) {
          r.CrashCost = 100;
          r.maintenanceCost = maintenance;
        },
        false, true);
    auto box = scene->environment->Find("Finish")->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({1, 4, 16});
    box->SetEnabled(false);
    RunUntil([&] { return Race().ResultShown(); }, 40000);
    // The car rolls on through the line after its time is taken.
    runtime.RunUntil(
        [&] { return Race().RaceCar->TrackPosition() > Race().FinishChecker->distance + 20; },
        40000);
    auto* checker = scene->environment->Find("Finish")->GetComponent<CrashChecker>();
    if (maintenance < 200) {
      EXPECT_EQ(checker, nullptr);
      EXPECT_FALSE(box->Enabled());
    } else {
      ASSERT_NE(checker, nullptr);
      EXPECT_TRUE(box->Enabled());
      EXPECT_TRUE(checker->Crashed());
    }
    scene.reset();
  }
}

// The nitro pointer of the tutorial helper shows in a race only for a player who has a profile
// and never fired nitro.
TEST_F(RaceFlowTest, TheNitroPointerWaitsForAPlayerWhoNeverUsedNitro) {
  std::filesystem::create_directories(temp_ / "data/cache");
  platform::SetCurrentFolders({temp_ / "data", temp_ / "data/cache"});
  auto settings = DependencyInjector::Resolve<Settings>();
  // Without a profile, with one that never used nitro, with one that did.
  for (int kind : {0, 1, 2}) {
    if (kind == 1) settings->SetProfile(New<Profile>(settings.get(), 5, std::string()));
    if (kind == 2) settings->Profile()->CrossSessionData->SetUsedNitro(true);
    Start([](TestTwoCarRace& r) {
      r.nitroTorque = 150;
      r.nitroTime = 3;
    });
    RaceTutorialHelper helper(Race(), [] {});
    int last = -1, firstShown = -1;
    RunUntil([&] {
      if (Race().Tick() != last) {
        last = Race().Tick();
        helper.Update();
        DragHud* hud = Race().GetDragHud();
        if (hud && hud->NitroTutorPointerEnabled() && firstShown < 0) firstShown = last;
      }
      DragPlayerController* c = Race().PlayerController.get();
      return c && c->IsEnded();
    });
    EXPECT_EQ(firstShown >= 0, kind == 1) << kind;
    scene.reset();
  }
}

}  // namespace
