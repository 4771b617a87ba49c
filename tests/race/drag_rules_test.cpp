#include <gtest/gtest.h>

#include "../core/prefs_fixture.h"
#include "../support/sdl_events.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "race/drivers/ai_controller.h"
#include "race/drivers/ai_driver_controller.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "race/results/statistics_utils.h"
#include "race/rules/distance_utils.h"
#include "race/rules/finish_checker_on_tick.h"
#include "sim_drag_car.h"
#include "wire/RaceDetails.h"

namespace {

using race_testing::SimDragCar;

// A car that stands where the test puts it, for the finish line's arithmetic.
class PlacedCar : public SimDragCar {
  REFLECTED;

 public:
  float position = 0;
  float velocity = 0;
  float TrackPosition() const override { return position; }
  float BodyVelocityX() const override { return velocity; }
};

}  // namespace

REFLECT(PlacedCar, SimDragCar);

namespace {

TEST(StatisticsUtils, GradesAnRpmAgainstItsWindow) {
  struct Case {
    float rpm, optimal, width;
    Grade grade;
  };
  const Case cases[] = {
      {6700, 7000, 333.333f, Grade::PERFECT}, {6400, 7000, 333.333f, Grade::GOOD},
      {6300, 7000, 333.333f, Grade::EARLY},   {7000, 7000, 333.333f, Grade::OVERREV},
      {6300, 7000, 750, Grade::PERFECT},      {5600, 7000, 750, Grade::GOOD},
      {5400, 7000, 750, Grade::EARLY},        {6250, 7000, 750, Grade::PERFECT},
      {5500, 7000, 750, Grade::GOOD},         {NAN, 7000, 750, Grade::EARLY},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatisticsUtils::CalculateRpmGrade(c.rpm, c.optimal, c.width), c.grade) << c.rpm;
  }
}

// The finish time is the crossing interpolated within the tick, in whole milliseconds with
// halves going to the even neighbour: the server computes the same figure.
TEST(FinishCheckerOnTick, FinishTimeRoundsHalfMillisecondsToEven) {
  struct Case {
    float overshoot;  // metres past the line at 1 m/s: the crossing was that many seconds ago
    float expected;
  };
  for (Case c : {Case{0.0015f, 19.998f}, Case{0.0005f, 20.000f}, Case{0.0104f, 19.990f}}) {
    Runtime runtime;
    runtime.NewScene("Finish");
    Ptr<SceneObject> object = SceneObject::Create("Race");
    Ptr<PlacedCar> car = SceneObject::Create("Car", object.get())->AddComponent<PlacedCar>();
    Ptr<FinishCheckerOnTick> finish = object->AddComponent<FinishCheckerOnTick>();
    std::vector<float> times;
    finish->Init(car.get(), nullptr,
                 {{finish.get(), [&](RacingCar*, float time) { times.push_back(time); }}}, {});
    finish->distance = 0;
    car->velocity = 1;
    car->position = -1;
    finish->FixedTick(999);
    car->position = c.overshoot;
    finish->FixedTick(1000);
    car->position = 1;
    finish->FixedTick(1001);
    ASSERT_EQ(times.size(), 1u) << c.overshoot;
    EXPECT_FLOAT_EQ(times[0], c.expected) << c.overshoot;
  }
}

TEST(DistanceUtils, LengthsRoundingAndSplits) {
  using D = wire::Distance;
  EXPECT_EQ(DistanceUtils::RoundDown(402.336f), D::DISTANCE_1000FT);
  EXPECT_EQ(DistanceUtils::RoundUp(402.336f), D::DISTANCE_1_4);
  EXPECT_EQ(DistanceUtils::RoundDown(10), D::DISTANCE_60FT);
  EXPECT_FALSE(DistanceUtils::ValidDistance(18.2f));
  EXPECT_FALSE(DistanceUtils::ValidDistance(1610));
  EXPECT_TRUE(DistanceUtils::ValidDistance(18.3f));
  EXPECT_TRUE(DistanceUtils::ValidDistance(1609.9f));
  EXPECT_EQ(DistanceUtils::ToValue(static_cast<D>(10)), 0);
  EXPECT_EQ(DistanceUtils::ToValue(static_cast<D>(-1)), 0);
  EXPECT_EQ(DistanceUtils::ToValue(D::DISTANCE_1000FT), 304.80002f);
  EXPECT_EQ(DistanceUtils::GetSpriteName(D::DISTANCE_85FT), "distance_85ft");
  auto subs = DistanceUtils::GetSubDistancesByDistance(D::DISTANCE_1_8);
  EXPECT_EQ(subs->Items(),
            (std::vector<D>{D::DISTANCE_60FT, D::DISTANCE_165FT, D::DISTANCE_330FT}));
}

