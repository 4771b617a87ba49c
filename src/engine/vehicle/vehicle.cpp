#include "engine/vehicle/vehicle.h"

#include "engine/vehicle/simulator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vehicle {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRpmToRad = 2 * kPi / 60;
constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.225f;
constexpr float kDownforceSpeed = 100 / 3.6f;  // downforce values are given at 100 km/h
constexpr float kLowSpeed = 0.5f;              // m/s below which slips are measured against it
constexpr float kEngineInertiaUnit = 0.12f;    // kg·m² per unit of the inertia ratio
constexpr float kClutchGovernorTime = 0.04f;   // s, how fast the automatic clutch holds the rpm
constexpr float kShiftCut = 0.4f;    // share of a shift with the fuel cut and the clutch open
constexpr float kShiftClose = 0.9f;  // share of a shift by which the clutch has closed again

// Grip of each tyre kind on dry asphalt: friction along and across the wheel, the slip ratio
// and angle of peak grip, what is left of the peak in a full slide, and how strongly a wet
// road (a surface friction below 1) takes grip away. Sport tyres are the summer street tyres
// of quick road cars: along the road they grip nearly as racing tyres do (road tests of strong
// rear-driven cars on them launch at about 0.9 g), across it a fifth less. Racing tyres are the
// soft road-legal kind that strong cars are sold on.
struct TyreKindParams {
  float muLong, muLat, peakSlip, peakAngleTan, slide, wetExponent;
};
constexpr TyreKindParams kTyreKinds[] = {
    {1.20f, 1.00f, 0.10f, 0.123f, 0.85f, 1.0f},  // sport (7°)
    {1.25f, 1.20f, 0.09f, 0.114f, 0.80f, 1.3f},  // racing (6.5°)
    {1.50f, 0.95f, 0.13f, 0.141f, 0.78f, 1.8f},  // drag (8°)
    {0.85f, 0.85f, 0.13f, 0.158f, 0.90f, 0.4f},  // snow (9°)
    {0.98f, 0.95f, 0.11f, 0.141f, 0.86f, 0.7f},  // all-season (8°)
};

// How much a suspension kind keeps the wheel upright when the body rolls (1: fully).
constexpr float kCamberKeeping[] = {0.25f, 1.0f, 0.6f};

float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
float Clean(float v, float lo, float hi) {
  return std::isfinite(v) ? Clamp(v, lo, hi) : 0.0f;
}
float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

bool IsFront(int i) {
  return i < 2;
}
bool IsLeft(int i) {
  return (i & 1) == 0;
}

// Share of the peak force at a normalised combined slip s (1 at the peak).
float SlipShape(float s, float slide) {
  if (s < 1) return s * (2 - s);
  return slide + (1 - slide) * std::exp(-(s - 1) * 0.8f);
}

// Four wheels' values side by side. Every lane's arithmetic is the scalar code's, in the
// same order, so a lane gives the same bits as the scalar code would.
typedef float F4 __attribute__((ext_vector_type(4)));
typedef int I4 __attribute__((ext_vector_type(4)));

struct Lanes3 {
  F4 x, y, z;
};

