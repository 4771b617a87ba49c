// The drift car's impact sounds: which sound an impact plays by material and speed, aliases
// of a group, the guard against restarting a sound under way, the rolling barrel, and the
// modes and cars that hear no impacts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "car_scene/audio/car_sound.h"
#include "car_scene/audio/drift_car_sound.h"
#include "car_scene/car_scene_fixture.h"
#include "content/sounds/car_sounds.h"
#include "core/settings/options.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "wire/CarDetails.h"

namespace {

// Cars and obstacles made by the helpers are kept in cars_, so the plain pointers the helpers
// return stay usable for the length of a test.
class DriftCarSoundTest : public CarSceneFixture {
 protected:
  void SetUp() override {
    CarSceneFixture::SetUp();
    OpenScene("DriftSoundTest");
  }

  // IsOpponent is set before Init, because Init decides which sources the car gets: an opponent
  // ends up with no impact sounds to find. The rev limiter is the one car detail filled in here.
  CarSound* MakeCar(CarSound::Mode mode, bool opponent = false) {
    Ptr<SceneObject> car = SceneObject::Create("Car");
    Ptr<CarSound> sound = car->AddComponent<CarSound>();
    sound->IsOpponent = opponent;
    wire::CarDetails details;
    details.SetRevLimiter(7000);
    sound->Init(details, mode);
    cars_.push_back(car);
    return sound.get();
  }

  // A track object of a material, with a body when it can move.
  Collider* Obstacle(const std::string& material, bool body = false) {
    // The collider sits on a child named after the material under a parent called Track, which
    // gives paths such as Track/Ice-1. The test of the logged path depends on this shape.
    Ptr<SceneObject> object = SceneObject::Create("Track");
    Ptr<SceneObject> child = SceneObject::Create(material + "-1", object.get());
    Ptr<BoxCollider> box = child->AddComponent<BoxCollider>();
    // A new material object is made for each obstacle, so only its name can tie it to a group of
    // sounds.
    box->SetMaterial(New<PhysicsMaterial>(material));
    if (body) child->AddComponent<Rigidbody>();
    cars_.push_back(object);
    return box.get();
  }

  // The collision carries just the collider, its body and the relative velocity. The tests pass it
  // straight to the sound's callbacks, without a physics step.
  static Collision Hit(Collider* other, float speed) {
    Collision c;
    c.collider = other;
    c.rigidbody = other->AttachedRigidbody();
    // The factors 0.6 and 0.8 make the vector's length equal to the speed, since 0.36 + 0.64 = 1.
    // At speed 7 the components are 4.2 and -5.6, so a sound that judged by one axis would miss
    // the hard band that starts at 7.
    c.relativeVelocity = {0.6f * speed, 0, -0.8f * speed};
    return c;
  }

  // The impact sounds playing now, by name.
  static std::vector<std::string> Playing(CarSound& sound) {
    // Names come out in the order of these two loops, material first and then level, and expected
    // lists must follow it: ConcreteHigh comes before ConcreteBarrierHigh. The empty level is
    // there for MetalBarrelRolling, which has no speed bands. Names without a source are skipped
    // by the null check.
    std::vector<std::string> out;
    for (const char* material : {"MetalBarrel", "MetalFence", "Concrete", "ConcreteBarrier",
                                 "TyreWall", "MetalBarrelRolling"}) {
      for (const char* level : {"High", "Medium", "Low", ""}) {
        std::string name = std::string(material) + level;
        CarSound::AudioSourceExt* s = sound.Find(name);
        if (s && s->IsPlaying()) out.push_back(name);
      }
    }
    return out;
  }

