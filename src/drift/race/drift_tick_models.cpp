/*
 * Keeps a drift run as one record per tick and serves it back, filling holes as they are read. A
 * read looks up its slot, interpolates from the nearest records on both sides when the slot is
 * empty, and writes the result back. The live model stores decoded and range-checked packets under
 * their own tick number and reads them a shifted number of ticks behind its counter. On the
 * recording side, input, car and tracker are sampled into a new record each tick, and the sender
 * passes that same record on as bytes.
 */
#include "drift/race/drift_tick_models.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/quaternion.hpp>

#include "car_scene/car_drift_race.h"
#include "car_scene/physics/physics_car.h"
#include "core/log.h"
#include "drift/race/drift_car_controller.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/vehicle/vehicle.h"
#include "realtime/network_connector.h"
#include "wire/DriftTickData.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"
#include "wire/codec.h"
#include "wire/record.h"
#include "wire/thrift_extensions.h"

using ThriftExtensions::FromFixedFloat;
using ThriftExtensions::ToFixedFloat;

namespace {

float Lerp(float a, float b, float u) {
  return a + u * (b - a);
}

glm::vec3 Vec(const Ptr<wire::Vector3I>& v) {
  return v ? ThriftExtensions::ToVector3(*v) : glm::vec3(0);
}

// A missing rotation counts as the identity (w comes first in this constructor), because an
// all-zero quaternion is no rotation that slerp could start from.
glm::quat Quat(const Ptr<wire::Vector4I>& v) {
  return v ? ThriftExtensions::ToQuaternion(*v) : glm::quat(1, 0, 0, 0);
}

}  // namespace

// --- a list of records ---

DriftTicksModel::DriftTicksModel(std::vector<Ptr<wire::DriftTickData>> ticks)
    : TicksData(std::move(ticks)) {}

DriftTicksModel::~DriftTicksModel() = default;

Ptr<wire::DriftTickData> DriftTicksModel::GetTickData() {
  // The counter advances whatever the lookup gives, so playback keeps pace with the race and
  // IsRecordOver turns true after the last slot.
  Ptr<wire::DriftTickData> data = GetTickData(tick);
  ++tick;
  return data;
}

Ptr<wire::DriftTickData> DriftTicksModel::GetTick(int index) const {
  if (index < 0 || index >= static_cast<int>(TicksData.size())) return nullptr;
  return TicksData[static_cast<size_t>(index)];
}

bool DriftTicksModel::IsEmpty() const {
  return TicksData.empty();
}

// A tick outside the list gives null and leaves latestTickData and missedTicksCnt alone, so the
// last served record stays available after the end.
Ptr<wire::DriftTickData> DriftTicksModel::GetTickData(int n) {
  const int count = static_cast<int>(TicksData.size());
  if (n < 0 || n >= count) return nullptr;
  if (const Ptr<wire::DriftTickData>& known = TicksData[static_cast<size_t>(n)]) {
    latestTickData = known;
    missedTicksCnt = 0;
    return known;
  }
  latestTickData = nullptr;
  // Counts misses in a row, since a filled slot resets it. An interpolated record is stored below,
  // so reading the same slot again counts as known.
  ++missedTicksCnt;
  Ptr<wire::DriftTickData> left, right;
  for (int i = n - 1; i >= 0 && !left; --i) left = TicksData[static_cast<size_t>(i)];
  for (int i = n + 1; i < count && !right; ++i) right = TicksData[static_cast<size_t>(i)];
  latestTickData = Interpolate(n, left, right);
  // When neither side has a record this stores null: the slot stays empty, and a later read
  // searches again.
  TicksData[static_cast<size_t>(n)] = latestTickData;
  return latestTickData;
}

