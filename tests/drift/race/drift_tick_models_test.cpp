// The tick models that play a recorded or live drift run back: gaps interpolated and stored,
// the end of a record, the live opponent's lag and its calibration, and peer packets that are
// no record or carry what no car reports, which are dropped whole.
#include "drift/race/drift_tick_models.h"
#include "realtime/network_connector.h"

#include <gtest/gtest.h>

#include "car_scene/car_drift_race.h"
#include "car_scene/car_factory.h"
#include "car_scene/car_scene_fixture.h"
#include "drift/race/drift_car_controller.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/physics/physics_world.h"

#include "wire/DriftTickData.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"
#include "wire/codec.h"
#include "wire/thrift_extensions.h"

namespace {

Ptr<wire::DriftTickData> Record(int tick, float x, int score) {
  auto r = New<wire::DriftTickData>();
  r->SetTick(static_cast<int16_t>(tick));
  r->SetAcceleration(ThriftExtensions::ToFixedFloat(0.01f * static_cast<float>(tick)));
  r->SetCarPosition(ThriftExtensions::ToVector3I({x, 0, 0}));
  r->SetCarVelocity(ThriftExtensions::ToVector3I({10, 0, 0}));
  r->SetCarRotation(ThriftExtensions::ToVector4I(glm::quat(1, 0, 0, 0)));
  r->SetScore(score);
  r->SetTotalScore(score * 2);
  return r;
}

std::vector<uint8_t> Bytes(const wire::DriftTickData& r) {
  wire::Bytes b = wire::Encode(r);
  return std::vector<uint8_t>(b.begin(), b.end());
}

TEST(DriftTicksModelTest, AGapIsInterpolatedFromItsNeighboursAndStored) {
  DriftTicksModel model({Record(0, 0, 0), Record(1, 1, 10), nullptr, nullptr, Record(4, 4, 40)});
  std::vector<Ptr<wire::DriftTickData>> served;
  for (int i = 0; i < 5; ++i) served.push_back(model.GetTickData());
  // Tick 2 between ticks 1 and 4 at a third; tick 3 between that and tick 4 at a half.
  ASSERT_TRUE(served[2] && served[3]);
  EXPECT_EQ(served[2]->Tick(), 2);
  EXPECT_EQ(served[2]->CarPosition()->X(), 2000);
  EXPECT_EQ(served[2]->Score(), 20);
  EXPECT_EQ(served[2]->TotalScore(), 20);  // the left record's
  EXPECT_EQ(served[3]->Tick(), 3);
  EXPECT_EQ(served[3]->CarPosition()->X(), 3000);
  EXPECT_EQ(model.GetTick(2), served[2]);
  EXPECT_TRUE(model.IsRecordOver());
  // Past the end: nothing, and no miss counted.
  const int missed = model.missedTicksCnt;
  EXPECT_EQ(model.GetTickData(), nullptr);
  EXPECT_EQ(model.missedTicksCnt, missed);
}

TEST(DriftTicksModelTest, FillingTheGapsRepeatsTheNearestRecordAtTheEnds) {
  DriftTicksModel model({nullptr, Record(1, 1, 10), nullptr, Record(3, 3, 30), nullptr});
  model.FillTheGaps();
  for (int i = 0; i < 5; ++i) ASSERT_NE(model.GetTick(i), nullptr) << i;
  EXPECT_EQ(model.GetTick(0), model.GetTick(1));
  EXPECT_EQ(model.GetTick(4), model.GetTick(3));
  EXPECT_EQ(model.GetTick(2)->CarPosition()->X(), 2000);
}

TEST(DriftRTMTicksModelTest, TheOpponentPlaysTenTicksBehindItsFirstRecord) {
  DriftRTMTicksModel model(2, nullptr);
  // The first record, of tick 40, arrives at local tick 45.
  model.tick = 45;
  ASSERT_TRUE(model.AddPacket(Bytes(*Record(40, 40, 400))));
  EXPECT_EQ(model.TickShift(), 15);
  EXPECT_FALSE(model.IsEmpty());
  for (int i = 45; i < 55; ++i) model.GetTickData();
  Ptr<wire::DriftTickData> shown = model.GetTickData();  // local tick 55
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Tick(), 40);
}

