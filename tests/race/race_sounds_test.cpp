// The finish sounds: who crossed first decides between the win and the lose sound.
#include "race/sounds/race_sounds.h"

#include <gtest/gtest.h>

#include "car_scene/racing_car.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "shop/service_fixture.h"

namespace {

// A car that does nothing, made to satisfy the interface. The one answer a test can choose is
// whether it is the opponent, which is what the finish sound has to tell apart.
class StillCar : public RacingCar {
 public:
  explicit StillCar(bool opponent) : opponent_(opponent) {}
  Object& Owner() override { return owner_; }
  // There is no vehicle to return a reference to, so a call ends in an exception instead of
  // working on made-up physics.
  vehicle::Vehicle& Physics() override { throw std::logic_error("no physics"); }
  float TrackPosition() const override { return 0; }
  float FrontX() const override { return 0; }
  float BodyVelocityX() const override { return 0; }
  float Speed() const override { return 0; }
  float TachometerRpm() const override { return 0; }
  void SetRedLineRpm(float) override {}
  bool CarStarted() const override { return true; }
  bool IsNitroActive() const override { return false; }
  float NitroTime() const override { return 0; }
  bool IsUsingTc() const override { return false; }
  bool IsOpponent() const override { return opponent_; }
  bool IsElectric() const override { return false; }
  bool IsForwardGearType() const override { return false; }
  float GetSkidVolume(int) const override { return 0; }
  void SetStartPosition(float, float) override {}
  void StartEngine() override {}
  void StartAcceleration() override {}
  void StopAcceleration() override {}
  void StopCar() override {}
  void StopEngine() override {}
  void PressAccelerator(bool) override {}
  void GearUp() override {}
  void ApplyNitro(bool) override {}
  void UpdateAccelarationAndTractionControl(int) override {}
  void Crash() override {}
  void KillLights() override {}
  void FadeSound() override {}

 private:
  Object owner_;
  bool opponent_;
};

class RaceSoundsTest : public shop_testing::ServiceTest {
 protected:
  // The base set-up comes first, then the listener, then the finish sound with both clips. The
  // closing frame lets the new objects run once before a test uses them.
  void SetUp() override {
    ServiceTest::SetUp();
    ears = SceneObject::Create("Camera");
    ears->AddComponent<AudioListener>();
    auto object = SceneObject::Create("FinishSound");
    finish = object->AddComponent<FinishSound>().get();
    finish->winSound = Resources::Load<AudioClip>("Sounds/win");
    finish->loseSound = Resources::Load<AudioClip>("Sounds/lose");
    holder = object;
    runtime_.Frame();
  }
  // Whether the listener's one-shot source sounds.
  bool Playing() const {
    AudioSource* source = ears->GetComponent<AudioSource>();
    return source && source->IsPlaying();
  }
  // These pointers hold the objects for the length of a test; the raw pointer below refers to a
  // component of the held object.
  Ptr<SceneObject> ears, holder;
  FinishSound* finish = nullptr;
};

TEST_F(RaceSoundsTest, ThePlayerFirstHearsTheWinAndSecondTheLose) {
  StillCar player(false), opponent(true);
  ASSERT_TRUE(finish->winSound && finish->loseSound);
  // Without a lose sound, finishing second is silent: the lose sound was the one chosen.
  finish->loseSound = nullptr;
  finish->OnCarFinish(&opponent);  // the opponent's finish alone plays nothing
  finish->OnCarFinish(&player);
  EXPECT_FALSE(Playing());

  // A fresh race without a win sound: finishing first is silent.
  auto other = SceneObject::Create("FinishSound2");
  // A new component is needed because the first one has already been told of both finishers, and
  // the order of arrival decides the sound.
  FinishSound* second = other->AddComponent<FinishSound>().get();
  second->loseSound = Resources::Load<AudioClip>("Sounds/lose");
  second->OnCarFinish(&player);
  EXPECT_FALSE(Playing());
  second->OnCarFinish(&opponent);

  // With both sounds the player's finish sounds.
  auto third = SceneObject::Create("FinishSound3");
  FinishSound* both = third->AddComponent<FinishSound>().get();
  both->winSound = Resources::Load<AudioClip>("Sounds/win");
  // All three components are heard through the one listener, so the audible case comes last;
  // earlier, its sound would upset the silent checks. It also shows that Playing can turn true at
  // all.
  both->OnCarFinish(&player);
  EXPECT_TRUE(Playing());
}

}  // namespace
