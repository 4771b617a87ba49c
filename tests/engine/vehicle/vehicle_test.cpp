/*
 * Drives whole cars through scripted inputs and checks how they respond, from settling and
 * shifting to stalls, limits and bad data. Most tests build a DragCar, which settles on its own
 * flat road, then call Launch and step it tick by tick, reading the state between steps. Lap
 * comparisons go through RunDrag instead, and the determinism tests through RecordRun, which
 * hashes the state after each simulator step. No test shares a car or a road with another.
 */
#include "engine/vehicle/vehicle.h"

#include "engine/vehicle/drag_driver.h"
#include "engine/vehicle/simulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <thread>

namespace vehicle::testing {
namespace {

// A settled drag car on a flat road, engine started and the clutch pressed.
struct DragCar {
  // The settling steps let the suspension take the weight and the engine find its idle speed
  // before a test reads or drives the car.
  explicit DragCar(const VehicleDesc& desc) : car(desc) {
    car.SetRayTracer(&road);
    car.ResetToStartState();
    for (int i = 0; i < 100; ++i) car.Step();
  }
  // The start of a drag race: band around the current rpm, automatic clutch on.
  void Launch() {
    // The band is 400 rpm wide and ends at least 500 below the limiter. With a limiter of 7000, an
    // engine at 4000 gets 4000 to 4400, and one at 6500 gets 6100 to 6500.
    float rpm = car.EngineRpm(), limiter = car.RevLimiter();
    car.SetStandingStartRpm(std::fmin(rpm, limiter - 900), std::fmin(rpm + 400, limiter - 500));
    car.SetThrottle(1);
    // The automatic clutch must be on before the next step sees the released pedal; without it a
    // released clutch can stall a standing car, as IgnitionStarterAndStall shows in second gear.
    car.SetAutomaticClutch(true);
    car.SetClutch(0);
  }
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i) car.Step();
  }
  // The car keeps the road's address, so road is declared first to outlive it, and a DragCar must
  // not be moved once built.
  FlatRoad road;
  Vehicle car;
};

TEST(Vehicle, SettlesStillInFirstGearIdling) {
  DragCar d(MakeCar({200, 1400}));
  EXPECT_LT(std::fabs(d.car.ForwardVelocity()), 0.05f);
  EXPECT_EQ(d.car.Gear(), 1);
  EXPECT_TRUE(d.car.EngineRunning());
  EXPECT_NEAR(d.car.EngineRpm(), d.car.IdleRpm(), d.car.IdleRpm() * 0.05f);
  EXPECT_EQ(d.car.Brake(), 0);
  EXPECT_NEAR(d.car.Position().x, 0, 0.05f);
  // An even share of 1400 kg is about 3400 N per wheel, so 1000 leaves room for an uneven balance
  // and still proves that each wheel carries the car.
  for (int i = 0; i < kWheelCount; ++i) EXPECT_GT(d.car.Wheel(i).load, 1000) << i;
}

// Launched from idle and shifted to second at 1,750 rpm, under the drag car's traction hook:
// no car stalls, and none trips the stall watch (second gear or above, clutch open).
TEST(Vehicle, LaunchesFromIdleAndShortShiftsWithoutStalling) {
  for (float hp : {75.0f, 150.0f, 300.0f, 700.0f}) {
    for (float kg : {900.0f, 1500.0f, 2100.0f}) {
      for (DriveType drive : {DriveType::Rear, DriveType::Front, DriveType::AllWheel}) {
        SCOPED_TRACE(::testing::Message() << hp << " hp " << kg << " kg drive " << int(drive));
        DragCar d(MakeCar({hp, kg, drive}));
        d.Launch();
        bool shifted = false;
        // Wheels 0 and 1 are in front, 2 and 3 at the rear. The hook watches a driven pair: the
        // front one for front drive, otherwise the rear one.
        int a = drive == DriveType::Front ? 1 : 3, b = a - 1;
        for (int tick = 0; tick < 600; ++tick) {
          if (!shifted && d.car.EngineRpm() > 1750 && d.car.Gear() == 1) {
            d.car.GearUp();
            shifted = true;
          }
          // Traction control is decided afresh each tick: off by default, and on again only while
          // a watched wheel turns more than 6 faster or slower than free rolling.
          d.car.SetTractionControl(false);
          float spin = std::fmax(
              std::fabs(d.car.Wheel(a).angularVelocity - d.car.Wheel(a).freeAngularVelocity),
              std::fabs(d.car.Wheel(b).angularVelocity - d.car.Wheel(b).freeAngularVelocity));
          if (spin > 6) {
            d.car.SetTractionControl(true);
          } else {
            d.car.SetThrottle(1);
          }
          // The stall watch is judged before the step, on the state the previous tick left, and
          // skips ticks in which a shift or traction control may open the clutch.
          if (!d.car.Shifting() && d.car.Gear() >= 2 && !d.car.TractionControl()) {
            ASSERT_LE(d.car.ClutchPedal(), 0.1f) << "tick " << tick;
          }
          d.car.Step();
          ASSERT_TRUE(d.car.EngineRunning()) << "tick " << tick;
        }
        EXPECT_TRUE(shifted);
        EXPECT_GT(d.car.ForwardVelocity(), 8);
        EXPECT_TRUE(d.car.AutomaticClutch());
      }
    }
  }
}

