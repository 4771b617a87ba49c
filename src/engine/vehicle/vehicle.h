#pragma once

// One simulated car: engine, clutch, gearbox, differentials, brakes, four ray-cast wheels with
// slip-based tyres, and the body, either integrated here or driven through a `VehicleBody`.
//
// Lifetime: a car is created by its owner and registered with a `VehicleSimulator` that
// advances it in the global fixed step; the ray tracer and the body handed to it (and the
// surfaces its traces name) are the caller's and must outlive it, or be handed over again
// as null first.
// Every control clamps its value into its range; a value that is not a number counts as 0.

#include "engine/vehicle/ray_tracer.h"
#include "engine/vehicle/vehicle_body.h"
#include "engine/vehicle/vehicle_desc.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace vehicle {

class VehicleSimulator;

inline constexpr float kFixedStep = 0.02f;  // s, one step of the simulator
inline constexpr int kSubSteps = 8;

// Wheel slots: 0 front left, 1 front right, 2 rear left, 3 rear right.
inline constexpr int kWheelCount = 4;

struct DynoReading {
  float torque = 0;       // N·m at the flywheel, full load and full boost
  float enginePower = 0;  // W at the flywheel
  float wheelPower = 0;   // W at the driven wheels, after the gearbox and differential losses
};

struct TurboReading {
  float pressure = 0;     // bar
  float blowOff = 0;      // bar released by the blow-off valve, falls back to 0
  float maxPressure = 0;  // bar
};

struct ContactPatch {
  bool contact = false;
  glm::vec3 left{0}, right{0}, centre{0}, normal{0, 1, 0};
};

// What one wheel reports after a step.
struct WheelReading {
  float angularVelocity = 0;      // rad/s, positive rolling forwards
  float freeAngularVelocity = 0;  // rad/s the wheel would turn at when rolling without slip
  float radius = 0;               // m
  float compression = 0;          // m of spring travel used
  float load = 0;                 // N on the road
  float slipRatio = 0;
  float slipAngle = 0;          // rad
  float longitudinalForce = 0;  // N the road pushes the wheel forwards with
  float lateralForce = 0;       // N the road pushes the wheel to its right with
  float skidVolume = 0;         // 0 silent .. 1 loud
  float steerAngle = 0;         // rad, positive to the car's right
  glm::vec3 centre{0};          // world position of the wheel's centre
  glm::dvec3 traceStart{0};     // start of the last road ray
  bool traceHit = false;        // the last road ray met the road
  TraceResult trace;            // what it met
  ContactPatch patch;
};

class Vehicle {
 public:
  // Throws std::invalid_argument when the description has no usable gears.
  explicit Vehicle(const VehicleDesc& desc);
  ~Vehicle();
  Vehicle(const Vehicle&) = delete;
  Vehicle& operator=(const Vehicle&) = delete;

  // Description. Setting it keeps the car's motion, engine state and switches (the switches
  // take the description's shift mode, traction control, shift and standing-start rpms only
  // when the car is created); values out of range fall back to their defaults (see
  // `Sanitized`). Throws std::invalid_argument without gears.
  const VehicleDesc& Desc() const { return desc_; }
  void SetDesc(const VehicleDesc& desc);
  // Applies only the two suspensions and the steering lock of a description (live tuning).
  void ApplySuspension(const VehicleDesc& desc);
  // Writes sample i of the torque curve; the curve is used from `FinalizeTorqueCurve` on.
  void WriteTorqueSample(int index, float rpm, float torque);
  void FinalizeTorqueCurve();

  // Set-up.
  void SetRayTracer(RayTracer* tracer) { tracer_ = tracer; }
  void SetSurface(const SurfaceMaterial& surface) { surface_ = surface; }
  const SurfaceMaterial& Surface() const { return surface_; }
  // Wheel i's centre in the car's frame with the spring at half travel. A position that is not
  // finite is ignored and the wheel keeps the position derived from the body box.
  void SetWheelPosition(int index, const glm::vec3& local);
  glm::vec3 WheelPosition(int index) const;
  void SetActive(bool active) { active_ = active; }
  bool Active() const { return active_; }