F4 Broadcast(float v) {
  return F4{v, v, v, v};
}
Lanes3 Broadcast3(const glm::vec3& v) {
  return {Broadcast(v.x), Broadcast(v.y), Broadcast(v.z)};
}
Lanes3 Add(const Lanes3& a, const Lanes3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Lanes3 Sub(const Lanes3& a, const Lanes3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Lanes3 Scale(const Lanes3& a, F4 s) {
  return {a.x * s, a.y * s, a.z * s};
}
F4 Dot(const Lanes3& a, const Lanes3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Lanes3 Cross(const Lanes3& a, const Lanes3& b) {
  return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}
// The rotation of v by the unit quaternion (qv, qw), as glm does it.
Lanes3 Rotate(const Lanes3& qv, F4 qw, const Lanes3& v) {
  const Lanes3 uv = Cross(qv, v);
  const Lanes3 uuv = Cross(qv, uv);
  return Add(v, Scale(Add(Scale(uv, qw), uuv), Broadcast(2.0f)));
}
Lanes3 MulMat(const glm::mat3& m, const Lanes3& v) {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}
// std::min and std::max: the first argument when neither is smaller or larger.
F4 Min(F4 a, F4 b) {
  return b < a ? b : a;
}
F4 Max(F4 a, F4 b) {
  return a < b ? b : a;
}
F4 Clamp4(F4 v, F4 lo, F4 hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

F4 Gather(const float* v) {
  F4 out;
  std::memcpy(&out, v, sizeof out);
  return out;
}
void Scatter(F4 v, float* out) {
  std::memcpy(out, &v, sizeof v);
}
I4 Gather(const int* v) {
  I4 out;
  std::memcpy(&out, v, sizeof out);
  return out;
}

// r · diag(d) · rT, column by column, with each element summed as glm's product sums it.
glm::mat3 RotatedDiagonal(const glm::mat3& r, const glm::mat3& rT, const glm::vec3& d) {
  const F4 a0{r[0][0], r[0][1], r[0][2], 0}, a1{r[1][0], r[1][1], r[1][2], 0},
      a2{r[2][0], r[2][1], r[2][2], 0};
  const F4 zero = Broadcast(0.0f);
  // r · diag(d): the zeros off the diagonal are multiplied and added as in a full product.
  const F4 b0 = a0 * d.x + a1 * zero + a2 * zero;
  const F4 b1 = a0 * zero + a1 * d.y + a2 * zero;
  const F4 b2 = a0 * zero + a1 * zero + a2 * d.z;
  glm::mat3 out;
  for (int c = 0; c < 3; ++c) {
    const F4 col = b0 * rT[c][0] + b1 * rT[c][1] + b2 * rT[c][2];
    out[c] = glm::vec3(col.x, col.y, col.z);
  }
  return out;
}

// The body's inertia and its inverse in the world frame, from its rotation r and r's transpose.
glm::mat3 WorldInertiaInverse(const glm::mat3& r, const glm::mat3& rT,
                              const glm::vec3& inverseInertia) {
  return RotatedDiagonal(r, rT, inverseInertia);
}

glm::mat3 WorldInertia(const glm::mat3& r, const glm::mat3& rT, const glm::vec3& inertia) {
  return RotatedDiagonal(r, rT, inertia);
}

glm::mat3 WorldInertia(const glm::quat& q, const glm::vec3& inertia) {
  glm::mat3 r = glm::mat3_cast(q);
  return WorldInertia(r, glm::transpose(r), inertia);
}

void HashBytes(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}
template <class T>
void Hash(uint64_t& h, const T& value) {
  HashBytes(h, &value, sizeof(T));
}

}  // namespace

Vehicle::Vehicle(const VehicleDesc& desc) {
  SetDesc(desc);
  // The switches start as the description has them; later descriptions leave them alone.
  upShiftRpm_ = desc_.gearbox.upShiftRpm;
  downShiftRpm_ = desc_.gearbox.downShiftRpm;
  ssLow_ = desc_.gearbox.standingStartLow;
  ssHigh_ = desc_.gearbox.standingStartHigh;
  tractionControl_ = desc_.engine.tractionControl;
  autoShift_ = desc_.transmission.shiftMode == ShiftMode::Automatic;
  engineOmega_ = desc_.engine.idleRpm * kRpmToRad;
  SetPose(glm::vec3(0, 0, 0), glm::quat(1, 0, 0, 0));
}

Vehicle::~Vehicle() {
  if (simulator_) simulator_->Unregister(*this);
}

void Vehicle::SetDesc(const VehicleDesc& desc) {
  CheckDescription(desc);
  glm::vec3 origin = Position();
  desc_ = Sanitized(desc);
  if (gear_ > NumGears()) gear_ = NumGears();
  FinalizeTorqueCurve();
  Rebuild();
  SetPose(origin, body_.rotation);
}

void Vehicle::ApplySuspension(const VehicleDesc& desc) {
  glm::vec3 origin = Position();
  VehicleDesc merged = desc_;
  merged.frontSuspension = desc.frontSuspension;
  merged.rearSuspension = desc.rearSuspension;
  desc_ = Sanitized(merged);
  Rebuild();
  SetPose(origin, body_.rotation);
}

void Vehicle::WriteTorqueSample(int index, float rpm, float torque) {
  auto& curve = desc_.engine.torqueCurve;
  if (index < 0 || index >= static_cast<int>(curve.size())) return;
  if (!std::isfinite(rpm) || !std::isfinite(torque)) return;
  curve[index] = {rpm, std::max(torque, 0.0f)};
}

void Vehicle::FinalizeTorqueCurve() {
  curve_ = desc_.engine.torqueCurve;
  // Insertion sort: stable, and curves have a handful of samples.
  for (size_t i = 1; i < curve_.size(); ++i) {
    for (size_t j = i; j > 0 && curve_[j].rpm < curve_[j - 1].rpm; --j) {
      std::swap(curve_[j], curve_[j - 1]);
    }
  }
}

void Vehicle::SetWheelPosition(int index, const glm::vec3& local) {
  if (index < 0 || index >= kWheelCount) return;
  if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) return;
  glm::vec3 origin = Position();
  geo_.wheelPos[index] = local;
  geo_.wheelPosSet[index] = true;
  Rebuild();
  SetPose(origin, body_.rotation);
}

glm::vec3 Vehicle::WheelPosition(int index) const {
  return geo_.wheelPos[Slot(index)];
}

void Vehicle::Rebuild() {
  const auto& w = desc_.weight;
  glm::vec3 lo = w.boxCentre - w.boxHalfSize;
  for (int i = 0; i < kWheelCount; ++i) {
    const TyreDesc& tyre = IsFront(i) ? desc_.frontTyre : desc_.rearTyre;
    float r = std::max(TyreRadius(tyre), 0.1f);
    geo_.radius[i] = r;
    geo_.wheelInertia[i] = std::max(tyre.mass * r * r * 0.7f, 0.05f);
    if (!geo_.wheelPosSet[i]) {
      float x = std::max(w.boxHalfSize.x - tyre.width * 0.0005f - 0.03f, 0.3f);
      float z = IsFront(i) ? w.boxHalfSize.z * 0.62f : -w.boxHalfSize.z * 0.6f;
      geo_.wheelPos[i] =
          glm::vec3(w.boxCentre.x + (IsLeft(i) ? -x : x), lo.y + r * 0.9f, w.boxCentre.z + z);
    }
  }
  const auto& p = geo_.wheelPos;
  float zf = (p[0].z + p[1].z) * 0.5f, zr = (p[2].z + p[3].z) * 0.5f;
  float xl = (p[0].x + p[2].x) * 0.5f, xr = (p[1].x + p[3].x) * 0.5f;
  geo_.wheelBase = std::max(std::fabs(zf - zr), 0.5f);
  geo_.track = std::max(std::fabs(xr - xl), 0.5f);

  glm::vec3 com;
  com.z = w.frontBalanceFromWheels ? (zf + zr) * 0.5f : zr + (zf - zr) * w.frontPercent / 100;
  com.x = w.rightBalanceFromWheels ? (xl + xr) * 0.5f : xl + (xr - xl) * w.rightPercent / 100;
  com.y = lo.y + 2 * w.boxHalfSize.y * w.upPercent / 100;
  geo_.com = com;

  float m = w.mass;
  glm::vec3 s = w.boxHalfSize * 2.0f;
  // A car is not a solid box: most of its mass sits nearer the middle.
  geo_.inertia = glm::vec3(m / 12 * (s.y * s.y + s.z * s.z), m / 12 * (s.x * s.x + s.z * s.z),
                           m / 12 * (s.x * s.x + s.y * s.y)) *
                 0.8f;
  geo_.inverseInertia = glm::vec3(1 / geo_.inertia.x, 1 / geo_.inertia.y, 1 / geo_.inertia.z);
  geo_.mass = m;
  geo_.engineInertia = kEngineInertiaUnit * desc_.engine.inertiaRatio;
  if (attached_) attached_->SetMassProperties(geo_.mass, geo_.com, geo_.inertia);
}

void Vehicle::AttachBody(VehicleBody* body) {
  attached_ = body;
  if (attached_) attached_->SetMassProperties(geo_.mass, geo_.com, geo_.inertia);
}

void Vehicle::CopyStateFromBody() {
  if (!attached_) return;
  body_ = attached_->State();
  body_.position -= offset_;
}

void Vehicle::CopyStateToBody() const {
  if (!attached_) return;
  BodyState shown = body_;
  shown.position += offset_;
  attached_->SetState(shown);
}

void Vehicle::SetPositionOffset(const glm::vec3& offset) {
  for (int i = 0; i < 3; ++i) offset_[i] = std::isfinite(offset[i]) ? offset[i] : 0;
}

void Vehicle::UpdateWheels() {
  TraceRoad();
  UpdateReadings();
}

void Vehicle::SetPose(const glm::vec3& position, const glm::quat& rotation) {
  glm::quat q = glm::normalize(rotation);
  if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) {
    q = glm::quat(1, 0, 0, 0);
  }
  glm::vec3 p = position;
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(p[i])) p[i] = 0;
  }
  body_.rotation = q;
  body_.position = p + q * geo_.com;
}

void Vehicle::SetVelocity(const glm::vec3& velocity) {
  for (int i = 0; i < 3; ++i)
    body_.linearVelocity[i] = std::isfinite(velocity[i]) ? velocity[i] : 0;
}

glm::vec3 Vehicle::Position() const {
  return body_.position - body_.rotation * geo_.com;
}

float Vehicle::ForwardVelocity() const {
  return glm::dot(body_.linearVelocity, body_.rotation * glm::vec3(0, 0, 1));
}

float Vehicle::SpeedKmh() const {
  return glm::length(body_.linearVelocity) * 3.6f;
}

void Vehicle::ResetToStartState() {
  integrate_ = true;
  body_.rotation = glm::angleAxis(kPi / 2, glm::vec3(0, 1, 0));
  body_.linearVelocity = glm::vec3(0);
  body_.angularVelocity = glm::vec3(0);
  float h = 0;
  float frontShare = (geo_.com.z - (geo_.wheelPos[2].z + geo_.wheelPos[3].z) * 0.5f) /
                     ((geo_.wheelPos[0].z + geo_.wheelPos[1].z) * 0.5f -
                      (geo_.wheelPos[2].z + geo_.wheelPos[3].z) * 0.5f);
  frontShare = Clamp(frontShare, 0.05f, 0.95f);
  for (int i = 0; i < kWheelCount; ++i) {
    const SuspensionDesc& s = IsFront(i) ? desc_.frontSuspension : desc_.rearSuspension;
    float share = IsFront(i) ? frontShare : 1 - frontShare;
    float load = geo_.mass * kGravity * share * 0.5f;
    float c = std::min(load / s.stiffness, s.springLength);
    auto& wheel = wheels_[i];
    wheel = WheelState{};
    wheel.compression = c;
    h += geo_.radius[i] - (geo_.wheelPos[i].y - s.springLength * 0.5f + c);
  }
  h /= kWheelCount;
  body_.position = glm::vec3(0, h, 0) + body_.rotation * geo_.com;

  throttle_ = brake_ = handbrake_ = steer_ = starter_ = 0;
  clutchPedal_ = 1;
  steerAssisted_ = false;
  ignition_ = true;
  running_ = true;
  autoClutch_ = false;
  gear_ = 1;
  engineOmega_ = desc_.engine.idleRpm * kRpmToRad;
  boost_ = blowOff_ = 0;
  tcFactor_ = 1;
  tcLastSlip_ = 0;
  limiterCut_ = false;
  shiftTimer_ = 0;
  engagement_ = 0;
  clutchLocked_ = false;
  load_ = 0;
  accel_ = 0;
}