TEST(Vehicle, GearUpChangesAtOnceAndClosesTheClutchByTheEnd) {
  DragCar d(MakeCar({250, 1400}));
  d.Launch();
  // The tick limit ends the loop even if the engine does not reach 6000 rpm.
  for (int i = 0; i < 1000 && d.car.EngineRpm() < 6000; ++i) d.car.Step();
  float before = d.car.EngineRpm();
  d.car.GearUp();
  // No step has run since GearUp, so the new gear must be in place already, while the shift itself
  // goes on for the delay.
  EXPECT_EQ(d.car.Gear(), 2);
  EXPECT_TRUE(d.car.Shifting());
  // Part throttle during the shift: at 6000 rpm with a limiter of 7000 it is 0.857 - 0.11, about
  // 0.75.
  d.car.SetThrottle(before / d.car.RevLimiter() - 0.11f);
  float lowest = before;
  int ticks = 0;
  while (d.car.Shifting()) {
    d.car.Step();
    lowest = std::fmin(lowest, d.car.EngineRpm());
    ++ticks;
  }
  // The loop counts whole ticks, so the measured time may differ from the delay by up to one tick.
  EXPECT_NEAR(ticks * kFixedStep, d.car.Desc().gearbox.shiftDelay, kFixedStep);
  EXPECT_LT(lowest, before - 500);
  EXPECT_LE(d.car.ClutchPedal(), 0.1f);
  EXPECT_TRUE(d.car.AutomaticClutch());

  // In top gear a further GearUp must do nothing, not even start a shift.
  d.car.SetGear(d.car.NumGears());
  d.car.GearUp();
  EXPECT_EQ(d.car.Gear(), d.car.NumGears());
  EXPECT_FALSE(d.car.Shifting());
}

TEST(Vehicle, LimiterOvershootsByLessThanOnePercent) {
  for (float hp : {75.0f, 300.0f, 700.0f}) {
    DragCar d(MakeCar({hp, 1200}));
    float peak = 0;
    d.car.SetThrottle(1);  // clutch pressed: the engine revs freely
    for (int i = 0; i < 150; ++i) {
      d.car.Step();
      peak = std::fmax(peak, d.car.EngineRpm());
    }
    // The peak carries over from free revving, so the bounds cover both the unloaded engine and
    // the one pulling the car.
    d.Launch();
    for (int i = 0; i < 400; ++i) {
      d.car.Step();
      peak = std::fmax(peak, d.car.EngineRpm());
    }
    // Proves that the limiter was reached at all; otherwise a weak engine would pass the upper
    // bound without testing it. For a limiter of 7000 the peak must lie between 6790 and 7070.
    EXPECT_GT(peak, d.car.RevLimiter() * 0.97f) << hp;
    EXPECT_LT(peak, d.car.RevLimiter() * 1.01f) << hp;
  }
}

TEST(Vehicle, BrakingStopsTheCar) {
  for (bool abs : {false, true}) {
    VehicleDesc desc = MakeCar({200, 1400});
    desc.brakes.abs = abs;
    DragCar d(desc);
    d.Launch();
    for (int i = 0; i < 1000 && d.car.ForwardVelocity() < 18; ++i) d.car.Step();
    ASSERT_GE(d.car.ForwardVelocity(), 18);
    d.car.SetThrottle(0);
    d.car.SetBrake(1);
    int ticks = 0;
    // Ends on a stop or after 1000 ticks, and the speed check below tells the two apart.
    while (d.car.ForwardVelocity() > 0 && ticks < 1000) {
      d.car.Step();
      ++ticks;
    }
    EXPECT_LE(d.car.ForwardVelocity(), 0) << "abs " << abs;
    // Stopping from 18 in under 6 s means an average deceleration of at least 3 m/s².
    EXPECT_LT(ticks * kFixedStep, 6) << "abs " << abs;
    EXPECT_TRUE(d.car.EngineRunning()) << "the automatic clutch keeps the engine alive";
  }
}

