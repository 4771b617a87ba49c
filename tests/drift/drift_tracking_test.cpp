// A drift run's tracking: the delta-encoded points, the tracker's sampling of the car between
// and at tracking ticks, and the crash detection.
#include <gtest/gtest.h>

#include <vector>

#include "core/log.h"
#include "drift/fake_tracked_car.h"
#include "drift/tracking/drift_car_crash_tracker.h"
#include "drift/tracking/drift_race_tracker.h"
#include "drift/tracking/tracking_tick.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/Tuple4Q.h"

namespace {

using Type = wire::DriftRaceTrackingType;

TEST(TrackingTicks, APointHoldsOnlyWhatChangedSinceThePreviousOne) {
  TrackingTicks ticks(4);
  ticks.StartTick(0, 0);
  ticks.Current().CarPosition = Vec3Fint::FromInts(1, 2, 0);
  ticks.Current().SetCarOrientation(QuatFint::FromInts(0, 0, 0, 1));
  ticks.EndTick();
  ticks.StartTick(10, 0);
  ticks.Current().CarPosition = Vec3Fint::FromRaw(65536, 131072 + 7, 0);
  ticks.Current().SetCarOrientation(QuatFint::FromInts(0, 0, 0, 1));
  ticks.Current().AddScorePenaltyCollision();
  ticks.Current().AddBonusPoint(3, 10, Fint::Zero);
  ticks.Current().AddBonusPoint(3, 10, Fint::Zero);  // a point already held changes nothing
  ticks.EndTick();
  ticks.StartTick(20, 0);
  ticks.Current().CarPosition = ticks.Previous().CarPosition;
  ticks.Current().CarRotation = ticks.Previous().CarRotation;
  ticks.EndTick();

  const auto points = ticks.GetTrackingPoints();
  ASSERT_EQ(points.size(), 3u);
  // The first point is absolute, with zero components left unset.
  const wire::Tuple4Q& start = *points[0]->CarPosition();
  EXPECT_EQ(start.X(), 65536);
  EXPECT_EQ(start.Y(), 131072);
  EXPECT_FALSE(start.HasZ());
  EXPECT_TRUE(points[0]->CarRotation()->HasW());
  EXPECT_FALSE(points[0]->CarRotation()->HasX());
  // Only y moved, by raw 7; the rotation did not change.
  const wire::Tuple4Q& moved = *points[1]->CarPosition();
  EXPECT_FALSE(moved.HasX());
  EXPECT_EQ(moved.Y(), 7);
  EXPECT_FALSE(points[1]->HasCarRotation());
  EXPECT_EQ(points[1]->TrackingTypes(), 65);
  EXPECT_EQ(points[1]->BonusPointIds(), 4);
  EXPECT_EQ(ticks.Previous().BonusScore, 10);
  // Nothing happened: an empty point.
  EXPECT_FALSE(points[2]->HasCarPosition() || points[2]->HasCarRotation() ||
               points[2]->HasTrackingTypes() || points[2]->HasBonusPointIds() ||
               points[2]->HasCarProximityToHardObstacles() || points[2]->HasDebug());
  // A point beyond the planned ones breaks the race's plan: the check ends a development run,
  // and a release build appends the point rather than refuse it.
  ticks.StartTick(30, 0);
  ticks.EndTick();
  ticks.StartTick(40, 0);
  if (Log::kChecks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ticks.EndTick(), "Assertion failed: 4 4");
  } else {
    ticks.EndTick();
    EXPECT_EQ(ticks.GetTrackingPoints().size(), 5u);
  }
}

TEST(TrackingTick, WheelsCountOnceAndTheIdentityLooksAlongZ) {
  TrackingTick t;
  t.AddCarWheelAboveRoad(2);
  t.AddCarWheelAboveRoad(2);
  if (Log::kChecks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(t.AddCarWheelAboveRoad(7), "Assertion failed: Unexpected wheel 7");
  } else {
    t.AddCarWheelAboveRoad(7);  // no such wheel: ignored
  }
  EXPECT_EQ(t.CarWheelsCountAboveRoad, 1);
  EXPECT_EQ(t.TrackingTypes, 8);
  t.SetCarOrientation(QuatFint::FromInts(0, 0, 0, 1));
  EXPECT_EQ(t.CarForward, Vec3Fint::FromInts(0, 0, 1));
  EXPECT_EQ(TrackingTick::DeltaTimeInSeconds().Raw(), 13107);
  t.SetCarVelocity(Vec3Fint::FromInts(3, 0, 4));
  EXPECT_EQ(t.CarSpeed(), Fint(5));
}