// Controls.

void Vehicle::SetThrottle(float value) {
  throttle_ = Clean(value, 0, 1);
}
void Vehicle::SetBrake(float value) {
  brake_ = Clean(value, 0, 1);
}
void Vehicle::SetHandbrake(float value) {
  handbrake_ = Clean(value, 0, 1);
}
void Vehicle::SetClutch(float pedal) {
  clutchPedal_ = Clean(pedal, 0, 1);
}
void Vehicle::SetStarter(float value) {
  starter_ = Clean(value, 0, 1);
}

void Vehicle::SetSteer(float value, bool assisted) {
  steer_ = Clean(value, -1, 1);
  steerAssisted_ = assisted;
}

void Vehicle::SetIgnition(bool on) {
  ignition_ = on;
  if (!on) running_ = false;
}

void Vehicle::SetGear(int gear) {
  gear_ = std::clamp(gear, -1, NumGears());
  shiftTimer_ = 0;
  clutchLocked_ = false;
}

void Vehicle::GearUp() {
  if (gear_ >= NumGears()) return;
  gear_ += 1;
  shiftTimer_ = desc_.gearbox.shiftDelay;
  clutchLocked_ = false;
  if (shiftTimer_ <= 0) clutchLocked_ = engineOmega_ >= desc_.engine.idleRpm * kRpmToRad * 0.9f;
}

void Vehicle::GearDown() {
  if (gear_ <= -1) return;
  gear_ -= 1;
  shiftTimer_ = gear_ == 0 ? 0 : desc_.gearbox.shiftDelay;
  clutchLocked_ = false;
}

void Vehicle::SetShiftRpmLimits(float up, float down) {
  if (std::isfinite(up) && up > 0) upShiftRpm_ = up;
  if (std::isfinite(down) && down >= 0) downShiftRpm_ = down;
}

void Vehicle::SetStandingStartRpm(float low, float high) {
  if (!std::isfinite(low) || !std::isfinite(high)) return;
  ssLow_ = Clamp(low, 0, desc_.engine.revLimiter);
  ssHigh_ = Clamp(high, ssLow_, desc_.engine.revLimiter);
}

void Vehicle::SetEngineRpm(float rpm) {
  if (!std::isfinite(rpm)) return;
  engineOmega_ = Clamp(rpm, 0, desc_.engine.revLimiter) * kRpmToRad;
}

float Vehicle::ClutchPedal() const {
  return autoClutch_ ? 1 - engagement_ : clutchPedal_;
}

float Vehicle::SteerAngleDegrees() const {
  return (wheels_[0].reading.steerAngle + wheels_[1].reading.steerAngle) * 0.5f * 180 / kPi;
}

float Vehicle::EngineRpm() const {
  return engineOmega_ / kRpmToRad;
}

TurboReading Vehicle::Turbo() const {
  if (!desc_.engine.turbo) return {};
  return {boost_, blowOff_, desc_.engine.turboPressure};
}

bool Vehicle::IsDriven(int index) const {
  switch (desc_.transmission.drive) {
    case DriveType::Rear:
      return !IsFront(index);
    case DriveType::Front:
      return IsFront(index);
    case DriveType::FourWheel:
    case DriveType::AllWheel:
      return true;
    case DriveType::None:
      return false;
  }
  return false;
}

float Vehicle::CurveTorque(float rpm) const {
  if (curve_.empty()) return 0;
  if (rpm <= curve_.front().rpm) return curve_.front().torque;
  if (rpm >= curve_.back().rpm) {
    // Past the last sample the engine runs out of breath within 1,000 rpm.
    float fade = 1 - (rpm - curve_.back().rpm) / 1000;
    return fade > 0 ? curve_.back().torque * fade : 0;
  }
  auto it = std::upper_bound(curve_.begin(), curve_.end(), rpm,
                             [](float r, const TorqueSample& s) { return r < s.rpm; });
  const TorqueSample& b = *it;
  const TorqueSample& a = *(it - 1);
  float span = b.rpm - a.rpm;
  if (span <= 0) return b.torque;
  return a.torque + (b.torque - a.torque) * (rpm - a.rpm) / span;
}

DynoReading Vehicle::Dyno(float rpm) const {
  if (!std::isfinite(rpm) || rpm < 0) rpm = 0;
  DynoReading r;
  r.torque = CurveTorque(rpm);
  r.enginePower = r.torque * rpm * kRpmToRad;
  r.wheelPower =
      r.enginePower * (1 - desc_.transmission.transmissionLoss) * (1 - desc_.transmission.diffLoss);
  return r;
}

float Vehicle::DrivelineRatio() const {
  if (gear_ > 0) return desc_.gearbox.ratios[gear_ - 1] * desc_.gearbox.finalDrive;
  if (gear_ < 0) return -desc_.gearbox.reverseRatio * desc_.gearbox.finalDrive;
  return 0;
}

// Engine braking with the throttle shut, N·m (positive, against the rotation).
static float EngineBraking(const EngineDesc& e, float rpm) {
  return e.brakeRatio * e.maxTorque * (0.1f + 0.9f * Clamp(rpm / e.revLimiter, 0, 1.5f));
}

void Vehicle::Step() {
  StepInternal(simulator_ && simulator_->DriftMode());
}

void Vehicle::StepInternal(bool driftMode) {
  if (!active_) return;
  bool forceMode = !integrate_ && attached_;
  bool held = !integrate_ && !attached_;
  if (forceMode) CopyStateFromBody();
  const BodyState before = body_;
  float v0 = ForwardVelocity();

  if (autoShift_ && shiftTimer_ <= 0 && gear_ >= 1) {
    float rpm = EngineRpm();
    if (rpm > upShiftRpm_ && gear_ < NumGears()) {
      GearUp();
    } else if (rpm < downShiftRpm_ && gear_ > 1) {
      GearDown();
    }
  }

  TraceRoad();
  const float dt = kFixedStep / kSubSteps;
  PrepareStep(driftMode);
  for (int k = 0; k < kSubSteps; ++k) SubStep(dt, k == kSubSteps - 1);

  if (forceMode) {
    glm::vec3 force = geo_.mass * (body_.linearVelocity - before.linearVelocity) / kFixedStep -
                      geo_.mass * glm::vec3(0, -kGravity, 0);
    glm::vec3 torque = WorldInertia(before.rotation, geo_.inertia) *
                       (body_.angularVelocity - before.angularVelocity) / kFixedStep;
    attached_->ApplyForce(force, before.position + offset_);
    attached_->ApplyTorque(torque);
  } else if (held) {
    body_ = before;
    body_.linearVelocity = glm::vec3(0);
    body_.angularVelocity = glm::vec3(0);
  }
  accel_ = (ForwardVelocity() - v0) / kFixedStep;
  UpdateReadings();
}

