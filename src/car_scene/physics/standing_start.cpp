#include "car_scene/physics/standing_start.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "car_scene/car_factory.h"
#include "car_scene/physics/car_calculator.h"
#include "car_scene/physics/car_details_extension.h"
#include "car_scene/physics/drag_tick_control.h"
#include "car_scene/physics/physics_car.h"
#include "content/cars/car_generator.h"
#include "core/data/assets_config.h"
#include "engine/vehicle/vehicle.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "race/race_constants.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/PlayerCar.h"
#include "wire/Position.h"
#include "wire/RaceDetails.h"

namespace CarCalculator {
namespace {

constexpr float kQuarterMile = 402.336f;           // m
constexpr float kSixtyMphInKmh = 60 / 0.6213712f;  // km/h
constexpr int kSettleTicks = 100;                  // the race lets its cars settle this long
constexpr int kLaunchTicks = 150;                  // revs held before the green light
constexpr int kMaxTicks = 60 * 50;                 // a minute of racing at most
constexpr int kNitroGear = 2;  // where the game's drivers fire nitro over a quarter

// The torque curve the race writes while nitro burns: every sample raised by the bonus.
std::vector<vehicle::TorqueSample> Raised(std::vector<vehicle::TorqueSample> curve, float nm) {
  for (vehicle::TorqueSample& s : curve) s.torque += nm;
  return curve;
}

void WriteCurve(vehicle::Vehicle& car, const std::vector<vehicle::TorqueSample>& curve) {
  for (size_t i = 0; i < curve.size(); ++i)
    car.WriteTorqueSample(static_cast<int>(i), curve[i].rpm, curve[i].torque);
  car.FinalizeTorqueCurve();
}

}  // namespace

StandingStartTimes RunStandingStart(const StandingStartCar& setup) {
  StandingStartTimes times;
  try {
    const std::vector<float> points =
        OptimalLaunchAndShiftPointsRpm(setup.desc, setup.stockRevLimiter);
    FastRayTracer road;
    vehicle::Vehicle car(setup.desc);
    car.SetRayTracer(&road);
    if (setup.surface) car.SetSurface(*setup.surface);
    if (setup.wheels) {
      for (int i = 0; i < 4; ++i) car.SetWheelPosition(i, (*setup.wheels)[static_cast<size_t>(i)]);
    }
    // Settled as the race's drag car settles, then started with the clutch down.
    car.ResetToStartState();
    for (int i = 0; i < kSettleTicks; ++i) car.Step();
    car.SetThrottle(0);
    car.SetAutomaticClutch(false);
    car.SetClutch(1);
    const float launch = points.empty() ? car.RevLimiter() * 0.6f : points[0];
    const wire::RaceDetails* run = setup.recordedRun;
    for (int t = 0; t < kLaunchTicks; ++t) {
      if (run) {
        // The run's own accelerator: the race tick of this step of the countdown.
        const int raceTick = RaceRules::START_TICK - kLaunchTicks + t;
        bool pressed = false;
        if (const auto& frames = run->PreparationFrames()) {
          for (auto [from, to] : *frames) pressed = pressed || (from <= raceTick && raceTick < to);
        }
        car.SetThrottle(pressed ? 1.0f : 0.0f);
      } else {
        car.SetThrottle(car.EngineRpm() < launch ? 1.0f : 0.0f);
      }
      car.Step();
    }
    // The green light, as the race's car takes it.
    const float limiter = car.RevLimiter();
    const float rpm = car.EngineRpm();
    car.SetStandingStartRpm(std::min(rpm, limiter - 400 - 500), std::min(rpm + 400, limiter - 500));
    car.SetThrottle(1);
    car.SetAutomaticClutch(true);
    car.SetClutch(0);

    const bool hasNitro = setup.nitroTorque >= 1 && setup.nitroSeconds > 0;
    const std::vector<vehicle::TorqueSample> stockCurve = car.Desc().engine.torqueCurve;
    const std::vector<vehicle::TorqueSample> nitroCurve = Raised(stockCurve, setup.nitroTorque);
    int nitroStart = -1, nitroEnd = -1;
    DragTickControl control;
    DragTickControl::Driving driving;
    float lastV = car.Velocity().x;
    for (int tick = 0; tick < kMaxTicks; ++tick) {
      // The driver: a shift at the green window's point (or the run's tick), then nitro on
      // reaching its gear.
      const bool runShifts =
          run && run->GearFrames() && run->GearFrames()->Contains(RaceRules::START_TICK + tick);
      if (runShifts) {
        car.GearUp();
        driving.shiftingAccelCoef = static_cast<double>(car.EngineRpm() / limiter - 0.11f);
        car.SetThrottle(static_cast<float>(driving.shiftingAccelCoef));
      } else if (!run && !car.Shifting()) {
        const int gear = car.Gear();
        if (gear >= 1 && gear < car.NumGears() && gear < static_cast<int>(points.size()) &&
            car.EngineRpm() > points[static_cast<size_t>(gear)]) {
          car.GearUp();
          driving.shiftingAccelCoef = static_cast<double>(car.EngineRpm() / limiter - 0.11f);
          car.SetThrottle(static_cast<float>(driving.shiftingAccelCoef));
        }
        if (hasNitro && nitroStart < 0 && car.Gear() == kNitroGear) {
          nitroStart = tick;
          nitroEnd = tick + static_cast<int>(setup.nitroSeconds / vehicle::kFixedStep);
          if (!stockCurve.empty()) WriteCurve(car, nitroCurve);
        }
      }
      if (tick == nitroEnd && !stockCurve.empty()) WriteCurve(car, stockCurve);
      const DragTickControl::Outcome outcome = control.Tick(car, tick, driving);
      if (outcome.stopEngine) break;  // stalled: no time
      car.Step();
      const int raceTick = tick + 1;
      const float x = car.Position().x;
      const float v = car.Velocity().x;
      // As the race's statistics take them: the race clock at the first tick at which the car's
      // speed has reached the mark.
      const float kmh = car.SpeedKmh();
      if (times.to60Mph == 0 && kmh >= kSixtyMphInKmh)
        times.to60Mph = static_cast<float>(raceTick) * vehicle::kFixedStep;
      if (times.to100Kmh == 0 && kmh >= 100)
        times.to100Kmh = static_cast<float>(raceTick) * vehicle::kFixedStep;
      if (x >= kQuarterMile) {
        // As the race's finish checker takes it: from this tick's position, the last tick's
        // speed and the acceleration between them.
        times.quarterMile =
            DistanceCrossTime(kQuarterMile, x, lastV, (v - lastV) / vehicle::kFixedStep, raceTick);
        if (nitroStart >= 0)
          times.nitroBurn = (std::min(nitroEnd, raceTick) - nitroStart) * vehicle::kFixedStep;
        break;
      }
      lastV = v;
    }
  } catch (const std::exception&) {
    return StandingStartTimes{};
  }
  return times;
}

std::optional<std::array<glm::vec3, 4>> RaceWheelPositions(const wire::CarDetails& details,
                                                           std::string_view assetName) {
  // The car's geometry takes the details' positions over its model's locators.
  if (const auto& list = details.Wheels(); list && list->Count() >= 4) {
    std::array<glm::vec3, 4> wheels;
    for (int i = 0; i < 4; ++i) {
      if (!(*list)[i]) return std::nullopt;
      wheels[static_cast<size_t>(i)] = CarDetailsExtension::ToVector3(*(*list)[i]);
    }
    return wheels;
  }
  std::string name(assetName);
  if (!AssetsConfig::Contains(AssetsConfig::STOCK_CARS_WHITELIST, name))
    name = CarFactory::kDefaultCar;
  // Without the car table (a tool, a test without the game's assets) the description's own
  // wheel positions stand.
  try {
    return CarContent::WheelLocators(name);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

StandingStartTimes RunStandingStart(const wire::CarDetails& details, float stockRevLimiter,
                                    std::string_view assetName) {
  StandingStartCar car;
  car.wheels = RaceWheelPositions(details, assetName);
  car.desc = CarDetailsExtension::ToCarDesc(details);
  car.stockRevLimiter = stockRevLimiter > 0 ? stockRevLimiter : car.desc.engine.revLimiter;
  // The race fires a nitro only of a whole newton-metre or more (the car's scene set-up).
  if (details.NitroTorqueBonus() >= 1) {
    car.nitroTorque = static_cast<float>(details.NitroTorqueBonus());
    car.nitroSeconds = details.NitroDurationInMillis() / 1000.0f;
  }
  return RunStandingStart(car);
}

StandingStartTimes RunStandingStart(const Cars::Car& car) {
  const Ptr<wire::CarDetails>& details = car.Thrift() ? car.Thrift()->Details() : nullptr;
  if (!details) return {};
  return RunStandingStart(*details, 0, car.AssetName());
}

StandingStartTimes RunStandingStart(const PlayerCar& car) {
  const Ptr<Cars::Car> stock = car.StockCar();
  const Ptr<wire::CarDetails>& stockDetails = stock ? stock->Thrift()->Details() : nullptr;
  Ptr<wire::CarDetails> details = car.Thrift() ? car.Thrift()->Details() : nullptr;
  if (!details) details = stockDetails;
  if (!details) return {};
  const float stockRevLimiter =
      stockDetails && stockDetails->HasRevLimiter() ? stockDetails->RevLimiter() : 0.0f;
  return RunStandingStart(*details, stockRevLimiter, stock ? stock->AssetName() : "");
}

}  // namespace CarCalculator