// The controller and a car on their own, ticked by hand as the race would.
class ControllerTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    runtime.NewScene("Controller");
    object = SceneObject::Create("Race");
    hud = SceneObject::Create("Hud", object.get())->AddComponent<DragHud>();
    auto carObject = SceneObject::Create("Car", object.get());
    car = carObject->AddComponent<SimDragCar>();
    car->Build(vehicle::testing::MakeCar({250, 1300}), simulator, false, 100, 3);
    car->StartEngine();
    controller = object->AddComponent<DragPlayerController>();
    controller->SetDragHud(hud.get());
    controller->InitController(car.get(), car->Physics().RevLimiter(), nullptr,
                               wire::Distance::DISTANCE_1_4, wire::Surface::ASPHALT);
    controller->PrepareCountdown();
  }
  // Runs ticks from..to-1 as the race does, the start at 225.
  void Ticks(int from, int to) {
    for (int t = from; t < to; ++t) {
      if (t == 225) {
        controller->StartRace();
        car->StartAcceleration();
      }
      controller->FixedTick(t);
      car->UpdateAccelarationAndTractionControl(t);
      simulator.Step();
    }
  }
  const wire::RaceDetails& Details() { return *controller->RaceDetailsRecord(); }

  Runtime runtime;
  vehicle::VehicleSimulator simulator;
  Ptr<SceneObject> object;
  Ptr<DragHud> hud;
  Ptr<SimDragCar> car;
  Ptr<DragPlayerController> controller;
};

TEST_F(ControllerTest, AcceleratorPressesAreRecordedAsTickPairs) {
  Ticks(0, 10);
  controller->OnAccelDown();
  Ticks(10, 20);
  controller->OnAccelDown();  // a second press without a release keeps the first start
  Ticks(20, 40);
  controller->OnAccelUp();
  Ticks(40, 60);
  // A press and a release between the same two ticks count as a release only.
  controller->OnAccelDown();
  controller->OnAccelUp();
  Ticks(60, 100);
  controller->OnAccelDown();
  Ticks(100, 230);
  // After the launch a new press is closed at once.
  controller->OnAccelUp();
  Ticks(230, 240);
  controller->OnAccelDown();
  Ticks(240, 245);
  auto frames = Details().PreparationFrames();
  ASSERT_TRUE(frames);
  std::vector<std::pair<int, int>> got(frames->begin(), frames->end());
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{10, 40}, {100, 225}, {240, 240}}));
  EXPECT_EQ(Details().StartTick(), 225);
  EXPECT_EQ(Details().StartRPM(), static_cast<int>(car->Physics().IdleRpm()));
}

TEST_F(ControllerTest, GearUpsAreRecordedOnTheTickThatActsOnThem) {
  controller->OnAccelDown();
  Ticks(0, 300);
  controller->OnGear();
  controller->OnGear();  // ignored while one waits
  Ticks(300, 301);
  ASSERT_TRUE(car->Physics().Shifting());
  controller->OnGear();  // ignored while the gearbox shifts
  Ticks(301, 302);
  EXPECT_EQ(Details().GearFrames()->Items(), (std::vector<int32_t>{300}));
  // At the top gear a request is consumed without a record.
  car->Physics().SetGear(car->Physics().NumGears());
  Ticks(302, 340);
  controller->OnGear();
  Ticks(340, 342);
  EXPECT_EQ(Details().GearFrames()->Count(), 1);
}

TEST_F(ControllerTest, NitroBurnsForItsTicksAndIsClosedAtTheFinish) {
  controller->OnAccelDown();
  Ticks(0, 400);
  controller->OnNitro();
  Ticks(400, 401);
  EXPECT_TRUE(car->IsNitroActive());
  EXPECT_EQ(Details().NitroStart(), 400);
  Ticks(401, 560);
  EXPECT_FALSE(car->IsNitroActive());
  EXPECT_EQ(Details().NitroEnd(), 550);  // 3 s of 0.02 s ticks
  // A second shot still burning when the player finishes ends one tick on.
  controller->OnNitro();
  Ticks(560, 600);
  controller->SetFinished(true);
  EXPECT_FALSE(car->IsNitroActive());
  EXPECT_EQ(Details().NitroEnd(), 600);
}

TEST_F(ControllerTest, TakingTheRecordClosesABurningShotWithoutSwitchingIt) {
  controller->OnAccelDown();
  Ticks(0, 300);
  controller->OnNitro();
  Ticks(300, 320);
  auto details = controller->GetRaceDetails();
  EXPECT_EQ(details->NitroEnd(), 319);
  EXPECT_TRUE(car->IsNitroActive());
  EXPECT_TRUE(controller->PlayerFinished);
}