  std::vector<Ptr<SceneObject>> cars_;
};

// This test does not use the fixture, so it switches to the game's assets itself before loading.
TEST(DriftCarSoundAsset, EveryGroupLoadsWithItsClipsAndMaterials) {
  car_scene_testing::UseGameAssets();
  Ptr<DriftCarSound> drift = DriftCarSound::Load();
  ASSERT_TRUE(drift);
  ASSERT_FALSE(drift->metalBarrelRollingSound.clips.empty());
  ASSERT_GE(drift->sounds.size(), 3u);
  for (const DriftCarSound::SoundGroup& group : drift->sounds) {
    EXPECT_FALSE(group.physicMaterials.empty());
    // Equal limits would leave the medium band empty, and swapped ones would make it unreachable.
    EXPECT_LT(group.collisionMediumSpeed, group.collisionHighSpeed);
    for (const auto* sound : {&group.soundHigh, &group.soundMedium, &group.soundLow}) {
      ASSERT_FALSE(sound->clips.empty());
      for (const Ptr<AudioClip>& clip : sound->clips) EXPECT_GT(clip->Length(), 0.1f);
    }
  }
  // A hard hit is louder than a light one of the same surface.
  auto peak = [](const Ptr<AudioClip>& clip) {
    float most = 0;
    for (float v : clip->Data()) most = std::max(most, std::abs(v));
    return most;
  };
  for (auto surface : {CarSounds::ImpactSurface::Metal, CarSounds::ImpactSurface::Concrete,
                       CarSounds::ImpactSurface::Tyres}) {
    // The second argument is the level, with 0 the hardest and 2 the lightest.
    EXPECT_GT(peak(CarSounds::Impact(surface, 0, 0)), peak(CarSounds::Impact(surface, 2, 0)));
  }
  // An unknown level word, or a suffix that is not a number, must give no clip.
  EXPECT_FALSE(CarSounds::Named("ImpactMetalHuge_0"));
  EXPECT_FALSE(CarSounds::Named("ImpactMetalHigh_x"));
}

// The speeds sit on and beside the band edges. A limit belongs to the band above it, so 2.5 is
// already medium and 7.0 already high, while 6.9 is still medium.
TEST_F(DriftCarSoundTest, AnImpactPlaysTheSoundOfItsMaterialAndSpeedBand) {
  // MetalBarrel: medium from 2.5 m/s, hard from 7; Concrete and its alias: 3 and 9.
  struct Case {
    const char* material;
    float speed;
    std::vector<std::string> expected;  // an alias plays with its group's first material
  } cases[] = {
      {"MetalBarrel", 1.0f, {"MetalBarrelLow"}},
      {"MetalBarrel", 2.5f, {"MetalBarrelMedium"}},
      {"MetalBarrel", 6.9f, {"MetalBarrelMedium"}},
      {"MetalBarrel", 7.0f, {"MetalBarrelHigh"}},
      {"Concrete", 12.0f, {"ConcreteHigh", "ConcreteBarrierHigh"}},
      {"ConcreteBarrier", 0.5f, {"ConcreteLow", "ConcreteBarrierLow"}},
      {"TyreWall", 5.0f, {"TyreWallMedium"}},
  };
  for (const Case& c : cases) {
    // Each case gets its own car, so a sound still playing from an earlier case cannot show up in
    // the list.
    CarSound* sound = MakeCar(CarSound::Mode::DriftRace);
    sound->OnCollisionEnter(Hit(Obstacle(c.material), c.speed));
    EXPECT_EQ(Playing(*sound), c.expected) << c.material << " " << c.speed;
  }
}

// Two names lead to one source pointer here, which is why a single hit on either concrete material
// makes Playing report both names.
TEST_F(DriftCarSoundTest, MaterialsOfOneGroupShareTheirSources) {
  CarSound* sound = MakeCar(CarSound::Mode::DriftRace);
  EXPECT_EQ(sound->GetEngineAudioSource("ConcreteBarrierHigh"),
            sound->GetEngineAudioSource("ConcreteHigh"));
  EXPECT_NE(sound->GetEngineAudioSource("TyreWallHigh"),
            sound->GetEngineAudioSource("ConcreteHigh"));
  // The source takes the group's volume as its own.
  EXPECT_FLOAT_EQ(sound->Find("MetalBarrelLow")->BaseVolume, 0.55f);
}

TEST_F(DriftCarSoundTest, AKnockOfTheSameKindRestartsTheSoundOnlyOnceItIsMostlyOver) {
  CarSound* sound = MakeCar(CarSound::Mode::DriftRace);
  Collider* fence = Obstacle("MetalFence");
  sound->OnCollisionEnter(Hit(fence, 12));
  AudioSource* high = sound->GetEngineAudioSource("MetalFenceHigh");
  ASSERT_TRUE(high && high->IsPlaying());
  const float length = high->Clip()->Length();
  // The two positions, 0.5 and 0.7 of the clip, lie on either side of the point from which a
  // restart is allowed.
  high->SetTime(0.5f * length);
  sound->OnCollisionEnter(Hit(fence, 12));
  EXPECT_NEAR(high->Time(), 0.5f * length, 1e-3f);  // left to go on
  high->SetTime(0.7f * length);
  sound->OnCollisionEnter(Hit(fence, 12));
  EXPECT_LT(high->Time(), 0.1f * length);  // started again
  EXPECT_TRUE(high->IsPlaying());
}

TEST_F(DriftCarSoundTest, AKnockedBarrelRollsWhileItsBodyIsAwakeAndTouching) {
  CarSound* sound = MakeCar(CarSound::Mode::DriftRace);
  Collider* barrel = Obstacle("MetalBarrel", true);
  // The wall is given a body as well, so that only its material can keep it from rolling.
  Collider* wall = Obstacle("Concrete", true);
  Collision hit = Hit(barrel, 1);
  sound->OnCollisionEnter(hit);
  // Concrete is no barrel, whatever its body does.
  sound->OnCollisionEnter(Hit(wall, 1));
  sound->OnCollisionStay(Hit(wall, 1));
  EXPECT_FALSE(sound->Find(CarSound::METAL_BARREL_ROLLING_NAME)->IsPlaying());
  // A touching barrel whose body sleeps must stay silent; the same collision starts the sound once
  // the body is awake again.
  barrel->AttachedRigidbody()->Sleep();
  sound->OnCollisionStay(hit);
  EXPECT_FALSE(sound->Find(CarSound::METAL_BARREL_ROLLING_NAME)->IsPlaying());
  barrel->AttachedRigidbody()->WakeUp();
  sound->OnCollisionStay(hit);
  EXPECT_TRUE(sound->Find(CarSound::METAL_BARREL_ROLLING_NAME)->IsPlaying());
  // The sound is stopped by hand so that the last check can only see a new start. After the exit,
  // a further stay must not start it, though the body was not put back to sleep.
  sound->Find(CarSound::METAL_BARREL_ROLLING_NAME)->Stop();
  sound->OnCollisionExit(hit);
  sound->OnCollisionStay(hit);
  EXPECT_FALSE(sound->Find(CarSound::METAL_BARREL_ROLLING_NAME)->IsPlaying());
}

TEST_F(DriftCarSoundTest, AnUnknownMaterialIsLoggedWithTheObjectsPathAndPlaysNothing) {
  std::vector<std::string> lines;
  int id = LogSink::AddObserver([&](LogLevel, std::string_view text) {
    if (text.find("Sound not found") != std::string_view::npos) lines.emplace_back(text);
  });
  CarSound* sound = MakeCar(CarSound::Mode::DriftRace);
  sound->OnCollisionEnter(Hit(Obstacle("Ice"), 10));
  // A collider without a material is no surface at all.
  Collider* bare = Obstacle("Concrete");
  bare->SetMaterial(nullptr);
  sound->OnCollisionEnter(Hit(bare, 10));
  // The observer writes into a local vector, so it is removed before the first ASSERT, which would
  // leave the function on failure.
  LogSink::RemoveObserver(id);
  // Two collisions were reported but one line is expected: Ice is logged, the collider without a
  // material is not.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Sound not found: Track/Ice-1"), std::string::npos) << lines[0];
  EXPECT_TRUE(Playing(*sound).empty());
}

TEST_F(DriftCarSoundTest, OnlyThePlayersDriftCarWithSoundOnHearsImpacts) {
  CarSound* drag = MakeCar(CarSound::Mode::DragRace);
  CarSound* opponent = MakeCar(CarSound::Mode::DriftRace, true);
  EXPECT_FALSE(drag->Find("ConcreteHigh"));
  EXPECT_FALSE(opponent->Find("ConcreteHigh"));
  EXPECT_FALSE(opponent->Find(CarSound::METAL_BARREL_ROLLING_NAME));
  // These two cars have no impact sources, so the calls must simply pass without one.
  drag->OnCollisionEnter(Hit(Obstacle("Concrete"), 10));
  opponent->OnCollisionEnter(Hit(Obstacle("Concrete"), 10));
  CarSound* player = MakeCar(CarSound::Mode::DriftRace);
  // Sound is switched off after the car is built, so this covers the check made at the moment of
  // impact and not the one made in Init.
  Options::SetIsSoundEnabled(false);
  player->OnCollisionEnter(Hit(Obstacle("Concrete"), 10));
  EXPECT_TRUE(Playing(*player).empty());
}

}  // namespace