void Vehicle::TraceRoad() {
  glm::vec3 up = body_.rotation * glm::vec3(0, 1, 0);
  for (int i = 0; i < kWheelCount; ++i) {
    const SuspensionDesc& s = IsFront(i) ? desc_.frontSuspension : desc_.rearSuspension;
    auto& w = wheels_[i];
    glm::vec3 mount = geo_.wheelPos[i] + glm::vec3(0, s.springLength * 0.5f, 0);
    glm::vec3 from = body_.position + body_.rotation * (mount - geo_.com);
    // Look a little further than the wheel reaches, so that a wheel about to land finds the road.
    glm::vec3 to = from - up * (s.springLength + geo_.radius[i] + 0.5f);
    w.reading.traceStart = glm::dvec3(from);
    w.reading.trace = TraceResult{};
    w.reading.traceHit =
        tracer_ && tracer_->RayTrace(glm::dvec3(from), glm::dvec3(to), w.reading.trace);
    w.planeHit = w.reading.traceHit;
    if (w.planeHit) {
      w.planePoint = w.reading.trace.point;
      glm::dvec3 n = w.reading.trace.normal;
      double len = glm::length(n);
      w.planeNormal = len > 1e-9 && std::isfinite(len) ? n / len : glm::dvec3(0, 1, 0);
      const SurfaceMaterial& m = w.reading.trace.material ? *w.reading.trace.material : surface_;
      w.planeFriction =
          std::isfinite(m.frictionMultiplier) ? std::max(m.frictionMultiplier, 0.0f) : 1;
      w.planeRoll = std::isfinite(m.wheelRollFriction) ? std::max(m.wheelRollFriction, 0.0f) : 0;
    }
  }
}

// What stays the same through a step: the wheels' steering, and their grip on the road found.
void Vehicle::PrepareStep(bool driftMode) {
  const glm::quat q = body_.rotation;
  const glm::vec3 v = body_.linearVelocity;
  float vf = glm::dot(v, q * glm::vec3(0, 0, 1));
  float vr = glm::dot(v, q * glm::vec3(1, 0, 0));
  float lockRad = desc_.frontSuspension.steeringLock * kPi / 180;
  float steerAngle = steer_ * lockRad;
  if (steerAssisted_) {
    if (driftMode) {
      // Hold a slide: the front wheels follow the direction of travel.
      if (vf > 2) steerAngle += Clamp(std::atan2(vr, vf), -lockRad, lockRad);
    } else {
      steerAngle *= std::max(0.35f, 1 - std::fabs(vf) / 60);
    }
  }
  float tanSteer = std::tan(Clamp(steerAngle, -1.3f, 1.3f));
  float ack = desc_.frontSuspension.ackermann / 100;
  for (int i = 0; i < kWheelCount; ++i) {
    const bool front = IsFront(i);
    const SuspensionDesc& s = front ? desc_.frontSuspension : desc_.rearSuspension;
    const TyreDesc& tyre = front ? desc_.frontTyre : desc_.rearTyre;
    auto& w = wheels_[i];
    // Steering with Ackermann on the front, toe on both axles.
    float delta = 0;
    if (front) {
      bool inner = (steerAngle > 0) != IsLeft(i);  // the wheel on the inside of the turn
      float half = geo_.track * 0.5f / geo_.wheelBase;
      // Straight ahead the angle is the steering's own zero, whatever its sign.
      float a =
          tanSteer == 0
              ? tanSteer
              : std::atan(tanSteer / (1 + (inner ? -half : half) * tanSteer * Sign(steerAngle)));
      delta = steerAngle + (a - steerAngle) * ack;
    }
    float toe = s.toeIn * kPi / 180;
    delta += IsLeft(i) ? toe : -toe;
    w.reading.steerAngle = delta;
    // Going straight the angle stays the same step after step (the toe alone): its sine and
    // cosine are worked out again only when its bits change.
    const uint32_t deltaBits = std::bit_cast<uint32_t>(delta);
    if (deltaBits != w.steerBits) {
      w.steerBits = deltaBits;
      w.sinSteer = std::sin(delta);
      w.cosSteer = std::cos(delta);
    }
    // What the sub-steps read of the wheel, in its lane.
    const TyreKindParams& kind = kTyreKinds[static_cast<int>(tyre.kind)];
    WheelLanes& in = lanes_;
    float road = w.planeFriction;
    float roadGrip = road < 1 ? std::pow(road, kind.wetExponent) : road;
    in.peakSlip[i] = kind.peakSlip * Clamp(std::sqrt(220 / tyre.pressure), 0.8f, 1.25f);
    glm::vec3 mount = geo_.wheelPos[i] + glm::vec3(0, s.springLength * 0.5f, 0);
    const glm::vec3 arm = mount - geo_.com;
    const glm::vec3 planePoint(w.planePoint), planeNormal(w.planeNormal);
    in.armX[i] = arm.x;
    in.armY[i] = arm.y;
    in.armZ[i] = arm.z;
    in.nX[i] = planeNormal.x;
    in.nY[i] = planeNormal.y;
    in.nZ[i] = planeNormal.z;
    in.pX[i] = planePoint.x;
    in.pY[i] = planePoint.y;
    in.pZ[i] = planePoint.z;
    in.hit[i] = w.planeHit ? -1 : 0;
    in.front[i] = front ? -1 : 0;
    in.springLength[i] = s.springLength;
    in.radius[i] = geo_.radius[i];
    in.stiffness[i] = s.stiffness;
    in.stop[i] = s.absorbCoef > 0 ? s.absorbCoef : 10;
    in.slowBump[i] = s.slowBump;
    in.fastBump[i] = s.fastBump;
    in.slowRebound[i] = s.slowRebound;
    in.fastRebound[i] = s.fastRebound;
    in.antiRollBar[i] = s.antiRollBar;
    in.camber[i] = s.camber;
    in.sinSteer[i] = w.sinSteer;
    in.cosSteer[i] = w.cosSteer;
    in.nominalLoad[i] = 3500 * tyre.width / 205;
    in.pressureGrip[i] = Clamp(1 - 0.12f * (tyre.pressure / 220 - 1), 0.9f, 1.06f);
    const float side = IsLeft(i) ? -1.0f : 1.0f;
    in.side[i] = side;
    in.rollCamber[i] = 1 - kCamberKeeping[static_cast<int>(s.kind)];
    in.steerCamber[i] = front ? side * s.caster * w.sinSteer : 0;
    in.grip[i] = tyre.frictionMultiplier * roadGrip;
    in.muLong[i] = kind.muLong;
    in.muLat[i] = kind.muLat;
    in.peakAngleTan[i] = kind.peakAngleTan;
    in.slide[i] = kind.slide;
    in.wheelInertia[i] = geo_.wheelInertia[i];
    in.planeRoll[i] = w.planeRoll;
  }
  const EngineDesc& e = desc_.engine;
  float brakeIdle = EngineBraking(e, e.idleRpm);
  idleHoldBase_ = brakeIdle / (std::max(CurveTorque(e.idleRpm), 1.0f) + brakeIdle);
}