Ptr<wire::DriftTickData> DriftTicksModel::Interpolate(int n, const Ptr<wire::DriftTickData>& left,
                                                      const Ptr<wire::DriftTickData>& right) {
  // With one neighbour the same record object is shared, not copied, and it keeps its own tick
  // number. With none the result is null.
  if (!left) return right;
  if (!right) return left;
  // Weights use the records' own ticks, not their slots, because a slot may hold a repeated
  // neighbour. Say slot 11 repeats tick 10 and tick 14 then arrives: for n = 12 the span is 4 and
  // u = (12 - 10) / 4 = 0.5. The clamp below keeps the result between the two records.
  const float span = static_cast<float>(right->Tick() - left->Tick());
  float u = span != 0 ? static_cast<float>(n - left->Tick()) / span : 0.0f;
  u = std::clamp(u, 0.0f, 1.0f);
  // Decodes, blends and encodes again: 0 and 1000 at u = 0.5 become 0.0 and 1.0, then 0.5, then
  // 500.
  const auto fixed = [u](int32_t a, int32_t b) {
    return ToFixedFloat(Lerp(FromFixedFloat(a), FromFixedFloat(b), u));
  };
  auto out = New<wire::DriftTickData>();
  out->SetTick(static_cast<int16_t>(n));
  out->SetAcceleration(fixed(left->Acceleration(), right->Acceleration()));
  out->SetBrake(fixed(left->Brake(), right->Brake()));
  out->SetHandBrake(fixed(left->HandBrake(), right->HandBrake()));
  out->SetSteering(fixed(left->Steering(), right->Steering()));
  const glm::vec3 position = glm::mix(Vec(left->CarPosition()), Vec(right->CarPosition()), u);
  const glm::vec3 velocity = glm::mix(Vec(left->CarVelocity()), Vec(right->CarVelocity()), u);
  out->SetCarPosition(ThriftExtensions::ToVector3I(position));
  out->SetCarVelocity(ThriftExtensions::ToVector3I(velocity));
  // Slerp keeps the rotation at unit length; blending the four components one by one would shorten
  // it.
  out->SetCarRotation(ThriftExtensions::ToVector4I(
      glm::slerp(Quat(left->CarRotation()), Quat(right->CarRotation()), u)));
  // The cast cuts the fraction off: from 100 to 205 at u = 0.5 is 152.5, stored as 152.
  out->SetScore(static_cast<int32_t>(static_cast<float>(left->Score()) +
                                     u * static_cast<float>(right->Score() - left->Score())));
  // The total and the settings are not blended; they hold the left record's values until the right
  // one is reached.
  out->SetTotalScore(left->TotalScore());
  out->SetInAir(left->InAir());
  out->SetAutoSteering(left->AutoSteering());
  out->SetTractionControl(left->TractionControl());
  return out;
}

// Works upwards, so each filled slot is the left neighbour of the next gap. It leaves `tick`
// alone, but the lookups do change latestTickData and missedTicksCnt.
void DriftTicksModel::FillTheGaps() {
  for (int i = 0; i < static_cast<int>(TicksData.size()); ++i) {
    if (!TicksData[static_cast<size_t>(i)]) GetTickData(i);
  }
}

// --- a live opponent ---

DriftRTMTicksModel::DriftRTMTicksModel(int raceTimeSeconds, Ptr<NetworkConnector> link)
    : link_(std::move(link)) {
  const int count = std::max(0, raceTimeSeconds) * TICKS_PER_SECOND;
  TicksData.resize(static_cast<size_t>(count));
  // A 60-second race gets 3000 empty slots and accepts ticks up to 3000 + 500 = 3500. The cap at
  // 32767 is the largest number a record's 16-bit tick can hold.
  maxTick_ = std::min(count + MAX_EXTRA_SECONDS * TICKS_PER_SECOND, 32767);
}

DriftRTMTicksModel::~DriftRTMTicksModel() = default;

