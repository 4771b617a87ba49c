// Whole drift races as the player meets them: the test race on a generated track in offline
// mode, driven by a recorded input schedule, with its tracking points, checksum and score
// pinned bit for bit whatever the frame rate.
#include <gtest/gtest.h>

#include <cmath>

#include "car_scene/car_drift_race.h"
#include "car_scene/looks/car_geometry.h"
#include "car_scene/physics/physics_car.h"
#include "car_scene/physics/wheel.h"
#include "drift/drift_manager.h"
#include "drift/race/drift_race.h"
#include "drift/race/drift_race_timer.h"
#include "drift/track/drift_track_utils.h"
#include "drift/track/drift_tracks.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle.h"
#include "race/race_scene_fixture.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRaceTrackingPoint.h"
#include "wire/DriftScene.h"
#include "wire/codec.h"

namespace {

// A recorded run, read by the race tick and never by the frame: full throttle down the start
// straight, a handbrake flick into a slide, caught with opposite lock, then off the throttle so
// that the drift is banked.
class RecordedInput : public DriftInputSource {
 public:
  explicit RecordedInput(const DriftRaceTimer* timer) : timer_(timer) {}
  DriftInputs Inputs() const override {
    const int tick = timer_ ? timer_->FixedTicksCount() : 0;
    DriftInputs in;
    in.acceleration = 1;
    const int t = tick % 600;
    if (t >= 230 && t < 255) in.handBrake = 1;
    if (t >= 230 && t < 262) in.steering = 1;
    if (t >= 262 && t < 300) in.steering = -0.9f;
    if (t >= 300 && t < 330) in.steering = -0.4f, in.acceleration = 0.2f;
    if (t >= 330 && t < 480) in.acceleration = 0, in.brake = t < 380 ? 0.6f : 0.0f;
    return in;
  }

 private:
  const DriftRaceTimer* timer_;
};

class RecordedDriftTestRace : public DriftTestRace {
  REFLECTED;

 public:
  RecordedDriftTestRace() { countdownSeconds = 0.5f; }
  std::unique_ptr<DriftCarController> CreateRaceCarController() override {
    input_ = std::make_unique<RecordedInput>(RaceTimer());
    return std::make_unique<DriftCarInputController>(*RaceCar(), *input_);
  }
  // A reported run: its points are recorded.
  std::string GetRaceToken() override { return "recorded"; }
  void EndRace() override {
    DriftTestRace::EndRace();
    details = CreateRaceDetails();
  }
  Ptr<wire::DriftRaceDetails> details;

 private:
  std::unique_ptr<RecordedInput> input_;
};

}  // namespace

REFLECT(RecordedDriftTestRace, DriftTestRace);

namespace {

class DriftRaceTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    world_ = PhysicsWorld::Open();
    world_->Attach(runtime_);
  }
  void TearDown() override {
    RaceSceneTest::TearDown();
    world_ = nullptr;
  }
  Ptr<PhysicsWorld> world_;

  // Runs the race at a frame rate of the game's own clock until it has ended.
  Ptr<wire::DriftRaceDetails> RunAt(double fps, int seconds) {
    runtime_.SetVirtualClock(false);
    RecordedDriftTestRace* race = nullptr;
    Ui().LoadRace(
        "RaceDockDay", RecordedDriftTestRace::StaticType(),
        {{Keep{&Ui()}, [&](Component* c) { race = dynamic_cast<RecordedDriftTestRace*>(c); }}});
    for (int i = 0; i < 2000 && !race; ++i) Step(fps);
    if (!race) return nullptr;
    race->raceSeconds = seconds;
    const int frames = static_cast<int>(fps * (seconds + 30));
    for (int i = 0; i < frames && !race->details; ++i) {
      Step(fps);
    }
    return race->details;
  }
  void Step(double fps) {
    input_->BeginFrame();
    input_->Update(static_cast<float>(1 / fps));
    runtime_.Frame(1 / fps);
  }
};

// The pinned run: a change to the tracking, the scoring, the car or the track shows here.
TEST_F(DriftRaceTest, ARecordedRunGivesThePinnedPointsChecksumAndScore) {
  Ptr<wire::DriftRaceDetails> details = RunAt(60, 20);
  ASSERT_TRUE(details);
  ASSERT_TRUE(details->TrackingPoints());
  EXPECT_EQ(details->TrackingPoints()->size(), 20u * 5 + 2);
  EXPECT_EQ(details->RaceTrack(), wire::RaceTrack::DockDay);
  EXPECT_EQ(details->TotalScore(), 148);
  EXPECT_EQ(details->VerifiableTrackChecksum(), -959671792);
  const wire::Bytes bytes = wire::Encode(*details);
  EXPECT_EQ(bytes.size(), 2302u);
  uint32_t hash = 2166136261u;  // FNV-1a of the record's bytes
  for (uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  EXPECT_EQ(hash, 2967888222u);
}

TEST(DriftTracks, EveryTrackHasAScenePlannedFromItsLayout) {
  EXPECT_EQ(DriftTracks::DRIFT_RACE_TRACKS().size(), 8u);
  for (wire::RaceTrack track : DriftTracks::DRIFT_RACE_TRACKS()) {
    SCOPED_TRACE(DriftTracks::SceneName(track));
    ASSERT_TRUE(DriftTracks::LayoutOf(track));
    Ptr<wire::DriftScene> scene = DriftTracks::CreateScene(*DriftTracks::LayoutOf(track));
    EXPECT_FALSE(scene->Roads()->empty());
    EXPECT_FALSE(scene->Obstacles()->empty());
    EXPECT_EQ(scene->Boundaries()->size(), 5u);
    EXPECT_EQ(scene->CarStartPoints()->size(), 1u);
    EXPECT_EQ(scene->CarRespawnPoints()->size(), 8u);
    EXPECT_EQ(scene->BonusPoints()->size(), 5u);
  }
  EXPECT_FALSE(DriftTracks::LayoutOf(wire::RaceTrack::Xmas));
  EXPECT_EQ(DriftTracks::SceneName(wire::RaceTrack::DriftNorthLapNight), "RaceDriftNorthLapNight");
}

}  // namespace