void Vehicle::SubStep(float dt, bool last) {
  const glm::quat q = body_.rotation;
  const Lanes3 qv{Broadcast(q.x), Broadcast(q.y), Broadcast(q.z)};
  const F4 qw = Broadcast(q.w);
  // The body's axes, one to a lane: up, right, forward.
  const Lanes3 axes = Rotate(qv, qw, {F4{0, 1, 0, 0}, F4{1, 0, 0, 0}, F4{0, 0, 1, 0}});
  const glm::vec3 up(axes.x[0], axes.y[0], axes.z[0]);
  const glm::vec3 right(axes.x[1], axes.y[1], axes.z[1]);
  const glm::vec3 forward(axes.x[2], axes.y[2], axes.z[2]);
  const glm::vec3 v = body_.linearVelocity;
  const glm::vec3 omega = body_.angularVelocity;
  const float mass = geo_.mass;

  float vf = glm::dot(v, forward);
  float rollDeg = -right.y * (180 / kPi);  // body leaning to the right; small angles
  const glm::mat3 rot = glm::mat3_cast(q);
  const glm::mat3 rotT = glm::transpose(rot);
  const glm::mat3 invI = WorldInertiaInverse(rot, rotT, geo_.inverseInertia);

  // Suspension and tyres, the four wheels side by side: each lane does what one wheel's
  // scalar code would, operation for operation, so the results are the same to the bit. A
  // wheel off the road has no load, speeds or forces and its own inertia.
  std::array<float, kWheelCount> fx0{}, stiff{}, ieff{}, omega1{}, load{};
  std::array<float, kWheelCount> muX{}, vx{}, vy{};
  std::array<bool, kWheelCount> contact{};
  I4 touch;
  Lanes3 pointL, relL, fg, rg;  // contact point, its arm from the centre of mass, heading
  {
    WheelLanes& in = lanes_;
    for (int i = 0; i < kWheelCount; ++i) {
      in.omega[i] = wheels_[i].omega;
      in.lastSlip[i] = wheels_[i].lastSlip;
    }
    const Lanes3 upL = Broadcast3(up), vL = Broadcast3(v), omegaL = Broadcast3(omega);
    const Lanes3 bodyL = Broadcast3(body_.position);

    // Where each wheel meets its road plane.
    const Lanes3 arm = Rotate(qv, qw, {Gather(in.armX), Gather(in.armY), Gather(in.armZ)});
    const Lanes3 from = Add(bodyL, arm);
    const Lanes3 n{Gather(in.nX), Gather(in.nY), Gather(in.nZ)};
    const F4 dn = -Dot(upL, n);
    const F4 t = Dot(Sub(Lanes3{Gather(in.pX), Gather(in.pY), Gather(in.pZ)}, from), n) / dn;
    const F4 c = Gather(in.springLength) + Gather(in.radius) - t;
    touch = Gather(in.hit) & (dn < -0.1f) & (c > 0.0f);
    const F4 zero = Broadcast(0.0f);
    const F4 comp = touch ? c : zero;
    const F4 compVel = touch ? Dot(Add(vL, Cross(omegaL, arm)), n) / dn : zero;
    pointL = Sub(from, Scale(upL, t));
    relL = Sub(pointL, bodyL);

    // Spring with its bump stop, damper, anti-roll bar.
    F4 spring = Gather(in.stiffness) * Min(c, Gather(in.springLength));
    spring = c > Gather(in.springLength)
                 ? spring + Gather(in.stiffness) * Gather(in.stop) * (c - Gather(in.springLength))
                 : spring;
    const F4 cv = compVel;
    const F4 bump =
        Gather(in.slowBump) * Min(cv, Broadcast(0.1f)) + Gather(in.fastBump) * Max(cv - 0.1f, zero);
    const F4 rebound = -(Gather(in.slowRebound) * Min(-cv, Broadcast(0.1f)) +
                         Gather(in.fastRebound) * Max(-cv - 0.1f, zero));
    const F4 damper = cv >= 0.0f ? bump : rebound;
    const F4 otherComp = __builtin_shufflevector(comp, comp, 1, 0, 3, 2);
    const F4 arb = Gather(in.antiRollBar) * (c - otherComp);
    const F4 nLoad = Max(spring + damper + arb, zero);

    // The wheel's heading on the road plane.
    const Lanes3 f = Rotate(qv, qw, {Gather(in.sinSteer), zero, Gather(in.cosSteer)});
    fg = Sub(f, Scale(n, Dot(f, n)));
    const F4 fl = __builtin_elementwise_sqrt(Dot(fg, fg));
    const I4 longEnough = fl > 1e-6f;
    fg = {longEnough ? fg.x / fl : Broadcast(forward.x),
          longEnough ? fg.y / fl : Broadcast(forward.y),
          longEnough ? fg.z / fl : Broadcast(forward.z)};
    rg = Cross(n, fg);
    const Lanes3 vc = Add(vL, Cross(omegaL, relL));
    const F4 vxL = Dot(vc, fg);
    const F4 vyL = Dot(vc, rg);

    // Grip: kind, friction multiplier, road, load, pressure and camber.
    const F4 loadSens = 1.1f / (1 + 0.1f * nLoad / Gather(in.nominalLoad));
    F4 camber = Gather(in.camber) + Gather(in.side) * rollDeg * Gather(in.rollCamber);
    camber = Gather(in.front) ? camber + Gather(in.steerCamber) : camber;
    const F4 camberLat = Clamp4(1 - 0.006f * (camber + 1.5f) * (camber + 1.5f), 0.7f, 1);
    const F4 camberLong = Clamp4(1 - 0.004f * camber * camber, 0.7f, 1);
    const F4 mu = Gather(in.grip) * loadSens * Gather(in.pressureGrip);
    const F4 muXL = Gather(in.muLong) * mu * camberLong;
    const F4 muY = Gather(in.muLat) * mu * camberLat;

    const F4 vden = Max(__builtin_elementwise_abs(vxL), Broadcast(kLowSpeed));
    const F4 slipVel = Gather(in.omega) * Gather(in.radius) - vxL;
    const F4 sx = slipVel / vden / Gather(in.peakSlip);
    const F4 sy = vyL / vden / Gather(in.peakAngleTan);
    const F4 sl = __builtin_elementwise_sqrt(sx * sx + sy * sy);
    F4 shape = sl * (2 - sl);
    for (int i = 0; i < kWheelCount; ++i) {
      if (touch[i] && !(sl[i] < 1)) shape[i] = SlipShape(sl[i], in.slide[i]);
    }
    const I4 slipping = sl > 1e-6f;
    F4 fx = slipping ? muXL * nLoad * shape * sx / sl : zero;
    F4 fy = slipping ? -muY * nLoad * shape * sy / sl : zero;
    // At low speed a slide stops within a step instead of swinging back.
    const F4 maxFy = nLoad / kGravity * __builtin_elementwise_abs(vyL) / dt;
    fy = Clamp4(fy, -maxFy, maxFy);
    const F4 stiffL = sl < 1.0f ? muXL * nLoad * (2 - 2 * sl) / (Gather(in.peakSlip) * vden) : zero;
    const F4 ieffL = Gather(in.wheelInertia) + dt * stiffL * Gather(in.radius) * Gather(in.radius);

    // Lateral force now; the longitudinal one once the wheel's spin is known. The body takes
    // the wheels' pushes in the wheels' order, after they have all been worked out: the
    // wheels do not wait for each other.
    const Lanes3 push = Add(Scale(rg, fy), Scale(upL, nLoad));
    const F4 massL = Broadcast(mass), dtL = Broadcast(dt);
    const Lanes3 dv{push.x / massL * dtL, push.y / massL * dtL, push.z / massL * dtL};
    const Lanes3 tau = Cross(relL, push);
    const Lanes3 dw = Scale(MulMat(invI, tau), dtL);

    Scatter(touch ? ieffL : Gather(in.wheelInertia), ieff.data());
    Scatter(touch ? vxL : zero, vx.data());
    Scatter(touch ? vyL : zero, vy.data());
    Scatter(touch ? nLoad : zero, load.data());
    Scatter(touch ? muXL : zero, muX.data());
    Scatter(touch ? fx : zero, fx0.data());
    Scatter(touch ? stiffL : zero, stiff.data());
    alignas(16) float comps[kWheelCount], slips[kWheelCount], dvs[3][kWheelCount],
        dws[3][kWheelCount];
    Scatter(comp, comps);
    Scatter(touch ? sx * Gather(in.peakSlip) : Gather(in.lastSlip), slips);
    Scatter(dv.x, dvs[0]);
    Scatter(dv.y, dvs[1]);
    Scatter(dv.z, dvs[2]);
    Scatter(dw.x, dws[0]);
    Scatter(dw.y, dws[1]);
    Scatter(dw.z, dws[2]);
    for (int i = 0; i < kWheelCount; ++i) {
      auto& w = wheels_[i];
      contact[i] = touch[i] != 0;
      w.compression = comps[i];
      w.lastSlip = slips[i];
    }
    if (last) {
      alignas(16) float fys[kWheelCount], ratios[kWheelCount], vdens[kWheelCount];
      Scatter(fy, fys);
      Scatter(slipVel / vden, ratios);
      Scatter(vden, vdens);
      for (int i = 0; i < kWheelCount; ++i) {
        if (!contact[i]) continue;
        auto& r = wheels_[i].reading;
        r.slipAngle = std::atan2(vy[i], vdens[i]);
        r.lateralForce = fys[i];
        r.slipRatio = ratios[i];
        r.load = load[i];
      }
    }
    for (int i = 0; i < kWheelCount; ++i) {
      if (!contact[i]) continue;
      body_.linearVelocity += glm::vec3(dvs[0][i], dvs[1][i], dvs[2][i]);
      body_.angularVelocity += glm::vec3(dws[0][i], dws[1][i], dws[2][i]);
    }
  }

  // Wheels against the road, rolling resistance.
  {
    const WheelLanes& in = lanes_;
    const F4 r = Gather(in.radius), ieffL = Gather(ieff.data());
    const F4 roll = Gather(load.data()) * Gather(in.planeRoll) * r;
    const F4 next = Gather(in.omega) + dt * (-r * Gather(fx0.data())) / ieffL;
    const F4 rollStep = roll * dt / ieffL;
    const F4 zero = Broadcast(0.0f), sign = next > 0.0f ? 1.0f : (next < 0.0f ? -1.0f : zero);
    Scatter(__builtin_elementwise_abs(next) <= rollStep ? zero : next - sign * rollStep,
            omega1.data());
  }

  UpdateEngineControls(dt);
  const EngineDesc& e = desc_.engine;
  float idleOmega = e.idleRpm * kRpmToRad;

  // Engine, clutch and differentials, solved for a throttle.
  std::array<float, kWheelCount> share{};
  switch (desc_.transmission.drive) {
    case DriveType::Rear:
      share = {0, 0, 0.5f, 0.5f};
      break;
    case DriveType::Front:
      share = {0.5f, 0.5f, 0, 0};
      break;
    case DriveType::FourWheel:
      share = {0.25f, 0.25f, 0.25f, 0.25f};
      break;
    case DriveType::AllWheel:
      share = {0.2f, 0.2f, 0.3f, 0.3f};
      break;
    case DriveType::None:
      break;
  }
  const float rpm = EngineRpm();
  const float ratio = DrivelineRatio();
  // The engine's speed holds through this sub-step until the drive is solved: the curve and
  // the engine braking at it are read once.
  const float fullTorque = CurveTorque(rpm);
  const float engineBraking = EngineBraking(e, rpm);
  const float boostFactor = e.turbo ? (1 + boost_) / (1 + e.turboPressure) : 1;
  const std::array<float, kWheelCount> rolled = omega1;
  // What the wheels' inertias give the drive: the same whatever the throttle.
  const F4 shareL = Gather(share.data()), driveIeff = Gather(ieff.data());
  alignas(16) float drivenInv[kWheelCount];
  Scatter(shareL * shareL / driveIeff, drivenInv);
  float wheelsInv = 0;
  for (int i = 0; i < kWheelCount; ++i) wheelsInv += drivenInv[i];
  const float efficiency =
      (1 - desc_.transmission.transmissionLoss) * (1 - desc_.transmission.diffLoss);
  auto solveDrive = [&](float thr) {
    float engineTorque;
    if (running_) {
      engineTorque = thr * fullTorque * boostFactor - (1 - thr) * engineBraking;
    } else {
      engineTorque = -engineBraking - 0.05f * e.maxTorque * (rpm > 1 ? 1 : 0);
      if (ignition_ && starter_ > 0 && rpm < e.idleRpm * 0.6f) {
        engineTorque += starter_ * 0.3f * e.maxTorque;
      }
    }
    float engineNext = std::max(engineOmega_ + dt * engineTorque / geo_.engineInertia, 0.0f);
    omega1 = rolled;
    UpdateClutch(dt, engineTorque);
    float capacity = engagement_ * desc_.transmission.clutchMaxTorque;
    if (ratio == 0 || capacity <= 0 || wheelsLocked_ ||
        desc_.transmission.drive == DriveType::None) {
      return engineNext;
    }
    float carrier = 0;
    for (int i = 0; i < kWheelCount; ++i) carrier += share[i] * omega1[i];
    carrier *= ratio;
    const float inv = 1 / geo_.engineInertia + ratio * ratio * wheelsInv;
    float impulse = Clamp((engineNext - carrier) / inv, -capacity * dt, capacity * dt);
    engineNext -= impulse / geo_.engineInertia;
    Scatter(Gather(omega1.data()) + impulse * ratio * shareL * efficiency / driveIeff,
            omega1.data());
    // Locking differentials share the torque between the two wheels of an axle.
    float lock = desc_.transmission.diffLock / 100;
    if (lock > 0) {
      float lockCap = lock * desc_.transmission.clutchMaxTorque * std::fabs(ratio) * 0.5f * dt;
      for (int a = 0; a < kWheelCount; a += 2) {
        if (share[a] <= 0) continue;
        int b = a + 1;
        float j = (omega1[a] - omega1[b]) / (1 / ieff[a] + 1 / ieff[b]);
        j = Clamp(j, -lockCap, lockCap);
        omega1[a] -= j / ieff[a];
        omega1[b] += j / ieff[b];
      }
    }
    if (desc_.transmission.drive == DriveType::FourWheel) {
      float diff = (omega1[0] + omega1[1] - omega1[2] - omega1[3]) * 0.5f;
      float inv4 = 0.25f * (1 / ieff[0] + 1 / ieff[1] + 1 / ieff[2] + 1 / ieff[3]);
      float j = diff / inv4;
      for (int i = 0; i < kWheelCount; ++i) omega1[i] += (IsFront(i) ? -0.5f : 0.5f) * j / ieff[i];
    }
    return engineNext;
  };

  float th = 0;
  float engineNext;
  if (running_) {
    th = throttle_ * tcFactor_;
    if (shiftTimer_ > 0 && desc_.gearbox.shiftDelay > 0 &&
        1 - shiftTimer_ / desc_.gearbox.shiftDelay < kShiftCut) {
      th = 0;
    }
    float idleHold = Clamp(idleHoldBase_ + (e.idleRpm - rpm) / (0.08f * e.idleRpm), 0, 1);
    th = std::max(th, idleHold);
    // The limiter cuts the fuel when this sub-step would take the engine past it, and gives it
    // back once the engine has fallen to the cut rpm.
    float limiterOmega = e.revLimiter * kRpmToRad;
    float resume = e.cutRpm > e.idleRpm && e.cutRpm < e.revLimiter ? e.cutRpm : e.revLimiter - 150;
    if (limiterCut_ && rpm <= resume) limiterCut_ = false;
    engineNext = limiterCut_ ? 0 : solveDrive(th);
    if (!limiterCut_ && engineNext >= limiterOmega) limiterCut_ = true;
    if (limiterCut_) {
      th = idleHold;
      engineNext = solveDrive(th);
    }
  } else {
    engineNext = solveDrive(0);
  }
  load_ = running_ ? th : 0;
  engineOmega_ = std::max(engineNext, 0.0f);
  if (running_ && engineOmega_ < idleOmega * 0.3f && shutdownAllowed_) running_ = false;
  if (!running_ && ignition_ && starter_ > 0 && engineOmega_ >= idleOmega * 0.45f) running_ = true;
  if (!running_ && !shutdownAllowed_ && ignition_) running_ = true;

  // Brakes, ABS and handbrake, as friction that can hold a wheel still.
  const auto& br = desc_.brakes;
  float frontShare = br.frontPercent / 100;
  for (int i = 0; i < kWheelCount; ++i) {
    auto& w = wheels_[i];
    float axle = IsFront(i) ? frontShare : 1 - frontShare;
    float torque = brake_ * br.maxTorque * 2 * axle;
    if (br.abs && brake_ > 0) {
      float peak =
          kTyreKinds[static_cast<int>((IsFront(i) ? desc_.frontTyre : desc_.rearTyre).kind)]
              .peakSlip;
      if (w.lastSlip < -1.4f * peak && std::fabs(vx[i]) > 1) {
        w.absFactor = std::max(0.2f, w.absFactor - dt * 10);
      } else {
        w.absFactor = std::min(1.0f, w.absFactor + dt * 5);
      }
      torque *= w.absFactor;
    } else {
      w.absFactor = 1;
    }
    if (!IsFront(i)) torque += handbrake_ * br.maxTorque * 2;
    float step = torque * dt / ieff[i];
    omega1[i] = std::fabs(omega1[i]) <= step ? 0 : omega1[i] - Sign(omega1[i]) * step;
    if (wheelsLocked_) omega1[i] = 0;
  }

  // Longitudinal forces from the wheels' new spin, side by side; the body takes them in the
  // wheels' order.
  {
    alignas(16) float omegas[kWheelCount];
    for (int i = 0; i < kWheelCount; ++i) omegas[i] = wheels_[i].omega;
    const F4 spin = Gather(omega1.data());
    const F4 loadL = Gather(load.data());
    F4 fx = Gather(fx0.data()) +
            Gather(stiff.data()) * Gather(geo_.radius.data()) * (spin - Gather(omegas));
    const F4 peak = Gather(muX.data()) * loadL;
    fx = Clamp4(fx, -peak, peak);
    const F4 maxFx = loadL / kGravity * __builtin_elementwise_abs(Gather(vx.data())) / dt;
    fx = spin == 0.0f ? Clamp4(fx, -maxFx, maxFx) : fx;
    const Lanes3 force = Scale(fg, fx);
    const F4 massL = Broadcast(mass), dtL = Broadcast(dt);
    const Lanes3 dv{force.x / massL * dtL, force.y / massL * dtL, force.z / massL * dtL};
    const Lanes3 dw = Scale(MulMat(invI, Cross(relL, force)), dtL);
    alignas(16) float fxs[kWheelCount], dvs[3][kWheelCount], dws[3][kWheelCount];
    Scatter(fx, fxs);
    Scatter(dv.x, dvs[0]);
    Scatter(dv.y, dvs[1]);
    Scatter(dv.z, dvs[2]);
    Scatter(dw.x, dws[0]);
    Scatter(dw.y, dws[1]);
    Scatter(dw.z, dws[2]);
    for (int i = 0; i < kWheelCount; ++i) {
      auto& w = wheels_[i];
      w.omega = omega1[i];
      if (!contact[i]) continue;
      w.reading.longitudinalForce = fxs[i];
      body_.linearVelocity += glm::vec3(dvs[0][i], dvs[1][i], dvs[2][i]);
      body_.angularVelocity += glm::vec3(dws[0][i], dws[1][i], dws[2][i]);
    }
  }

  // Traction control: the engine gives no more torque than the driven tyres can put down at
  // their slip of peak grip, and less while they still spin past it. Cutting the throttle
  // alone would leave the wheels spinning at a slip that falls only as the car gathers speed.
  // Switched off, it gives back what the tyres can carry within a quarter of a second and the
  // rest within a second, so that a caller that switches it tick by tick does not make the
  // wheels flare up again between its ticks.
  {
    float worst = 0, grip = 0;  // grip: N·m at the driven wheels at their peak
    // What speeding up the driven wheels, and the engine with them while the clutch is closed,
    // takes of the engine's torque at the car's present acceleration: that share never reaches
    // the road, so the engine may give that much more before the tyres slide.
    float spinUp = 0;  // N·m at the driven wheels
    const float carAccel = std::max(accel_, 0.0f);
    for (int i = 0; i < kWheelCount; ++i) {
      if (!IsDriven(i) || !contact[i]) continue;
      worst = std::max(worst, wheels_[i].lastSlip);
      grip += muX[i] * load[i] * geo_.radius[i];
      spinUp += geo_.wheelInertia[i] * carAccel / geo_.radius[i];
    }
    const bool rearDriven = desc_.transmission.drive != DriveType::Front;
    const float drivenRadius = geo_.radius[rearDriven ? 3 : 1];
    const TyreDesc& drivenTyre = rearDriven ? desc_.rearTyre : desc_.frontTyre;
    float target = 1.15f * kTyreKinds[static_cast<int>(drivenTyre.kind)].peakSlip;
    float excess = (worst - target) / target;
    const float gearing = std::max(std::fabs(ratio) * efficiency, 1e-3f);
    float carried = (grip + spinUp) / gearing;  // at the flywheel
    if (clutchLocked_) carried += geo_.engineInertia * std::fabs(ratio) * carAccel / drivenRadius;
    // The share of the throttle at which the engine's torque, less its own braking, is what
    // the tyres carry.
    float full = fullTorque, braking = engineBraking;
    float allowed = 1;
    if (throttle_ > 0 && full * throttle_ - (1 - throttle_) * braking > carried) {
      allowed = (carried + braking) / ((full + braking) * throttle_);
    }
    if (tractionControl_) {
      if (excess > 0) {
        allowed *= 1 - 0.25f * std::min(excess, 1.0f);
        // While the spin still grows, the torque that the tyres carry is not enough to stop
        // it: the engine's own inertia drives it. Cut further until it turns.
        if (worst >= tcLastSlip_) {
          allowed = std::min(allowed, tcFactor_ - dt * 30 * std::min(excess, 1.0f));
        }
      }
      float rate = allowed < tcFactor_ ? 20.0f : 6.0f;  // share per second
      tcFactor_ += Clamp(allowed - tcFactor_, -rate * dt, rate * dt);
    } else if (tcFactor_ < allowed) {
      tcFactor_ = std::min(allowed, tcFactor_ + dt * (excess <= 0 ? 4.0f : 1.0f));
    } else {
      tcFactor_ += dt;
    }
    tcFactor_ = Clamp(tcFactor_, 0.05f, 1);
    tcLastSlip_ = tractionControl_ ? worst : 0;
  }

  // Air: drag against the motion, downforce on each axle.
  glm::vec3 vel = body_.linearVelocity;
  float speed = glm::length(vel);
  if (speed > 1e-3f) {
    glm::vec3 drag = -vel * (0.5f * kAirDensity * desc_.aero.cx * desc_.aero.sx * speed);
    body_.linearVelocity += drag / mass * dt;
  }
  float q2 = vf * vf / (kDownforceSpeed * kDownforceSpeed);
  const auto& p = geo_.wheelPos;
  for (int axle = 0; axle < 2; ++axle) {
    float amount = (axle == 0 ? desc_.aero.frontDownforce : desc_.aero.rearDownforce) * q2;
    if (amount == 0) continue;
    glm::vec3 force = -up * amount;
    body_.linearVelocity += force / mass * dt;
    glm::vec3 point =
        body_.position + q * ((axle == 0 ? p[0] + p[1] : p[2] + p[3]) * 0.5f - geo_.com);
    glm::vec3 at = point - body_.position;
    body_.angularVelocity += invI * glm::cross(at, force) * dt;
  }

  // Gravity and the body's own motion.
  body_.linearVelocity.y -= kGravity * dt;
  glm::vec3 w = body_.angularVelocity;
  glm::mat3 worldI = WorldInertia(rot, rotT, geo_.inertia);
  body_.angularVelocity -= invI * glm::cross(w, worldI * w) * dt;
  body_.position += body_.linearVelocity * dt;
  glm::quat spin(0, body_.angularVelocity.x, body_.angularVelocity.y, body_.angularVelocity.z);
  body_.rotation = glm::normalize(q + (spin * q) * (0.5f * dt));

  // Per-wheel readings. A step reports its last sub-step, so the readings that each sub-step
  // would overwrite are worked out in that one alone.
  for (int i = 0; i < kWheelCount; ++i) {
    auto& w = wheels_[i];
    // Kept from the last sub-step with the road under the wheel.
    if (contact[i]) w.reading.freeAngularVelocity = vx[i] / geo_.radius[i];
  }
  if (!last) return;
  for (int i = 0; i < kWheelCount; ++i) {
    auto& w = wheels_[i];
    if (!contact[i]) {
      w.reading.longitudinalForce = 0;
      w.reading.lateralForce = 0;
      w.reading.load = 0;
      w.reading.slipRatio = 0;
      w.reading.slipAngle = 0;
    }
    w.reading.patch.contact = contact[i];
    if (contact[i]) {
      const TyreDesc& tyre = IsFront(i) ? desc_.frontTyre : desc_.rearTyre;
      const glm::vec3 point(pointL.x[i], pointL.y[i], pointL.z[i]);
      glm::vec3 half = glm::vec3(rg.x[i], rg.y[i], rg.z[i]) * (tyre.width * 0.0005f);
      w.reading.patch.centre = point;
      w.reading.patch.left = point - half;
      w.reading.patch.right = point + half;
      w.reading.patch.normal = glm::vec3(w.planeNormal);
      float slide = std::fabs(w.omega * geo_.radius[i] - vx[i]) + std::fabs(vy[i]);
      w.reading.skidVolume = Clamp((slide - 1.5f) / 8, 0, 1);
    } else {
      w.reading.skidVolume = 0;
    }
  }
}

