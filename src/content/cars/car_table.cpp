#include "content/cars/car_table.h"

#include <algorithm>
#include <cmath>

namespace CarContent {
namespace {

using vehicle::DriveType;

// Physics templates, slowest first.
const PhysicsSpec kCityHatch{"city_hatch",
                             1150,
                             165,
                             4200,
                             6500,
                             {3.6f, 2.05f, 1.4f, 1.05f, 0.85f},
                             3.9f,
                             DriveType::Front,
                             0,
                             4,
                             false,
                             .33f,
                             61,
                             .95f};
const PhysicsSpec kHotHatch{"hot_hatch", 1330,
                            370,         3200,
                            6800,        {3.3f, 2.1f, 1.5f, 1.15f, 0.94f, 0.8f},
                            3.7f,        DriveType::Front,
                            1.2f,        4,
                            false,       .32f,
                            60,          1.0f};
const PhysicsSpec kRallyHatch{"rally_hatch",
                              1450,
                              420,
                              3500,
                              7000,
                              {3.4f, 2.2f, 1.55f, 1.2f, 0.98f, 0.82f},
                              3.9f,
                              DriveType::AllWheel,
                              1.4f,
                              4,
                              false,
                              .33f,
                              58,
                              1.05f};
const PhysicsSpec kGtV6{"gt_v6", 1410,
                        300,     4800,
                        7000,    {3.5f, 2.15f, 1.52f, 1.16f, 0.94f, 0.79f},
                        3.9f,    DriveType::Front,
                        0,       6,
                        false,   .31f,
                        62,      1.0f};
const PhysicsSpec kSportCoupe{"sport_coupe",
                              1300,
                              240,
                              6400,
                              7800,
                              {3.6f, 2.3f, 1.7f, 1.3f, 1.05f, 0.85f},
                              4.1f,
                              DriveType::Rear,
                              0,
                              4,
                              false,
                              .3f,
                              53,
                              1.05f};
const PhysicsSpec kTurboCoupe{"turbo_coupe",
                              1480,
                              550,
                              3500,
                              7200,
                              {3.3f, 2.2f, 1.6f, 1.25f, 1.0f, 0.82f},
                              3.5f,
                              DriveType::Rear,
                              1.3f,
                              6,
                              false,
                              .3f,
                              52,
                              1.1f};
const PhysicsSpec kSportSedan{"sport_sedan",
                              1720,
                              680,
                              3200,
                              7200,
                              {4.1f, 2.6f, 1.8f, 1.35f, 1.1f, 0.9f, 0.75f},
                              3.2f,
                              DriveType::Rear,
                              1.1f,
                              8,
                              false,
                              .31f,
                              53,
                              1.1f};
const PhysicsSpec kLuxurySedan{"luxury_sedan",
                               2000,
                               800,
                               2500,
                               6200,
                               {4.4f, 2.8f, 1.9f, 1.45f, 1.2f, 1.0f, 0.85f},
                               2.9f,
                               DriveType::AllWheel,
                               1.2f,
                               12,
                               false,
                               .29f,
                               55,
                               1.05f};
const PhysicsSpec kClassicMuscle{"classic_muscle",
                                 1650,
                                 640,
                                 3800,
                                 6400,
                                 {2.5f, 1.75f, 1.3f, 1.0f},
                                 3.9f,
                                 DriveType::Rear,
                                 0,
                                 8,
                                 false,
                                 .45f,
                                 56,
                                 .9f};
const PhysicsSpec kModernMuscle{"modern_muscle",
                                1850,
                                880,
                                4200,
                                6800,
                                {3.0f, 2.1f, 1.6f, 1.3f, 1.0f, 0.85f},
                                3.5f,
                                DriveType::Rear,
                                0.9f,
                                8,
                                false,
                                .36f,
                                55,
                                1.05f};
const PhysicsSpec kSupercar{"supercar", 1450,
                            720,        5500,
                            8600,       {3.1f, 2.2f, 1.7f, 1.4f, 1.15f, 0.98f, 0.85f},
                            3.6f,       DriveType::AllWheel,
                            0,          10,
                            false,      .34f,
                            42,         1.2f};
const PhysicsSpec kHypercar{"hypercar", 1500,
                            1350,       4500,
                            8500,       {3.2f, 2.3f, 1.8f, 1.45f, 1.2f, 1.02f, 0.88f},
                            3.3f,       DriveType::AllWheel,
                            1.6f,       12,
                            false,      .36f,
                            43,         1.3f};
const PhysicsSpec kTrackCar{"track_car", 1250,
                            620,         6000,
                            9000,        {3.0f, 2.2f, 1.7f, 1.38f, 1.14f, 0.96f},
                            3.9f,        DriveType::Rear,
                            0,           8,
                            false,       .38f,
                            40,          1.3f};
const PhysicsSpec kSuv{"suv", 2250,
                       760,   3000,
                       6500,  {4.7f, 3.0f, 2.0f, 1.5f, 1.2f, 1.0f, 0.82f},
                       3.3f,  DriveType::FourWheel,
                       1.0f,  8,
                       false, .36f,
                       54,    1.0f};
const PhysicsSpec kElectric{"electric",          2100, 900, 1500, 15000, {1.0f}, 9.0f,
                            DriveType::AllWheel, 0,    0,   true, .28f,  50,     1.1f};

const CarEntry kTable[] = {
    {"alfa_gt_v6", "coupe", 0.97f, 1.02f, 0.97f, -1, -1, -1, -1, 0x8a1020, -1, &kGtV6},
    {"golf_gti", "hatchback", 1.0f, 1.0f, 0.98f, -1, -1, -1, -1, 0xd8d8dc, -1, &kHotHatch},
    {"bmw_m4", "coupe", 1.03f, 1.0f, 1.0f, -1, -1, -1, -1, 0x1a4fa0, -1, &kTurboCoupe},
    {"subaru_brz", "coupe", 0.95f, 0.97f, 0.96f, -1, -1, -1, -1, 0xf0f0f2, -1, &kSportCoupe},
    {"subaru_sti_2011", "hatchback", 1.08f, 1.0f, 1.0f, -1, -1, -1, -1, 0x203a90, -1, &kRallyHatch},
};

}  // namespace

std::span<const CarEntry> Table() {
  return kTable;
}

const CarEntry* FindCar(std::string_view name) {
  for (const CarEntry& e : kTable) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

void ApplyEntry(const CarEntry& entry, carshape::CarDesign& d, glm::vec3 colours[4], float& metal,
                float& stripes) {
  (void)metal, (void)stripes;
  float sx = entry.length, sy = entry.height;
  auto scalePoints = [&](carshape::Points& points) {
    for (glm::vec2& p : points) p = {p.x * sx, p.y * sy};
  };
  d.length *= sx;
  d.overhang *= sx;
  d.wheelbase *= sx;
  d.width *= entry.width;
  scalePoints(d.deck);
  scalePoints(d.shoulder);
  scalePoints(d.roof);
  d.screens *= sx;
  d.sideGlass *= sx;
  d.doors *= sx;
  for (float& p : d.pillars) p *= sx;
  if (entry.paint != 0) {
    glm::vec3 c =
        glm::vec3((entry.paint >> 16) & 255, (entry.paint >> 8) & 255, entry.paint & 255) / 255.f;
    colours[0] = glm::pow(c, glm::vec3(2.2f));
    if (colours[1].r > 0.05f || colours[1].g > 0.05f) colours[1] = colours[0];
  }
}

vehicle::VehicleDesc PhysicsOf(const CarEntry& entry) {
  const PhysicsSpec& s = *entry.physics;
  vehicle::VehicleDesc d;
  d.weight.mass = s.mass;
  d.weight.frontPercent = s.frontPercent;
  d.transmission.drive = s.drive;
  d.transmission.shiftMode = vehicle::ShiftMode::Manual;
  d.transmission.clutchMaxTorque = s.torque * 1.6f;
  d.gearbox.ratios = s.gears;
  d.gearbox.finalDrive = s.finalDrive;
  d.gearbox.upShiftRpm = s.revLimiter - 300;
  d.gearbox.downShiftRpm = s.revLimiter * 0.45f;
  d.gearbox.standingStartLow = std::min(3000.0f, s.revLimiter * 0.4f);
  d.gearbox.standingStartHigh = std::min(4500.0f, s.revLimiter * 0.6f);
  d.engine.maxTorque = s.torque;
  d.engine.maxTorqueRpm = s.torqueRpm;
  d.engine.revLimiter = s.revLimiter;
  d.engine.cutRpm = s.revLimiter - 200;
  d.engine.idleRpm = s.electric ? 300 : 850;
  d.engine.turbo = s.boost > 0;
  d.engine.turboPressure = s.boost;
  // A broad curve: strong from the middle up, falling off gently towards the limiter.
  float idle = d.engine.idleRpm, peak = s.torqueRpm, top = s.revLimiter;
  d.engine.torqueCurve = {{idle, s.torque * (s.electric ? 1.0f : 0.55f)},
                          {(idle + peak) * 0.5f, s.torque * (s.electric ? 1.0f : 0.86f)},
                          {peak, s.torque},
                          {(peak + top) * 0.5f, s.torque * (s.electric ? 0.7f : 0.94f)},
                          {top, s.torque * (s.electric ? 0.45f : 0.82f)}};
  d.brakes.maxTorque = s.mass * 1.6f;
  d.aero.cx = s.cx;
  d.frontTyre.frictionMultiplier = d.rearTyre.frictionMultiplier = s.grip;
  d.frontSuspension.stiffness = d.rearSuspension.stiffness = s.mass * 30;
  return d;
}

}  // namespace CarContent