namespace {

// The physics world reports a real touch to the car's sound, with the impact's speed.
TEST_F(DriftCarSoundTest, ACarDrivenIntoAWallHearsItThroughThePhysicsWorld) {
  Ptr<PhysicsWorld> world = PhysicsWorld::Open();
  // Without gravity the car keeps its height and moves only by the velocity given below.
  world->SetGravity({0, 0, 0});
  CarSound* sound = MakeCar(CarSound::Mode::DriftRace);
  SceneObject* car = sound->GameObject();
  car->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  Rigidbody* body = car->AddComponent<Rigidbody>().get();
  Collider* wall = Obstacle("Concrete");
  wall->GameObject()->SetPosition({6, 0, 0});
  static_cast<BoxCollider*>(wall)->SetSize({1, 3, 10});
  world->Step(0.02f);
  body->SetVelocity({12, 0, 0});
  // The wall's near face is at 6 - 0.5 = 5.5 and the car's side at 1, a gap of 4.5 m. At 12 m/s a
  // step covers 0.24 m, so the touch comes after about 19 steps, well inside the 50 allowed. 12
  // m/s is over concrete's hard limit of 9.
  for (int i = 0; i < 50 && Playing(*sound).empty(); ++i) world->Step(0.02f);
  EXPECT_EQ(Playing(*sound), (std::vector<std::string>{"ConcreteHigh", "ConcreteBarrierHigh"}));
}

}  // namespace

namespace {

TEST_F(DriftCarSoundTest, MutingWhileMutedIsIgnored) {
  CarSound* sound = MakeCar(CarSound::Mode::DriftRace);
  sound->MuteSoundForSeconds(0.2f);
  for (int i = 0; i < 6; ++i) runtime.Frame();  // 0.1 s
  // If this call restarted the timer, the mute would last until 0.3 s. The check comes after 13
  // frames, about 0.217 s, when only the first call's mute has run out.
  sound->MuteSoundForSeconds(0.2f);
  for (int i = 0; i < 7; ++i) runtime.Frame();  // past the first call's 0.2 s
  EXPECT_FALSE(sound->IsMuted());
}

}  // namespace
