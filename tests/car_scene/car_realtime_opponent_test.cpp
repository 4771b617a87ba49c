// The real-time opponent's car: built without a simulation, placed on its start line with both
// right-hand tyres on the ground, moved from packets with their extrapolation, and stopped for
// good when the packet says the opponent is gone.
#include "car_scene/car_realtime_opponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "car_scene/audio/car_rpm_interpolator.h"
#include "car_scene/audio/car_sound.h"
#include "car_scene/car_factory.h"
#include "car_scene/car_scene_fixture.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/vfx/wheel_smoke.h"
#include "social/emojis/emoji_settings.h"
#include "wire/CarDetails.h"
#include "wire/thrift_extensions.h"

namespace {

class RealTimeOpponentTest : public CarSceneFixture {
 protected:
  void SetUp() override {
    CarSceneFixture::SetUp();
    OpenScene("RealTime");
    factory = DependencyInjector::Resolve<CarFactory>();
  }

  Ptr<CarRealTimeOpponent> Build(bool turbo = false) {
    auto assembly = factory->Car();
    if (turbo) {
      Ptr<CarPhysicsTemplate> physics = factory->LoadPhysics("", CarFactory::kDefaultCar);
      Ptr<wire::CarDetails> details = physics->Details();
      details->SetTurboCharged(true);
      assembly->WithPhysicsDetails(details);
    }
    return assembly->SetOpponent(true)->Create<CarRealTimeOpponent>();
  }

  static realtime::RaceData Packet(uint16_t version, float x, float velocity, uint8_t gear = 2) {
    realtime::RaceData p;
    p.Version = version;
    p.PositionX = x;
    p.PositionY = 0.1f;
    p.Velocity = velocity;
    p.Speed = velocity * 3.6f;
    p.Gear = gear;
    p.RPM = 5000;
    p.Load = 800;
    p.FrontW = 12, p.RearW = 30;
    p.FrontSkidVolume = 100, p.RearSkidVolume = 650;
    return p;
  }