void Vehicle::UpdateEngineControls(float dt) {
  const EngineDesc& e = desc_.engine;
  if (!ignition_) running_ = false;
  if (shiftTimer_ > 0) {
    shiftTimer_ -= dt;
    if (shiftTimer_ <= 0) {
      shiftTimer_ = 0;
      clutchLocked_ = engineOmega_ >= e.idleRpm * kRpmToRad * 0.9f;
    }
  }
  // Turbo: boost follows the throttle and the exhaust flow; a shut throttle blows it off.
  if (e.turbo && e.turboPressure > 0) {
    float rpm = EngineRpm();
    float spool = Clamp((rpm - e.idleRpm) / (0.5f * e.revLimiter - e.idleRpm), 0, 1);
    float target = running_ ? e.turboPressure * throttle_ * spool : 0;
    float tau = target > boost_ ? 0.4f : 0.15f;
    if (throttle_ < 0.2f && boost_ > 0.4f * e.turboPressure && blowOff_ < boost_ * 0.5f) {
      blowOff_ = boost_;
      boost_ *= 0.5f;
    }
    boost_ += (target - boost_) * std::min(1.0f, dt / tau);
    blowOff_ = std::max(0.0f, blowOff_ - dt * 3 * e.turboPressure);
  } else {
    boost_ = 0;
    blowOff_ = 0;
  }
}