Ptr<wire::DriftTickData> DriftRTMTicksModel::GetTickData() {
  ReadPackets();
  // After 50 misses in a row playback is set again to 10 ticks behind the newest record. With tick
  // 300 and newest 260 the shift becomes 300 - 260 + 10 = 50, so tick 250 is read next.
  if (missedTicksCnt > MAX_MISSED_TICKS_CNT - 1) {
    missedTicksCnt = 0;
    tickShift_ = tick - latestReceivedTick_ + COMPENSATION_LAG_TICKS_CNT;
  }
  // While the shifted tick is negative the base returns null without counting a miss, so the wait
  // at the start does not trigger the adjustment above.
  Ptr<wire::DriftTickData> data = DriftTicksModel::GetTickData(tick - tickShift_);
  ++tick;
  return data;
}

void DriftRTMTicksModel::ReadPackets() {
  if (!link_) return;
  while (link_->TryDequeue(packet_)) AddPacket(packet_);
}

bool DriftRTMTicksModel::AddPacket(const std::vector<uint8_t>& bytes) {
  isEmpty_ = false;
  auto record = New<wire::DriftTickData>();
  // Catching here drops just this packet and lets the loop in ReadPackets go on to the next one.
  try {
    ThriftExtensions::FromByteArray(*record, bytes);
  } catch (const std::exception& e) {
    Log::Warning(std::string("a tick packet that is no record was dropped: ") + e.what());
    return false;
  }
  if (!IsPlausible(*record)) {
    Log::Warning("a tick packet out of range was dropped: tick " + std::to_string(record->Tick()));
    return false;
  }
  Add(record);
  return true;
}

bool DriftRTMTicksModel::IsPlausible(const wire::DriftTickData& r) const {
  // Ten kilometres from the origin, 200 m/s, pedals 0..1, steering -1..1, a unit quaternion.
  constexpr int32_t kMaxPosition = 10'000'000, kMaxSpeed = 200'000, kUnit = 1000;
  // Add indexes with this tick and grows the list to fit it, so the check keeps the index from
  // being negative and a packet from growing the list past maxTick_ + 1 entries.
  if (!r.HasTick() || r.Tick() < 0 || r.Tick() > maxTick_) return false;
  const auto pedal = [](int32_t v) { return v >= 0 && v <= kUnit; };
  if (!pedal(r.Acceleration()) || !pedal(r.Brake()) || !pedal(r.HandBrake())) return false;
  if (std::abs(r.Steering()) > kUnit) return false;
  if (r.TractionControl() < 0 || r.TractionControl() > 100) return false;
  if (r.Score() < 0 || r.TotalScore() < 0) return false;
  const auto within = [](const Ptr<wire::Vector3I>& v, int32_t bound) {
    return v && std::abs(v->X()) <= bound && std::abs(v->Y()) <= bound && std::abs(v->Z()) <= bound;
  };
  if (!within(r.CarPosition(), kMaxPosition) || !within(r.CarVelocity(), kMaxSpeed)) return false;
  const Ptr<wire::Vector4I>& q = r.CarRotation();
  if (!q) return false;
  // Squared in double, because the products of large 32-bit components would overflow. Fixed-point
  // rounding moves the length slightly off 1000, hence the band: (0, 0, 0, 1000) passes, and all
  // zeros fail.
  const double norm =
      std::sqrt(static_cast<double>(q->X()) * q->X() + static_cast<double>(q->Y()) * q->Y() +
                static_cast<double>(q->Z()) * q->Z() + static_cast<double>(q->W()) * q->W());
  return norm > 0.9 * kUnit && norm < 1.1 * kUnit;
}

void DriftRTMTicksModel::Add(const Ptr<wire::DriftTickData>& record) {
  const int at = record->Tick();
  if (!tickShiftWasCalculated_) {
    // The first accepted packet sets the lag: at tick 25 with record 20 the shift is 25 - 20 + 10
    // = 15, so reading starts at tick 10. A record far ahead would give a negative shift, which is
    // raised to 0.
    tickShift_ = std::max(0, tick - at + COMPENSATION_LAG_TICKS_CNT);
    tickShiftWasCalculated_ = true;
  }
  if (static_cast<int>(TicksData.size()) <= at) TicksData.resize(static_cast<size_t>(at) + 1);
  // A packet that arrives late replaces whatever was interpolated into its slot.
  TicksData[static_cast<size_t>(at)] = record;
  // Packets may arrive out of order, so an older one must not move the newest tick back.
  latestReceivedTick_ = std::max(latestReceivedTick_, at);
}