  Ptr<PhysicsWorld> world = PhysicsWorld::Open();
  Ptr<CarFactory> factory;
};

TEST_F(RealTimeOpponentTest, ItIsBuiltAsAKinematicBodyWithoutASimulation) {
  Ptr<CarRealTimeOpponent> car = Build();
  ASSERT_TRUE(car);
  EXPECT_FALSE(car->PhysicsCarComponent.get());
  EXPECT_FALSE(car->RpmInterpolator.get());  // only the sound is copied
  ASSERT_TRUE(car->Sound.get() && car->Body.get());
  EXPECT_FALSE(car->Sound->IsGarageMode() || car->Sound->IsDriftMode());
  EXPECT_TRUE(car->Sound->IsOpponent);
  EXPECT_TRUE(car->Body->IsKinematic());
  EXPECT_FALSE(car->Body->UseGravity());
  ASSERT_EQ(car->Wheels().size(), 4u);
  // The driven pair's start smoke reads the packets.
  EXPECT_EQ(car->GameObject()->GetComponentsInChildren<SmokeOnStart>(true).size(), 2u);
  // Readings come from the packet, not a simulation.
  car->ApplyRaceData(Packet(1, 0, 20));
  EXPECT_FLOAT_EQ(car->SpeedKMH(), 72);
  EXPECT_FLOAT_EQ(car->Rpm(), 5000);
  EXPECT_FLOAT_EQ(car->Load(), 0.8f);
  EXPECT_FALSE(car->CarStarted());  // the engine is not started yet
  car->StartEngine();
  EXPECT_TRUE(car->CarStarted());
  car->MoveCar(1);
  EXPECT_FLOAT_EQ(car->GetSkidVolume(0), 0.1f);
  EXPECT_FLOAT_EQ(car->GetSkidVolume(3), 0.65f);
  EXPECT_FLOAT_EQ(car->GetSkidVolume(4), 0);
}

TEST_F(RealTimeOpponentTest, TheStartPositionPutsTheFrontOnTheLineAndTheTyresOnTheGround) {
  Ptr<CarRealTimeOpponent> car = Build();
  car->SetStartPosition({50, 3, -2});
  SceneObject* self = car->GameObject();
  EXPECT_NEAR(car->FrontLocator()->Position().x, 50, 1e-3f);
  EXPECT_NEAR(self->Position().z, -2, 1e-3f);  // the given height is not used
  EXPECT_LT(self->Position().y, 1.0f);
  EXPECT_NEAR(self->Forward().x, 1, 0.02f);  // facing down the track
  EXPECT_NEAR(car->TrackPosition(), 0, 1e-4f);
}

TEST_F(RealTimeOpponentTest, PacketsMoveTheCarWithTheirExtrapolation) {
  Ptr<CarRealTimeOpponent> car = Build();
  car->SetStartPosition({0, 0, 0});
  const float startX = car->GameObject()->Position().x;
  const float step = static_cast<float>(Time::fixedDeltaTime());
  car->ApplyRaceData(Packet(10, 5, 10));
  car->MoveCar(10);
  EXPECT_FLOAT_EQ(car->Acceleration(), 10 / (step * 10));  // from rest at version 0
  car->ApplyRaceData(Packet(12, 5.4f, 11));
  car->MoveCar(12);
  const float accel = 1 / (step * 2);
  EXPECT_FLOAT_EQ(car->Acceleration(), accel);
  // The same version again leaves the estimate as it was.
  car->ApplyRaceData(Packet(12, 5.4f, 11));
  car->MoveCar(15);
  EXPECT_FLOAT_EQ(car->Acceleration(), accel);
  world->Step(step);
  const float ahead = 3 * step;
  EXPECT_NEAR(car->Body->Position().x, startX + 5.4f + 11 * ahead + 0.25f * accel * ahead * ahead,
              1e-3f);
  EXPECT_NEAR(car->Body->Position().y, 0.1f, 1e-4f);
  // Our clock behind the packet's: the car is drawn behind its packet position.
  car->MoveCar(11);
  world->Step(step);
  EXPECT_LT(car->Body->Position().x, startX + 5.4f);
}

TEST_F(RealTimeOpponentTest, CountersComparedAcrossTheWrapAndExtrapolationIsBounded) {
  Ptr<CarRealTimeOpponent> car = Build();
  car->SetStartPosition({0, 0, 0});
  const float startX = car->GameObject()->Position().x;
  const float step = static_cast<float>(Time::fixedDeltaTime());
  car->ApplyRaceData(Packet(65534, 100, 20));
  car->MoveCar(65534);
  car->ApplyRaceData(Packet(65535, 100.4f, 21));
  car->MoveCar(65535);
  const float accel = 1 / step;
  EXPECT_FLOAT_EQ(car->Acceleration(), accel);
  // Our counter has wrapped to 1: two steps ahead of the packet, not 65534 behind.
  car->MoveCar(65536 + 1);
  world->Step(step);
  const float ahead = 2 * step;
  EXPECT_NEAR(car->Body->Position().x, startX + 100.4f + 21 * ahead + 0.25f * accel * ahead * ahead,
              1e-3f);
  // A late packet from before the wrap changes no estimate.
  car->ApplyRaceData(Packet(65500, 90, 5));
  car->MoveCar(65536 + 2);
  EXPECT_FLOAT_EQ(car->Acceleration(), accel);
  // A peer gone quiet for minutes is carried forward by at most a second.
  car->ApplyRaceData(Packet(10, 50, 30));
  car->MoveCar(9000);
  world->Step(step);
  const float limit = CarRealTimeOpponent::kMaxExtrapolation;
  EXPECT_NEAR(car->Body->Position().x,
              startX + 50 + 30 * limit + 0.25f * car->Acceleration() * limit * limit, 1e-2f);
}

TEST_F(RealTimeOpponentTest, OnlyARisingGearRunsTheGearChangeStep) {
  Ptr<CarRealTimeOpponent> car = Build(true);
  CarSound::AudioSourceExt* blow = car->Sound->Find("TurboBlowSound");
  ASSERT_TRUE(blow);
  car->ApplyRaceData(Packet(1, 0, 10, 3));  // 0 to 3: the opponent's step is the blow-off
  EXPECT_TRUE(blow->IsPlaying());
  blow->Stop();
  car->ApplyRaceData(Packet(2, 0, 10, 2));
  EXPECT_FALSE(blow->IsPlaying());
  car->ApplyRaceData(Packet(3, 0, 10, 3));
  EXPECT_TRUE(blow->IsPlaying());
  // Opponents play no gear clunk.
  EXPECT_FALSE(car->Sound->Find("GearSound")->IsPlaying());
}

TEST_F(RealTimeOpponentTest, ALostOpponentStopsAtOnceAndCoastsForGood) {
  Ptr<CarRealTimeOpponent> car = Build();
  car->SetStartPosition({0, 0, 0});
  realtime::RaceData p = Packet(5, 30, 25);
  p.SmileType = static_cast<uint8_t>(SmileType::Disconnect);
  car->ApplyRaceData(p);
  car->MoveCar(5);
  EXPECT_TRUE(car->Stopped());
  EXPECT_FALSE(car->Body->IsKinematic());
  EXPECT_FLOAT_EQ(car->Body->Drag(), 1);
  EXPECT_FLOAT_EQ(car->Body->Velocity().x, 25);
  EXPECT_NEAR(car->GameObject()->Position().y, 0, 1e-4f);
  for (const Ref<WheelRotator>& w : car->Wheels()) EXPECT_FALSE(w->Enabled());
  // Later packets no longer place it.
  p.SmileType = 0;
  p.PositionX = 500;
  car->ApplyRaceData(p);
  car->MoveCar(6);
  const float x = car->Body->Position().x;
  world->Step(static_cast<float>(Time::fixedDeltaTime()));
  EXPECT_NEAR(car->Body->Position().x - x, 25 * Time::fixedDeltaTime(), 0.05f);  // coasting
}

}  // namespace
