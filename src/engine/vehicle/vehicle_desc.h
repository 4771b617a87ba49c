#pragma once

// The description of one car for the vehicle simulation: everything the model needs to know
// about the car's mass, drivetrain, engine, brakes, tyres, suspension and aerodynamics.
//
// Frame: the car's own frame has x across the car (positive to the car's right), y up and z
// forward, in metres. A description is a plain value; `Vehicle` keeps its own copy.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace vehicle {

// Driven wheels; the numbers are shared with the catalogue's records.
enum class DriveType : int32_t {
  Rear = 0,       // rear-wheel drive
  Front = 1,      // front-wheel drive
  FourWheel = 2,  // four-wheel drive with a locked centre coupling
  None = 3,       // no driven wheels (the engine turns nothing)
  AllWheel = 4,   // all-wheel drive with an open centre differential
};

// Suspension kinds; the numbers are shared with the catalogue's records.
enum class SuspensionKind : int32_t {
  MacPherson = 0,
  DependentAxle = 1,
  DoubleWishbone = 2,
};

// Tyre kinds of the model. Their numbers differ from the catalogue's tyre codes.
enum class TyreKind : int32_t {
  Sport = 0,
  Racing = 1,
  Drag = 2,
  Snow = 3,
  AllSeason = 4,
};

enum class ShiftMode : int32_t { Automatic = 0, Manual = 1 };

struct TorqueSample {
  float rpm = 0;     // engine speed, rpm
  float torque = 0;  // engine torque at full load and full boost, N·m
};

struct ClutchMapPoint {
  float pedal = 0;       // clutch pedal position, 0 released .. 1 pressed
  float engagement = 0;  // clutch engagement it maps to, 0 open .. 1 closed
};

struct WeightDesc {
  float mass = 1300;                    // kg
  bool frontBalanceFromWheels = false;  // centre of mass halfway between the axles
  float frontPercent = 55;              // share of the mass on the front axle, %
  bool rightBalanceFromWheels = true;   // centre of mass halfway between the sides
  float rightPercent = 50;              // share of the mass on the right side, %
  float upPercent = 35;              // height of the centre of mass in the body box, % from below
  glm::vec3 boxCentre{0, 0.65f, 0};  // body box centre, m
  glm::vec3 boxHalfSize{0.9f, 0.7f, 2.25f};  // body box half-size, m
};

struct TransmissionDesc {
  DriveType drive = DriveType::Rear;
  ShiftMode shiftMode = ShiftMode::Manual;
  float diffLock = 0;             // differential lock, % (0 open .. 100 locked)
  float diffLoss = 0;             // fraction of the torque lost in the differential
  float transmissionLoss = 0.1f;  // fraction of the torque lost in the gearbox
  float clutchMaxTorque = 600;    // torque the closed clutch carries before it slips, N·m
  // Pedal to engagement map, by rising pedal; empty means engagement = 1 - pedal.
  std::vector<ClutchMapPoint> clutchMap;
};

struct GearboxDesc {
  float finalDrive = 3.7f;
  float reverseRatio = 3.0f;
  std::vector<float> ratios{3.5f, 2.1f, 1.45f, 1.1f, 0.9f};  // forward gears, first gear first
  float upShiftRpm = 6500;         // automatic shifting: up-shift engine speed, rpm
  float downShiftRpm = 2500;       // automatic shifting: down-shift engine speed, rpm
  float shiftDelay = 0.3f;         // duration of a gear change, s
  float standingStartLow = 3000;   // automatic clutch in first gear: lowest engine speed, rpm
  float standingStartHigh = 4000;  // automatic clutch in first gear: highest engine speed, rpm
};

struct EngineDesc {
  float maxTorque = 250;      // peak torque, N·m (builds the default curve when none is given)
  float maxTorqueRpm = 4500;  // engine speed of the peak torque, rpm
  float brakeRatio = 0.25f;   // engine braking at the limiter with the throttle shut, × peak torque
  float inertiaRatio = 1;     // rotating inertia of the engine, × 0.12 kg·m²
  std::vector<TorqueSample> torqueCurve;  // by rising rpm; empty means the default curve
  float revLimiter = 7000;                // rpm at which the fuel is cut
  float cutRpm = 6800;                    // rpm at which the fuel returns after a cut
  float idleRpm = 850;                    // rpm
  bool turbo = false;
  float turboPressure = 0;  // boost at full spool, bar; the torque curve is measured at it
  bool tractionControl = false;
};

struct BrakesDesc {
  float maxTorque = 2000;   // torque of one wheel at full pedal with an even balance, N·m
  float frontPercent = 60;  // brake balance to the front axle, %
  bool abs = false;
};

struct TyreDesc {
  TyreKind kind = TyreKind::Sport;
  float width = 225;       // mm
  float profile = 45;      // sidewall height, % of the width
  float pressure = 220;    // kPa
  float rimDiameter = 17;  // inches
  float mass = 11;         // tyre and rim, kg
  float frictionMultiplier = 1;
};

struct SuspensionDesc {
  float antiRollBar = 15000;  // N/m of compression difference between the sides
  SuspensionKind kind = SuspensionKind::MacPherson;
  float springLength = 0.2f;  // travel of the spring, m
  float stiffness = 40000;    // spring rate, N/m
  float absorbCoef = 0;       // bump-stop rate at the end of the travel, × spring rate (0: 10)
  float slowBump = 3500;      // damper, N·s/m below 0.1 m/s in compression
  float fastBump = 1500;      // damper, N·s/m above 0.1 m/s in compression
  float slowRebound = 4500;   // damper, N·s/m below 0.1 m/s in extension
  float fastRebound = 2000;   // damper, N·s/m above 0.1 m/s in extension
  float toeIn = 0;            // degrees, positive turns the wheel's front inwards
  float camber = 0;           // degrees, negative leans the wheel's top inwards
  // Steered axle only.
  float caster = 0;         // degrees
  float ackermann = 0;      // share of full Ackermann geometry, %
  float steeringLock = 30;  // degrees of the wheel at full steering
};

struct AeroDesc {
  float cx = 0.32f;          // drag coefficient
  float sx = 2.1f;           // frontal area, m²
  float frontDownforce = 0;  // N at 100 km/h on the front axle
  float rearDownforce = 0;   // N at 100 km/h on the rear axle
};

struct VehicleDesc {
  WeightDesc weight;
  TransmissionDesc transmission;
  GearboxDesc gearbox;
  EngineDesc engine;
  BrakesDesc brakes;
  TyreDesc frontTyre;
  TyreDesc rearTyre;
  SuspensionDesc frontSuspension;
  SuspensionDesc rearSuspension;
  AeroDesc aero;
};

// The five-sample curve used when a description has no torque curve.
std::vector<TorqueSample> DefaultTorqueCurve(float maxTorque, float maxTorqueRpm);

// Radius of a tyre from its rim diameter, width and profile, m.
float TyreRadius(const TyreDesc& tyre);

// Throws std::invalid_argument with a readable reason when the description cannot drive:
// no forward gears, or a gear ratio that is not a number between 0 and 100.
void CheckDescription(const VehicleDesc& desc);

// The description with every value that would break the model (not a number, infinite,
// negative or zero where only a positive value makes sense, percentages outside 0..100,
// magnitudes far beyond any car) replaced by its default; a missing torque curve becomes the
// default curve. Values inside their range are kept as they are.
VehicleDesc Sanitized(const VehicleDesc& desc);

}  // namespace vehicle