  // Body. With position integration on the car moves itself; with it off and a body attached,
  // the car's forces drive that body; with neither, the body stands still.
  void AttachBody(VehicleBody* body);
  void SetPositionIntegration(bool on) { integrate_ = on; }
  bool PositionIntegration() const { return integrate_; }
  void CopyStateFromBody();
  void CopyStateToBody() const;
  // Where the scene shows the car relative to where it is simulated: the body is placed at the
  // simulated pose plus this offset, and `Position` stays the simulated one.
  void SetPositionOffset(const glm::vec3& offset);
  glm::vec3 PositionOffset() const { return offset_; }
  // Finds the road under the wheels from the current pose and refreshes the wheel readings,
  // without advancing time.
  void UpdateWheels();
  // The start state of a drag race, from the description alone: on flat ground at the origin,
  // facing +x, springs at rest, engine idling in first gear with the clutch pressed, the body
  // integrated here.
  void ResetToStartState();
  // Pose of the car's origin (its frame's zero) and its motion.
  void SetPose(const glm::vec3& position, const glm::quat& rotation);
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 Position() const;
  glm::quat Rotation() const { return body_.rotation; }
  glm::vec3 Velocity() const { return body_.linearVelocity; }
  glm::vec3 AngularVelocity() const { return body_.angularVelocity; }
  glm::vec3 CentreOfMass() const { return body_.position; }
  float ForwardVelocity() const;                             // m/s along the car's heading
  float LongitudinalAcceleration() const { return accel_; }  // m/s² over the last step
  float SpeedKmh() const;

  // Pedals and switches.
  void SetThrottle(float value);
  void SetBrake(float value);
  void SetHandbrake(float value);
  void SetClutch(float pedal);  // 0 released .. 1 pressed; used while the automatic clutch is off
  void SetSteer(float value, bool assisted);  // -1 full left .. 1 full right
  void SetGear(int gear);  // -1 reverse, 0 neutral, 1.. forward; takes effect at once
  void GearUp();
  void GearDown();
  void SetStarter(float value);
  void SetIgnition(bool on);
  void SetAutomaticClutch(bool on) { autoClutch_ = on; }
  void SetTractionControl(bool on) { tractionControl_ = on; }
  void SetAutomaticShifting(bool on) { autoShift_ = on; }
  void SetShiftRpmLimits(float up, float down);
  void SetStandingStartRpm(float low, float high);
  void SetEngineRpm(float rpm);
  void SetWheelRotationAllowed(bool allowed) { wheelsLocked_ = !allowed; }
  void SetEngineShutdownAllowed(bool allowed) { shutdownAllowed_ = allowed; }

  float Throttle() const { return throttle_; }
  float Brake() const { return brake_; }
  float Handbrake() const { return handbrake_; }
  float ClutchPedal() const;  // the automatic clutch reports its own opening here
  float SteerInput() const { return steer_; }
  float SteerAngleDegrees() const;  // mean angle of the front wheels
  int Gear() const { return gear_; }
  int NumGears() const { return static_cast<int>(desc_.gearbox.ratios.size()); }
  bool Shifting() const { return shiftTimer_ > 0; }
  bool AutomaticClutch() const { return autoClutch_; }
  bool TractionControl() const { return tractionControl_; }
  bool AutomaticShifting() const { return autoShift_; }
  bool Ignition() const { return ignition_; }
  bool EngineRunning() const { return running_; }
  float Starter() const { return starter_; }

  // Readings.
  float EngineRpm() const;
  float IdleRpm() const { return desc_.engine.idleRpm; }
  float RevLimiter() const { return desc_.engine.revLimiter; }
  float Load() const { return load_; }  // share of the available torque the engine gives, 0..1
  TurboReading Turbo() const;
  const WheelReading& Wheel(int index) const { return wheels_[Slot(index)].reading; }
  DriveType Drive() const { return desc_.transmission.drive; }
  bool IsDriven(int index) const;
  // Torque and power at an rpm: a function of the description only.
  DynoReading Dyno(float rpm) const;

  // Advances this car alone by one fixed step.
  void Step();
  // A hash of the whole simulated state, to compare runs bit for bit.
  uint64_t StateHash() const;
  // The simulator the car is registered with, or null.
  VehicleSimulator* Simulator() const { return simulator_; }

 private:
  friend class VehicleSimulator;
  struct WheelState;
  struct Geometry;

  static int Slot(int index) {
    return index < 0 ? 0 : (index >= kWheelCount ? kWheelCount - 1 : index);
  }
  void Rebuild();
  void StepInternal(bool driftMode);
  void TraceRoad();
  void PrepareStep(bool driftMode);
  void SubStep(float dt, bool last);
  void UpdateEngineControls(float dt);
  void UpdateClutch(float dt, float engineTorque);
  float CurveTorque(float rpm) const;
  float DrivelineRatio() const;
  void UpdateReadings();

  struct WheelState {
    float omega = 0;
    float compression = 0;
    float absFactor = 1;
    float lastSlip = 0;
    bool planeHit = false;
    glm::dvec3 planePoint{0};
    glm::dvec3 planeNormal{0, 1, 0};
    float planeFriction = 1;
    float planeRoll = 0.015f;
    float sinSteer = 0, cosSteer = 1;
    uint32_t steerBits = 0;  // the bits of the angle that sinSteer and cosSteer are of
    WheelReading reading;
  };