TEST_F(ControllerTest, ShiftsAreGradedByTheRpmTheGaugeShowed) {
  controller->OnAccelDown();
  Ticks(0, 226);
  float point = controller->LaunchAndShiftPoints()[1];
  EXPECT_EQ(hud->OptimalRpm(), point);
  hud->SetRpm(point - 100);
  controller->OnGear();
  Ticks(226, 227);
  EXPECT_EQ(controller->ShiftGradeOnLastGearShift, Grade::PERFECT);
  EXPECT_EQ(hud->OptimalRpm(), controller->LaunchAndShiftPoints()[2]);
}

// The accelerator pressed by W through the input layer, as a player on a keyboard does.
class KeyLaunchTest : public ControllerTest {
 protected:
  // One tick with W down or up; the HUD reads the keys once per frame.
  void KeyTick(int t, bool down) {
    input.BeginFrame();
    if (down != held) {
      input.HandleEvent(testing_support::KeyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, SDL_SCANCODE_W));
      held = down;
    }
    input.Update(vehicle::kFixedStep);
    hud->Update();
    Ticks(t, t + 1);
  }
  Grade LaunchGrade() const {
    return StatisticsUtils::CalculateRpmGrade(car->Physics().EngineRpm(),
                                              controller->OptimalLaunchRpm(),
                                              controller->OptimalLaunchWidthInRpm);
  }
  Input input{InputBindings{}};
  bool held = false;
};

TEST_F(KeyLaunchTest, AHeldKeyClimbsThroughTheLaunchWindowAtAPaceToCatch) {
  // Held W: the needle spends a good part of a second in the window on its way up.
  int perfect = 0;
  for (int t = 0; t < 220; ++t) {
    KeyTick(t, true);
    if (LaunchGrade() == Grade::PERFECT) ++perfect;
  }
  EXPECT_GE(perfect, 12);
  EXPECT_LT(perfect, 40);
  // Held on, it still reaches the limiter, as a foot flat on the pedal would.
  EXPECT_EQ(LaunchGrade(), Grade::OVERREV);
}

TEST_F(KeyLaunchTest, TapsEveryTenthOfASecondHoldTheRevsInTheWindowForTheStart) {
  // A player who looks at the needle every 100 ms and holds W while it is below the window's
  // middle, lets go above it.
  float middle = controller->OptimalLaunchRpm() - controller->OptimalLaunchWidthInRpm / 2;
  bool down = false;
  for (int t = 0; t < 225; ++t) {
    if (t % 5 == 0) down = car->Physics().EngineRpm() < middle;
    KeyTick(t, down);
  }
  EXPECT_EQ(LaunchGrade(), Grade::PERFECT) << car->Physics().EngineRpm();
  // The record holds the pedal's own presses, each closed before the start or at it.
  auto frames = Details().PreparationFrames();
  ASSERT_TRUE(frames);
  EXPECT_GT(frames->Count(), 3);
  for (auto [from, to] : *frames) EXPECT_LE(from, to);
}

TEST_F(KeyLaunchTest, TheRecordedPressesReplayToTheSameRevs) {
  for (int t = 0; t < 225; ++t) KeyTick(t, t < 60 || (t > 120 && t % 10 < 4));
  float revs = car->Physics().EngineRpm();
  auto frames = Details().PreparationFrames();
  ASSERT_TRUE(frames);
  // A second car pressed directly on the recorded ticks.
  vehicle::VehicleSimulator other;
  auto twin = SceneObject::Create("Twin", object.get())->AddComponent<SimDragCar>();
  twin->Build(vehicle::testing::MakeCar({250, 1300}), other, false, 100, 3);
  twin->StartEngine();
  for (int t = 0; t < 225; ++t) {
    bool pressed = false;
    for (auto [from, to] : *frames) pressed = pressed || (from <= t && t < to);
    twin->PressAccelerator(pressed);
    other.Step();
  }
  EXPECT_EQ(twin->Physics().EngineRpm(), revs);
}

// A recorded run replayed tick by tick.
class ReplayTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    auto aiObject = SceneObject::Create("Opponent", object.get());
    opponent = aiObject->AddComponent<SimDragCar>();
    opponent->Build(vehicle::testing::MakeCar({250, 1300}), simulator, true, 100, 3);
    opponent->StartEngine();
  }
  template <class Ai>
  Ptr<Ai> Controller(const Ptr<wire::RaceDetails>& run) {
    auto ai = opponent->GameObject()->AddComponent<Ai>();
    ai->Init(opponent.get());
    ai->SetRaceData(run);
    return ai;
  }
  Ptr<SimDragCar> opponent;
};