TEST(Vehicle, DynoIsAFunctionOfTheDescriptionOnly) {
  VehicleDesc desc = MakeCar({300, 1500});
  desc.engine.turbo = true;
  desc.engine.turboPressure = 0.8f;
  DragCar driven(desc);
  Vehicle fresh(desc);
  // Only one car is driven, which leaves it with a different engine speed and turbo state; the
  // readings must still be identical, hence the exact comparisons.
  driven.Launch();
  driven.Run(200);
  for (float rpm = 0; rpm <= 8000; rpm += 250) {
    DynoReading a = driven.car.Dyno(rpm), b = fresh.Dyno(rpm);
    EXPECT_EQ(a.torque, b.torque) << rpm;
    EXPECT_EQ(a.enginePower, b.enginePower) << rpm;
    EXPECT_EQ(a.wheelPower, b.wheelPower) << rpm;
    EXPECT_LE(a.wheelPower, a.enginePower);
  }
  // The curve's own samples come back unchanged.
  for (const TorqueSample& s : desc.engine.torqueCurve) {
    // This holds with the turbo switched on: its pressure adds nothing to the torque read at the
    // curve's samples.
    EXPECT_FLOAT_EQ(fresh.Dyno(s.rpm).torque, s.torque);
  }
}

TEST(Vehicle, ReversesAndComesBackToRest) {
  DragCar d(MakeCar({150, 1200}));
  d.car.SetGear(-1);
  d.car.SetAutomaticClutch(true);
  d.car.SetStandingStartRpm(1500, 2000);
  d.car.SetThrottle(0.5f);
  d.Run(100);
  EXPECT_LT(d.car.ForwardVelocity(), -2);
  EXPECT_LT(d.car.Wheel(2).angularVelocity, 0);
  d.car.SetThrottle(0);
  d.car.SetBrake(1);
  d.Run(150);
  // Checked on both sides of zero: the brake must stop a car rolling backwards without pushing it
  // forwards.
  EXPECT_NEAR(d.car.ForwardVelocity(), 0, 0.05f);
  EXPECT_TRUE(d.car.EngineRunning());
}

TEST(Vehicle, IgnitionStarterAndStall) {
  DragCar d(MakeCar({150, 1200}));
  d.car.SetIgnition(false);
  d.Run(100);
  EXPECT_FALSE(d.car.EngineRunning());
  EXPECT_LT(d.car.EngineRpm(), 100);
  d.car.SetIgnition(true);
  d.car.SetStarter(1);
  d.Run(100);
  EXPECT_TRUE(d.car.EngineRunning());
  // The starter is released before idle is checked, so that the engine has to hold the speed by
  // itself.
  d.car.SetStarter(0);
  d.Run(100);
  EXPECT_NEAR(d.car.EngineRpm(), d.car.IdleRpm(), d.car.IdleRpm() * 0.05f);

  // Dropping the clutch in second gear at a standstill stalls the engine.
  d.car.SetGear(2);
  // The brake holds the wheels, so the closed clutch drags the engine down instead of moving the
  // car. The automatic clutch, which would prevent the stall, was never switched on in this test.
  d.car.SetBrake(1);
  d.car.SetClutch(0);
  d.Run(100);
  EXPECT_FALSE(d.car.EngineRunning());
  EXPECT_FALSE(d.car.AutomaticClutch());
}

TEST(Vehicle, TurboSpoolsUnderLoadAndBlowsOff) {
  VehicleDesc desc = MakeCar({250, 1400});
  desc.engine.turbo = true;
  desc.engine.turboPressure = 1.0f;
  DragCar d(desc);
  EXPECT_LT(d.car.Turbo().pressure, 0.05f);
  // Set before Launch, which builds its band from the current rpm: 4500 to 4900 if the limiter is
  // at least 5400.
  d.car.SetEngineRpm(4500);
  d.Launch();
  d.Run(150);
  EXPECT_GT(d.car.Turbo().pressure, 0.7f);
  EXPECT_EQ(d.car.Turbo().maxPressure, 1.0f);
  d.car.SetThrottle(0);
  // One step only: the blow-off follows the lifted throttle at once and has died away 100 ticks
  // later.
  d.car.Step();
  EXPECT_GT(d.car.Turbo().blowOff, 0.3f);
  d.Run(100);
  EXPECT_LT(d.car.Turbo().pressure, 0.1f);
  EXPECT_EQ(d.car.Turbo().blowOff, 0);
}