// --- the player's run ---

DriftRTMTickDataRecorder::DriftRTMTickDataRecorder(CarDriftRace& car, const DriftInputSource& input,
                                                   const DriftRaceTracker& tracker)
    : car_(&car), input_(input), tracker_(tracker) {}

DriftRTMTickDataRecorder::~DriftRTMTickDataRecorder() = default;

Ptr<wire::DriftTickData> DriftRTMTickDataRecorder::LatestTickData() const {
  return ticks_.empty() ? nullptr : ticks_.back();
}

void DriftRTMTickDataRecorder::FixedTick() {
  Record();
}

Ptr<wire::DriftTickData> DriftRTMTickDataRecorder::Record() {
  // The record's tick number has 16 bits: a run longer than that is kept and sent only up to
  // its last numberable tick, never under a wrapped, negative number.
  if (ticks_.size() > static_cast<size_t>(MAX_TICK)) {
    if (!overLimitLogged_) {
      Log::Warning("the drift run is longer than its records can number; later ticks are not kept");
      overLimitLogged_ = true;
    }
    return nullptr;
  }
  const DriftInputs in = input_.Inputs();
  auto record = New<wire::DriftTickData>();
  record->SetTick(static_cast<int16_t>(ticks_.size()));
  record->SetSteering(ToFixedFloat(in.steering));
  record->SetAcceleration(ToFixedFloat(in.acceleration));
  record->SetBrake(ToFixedFloat(in.brake));
  record->SetHandBrake(ToFixedFloat(in.handBrake));
  // Without the car the pose fields stay unset, but inputs and scores are still recorded and the
  // tick numbers stay unbroken.
  if (CarDriftRace* car = car_.get()) {
    record->SetCarPosition(ThriftExtensions::ToVector3I(car->PhysicsPosition()));
    record->SetCarRotation(ThriftExtensions::ToVector4I(car->PhysicsRotation()));
    // Stays zero while there is no physics car, so the field is still set; IsPlausible refuses a
    // record without a velocity.
    glm::vec3 velocity(0);
    if (car->PhysicsCarComponent && car->PhysicsCarComponent->HasCar())
      velocity = car->PhysicsCarComponent->Car().Velocity();
    record->SetCarVelocity(ThriftExtensions::ToVector3I(velocity));
  }
  record->SetScore(tracker_.Score());
  record->SetTotalScore(tracker_.TotalScore());
  record->SetAutoSteering(in.autoSteering);
  record->SetTractionControl(static_cast<int16_t>(in.tractionControlLevel));
  ticks_.push_back(record);
  return record;
}

DriftRTMTickDataSender::DriftRTMTickDataSender(CarDriftRace& car, const DriftInputSource& input,
                                               const DriftRaceTracker& tracker,
                                               Ptr<NetworkConnector> link)
    : DriftRTMTickDataRecorder(car, input, tracker), link_(std::move(link)) {}

DriftRTMTickDataSender::~DriftRTMTickDataSender() = default;

void DriftRTMTickDataSender::FixedTick() {
  // Calls Record directly, not the base FixedTick as well, since each call appends a record and
  // two would number the run at double speed.
  Ptr<wire::DriftTickData> record = Record();
  if (!record) return;
  // Without a link the run is still recorded; only the sending is left out.
  if (NetworkConnector* link = link_.get()) {
    const wire::Bytes bytes = ThriftExtensions::ToByteArray(*record);
    link->Send(std::span<const uint8_t>(bytes.data(), bytes.size()),
               platform::SendOptions::Unreliable);
  }
}