TEST_F(ReplayTest, PressesShiftsAndNitroComeOnTheirTicks) {
  auto run = New<wire::RaceDetails>();
  auto frames = New<Map<int32_t, int32_t>>();
  frames->Set(0, 11);
  frames->Set(67, 75);
  run->SetPreparationFrames(frames);
  auto gears = New<List<int32_t>>();
  gears->Add(312);
  gears->Add(428);
  run->SetGearFrames(gears);
  // An end without a start switches nothing on. The end comes after the ticks looked at, so a
  // start read where none was recorded would show as nitro still burning.
  run->SetNitroEnd(300);
  auto ai = Controller<AiEventController>(run);
  std::vector<int> pressed;
  for (int t = 0; t < 225; ++t) {
    ai->FixedTick(t);
    if (opponent->Physics().Throttle() > 0) pressed.push_back(t);
  }
  std::vector<int> expected;
  for (int t = 0; t <= 10; ++t) expected.push_back(t);
  for (int t = 67; t <= 74; ++t) expected.push_back(t);
  EXPECT_EQ(pressed, expected);
  EXPECT_FALSE(opponent->IsNitroActive());
  opponent->StartAcceleration();
  std::vector<int> shifts;
  for (int t = 225; t < 500; ++t) {
    int before = opponent->Physics().Gear();
    ai->FixedTick(t);
    if (opponent->Physics().Gear() != before) shifts.push_back(t);
    opponent->UpdateAccelarationAndTractionControl(t);
    simulator.Step();
  }
  EXPECT_EQ(shifts, (std::vector<int>{312, 428}));
}

TEST_F(ReplayTest, ReactionRaceShiftsAServerRunToItsStartTick) {
  // Recorded ticks played, by race tick: a server run whose own start (225) is at 240.
  auto run = New<wire::RaceDetails>();
  run->SetStartRPM(300000000);
  run->SetStartRPM2(1);
  run->SetStartTick(240);
  auto frames = New<Map<int32_t, int32_t>>();
  frames->Set(225, 226);
  frames->Set(210, 211);
  run->SetPreparationFrames(frames);
  auto ai = Controller<AiReactionEventController>(run);
  ai->FixedTick(225);
  EXPECT_GT(opponent->Physics().Throttle(), 0);  // recorded 210
  EXPECT_NEAR(opponent->Physics().EngineRpm(), 3000, 1);
  ai->FixedTick(226);
  EXPECT_EQ(opponent->Physics().Throttle(), 0);
  ai->FixedTick(240);
  EXPECT_GT(opponent->Physics().Throttle(), 0);  // recorded 225

  // Starting at 200, the first call plays recorded ticks 0 to 25 at once.
  auto early = New<wire::RaceDetails>();
  early->SetStartRPM(1);
  early->SetStartRPM2(1);
  early->SetStartTick(200);
  auto earlyFrames = New<Map<int32_t, int32_t>>();
  earlyFrames->Set(20, 30);
  early->SetPreparationFrames(earlyFrames);
  auto second = Controller<AiReactionEventController>(early);
  second->FixedTick(0);
  EXPECT_GT(opponent->Physics().Throttle(), 0);  // recorded 25 lies in 20..29
}

TEST_F(ReplayTest, RuleDriverFiresNitroInItsGear) {
  auto points = controller->LaunchAndShiftPoints();
  auto quarter = opponent->GameObject()->AddComponent<AiDriverController>();
  quarter->Init(opponent.get());
  quarter->SetRaceData(points, 750, wire::Distance::DISTANCE_1_4);
  for (int t = 0; t < 225; ++t) {
    quarter->FixedTick(t);
    simulator.Step();
  }
  // The launch is held inside the window.
  EXPECT_GT(opponent->Physics().EngineRpm(), points[0] - 2 * 750);
  opponent->StartAcceleration();
  for (int t = 225; t < 900 && quarter->StartNitro() == 0; ++t) {
    quarter->FixedTick(t);
    opponent->UpdateAccelarationAndTractionControl(t);
    simulator.Step();
  }
  EXPECT_NE(quarter->StartNitro(), 0);
  EXPECT_EQ(opponent->Physics().Gear(), 2);

  auto thousand = opponent->GameObject()->AddComponent<AiDriverController>();
  thousand->Init(opponent.get());
  thousand->SetRaceData(points, 750, wire::Distance::DISTANCE_1000FT);
  for (int t = 900; t < 1500; ++t) thousand->FixedTick(t);
  EXPECT_EQ(thousand->StartNitro(), 0);
}

}  // namespace