// What a drag racer expects of the model: every change that should help or hurt does.
TEST(Vehicle, RaceTimesFollowTheCarAndTheDriving) {
  const CarSpec base{300, 1500, DriveType::Rear};
  const VehicleDesc car = MakeCar(base);
  // The reference for the comparisons below. Each changes the car or the driving in one respect,
  // so the sign of the difference shows that respect's effect.
  const float perfect = RunDrag(car).time;

  RunOptions early;
  early.shiftOffset = -1500;
  EXPECT_GT(RunDrag(car, early).time, perfect);

  VehicleDesc lighter = MakeCar({base.hp, base.kg * 0.85f, base.drive});
  EXPECT_LT(RunDrag(lighter).time, perfect);

  VehicleDesc grippier = car;
  // Only the rear tyres change, since these are the driven ones.
  grippier.rearTyre.kind = TyreKind::Racing;
  EXPECT_LT(RunDrag(grippier).time, perfect);

  RunOptions nitro;
  nitro.nitroFromTick = 100;
  nitro.nitroTorque = 100;
  EXPECT_LT(RunDrag(car, nitro).time, perfect);

  RunOptions wet;
  wet.surfaceFriction = 0.7f;
  EXPECT_GT(RunDrag(car, wet).time, perfect);

  RunOptions spin;
  // A high launch and no traction hook go together here, so that nothing stops the wheels from
  // spinning.
  spin.launchRpm = car.engine.revLimiter - 500;
  spin.tractionHook = false;
  EXPECT_GT(RunDrag(car, spin).time, perfect);

  // All-wheel drive puts the same engine down best.
  float t60[3];
  const DriveType drives[] = {DriveType::Rear, DriveType::Front, DriveType::AllWheel};
  for (int i = 0; i < 3; ++i) {
    // The first sixty feet are compared instead of the whole run, because there the grip of the
    // driven wheels counts most.
    t60[i] = RunDrag(MakeCar({base.hp, base.kg, drives[i]})).time60ft;
  }
  EXPECT_LT(t60[2], t60[0]);
  EXPECT_LT(t60[2], t60[1]);
}

TEST(Vehicle, LateShiftsLoseTimeOnTheLimiter) {
  const VehicleDesc car = MakeCar({300, 1500});
  const float perfect = RunDrag(car).time;
  // Holding each gear half a second on the limiter.
  RunOptions late;
  late.lateHoldTicks = 25;
  EXPECT_GT(RunDrag(car, late).time, perfect);
}

// A scripted run: launch, shifts, steering and traction control switched on and off.
std::vector<uint64_t> RecordRun(bool neighbour) {
  FlatRoad road;
  VehicleSimulator sim;
  Vehicle car(MakeCar({350, 1450, DriveType::AllWheel}));
  Vehicle other(MakeCar({150, 1100, DriveType::Front}));
  car.SetRayTracer(&road);
  other.SetRayTracer(&road);
  // The neighbour is registered ahead of the car, so anything it left behind in shared state would
  // reach the car's hashes. Without it, other is built and reset but never stepped.
  if (neighbour) sim.Register(other);
  sim.Register(car);
  car.ResetToStartState();
  other.ResetToStartState();
  other.SetThrottle(1);
  std::vector<uint64_t> hashes;
  for (int tick = 0; tick < 600; ++tick) {
    // The first 100 ticks settle the car with the clutch pressed while the throttle holds the
    // engine near 4000 rpm; then the clutch is released into a matching band.
    if (tick == 100) {
      car.SetStandingStartRpm(4000, 4400);
      car.SetAutomaticClutch(true);
      car.SetClutch(0);
    }
    car.SetThrottle(tick < 100 ? (car.EngineRpm() < 4000 ? 1.0f : 0.0f) : 1.0f);
    // Cycles of 7 and 2 ticks bring up all four combinations of the two switches within 14 ticks.
    car.SetTractionControl(tick % 7 == 0);
    car.SetSteer(std::sin(tick * 0.05f) * 0.2f, tick % 2 == 0);
    // Shifts come at ticks 119, 239, 359, 479 and 599, the last one just before the final step.
    if (tick % 120 == 119) car.GearUp();
    sim.Step();
    // One hash per tick, so a comparison of two runs also shows the first tick at which they part.
    hashes.push_back(car.StateHash());
  }
  return hashes;
}