  // What the sub-steps of one step share, one array a quantity and a wheel to each slot, so
  // that a sub-step works on the four wheels side by side: the suspension mount from the
  // centre of mass in the car's frame, the road plane in single precision, the suspension's
  // and the tyre's fixed factors; the wheels' spin and slip are copied in each sub-step.
  struct WheelLanes {
    alignas(16) float armX[kWheelCount], armY[kWheelCount], armZ[kWheelCount];
    alignas(16) float nX[kWheelCount], nY[kWheelCount], nZ[kWheelCount];
    alignas(16) float pX[kWheelCount], pY[kWheelCount], pZ[kWheelCount];
    alignas(16) int hit[kWheelCount], front[kWheelCount];  // all bits set: true
    alignas(16) float springLength[kWheelCount], radius[kWheelCount], stiffness[kWheelCount];
    alignas(16) float stop[kWheelCount], slowBump[kWheelCount], fastBump[kWheelCount];
    alignas(16) float slowRebound[kWheelCount], fastRebound[kWheelCount];
    alignas(16) float antiRollBar[kWheelCount], camber[kWheelCount];
    alignas(16) float sinSteer[kWheelCount], cosSteer[kWheelCount];
    alignas(16) float nominalLoad[kWheelCount], pressureGrip[kWheelCount], side[kWheelCount];
    alignas(16) float rollCamber[kWheelCount], steerCamber[kWheelCount], grip[kWheelCount];
    alignas(16) float muLong[kWheelCount], muLat[kWheelCount], peakSlip[kWheelCount];
    alignas(16) float peakAngleTan[kWheelCount], slide[kWheelCount];
    alignas(16) float wheelInertia[kWheelCount], planeRoll[kWheelCount];
    alignas(16) float omega[kWheelCount], lastSlip[kWheelCount];
  };

  struct Geometry {
    std::array<glm::vec3, kWheelCount> wheelPos{};  // centre at half travel, car frame
    std::array<bool, kWheelCount> wheelPosSet{};
    glm::vec3 com{0};      // centre of mass in the car frame
    glm::vec3 inertia{1};  // principal moments, kg·m²
    glm::vec3 inverseInertia{1};
    float mass = 1;
    std::array<float, kWheelCount> radius{};
    std::array<float, kWheelCount> wheelInertia{};
    float wheelBase = 2.5f;
    float track = 1.5f;
    float engineInertia = 0.12f;
  };

  VehicleDesc desc_;
  Geometry geo_;
  std::vector<TorqueSample> curve_;  // the finalised torque curve, by rising rpm

  RayTracer* tracer_ = nullptr;
  VehicleBody* attached_ = nullptr;
  VehicleSimulator* simulator_ = nullptr;
  SurfaceMaterial surface_;

  BodyState body_;  // centre of mass state, world frame
  glm::vec3 offset_{0};
  std::array<WheelState, kWheelCount> wheels_{};
  WheelLanes lanes_{};

  // Controls.
  float throttle_ = 0, brake_ = 0, handbrake_ = 0, clutchPedal_ = 0, steer_ = 0, starter_ = 0;
  bool steerAssisted_ = false;
  bool ignition_ = true;
  bool autoClutch_ = false;
  bool tractionControl_ = false;
  bool autoShift_ = false;
  bool wheelsLocked_ = false;
  bool shutdownAllowed_ = true;
  bool active_ = true;
  bool integrate_ = false;
  float upShiftRpm_ = 0, downShiftRpm_ = 0, ssLow_ = 0, ssHigh_ = 0;

  // Engine and drivetrain state.
  int gear_ = 0;
  bool running_ = true;
  float engineOmega_ = 0;
  float boost_ = 0;
  float blowOff_ = 0;
  float tcFactor_ = 1;
  float tcLastSlip_ = 0;
  bool limiterCut_ = false;
  float shiftTimer_ = 0;
  float engagement_ = 0;
  bool clutchLocked_ = false;
  float load_ = 0;
  float accel_ = 0;
  float idleHoldBase_ = 0;  // the throttle share that holds the idle, fixed through a step
};

}  // namespace vehicle

// -------------------------------------------------------------------------------------------------
// How it fits together: Vehicle simulation (`src/engine/vehicle/`).
//
// - Plain C++ over glm. `VehicleDesc` is the car (units beside every field); `Vehicle` one
//   simulated car with its pedals, switches and readings; `VehicleSimulator::Step()` advances every
//   registered car one fixed step of 0.02 s (8 sub-steps inside, no allocation). Cars never touch
//   each other there, so a car's state hashes the same (`StateHash`) whatever runs beside it, in
//   every build.
// - A car integrates its own body (`SetPositionIntegration(true)`, drag races; `ResetToStartState`
//   is their start from the description alone), or drives an attached `VehicleBody` with forces
//   (drift, garage), or stands still. Wheels find the road through a `RayTracer`.
// - `Dyno(rpm)` depends on the description only; the car calculator and the performance model
//   sample it. `CarDetailsExtension` (`src/cars/`) converts the server's details both ways.