TEST(DriftRTMTicksModelTest, APacketThatIsNoRecordOrOutOfRangeIsDroppedWhole) {
  DriftRTMTicksModel model(2, nullptr);
  struct Case {
    const char* what;
    std::function<void(wire::DriftTickData&)> spoil;
  };
  const Case cases[] = {
      {"negative tick", [](wire::DriftTickData& r) { r.SetTick(-1); }},
      {"tick far past the race", [](wire::DriftTickData& r) { r.SetTick(30000); }},
      {"throttle above one", [](wire::DriftTickData& r) { r.SetAcceleration(5000); }},
      {"steering past full lock", [](wire::DriftTickData& r) { r.SetSteering(-1001); }},
      {"a car 20 km away",
       [](wire::DriftTickData& r) {
         r.SetCarPosition(ThriftExtensions::ToVector3I({20000, 0, 0}));
       }},
      {"no rotation",
       [](wire::DriftTickData& r) {
         r.SetCarRotation(ThriftExtensions::ToVector4I(glm::quat(0, 0, 0, 0)));
       }},
      {"negative score", [](wire::DriftTickData& r) { r.SetTotalScore(-5); }},
      {"traction control above 100", [](wire::DriftTickData& r) { r.SetTractionControl(300); }},
  };
  for (const Case& c : cases) {
    Ptr<wire::DriftTickData> r = Record(3, 3, 30);
    c.spoil(*r);
    EXPECT_FALSE(model.AddPacket(Bytes(*r))) << c.what;
  }
  EXPECT_FALSE(model.AddPacket({0xFF, 0x13, 0x99}));
  EXPECT_FALSE(model.AddPacket({}));
  for (const Ptr<wire::DriftTickData>& t : model.TicksData) EXPECT_EQ(t, nullptr);
  // A sound one after all that is kept.
  EXPECT_TRUE(model.AddPacket(Bytes(*Record(3, 3, 30))));
  EXPECT_NE(model.TicksData[3], nullptr);
}

class DriftTickRecorderTest : public CarSceneFixture {
 protected:
  struct HeldInputs : DriftInputSource {
    DriftInputs Inputs() const override { return {0.0625f, -0.0625f, 0, 1, true, 3}; }
  };
  void SetUp() override {
    CarSceneFixture::SetUp();
    OpenScene("Drift");
  }
  Ptr<PhysicsWorld> world = PhysicsWorld::Open();
  HeldInputs inputs;
  Ptr<DriftRaceTracker> tracker = New<DriftRaceTracker>();
};

TEST_F(DriftTickRecorderTest, ARunIsNumberedFromZeroAndStopsAtTheLastSixteenBitTick) {
  Ptr<CarDriftRace> car = DependencyInjector::Resolve<CarFactory>()->Car()->Create<CarDriftRace>();
  ASSERT_TRUE(car);
  DriftRTMTickDataRecorder recorder(*car, inputs, *tracker);
  for (int i = 0; i < DriftRTMTickDataRecorder::MAX_TICK + 5; ++i) recorder.FixedTick();

  const auto& ticks = recorder.Ticks();
  ASSERT_EQ(ticks.size(), static_cast<size_t>(DriftRTMTickDataRecorder::MAX_TICK) + 1);
  EXPECT_EQ(ticks[0]->Tick(), 0);
  EXPECT_EQ(ticks[49]->Tick(), 49);
  EXPECT_EQ(ticks.back()->Tick(), DriftRTMTickDataRecorder::MAX_TICK);
  EXPECT_EQ(recorder.LatestTickData(), ticks.back());
  // Half a thousandth rounds away from zero; the recorder leaves the in-air flag out.
  EXPECT_EQ(ticks[0]->Acceleration(), 63);
  EXPECT_EQ(ticks[0]->Steering(), -63);
  EXPECT_EQ(ticks[0]->HandBrake(), 1000);
  EXPECT_TRUE(ticks[0]->AutoSteering());
  EXPECT_EQ(ticks[0]->TractionControl(), 3);
  EXPECT_FALSE(ticks[0]->HasInAir());
  EXPECT_TRUE(ticks[0]->CarPosition() && ticks[0]->CarRotation() && ticks[0]->CarVelocity());
}

// A replay run ahead by a delay starts as many whole fixed ticks into its records as the delay
// spans, counted in the engine's single precision: 0.2 s is 10 ticks, not 11.
TEST_F(DriftTickRecorderTest, AReplayRunAheadByADelayStartsThatManyTicksIn) {
  Ptr<CarDriftRace> car = DependencyInjector::Resolve<CarFactory>()->Car()->Create<CarDriftRace>();
  ASSERT_TRUE(car);
  std::vector<Ptr<wire::DriftTickData>> records;
  for (int i = 0; i < 40; ++i) records.push_back(Record(i, i, 30));
  DriftTicksModel model(records);
  DriftCarReplayController replay(*car, model);
  const struct {
    float delay;
    int first;
  } cases[] = {{0, 0}, {0.2f, 10}, {0.21f, 11}, {0.5f, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    replay.SetReplayDelay(c.delay);
    replay.FixedTick();
    ASSERT_TRUE(replay.TickData);
    EXPECT_EQ(replay.TickData->Tick(), c.first);
    replay.FixedTick();
    EXPECT_EQ(replay.TickData->Tick(), c.first + 1);
  }
}

}  // namespace