class DriftRaceTrackerTest : public testing::Test {
 protected:
  void Start(int seconds, const std::string& token = "token", glm::vec3 start = {1, 0, 2}) {
    clock = std::make_unique<FakeClock>(seconds);
    car.position = start + glm::vec3(0, 0.25f, 0);  // the car sits a little higher
    tracker->StartTracking(std::make_unique<FakeTrackedCar>(car), *StartPointAt(start),
                           *OfflineDriftRaceConfig::Create(), clock.get(), token,
                           {{crashes, [this] { ++crashes->count; }}});
  }
  void Steps(int n) { TrackerDriver{*tracker, *clock}.Steps(n); }
  std::vector<Ptr<wire::DriftRaceTrackingPoint>> Points() const {
    return tracker->CreateTrackingPoints();
  }

  struct Counter : Object {
    int count = 0;
  };
  FakeCarState car;
  std::unique_ptr<FakeClock> clock;
  Ptr<DriftRaceTracker> tracker = New<DriftRaceTracker>();
  Ptr<Counter> crashes = New<Counter>();
};

TEST_F(DriftRaceTrackerTest, AMinuteGivesThreeHundredAndTwoPointsFromTheStartPoint) {
  Start(60);
  Steps(3000);
  EXPECT_FALSE(tracker->IsScoreTracking());
  EXPECT_TRUE(tracker->IsCarCrashTracking());
  const auto points = Points();
  ASSERT_EQ(points.size(), 302u);
  // The start point's own raw position, not the car's.
  const wire::Tuple4Q& first = *points[0]->CarPosition();
  EXPECT_EQ(first.X(), Fint(1).Raw());
  EXPECT_EQ(first.Z(), Fint(2).Raw());
  EXPECT_FALSE(first.HasY());
  // The car then shows its height once; standing still, every other point is empty.
  EXPECT_EQ(points[1]->CarPosition()->Y(), Fint(0.25).Raw());
  for (size_t i = 2; i < points.size(); ++i) {
    EXPECT_FALSE(points[i]->HasCarPosition() || points[i]->HasCarRotation()) << i;
  }
  EXPECT_EQ(tracker->TotalScore(), 0);
  EXPECT_FLOAT_EQ(tracker->CarSpeed(), 0);
  // A copy: changing it leaves the tracker's points alone.
  points[5]->SetTrackingTypes(1);
  EXPECT_FALSE(Points()[5]->HasTrackingTypes());
}

TEST_F(DriftRaceTrackerTest, EventsBetweenTrackingTicksLandInTheNextPoint) {
  Start(10);
  Steps(3);
  car.wheelAboveRoad[1] = true;  // for one fixed tick only
  Steps(1);
  car.wheelAboveRoad[1] = false;
  car.proximity = 0.4f;
  Steps(1);
  car.proximity = 0.1f;
  tracker->HandleContactEnter("Untagged");
  Steps(5);  // tick 10: the first tracking tick
  tracker->HandleContactEnter("DriftHardObstacles");
  Steps(10);
  tracker->HandleBoundaryStay("DriftBoundaries", this);
  Steps(10);
  const auto points = Points();
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[1]->TrackingTypes(), (1 << 6) | (1 << 2));
  EXPECT_EQ(points[1]->CarProximityToHardObstacles(), Fint(0.4f).Raw());
  EXPECT_EQ(points[2]->TrackingTypes(), 65);
  // Inside a boundary: a penalty and a crash at that very tick.
  EXPECT_EQ(points[3]->TrackingTypes() & 65, 65);
  EXPECT_TRUE(points[3]->TrackingTypes() & (1 << 5));
  EXPECT_EQ(crashes->count, 1);
}

TEST_F(DriftRaceTrackerTest, AnInterruptedRunTotalsMinusOneAndARunWithoutTokenRecordsNothing) {
  Start(60);
  Steps(37);
  tracker->InterruptScoreTracking();
  EXPECT_EQ(tracker->TotalScore(), -1);
  EXPECT_EQ(Points().size(), 5u);  // start, ticks 10 to 30, the interruption at 37
  tracker->InterruptTracking();
  EXPECT_FALSE(tracker->IsTracking());

  Start(60, "");
  Steps(100);
  EXPECT_TRUE(Points().empty());
}

