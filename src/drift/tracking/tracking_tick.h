#pragma once

// One 200 ms sample of a drift run (every tenth fixed tick) and the pair of samples that writes
// each finished one into a delta-encoded tracking point. Everything here is fixed point and in
// a fixed order: the server decodes the same points and must come to the same score.
//
//   TrackingTicks ticks(capacity);        // capacity 0: nothing is recorded
//   ticks.StartTick(10, 0);                // the old current becomes the previous
//   ticks.Current().CarPosition = ...;
//   ticks.EndTick();                       // a point with only what changed
//
// The points and two delta records per point are made up front, so writing a point during a
// run allocates nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/object.h"
#include "wire/DriftRaceTrackingType.h"
#include "wire/fint.h"
#include "wire/network_drift_constants.h"

namespace wire {
class DriftRaceTrackingPoint;
class Tuple4Q;
}  // namespace wire

class DriftScoreTracker;

// The drift constants shared with the server, from the wire definitions.
namespace network_driftConstants = wire::network_driftConstants;

class TrackingTick {
 public:
  // A snapshot of the scoring state, kept for debugging and the verifier.
  struct DebugData {
    Fint Score, TotalScore;
    int32_t ScorePenaltyCooldown = 0, TotalScoreAccumulationCooldown = 0;
    Fint DriftScore, DriftScoreMultiplier;
    int32_t DriftTime = 0, DriftScoreMultiplierCooldown = 0;
    Fint FlightScore, FlightScoreMultiplier;
    int32_t FlightTime = 0;
    void Reset(const DriftScoreTracker& tracker);
  };

  TrackingTick() { Reset(0); }

  std::shared_ptr<DebugData> Debug;  // kept across resets; shared by clones
  int32_t FixedTicksCount = -1;      // -1 while the tick still gathers
  int64_t TrackingTypes = 0;
  int32_t CarWheelsCountAboveRoad = 0;
  Vec3Fint CarPosition;              // m
  QuatFint CarRotation;              // the zero quaternion after a reset
  Vec3Fint CarForward;               // from CarRotation
  Fint CarProximityToHardObstacles;  // 0 .. 1
  int64_t BonusPointsIds = 0;
  int32_t BonusScore = 0;
  Fint BonusScoreMultiplier;
  bool HasScorePenalty = false;

  // Everything but Debug back to zero, with the given events.
  void Reset(int64_t trackingTypes);
  // raw 13107: 0.19999695 s, not exactly 0.2.
  static Fint DeltaTimeInSeconds();

  const Vec3Fint& CarVelocity() const { return carVelocity_; }
  Fint CarSpeed() const { return carSpeed_; }
  // Also sets CarSpeed to the velocity's magnitude.
  void SetCarVelocity(const Vec3Fint& v);
  // Also sets CarForward, the rotated unit z axis.
  void SetCarOrientation(const QuatFint& q);

  using Type = wire::DriftRaceTrackingType;
  void AddTrackingType(Type type) { TrackingTypes = AddFlag(TrackingTypes, int(type)); }
  bool ContainsTrackingType(Type type) const { return ContainsFlag(TrackingTypes, int(type)); }
  bool HasCarCollision() const { return ContainsTrackingType(Type::CAR_COLLISION); }
  bool HasScorePenaltyCollision() const {
    return ContainsTrackingType(Type::SCORE_PENALTY_COLLISION);
  }
  bool HasCarCrash() const { return ContainsTrackingType(Type::CAR_CRASH); }
  void AddCarCollision() { AddTrackingType(Type::CAR_COLLISION); }
  void AddScorePenaltyCollision() {
    AddTrackingType(Type::CAR_COLLISION);
    AddTrackingType(Type::SCORE_PENALTY_COLLISION);
  }
  void AddCarCrash() { AddTrackingType(Type::CAR_CRASH); }
  // Wheels 0 .. 3 (front left, front right, rear left, rear right); others are ignored.
  void AddCarWheelAboveRoad(int wheel);
  // A point already held is ignored.
  void AddBonusPoint(int id, int32_t score, Fint multiplier);
  bool ContainsBonusPoint(int id) const { return ContainsFlag(BonusPointsIds, id); }
  void AddScorePenalty() { HasScorePenalty = true; }

  static int64_t ToBitMask(int v) {
    return static_cast<int64_t>(uint64_t{1} << (static_cast<unsigned>(v - 1) & 63u));
  }
  static int64_t AddFlag(int64_t mask, int v) { return mask | ToBitMask(v); }
  static bool ContainsFlag(int64_t mask, int v) { return (mask & ToBitMask(v)) != 0; }

  // A shallow copy; the debug snapshot is shared.
  TrackingTick Clone() const { return *this; }

 private:
  Vec3Fint carVelocity_;  // m/s
  Fint carSpeed_;
};

class TrackingTicks {
 public:
  // Room for `capacity` points (0: nothing is written) and twice as many delta records.
  explicit TrackingTicks(int capacity);
  ~TrackingTicks();

  TrackingTick& Current() { return *current_; }
  TrackingTick& Previous() { return *previous_; }
  const TrackingTick& Current() const { return *current_; }
  const TrackingTick& Previous() const { return *previous_; }

  // The current tick becomes the previous one; the old previous one is reset and becomes the
  // current one, at that fixed tick.
  void StartTick(int32_t fixedTicksCount, int64_t trackingTypes);
  // Writes the current tick, delta-encoded against the previous one, into the next point.
  void EndTick();
  // The points written so far, in order (the records themselves).
  std::vector<Ptr<wire::DriftRaceTrackingPoint>> GetTrackingPoints() const;
  int NumberOfPoints() const { return numberOfPoints_; }
  // Fills the point's debug record from the tick's snapshot; nothing without one.
  static void SetDebug(wire::DriftRaceTrackingPoint& point, const TrackingTick& tick);

 private:
  Ptr<wire::Tuple4Q> TakeTuple();
  Ptr<wire::Tuple4Q> DeltaEncode(const Vec3Fint& current, const Vec3Fint& previous);
  Ptr<wire::Tuple4Q> DeltaEncode(const QuatFint& current, const QuatFint& previous);

  std::unique_ptr<TrackingTick> current_, previous_;
  std::vector<Ptr<wire::DriftRaceTrackingPoint>> points_;
  int numberOfPoints_ = 0;
  std::vector<Ptr<wire::Tuple4Q>> tuplePool_;
};