void Vehicle::UpdateClutch(float dt, float engineTorque) {
  const auto& tr = desc_.transmission;
  if (!autoClutch_) {
    if (tr.clutchMap.empty()) {
      engagement_ = 1 - clutchPedal_;
    } else {
      // The map is given by rising pedal; between points it is linear, outside it is held.
      const auto& map = tr.clutchMap;
      float e = map.back().engagement;
      if (clutchPedal_ <= map.front().pedal) {
        e = map.front().engagement;
      } else {
        for (size_t i = 1; i < map.size(); ++i) {
          if (clutchPedal_ <= map[i].pedal) {
            float span = map[i].pedal - map[i - 1].pedal;
            float t = span > 0 ? (clutchPedal_ - map[i - 1].pedal) / span : 1;
            e = map[i - 1].engagement + (map[i].engagement - map[i - 1].engagement) * t;
            break;
          }
        }
      }
      engagement_ = Clamp(e, 0, 1);
    }
    clutchLocked_ = false;
    return;
  }
  const float delay = desc_.gearbox.shiftDelay;
  if (shiftTimer_ > 0 && delay > 0) {
    float progress = 1 - shiftTimer_ / delay;
    engagement_ = Clamp((progress - kShiftCut) / (kShiftClose - kShiftCut), 0, 1);
    return;
  }
  float ratio = DrivelineRatio();
  if (ratio == 0 || tr.drive == DriveType::None) {
    engagement_ = 0;
    clutchLocked_ = false;
    return;
  }
  const EngineDesc& e = desc_.engine;
  float idle = e.idleRpm * kRpmToRad;
  float antiStall = idle * 0.9f;
  float carrier = 0;
  std::array<float, kWheelCount> share{};
  int driven = 0;
  for (int i = 0; i < kWheelCount; ++i) {
    if (IsDriven(i)) {
      share[i] = 1;
      ++driven;
    }
  }
  for (int i = 0; i < kWheelCount; ++i) carrier += share[i] * wheels_[i].omega;
  carrier = driven ? carrier / driven * ratio : 0;

  if (clutchLocked_ && engineOmega_ < antiStall) clutchLocked_ = false;
  if (!clutchLocked_) {
    float target;
    if (gear_ == 1 || gear_ == -1) {
      // Standing start: slip so that the engine stays in its band until the wheels catch up.
      target = Clamp(engineOmega_, ssLow_ * kRpmToRad, ssHigh_ * kRpmToRad);
      target = std::max(target, idle * 1.05f);
    } else {
      target = idle * 1.1f;
    }
    float cap = engineTorque + geo_.engineInertia * (engineOmega_ - target) / kClutchGovernorTime;
    engagement_ = Clamp(cap / tr.clutchMaxTorque, 0, 1);
    if (carrier >= engineOmega_ - 2 && engineOmega_ >= antiStall && running_) clutchLocked_ = true;
  }
  if (clutchLocked_) engagement_ = 1;
  (void)dt;
}