// The same description and inputs give the same state, bit for bit, whatever runs beside.
TEST(Vehicle, DeterministicStatePerStep) {
  const std::vector<uint64_t> alone = RecordRun(false);
  EXPECT_EQ(RecordRun(false), alone);
  EXPECT_EQ(RecordRun(true), alone);
  std::vector<uint64_t> threaded;
  // A run on another thread would expose results that depend on per-thread state. The join comes
  // before the comparison, so the vector is complete when it is read.
  std::thread worker([&] { threaded = RecordRun(true); });
  worker.join();
  EXPECT_EQ(threaded, alone);
}

// Every build (development, release, sanitized) computes the same run: races that the server
// re-simulates must end alike everywhere. A deliberate change of the model changes this value.
TEST(Vehicle, SameRunInEveryBuild) {
  // Only the last of the 600 hashes is compared. A change to the script in RecordRun, such as
  // another shift tick, alters this value just as a change of the model does.
  EXPECT_EQ(RecordRun(false).back(), 5382328741190582976ull);
}

TEST(Vehicle, ANewDescriptionKeepsTheSwitches) {
  VehicleDesc desc = MakeCar({200, 1400});
  desc.engine.tractionControl = true;
  Vehicle car(desc);
  EXPECT_TRUE(car.TractionControl());
  EXPECT_FALSE(car.AutomaticShifting());
  // The setter now contradicts the description, which still asks for traction control. SetDesc
  // passes that same request again, and the driver's choice has to win.
  car.SetTractionControl(false);
  car.SetAutomaticShifting(true);
  car.SetAutomaticClutch(true);
  car.SetGear(3);
  desc.weight.frontPercent = 45;
  car.SetDesc(desc);
  EXPECT_FALSE(car.TractionControl());
  EXPECT_TRUE(car.AutomaticShifting());
  EXPECT_TRUE(car.AutomaticClutch());
  EXPECT_EQ(car.Gear(), 3);
  EXPECT_EQ(car.Desc().weight.frontPercent, 45);
}

TEST(Vehicle, RefusesADescriptionWithoutGears) {
  VehicleDesc desc = MakeCar({200, 1400});
  desc.gearbox.ratios.clear();
  try {
    Vehicle car(desc);
    // Reached only when the constructor returns without throwing.
    FAIL() << "accepted a car without gears";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "The car description has no forward gears");
  }
  // A single zero among the forward ratios is enough for refusal.
  desc.gearbox.ratios = {3.0f, 0.0f};
  // The braces matter: as a statement, Vehicle(desc) would declare a new variable named desc
  // instead of building a car from it.
  EXPECT_THROW(Vehicle{desc}, std::invalid_argument);
  Vehicle good(MakeCar({200, 1400}));
  EXPECT_THROW(good.SetDesc(desc), std::invalid_argument);
  // The refused description had two ratios, so six gears show that the car kept its old one after
  // the throw.
  EXPECT_EQ(good.NumGears(), 6);
}