TEST_F(DriftRaceTrackerTest, AfterTheFinishEventsGoToTheUntrackedTick) {
  Start(1);
  Steps(50);
  ASSERT_FALSE(tracker->IsScoreTracking());
  car.wheelAboveRoad = {true, true, false, false};
  Steps(2);
  tracker->HandleContactEnter("DriftHardObstacles");
  EXPECT_EQ(tracker->CurrentTick().CarWheelsCountAboveRoad, 2);
  EXPECT_TRUE(tracker->CurrentTick().HasScorePenaltyCollision());
  EXPECT_EQ(Points().size(), 7u);
}

struct CrashRun {
  FakeCarState car;
  FakeTrackedCar tracked{car};
  DriftCarCrashTracker crashes;
  struct Counter : Object {
    int count = 0;
  };
  Ptr<Counter> counter = New<Counter>();
  CrashRun() {
    crashes.StartTracking(&tracked, {{counter, [this] { ++counter->count; }}});
  }
  TrackingTick Tick(int wheelsUp = 0, int dt = 200) {
    TrackingTick t;
    for (int w = 0; w < wheelsUp; ++w) t.AddCarWheelAboveRoad(w);
    crashes.Tick(t, dt);
    return t;
  }
};

TEST(DriftCarCrashTracker, AnOverturnedCarCrashesAfterASecondPenalisedAllAlong) {
  CrashRun run;
  int wall = 0;
  run.crashes.HandleContactStay("DriftRoad", &wall);
  for (int i = 1; i <= 4; ++i) {
    TrackingTick t = run.Tick(4);
    EXPECT_TRUE(t.HasScorePenaltyCollision()) << i;
    EXPECT_FALSE(t.HasCarCrash()) << i;
  }
  EXPECT_TRUE(run.Tick(4).HasCarCrash());
  EXPECT_EQ(run.counter->count, 1);
  // Fixed ticks after the finish need fifty of them.
  run.crashes.HandleContactStay("DriftRoad", &wall);
  for (int i = 1; i < 50; ++i) ASSERT_FALSE(run.Tick(4, 20).HasCarCrash()) << i;
  EXPECT_TRUE(run.Tick(4, 20).HasCarCrash());
}

TEST(DriftCarCrashTracker, AStuckCarCrashesAfterASecondForwardAndASecondInReverse) {
  for (bool handbrake : {false, true}) {
    SCOPED_TRACE(handbrake);
    CrashRun run;
    int wall = 0;
    run.car.throttle = 1;
    run.car.handbrake = handbrake ? 1 : 0;
    run.crashes.HandleContactStay("DriftHardObstacles", &wall);
    int crashedAt = 0;
    for (int i = 1; i <= 10 && !crashedAt; ++i) {
      run.car.gear = i <= 5 ? 1 : -1;
      if (run.Tick().HasCarCrash()) crashedAt = i;
    }
    EXPECT_EQ(crashedAt, handbrake ? 0 : 10);
  }
  // A fast contact empties the resting contacts.
  CrashRun fast;
  int wall = 0;
  fast.crashes.HandleContactStay("DriftRoad", &wall);
  fast.car.velocity = {1, 0, 0};
  fast.crashes.HandleContactStay("DriftRoad", &wall);
  EXPECT_EQ(fast.crashes.RestingContacts(), 0u);
  fast.crashes.HandleContactStay("Untagged", &wall);  // other tags change nothing
  EXPECT_EQ(fast.crashes.RestingContacts(), 0u);
}

TEST(DriftCarCrashTracker, InsideABoundaryTheNextTickCrashesUntilItIsLeft) {
  CrashRun run;
  int volume = 0;
  run.crashes.HandleTriggerStay("DriftBoundaries", &volume);
  EXPECT_TRUE(run.Tick().HasCarCrash());
  run.crashes.HandleTriggerStay("DriftBoundaries", &volume);
  run.crashes.HandleTriggerExit(&volume);
  EXPECT_FALSE(run.Tick().HasCarCrash());
}

}  // namespace