void Vehicle::UpdateReadings() {
  for (int i = 0; i < kWheelCount; ++i) {
    auto& w = wheels_[i];
    const SuspensionDesc& s = IsFront(i) ? desc_.frontSuspension : desc_.rearSuspension;
    w.reading.angularVelocity = w.omega;
    w.reading.radius = geo_.radius[i];
    w.reading.compression = w.compression;
    glm::vec3 centre = geo_.wheelPos[i] + glm::vec3(0, w.compression - s.springLength * 0.5f, 0);
    w.reading.centre = body_.position + body_.rotation * (centre - geo_.com);
  }
}

uint64_t Vehicle::StateHash() const {
  uint64_t h = 1469598103934665603ull;
  Hash(h, body_.position);
  Hash(h, body_.rotation);
  Hash(h, body_.linearVelocity);
  Hash(h, body_.angularVelocity);
  for (const auto& w : wheels_) {
    Hash(h, w.omega);
    Hash(h, w.compression);
    Hash(h, w.absFactor);
    Hash(h, w.reading.load);
    Hash(h, w.reading.skidVolume);
  }
  Hash(h, engineOmega_);
  Hash(h, boost_);
  Hash(h, blowOff_);
  Hash(h, tcFactor_);
  Hash(h, tcLastSlip_);
  Hash(h, engagement_);
  Hash(h, shiftTimer_);
  Hash(h, gear_);
  Hash(h, running_);
  Hash(h, limiterCut_);
  Hash(h, clutchLocked_);
  Hash(h, accel_);
  return h;
}

}  // namespace vehicle