TEST(Vehicle, FallsBackOnAMissingCurveAndBadWheelPositions) {
  VehicleDesc desc = MakeCar({200, 1400});
  desc.engine.torqueCurve.clear();
  desc.engine.maxTorque = 320;
  desc.engine.maxTorqueRpm = 4400;
  Vehicle car(desc);
  // The replacement curve has five samples, peaks at maxTorque at maxTorqueRpm, and gives 0.6 of
  // it, 192, at 2000 rpm.
  EXPECT_FLOAT_EQ(car.Dyno(4400).torque, 320);
  EXPECT_FLOAT_EQ(car.Dyno(2000).torque, 320 * 0.6f);
  EXPECT_EQ(car.Desc().engine.torqueCurve.size(), 5u);

  glm::vec3 derived = car.WheelPosition(0);
  car.SetWheelPosition(0, glm::vec3(NAN, 0.3f, 1.4f));
  car.SetWheelPosition(1, glm::vec3(INFINITY, 0, 0));
  // One component that is not finite rejects the whole position: the valid 0.3 and 1.4 are not
  // taken over either.
  EXPECT_EQ(car.WheelPosition(0), derived);
  car.SetWheelPosition(0, glm::vec3(-0.8f, 0.3f, 1.4f));
  EXPECT_EQ(car.WheelPosition(0), glm::vec3(-0.8f, 0.3f, 1.4f));
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Nonsense in every value of the description and every control: the car never reads NaN.
TEST(Vehicle, NoValueProducesNaN) {
  // The huge values are finite by themselves but overflow once multiplied: 1e30 squared is beyond
  // the float range, and infinity minus infinity is NaN.
  const float bad[] = {NAN, INFINITY, -INFINITY, 0.0f, -1.0f, 1e30f, -1e30f};
  for (float b : bad) {
    VehicleDesc desc = MakeCar({200, 1400});
    // The pointers lead into desc, so the loop below spoils it before the car is built from it.
    // Samples 3 and 4 require a curve of at least five, and the curve must not be resized while
    // the pointers are in use.
    float* fields[] = {&desc.weight.mass,
                       &desc.weight.frontPercent,
                       &desc.weight.upPercent,
                       &desc.weight.boxHalfSize.x,
                       &desc.weight.boxCentre.y,
                       &desc.transmission.clutchMaxTorque,
                       &desc.transmission.diffLock,
                       &desc.transmission.transmissionLoss,
                       &desc.gearbox.finalDrive,
                       &desc.gearbox.shiftDelay,
                       &desc.gearbox.standingStartLow,
                       &desc.engine.maxTorque,
                       &desc.engine.inertiaRatio,
                       &desc.engine.revLimiter,
                       &desc.engine.idleRpm,
                       &desc.engine.cutRpm,
                       &desc.engine.turboPressure,
                       &desc.engine.torqueCurve[3].torque,
                       &desc.engine.torqueCurve[4].rpm,
                       &desc.brakes.maxTorque,
                       &desc.rearTyre.width,
                       &desc.rearTyre.profile,
                       &desc.rearTyre.rimDiameter,
                       &desc.rearTyre.pressure,
                       &desc.rearTyre.mass,
                       &desc.rearTyre.frictionMultiplier,
                       &desc.frontSuspension.stiffness,
                       &desc.frontSuspension.springLength,
                       &desc.rearSuspension.slowBump,
                       &desc.frontSuspension.steeringLock,
                       &desc.frontSuspension.camber,
                       &desc.aero.cx,
                       &desc.aero.frontDownforce};
    for (float* f : fields) *f = b;
    desc.engine.turbo = true;
    // The same value serves as input and as output of the clutch map.
    desc.transmission.clutchMap = {{b, b}, {0.5f, b}};
    Vehicle car(desc);
    FlatRoad road;
    car.SetRayTracer(&road);
    car.ResetToStartState();
    car.SetAutomaticClutch(true);
    for (int tick = 0; tick < 300; ++tick) {
      // Good and bad inputs alternate in cycles of 3, 5 and 11 ticks, so they meet in changing
      // combinations. Throttle is valid on every third tick, while brake and handbrake are bad on
      // every fifth and eleventh.
      car.SetThrottle(tick % 3 ? b : 1.0f);
      car.SetBrake(tick % 5 ? 0.0f : b);
      car.SetSteer(b, tick % 2 == 0);
      car.SetHandbrake(tick % 11 ? 0.0f : b);
      car.SetStandingStartRpm(b, b);
      car.SetShiftRpmLimits(b, b);
      if (tick % 50 == 0) car.GearUp();
      // Set in mid-run, so the remaining 100 ticks must also recover from a bad engine speed.
      if (tick == 200) car.SetEngineRpm(b);
      car.Step();
      // Checked after every step, so a failure names the tick at which the bad value first shows.
      ASSERT_TRUE(Finite(car.Position())) << b << " tick " << tick;
      ASSERT_TRUE(Finite(car.Velocity())) << b << " tick " << tick;
      ASSERT_TRUE(std::isfinite(car.EngineRpm())) << b << " tick " << tick;
      for (int i = 0; i < kWheelCount; ++i) {
        ASSERT_TRUE(std::isfinite(car.Wheel(i).angularVelocity)) << b << " wheel " << i;
      }
    }
    // The description is bad here and so is the rpm asked for.
    EXPECT_TRUE(std::isfinite(car.Dyno(b).torque));
  }
}

}  // namespace
}  // namespace vehicle::testing
