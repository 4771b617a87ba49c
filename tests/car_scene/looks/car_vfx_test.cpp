// The car's effects controller: the flame chance from intake and forced-induction upgrades and
// the engine speed, bursts at up-shifts and when revving at the line, and collision sparks.
#include "car_scene/looks/car_vfx.h"

#include <gtest/gtest.h>

#include "car_scene/car_base.h"
#include "car_scene/physics/car_details_extension.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "render/vfx/car_vfx.h"
#include "wire/CarDetails.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarData.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace {

// A car whose readings the test sets.
class ScriptedCar : public CarBase {
  REFLECTED;

 public:
  float rpm = 900;
  int gear = 1;
  bool started = false;
  float Rpm() const override { return rpm; }
  int Gear() const override { return gear; }
  bool CarStarted() const override { return started; }

 protected:
  void InitSound(const Ptr<wire::CarDetails>&) override {}
};

}  // namespace

REFLECT(ScriptedCar, CarBase);

namespace {

Ptr<wire::CarDetails> FourGears() {
  vehicle::VehicleDesc desc;
  desc.gearbox.ratios = {3.2f, 2.1f, 1.5f, 1.1f};
  desc.engine.revLimiter = 7000;
  return CarDetailsExtension::ToCarDetails(desc);
}

// A player car with these plus points on installed upgrades, forced induction and intake in
// turn over the units.
Ptr<PlayerCar> WithUpgradePoints(std::initializer_list<int> points) {
  using Units = Map<wire::UpgradeUnit, int32_t>;
  using Bought = Map<wire::UpgradeUnit, Ptr<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>>;
  auto active = New<Map<wire::UpgradeCategory, Ptr<Units>>>();
  auto bought = New<Map<wire::UpgradeCategory, Ptr<Bought>>>();
  int slot = 0;
  for (int p : points) {
    const auto category =
        slot % 2 ? wire::UpgradeCategory::INTAKE : wire::UpgradeCategory::FORCED_INDUCTION;
    const auto unit = static_cast<wire::UpgradeUnit>(slot / 2);
    const int32_t id = 100 + slot++;
    auto upgrade = New<wire::PlayerCarUpgrade>();
    upgrade->SetPlusPoints(p);
    if (!active->Contains(category)) active->Set(category, New<Units>());
    active->At(category)->Set(unit, id);
    if (!bought->Contains(category)) bought->Set(category, New<Bought>());
    auto byId = New<Map<int32_t, Ptr<wire::PlayerCarUpgrade>>>();
    byId->Set(id, upgrade);
    bought->At(category)->Set(unit, byId);
  }
  auto record = New<wire::PlayerCar>();
  record->SetActiveUpgrades(active);
  record->SetPurchasedUpgrades(bought);
  auto data = New<wire::PlayerCarData>();
  data->SetPlayerCar(record);
  return New<PlayerCar>(data, New<Cars>());
}

struct Stage {
  Runtime runtime;
  Ptr<SceneObject> object = SceneObject::Create("Car");
  Ptr<ScriptedCar> car = object->AddComponent<ScriptedCar>();
  Ptr<VfxGearUp> exhaust;
  ParticleSystem* startFlame = nullptr;
  ParticleSystem* raceFlame = nullptr;
  Ptr<CarVfx> vfx;

  explicit Stage(const Ptr<PlayerCar>& player = nullptr) {
    runtime.SetVirtualClock(true, 1'000'000);
    auto point = SceneObject::Create("Exhaust", object.get());
    exhaust = point->AddComponent<VfxGearUp>();
    startFlame = Emitter(point.get(), "Pop");
    raceFlame = Emitter(point.get(), "Burst");
    exhaust->emittersOnStart = {"Pop"};
    exhaust->emittersInRace = {"Burst"};
    vfx = object->AddComponent<CarVfx>();
    vfx->Init(FourGears(), player);
  }
  static ParticleSystem* Emitter(SceneObject* parent, const char* name) {
    auto o = SceneObject::Create(name, parent);
    auto s = o->AddComponent<ParticleSystem>();
    s->Stop();
    return s.get();
  }
};

}  // namespace

