#pragma once

// Watches the player's car through a drift race and turns what it sees into the score and
// into the tracking points that the server replays: one point every tenth fixed tick (200 ms),
// the car's pose sampled in fixed point, with the events gathered in between (wheels off the
// road, proximity to hard obstacles, collisions, boundaries, bonus points).
//
//   tracker->StartTracking(MakeTrackedCar(*car), *startPoint, *config, timer, token,
//                          {this, &DriftRace::RespawnRaceCar});
//   each fixed tick, after the physics step:     tracker->FixedTick();
//   at its end, after the collision reports:     tracker->LateFixedTick();
//   at the end of the race: details->SetTrackingPoints(...CreateTrackingPoints())
//
// Main thread only. Readings (`Score`, `CarSpeed` ...) are those of the last finished tracking
// tick. A race without a token records no points. The tracker keeps the car it is given until
// tracking ends; the timer must outlive the score tracking.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "drift/drift_track_people_tribune.h"
#include "drift/tracking/drift_car_crash_tracker.h"
#include "drift/tracking/drift_score_tracker.h"
#include "drift/tracking/tracking_tick.h"
#include "engine/runtime/object.h"

namespace wire {
class DriftRaceCarPoint;
class DriftRaceConfig;
class DriftRaceTrackingPoint;
}  // namespace wire
class Collider;
struct Collision;
class DriftTrackedCar;

// The race clock as the tracker reads it (the drift race timer).
class DriftTickCounter {
 public:
  virtual ~DriftTickCounter() = default;
  virtual int FixedTicksCount() const = 0;     // 1 after the first counted tick
  virtual int MaxFixedTicksCount() const = 0;  // ticks in the race
};

// A bonus point as the tracker takes it.
struct DriftBonus {
  int id = 0;
  int32_t score = 0;
  Fint multiplier;
};

class DriftRaceTracker : public Object, public IDriftCarReadings {
 public:
  enum TrackerState { None = 0, ScoreTracking = 1, CarCrashTracking = 2, Tracking = 3 };
  using ScoringType = DriftScoringType;

  DriftRaceTracker();
  ~DriftRaceTracker() override;

  void StartTracking(std::unique_ptr<DriftTrackedCar> car, const wire::DriftRaceCarPoint& start,
                     const wire::DriftRaceConfig& config, const DriftTickCounter* timer,
                     const std::string& token, Callback<> carCrashed);
  void FixedTick();
  void LateFixedTick();
  // Ends the scoring early with a total of -1 (harmless after a normal finish).
  void InterruptScoreTracking();
  void InterruptTracking();
  void AddBonusPoint(const DriftBonus& bonus);

  void HandleCarCollisionEnter(const Collision& collision);
  void HandleCarCollisionStay(const Collision& collision);
  void HandleCarCollisionExit(const Collision& collision);
  void HandleCarTriggerEnter(Collider& other);
  void HandleCarTriggerStay(Collider& other);
  void HandleCarTriggerExit(Collider& other);
  // The same by the other object's tag and the collider's identity.
  void HandleContactEnter(std::string_view tag);
  void HandleContactStay(std::string_view tag, const void* collider);
  void HandleBoundary(std::string_view tag);
  void HandleBoundaryStay(std::string_view tag, const void* trigger);

  // Deep copies of the points written so far; empty when nothing was recorded.
  std::vector<Ptr<wire::DriftRaceTrackingPoint>> CreateTrackingPoints() const;
  void TickDebug(bool isDebug);

  // Forwarded to the score tracker's event.
  Event<ScoringType, float>& Scoring() { return scoreTracker_.Scoring; }

  bool IsTracking() const { return state_ != None; }
  bool IsScoreTracking() const { return (state_ & ScoreTracking) != 0; }
  bool IsCarCrashTracking() const { return (state_ & CarCrashTracking) != 0; }
  bool IsCarDrifting() const override;
  bool IsCarFlight() const;
  int CarWheelsCountAboveRoad() const;
  float CarSpeed() const override;  // m/s
  float CarProximityToHardObstacles() const;
  int Score() const;
  int TotalScore() const;
  float ScoreMultiplier() const;
  float DriftMinSpeedMetersPerSecond() const override;
  float DriftMaxScoreMultiplier() const;
  int DriftSpeedScore() const;
  int DriftAngleScore() const;
  int DriftProximityScore() const;
  float TotalScoreAccumulationProgress() const;
  float DriftScoreMultiplierCooldownProgress() const;
  float DriftScoreMultiplierProgress() const;
  const DriftCalculator* GetDriftCalculator() const;
  const FlightCalculator* GetFlightCalculator() const;
  // The tick that gathers events now, and the last finished one.
  TrackingTick& CurrentTick();
  const TrackingTick& LastTick() const;

 private:
  void TrackCarWheelsAboveRoad();
  void CountWheelsInto(TrackingTick& tick);
  void Tick();
  void FinishScoreTracking();
  void FinishCarCrashTracking();

  TrackerState state_ = None;
  std::unique_ptr<DriftTrackedCar> car_;
  const DriftTickCounter* timer_ = nullptr;
  TrackingTick untrackedTick_;
  std::unique_ptr<TrackingTicks> ticks_;
  std::array<bool, 4> carWheelsAboveRoad_{};
  float carProximityToHardObstacles_ = 0;
  DriftScoreTracker scoreTracker_;
  DriftCarCrashTracker carCrashTracker_;
};