TEST(CarVfx, TheChanceGrowsWithUpgradePointsAndEngineSpeed) {
  EXPECT_FLOAT_EQ(CarVfx::Proportion(10, 0, 20, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(CarVfx::Proportion(35, 0, 20, 0, 1), 1);
  EXPECT_FLOAT_EQ(CarVfx::Proportion(-3, 0, 20, 0, 1), 0);

  Stage opponent;  // no player car: always the full chance
  EXPECT_FLOAT_EQ(opponent.vfx->ExhaustFireProbability, 1);
  Stage bare(WithUpgradePoints({}));
  EXPECT_FLOAT_EQ(bare.vfx->ExhaustFireProbability, 0);
  Stage tuned(WithUpgradePoints({4, 3, 3}));  // ten points
  EXPECT_EQ(CarVfx::CalculateIntakeInductionUpgradePoints(*WithUpgradePoints({4, 3, 3})), 10);
  EXPECT_FLOAT_EQ(tuned.vfx->ExhaustFireProbability, 0.5f);

  const std::vector<float>& points = tuned.vfx->LaunchAndShiftPoints();
  ASSERT_EQ(points.size(), 4u);  // the launch and three shifts
  const float p = points[2];
  EXPECT_FLOAT_EQ(tuned.vfx->GetCurrentProbability(p, 2), 0.5f);
  EXPECT_FLOAT_EQ(tuned.vfx->GetCurrentProbability(p - 2000, 2), 0);
  EXPECT_FLOAT_EQ(tuned.vfx->GetCurrentProbability(p + 2500, 2), 1);
}

TEST(CarVfx, UpShiftsBurstOnceInTheirTimeAndRevvingAtTheLinePops) {
  Stage s;
  const std::vector<float> points = s.vfx->LaunchAndShiftPoints();
  // Revving past the launch point at the line: the start flames.
  s.car->rpm = points[0] + 2500;
  s.runtime.Frame();
  EXPECT_TRUE(s.vfx->Running());
  EXPECT_TRUE(s.startFlame->IsPlaying());
  EXPECT_FALSE(s.raceFlame->IsPlaying());
  for (int i = 0; i < 15; ++i) s.runtime.Frame();  // 0.25 s: the burst is over
  EXPECT_FALSE(s.vfx->Running());
  s.vfx->StopEffects();

  // Under way, a shift well above its point always flames (probability 1, factor 2).
  s.car->started = true;
  s.car->gear = 2;
  s.car->rpm = points[1] + 2500;
  s.runtime.Frame();
  EXPECT_TRUE(s.vfx->Running());
  EXPECT_TRUE(s.raceFlame->IsPlaying());
  s.vfx->StopEffects();
  EXPECT_FALSE(s.raceFlame->IsPlaying());
  EXPECT_FALSE(s.vfx->Running());

  // A second shift within 0.2 s of a burst shows nothing new.
  s.car->gear = 3;
  s.runtime.Frame();
  ASSERT_TRUE(s.vfx->Running());
  s.vfx->ExhaustPoints().front()->StopAllEmitters();
  s.car->gear = 4;  // past the last shift point anyway
  s.runtime.Frame();
  EXPECT_FALSE(s.raceFlame->IsPlaying());

  // Holding a gear never flames.
  s.vfx->StopEffects();
  for (int i = 0; i < 30; ++i) s.runtime.Frame();
  EXPECT_FALSE(s.raceFlame->IsPlaying());
}

TEST(CarVfx, ACarWithoutUpgradesNeverFlames) {
  Stage s(WithUpgradePoints({}));
  s.car->started = true;
  for (int gear = 2; gear <= 3; ++gear) {
    s.car->gear = gear;
    s.car->rpm = 9000;
    s.runtime.Frame();
    EXPECT_FALSE(s.vfx->Running());
  }
}

TEST(CarVfx, CollisionsThrowSparksByTheirImpulse) {
  Stage s;
  Collision hit;
  hit.impulse = {0, 150, 200};  // 250 N·s
  hit.contacts.push_back({{1, 0.5f, 2}});
  s.vfx->OnCollisionEnter(hit);  // no sparks: nothing happens
  auto sparksObject = SceneObject::Create("Sparks", s.object.get());
  auto sparks = sparksObject->AddComponent<ParticleSystem>();
  sparks->Stop();
  s.vfx->collisionSparks = sparks.get();
  s.vfx->OnCollisionEnter(hit);
  EXPECT_EQ(sparks->ParticleCount(), 2);
  EXPECT_EQ(sparksObject->Position(), glm::vec3(1, 0.5f, 2));
  const glm::vec3 forward = sparksObject->Rotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(forward.y, 1, 1e-5);
}
