/*
 * Builds drag and garage cars through the car factory and compares what the scene shows with the
 * simulated vehicle underneath. Driving tests advance by hand: StartEngine, then
 * StartAcceleration, then for each tick an update that sets the controls and a step of the
 * factory's simulator that moves the vehicle. Values read between those two calls therefore show
 * new controls on an old pose. Other tests look at how a car is put together: its layers,
 * reflection model, tuning, nitro curve, surface grip and the components copied from its physics
 * template.
 */
#include "car_scene/car_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "car_scene/audio/car_rpm_interpolator.h"
#include "car_scene/audio/car_sound.h"
#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/car_scene_fixture.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/looks/car_model.h"
#include "car_scene/looks/car_reflection_model.h"
#include "car_scene/looks/car_vfx.h"
#include "car_scene/physics/car_physics_template.h"
#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "customization/car_customization_applier.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "player/config.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/SurfaceConfig.h"
#include "wire/SurfaceDetails.h"

namespace {

// Every error line written while it lives.
class ErrorLines {
 public:
  // The callback holds this object's address, so the object must stay where it was built. The
  // destructor removes the observer before the lines are destroyed.
  ErrorLines() {
    id_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Error) lines.emplace_back(text);
    });
  }
  ~ErrorLines() { LogSink::RemoveObserver(id_); }
  std::vector<std::string> lines;

 private:
  int id_;
};

class CarSceneTest : public CarSceneFixture {
 protected:
  // The factory is resolved anew for each test, once the base fixture is ready.
  void SetUp() override {
    CarSceneFixture::SetUp();
    factory = DependencyInjector::Resolve<CarFactory>();
  }
  Ptr<CarFactory> factory;
};

// The second argument is the ray's end point, not a direction. The hit lies at c = start.y /
// (start.y - end.y) along the ray and counts up to and including c = 1. From height 1 to -1, c is
// 0.5; from 1 to 2 it is -1, behind the start. A level ray would divide by zero and must report no
// hit.
TEST(FastRayTracer, MeetsTheGroundPlane) {
  FastRayTracer tracer;
  vehicle::TraceResult r;
  EXPECT_TRUE(tracer.RayTrace({0, 1, 0}, {0, -1, 0}, r));
  EXPECT_EQ(r.point, glm::dvec3(0, 0, 0));
  EXPECT_EQ(r.normal, glm::dvec3(0, 1, 0));
  EXPECT_FALSE(tracer.RayTrace({0, 1, 0}, {0, 2, 0}, r));    // c = -1
  EXPECT_FALSE(tracer.RayTrace({0, .5, 0}, {3, .5, 0}, r));  // level
  EXPECT_TRUE(tracer.RayTrace({2, 1, 3}, {4, 0, 5}, r));     // ends on the ground: c = 1
  EXPECT_EQ(r.point, glm::dvec3(4, 0, 5));
}

TEST_F(CarSceneTest, DefaultCarBuildsAsADragCarOnItsWheels) {
  ErrorLines errors;
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  ASSERT_TRUE(car);
  // The message after the check is evaluated only on failure, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
  EXPECT_EQ(car->GameObject()->Name(), "alfa_gt_v6");
  EXPECT_EQ(car->NumGears(), 6);
  // Built inactive, at rest in its start state, wheels on the ground plane.
  EXPECT_FALSE(car->PhysicsCarComponent->Enabled());
  for (int i = 0; i < 4; ++i) {
    const vehicle::WheelReading& w = car->Physics().Wheel(i);
    EXPECT_TRUE(w.traceHit) << i;
    // A wheel centre one radius above zero means that the tyre just touches the ground plane.
    EXPECT_NEAR(w.centre.y, w.radius, 0.03f) << i;
    ASSERT_TRUE(car->Geometry->GetWheel(i));
    // The drawn wheel and the simulated one must agree in size, or the tyre would appear to float
    // or sink.
    EXPECT_NEAR(car->Geometry->GetWheel(i)->Radius(), w.radius, 0.01f) << i;
  }
  EXPECT_EQ(car->GameObject()->Layer(), Layers::NameToLayer("PlayerCar"));
  EXPECT_EQ(car->GameObject()->Tag(), "CameraRigCameraCollider");
  // The front point lies midway between the front wheels.
  glm::vec3 fl = car->Geometry->WheelFrontLeft()->Locator()->Position();
  glm::vec3 fr = car->Geometry->WheelFrontRight()->Locator()->Position();
  glm::vec3 front = car->FrontLocator()->Position();
  EXPECT_NEAR(glm::distance(front, (fl + fr) * 0.5f), 0, 1e-3f);
}

TEST_F(CarSceneTest, ARaceCarCarriesItsFlamesAndHidesItsCrashSmokeUntilACrash) {
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  auto* vfx = car->GameObject()->GetComponent<CarVfx>();
  ASSERT_TRUE(vfx);
  EXPECT_EQ(vfx->ExhaustPoints().size(), car->Geometry->ExhaustFxLocators().size());
  EXPECT_FALSE(vfx->ExhaustPoints().empty());
  EXPECT_EQ(vfx->LaunchAndShiftPoints().size(), 6u);  // the launch and five shifts
  EXPECT_FLOAT_EQ(vfx->ExhaustFireProbability, 1);    // no player car
  ASSERT_TRUE(car->CrashSmoke.get());
  EXPECT_EQ(car->CrashSmoke->Parent(), car->Geometry->HoodFxLocator());
  EXPECT_FALSE(car->CrashSmoke->ActiveSelf());
  bool crashed = false;
  // Each listener is a pair of an owner and a callback. This assignment replaces the whole list.
  car->OnCrash = {{car.get(), [&crashed] { crashed = true; }}};
  // One call must do both things checked below: show the smoke and tell the listeners.
  car->Crash();
  EXPECT_TRUE(car->CrashSmoke->ActiveSelf());
  EXPECT_TRUE(crashed);
}

TEST_F(CarSceneTest, OpponentHasNoTriggerAndItsOwnLayer) {
  Ptr<CarDragRace> car = factory->Car()->SetOpponent(true)->Create<CarDragRace>();
  EXPECT_EQ(car->GameObject()->Layer(), Layers::NameToLayer("OpponentCar"));
  EXPECT_NE(car->GameObject()->Tag(), "CameraRigCameraCollider");
}

// The extra model needs both a wet surface and a quality level of at least 2. The cases take away
// one condition at a time, and the last has no surface at all.
TEST_F(CarSceneTest, OnAWetRoadFromHighUpARaceCarCarriesItsCheaperModelForTheReflection) {
  struct Case {
    int quality;
    std::optional<wire::Surface> surface;
    bool cheapModel;
  };
  for (const Case& c :
       {Case{3, wire::Surface::WET_ASPHALT, true}, Case{2, wire::Surface::WET_ASPHALT, true},
        Case{1, wire::Surface::WET_ASPHALT, false}, Case{3, wire::Surface::ASPHALT, false},
        Case{3, std::nullopt, false}}) {
    SCOPED_TRACE(c.quality);
    // The quality is set before the car is created, because the choice of models is made while it
    // is built.
    Options::SetQualityLevelIndex(c.quality);
    Ptr<CarDragRace> car = factory->Car()->WithSurface(c.surface)->Create<CarDragRace>();
    SceneObject* model = car->GameObject()->Find("ReflectionModel");
    ASSERT_EQ(model != nullptr, c.cheapModel);
    EXPECT_EQ(car->GameObject()->Layer(), RenderLayers::kPlayerCar);
    if (!model) continue;
    // Only the reflection's layer, the whole tree, and no geometry of its own.
    auto* reflection = model->GetComponent<CarReflectionModel>();
    ASSERT_TRUE(reflection);
    EXPECT_EQ(model->GetComponent<CarGeometry>(), nullptr);
    EXPECT_EQ(car->Geometry->BodyLocator()->Layer(), RenderLayers::kPlayerCar);
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
      EXPECT_EQ(r->GameObject()->Layer(), RenderLayers::kReflectionCar);
      // A shadow from this copy would fall on top of the one the real car casts.
      EXPECT_FALSE(r->castShadows);
    }
    // It rides with the car and has fewer vertices to draw.
    car->GameObject()->SetPosition({40, 0, 2});
    EXPECT_NEAR(glm::distance(model->Position(), glm::vec3(40, 0, 2)), 0, 1e-5f);
    ASSERT_FALSE(reflection->Pairs().empty());
    size_t cheap = 0, full = 0;
    // Each pair joins a renderer of the cheap model to the renderer of the car whose materials it
    // follows.
    for (const auto& [own, source] : reflection->Pairs()) {
      cheap += static_cast<size_t>(own->mesh->VertexCount());
      full += static_cast<size_t>(source->mesh->VertexCount());
    }
    EXPECT_LT(cheap, full);
    // Paint given to the car later reaches the model by the material's name.
    auto& [own, source] = reflection->Pairs().front();
    std::vector<Ptr<Material>> materials = source->Materials();
    // The copy is a different object from the material it replaces, so finding this very pointer
    // on the reflection shows that the new paint was handed over.
    Ptr<Material> painted = Material::CopyOf(*materials.front());
    materials.front() = painted;
    source->SetMaterials(materials);
    // Called directly, so the materials are passed on without running a frame.
    reflection->LateUpdate();
    std::vector<Ptr<Material>> worn = own->Materials();
    EXPECT_NE(std::find(worn.begin(), worn.end(), painted), worn.end());
    Destroy(car->GameObject());
  }
}

TEST_F(CarSceneTest, DragRunLaunchesShiftsAndStaysOnTheGround) {
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  car->SetStartPosition(10.0f, 2.0f);
  // The front stands on the line, plus where the simulated car rests from its own origin.
  EXPECT_NEAR(car->FrontX(), 10.0f + car->TrackPosition(), 1e-3f);
  EXPECT_NEAR(car->TrackPosition(), car->Physics().Position().x, 1e-6f);
  car->StartEngine();
  EXPECT_FALSE(car->CarStarted());
  car->UpdateAccelarationAndTractionControl(1);  // nothing before the launch
  EXPECT_FLOAT_EQ(car->Physics().Throttle(), 0);
  car->StartAcceleration();
  EXPECT_TRUE(car->CarStarted());
  int shifts = 0;
  // The tick limit ends the loop if the car never reaches sixth gear; the shift count then fails.
  for (int tick = 2; tick < 2000 && car->Gear() < 6; ++tick) {
    car->UpdateAccelarationAndTractionControl(tick);
    factory->Simulator().Step();
    vehicle::Vehicle& v = car->PhysicsCarComponent->Car();
    // The shift comes within 300 rpm of the limiter. Without the Shifting check, GearUp would be
    // called again on the following ticks while the same shift was still going on.
    if (!v.Shifting() && v.EngineRpm() > v.RevLimiter() - 300 && v.Gear() < v.NumGears()) {
      car->GearUp();
      ++shifts;
    }
  }
  // First to sixth gear takes five shifts.
  EXPECT_EQ(shifts, 5);
  EXPECT_GT(car->SpeedKMH(), 150.0f);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->Physics().Wheel(i).traceHit);
}

// A launch in a gear the clutch cannot take up arms the stall: once the clutch has stayed open
// for 40 ticks the engine stops. A shift in between disarms it, and a car that may not stall
// never arms it.
TEST_F(CarSceneTest, AClutchLeftOpenInAHighGearStopsTheEngineAfterFortyTicks) {
  struct Case {
    const char* name;
    bool shiftOnceArmed, noShutdown;
  };
  for (Case c : {Case{"stalls", false, false}, Case{"shift disarms", true, false},
                 Case{"may not stall", false, true}}) {
    SCOPED_TRACE(c.name);
    Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
    car->SetStartPosition(10.0f, 2.0f);
    car->NoEngineShutdown = c.noShutdown;
    car->StartEngine();
    car->StartAcceleration();
    vehicle::Vehicle& v = car->PhysicsCarComponent->Car();
    // The gear is forced after the launch, so the car tries to pull away in fourth.
    v.SetGear(4);
    int armedAt = 0, stoppedAt = 0, disarmedAt = 0;
    for (int tick = 2; tick < 200 && !stoppedAt; ++tick) {
      car->UpdateAccelarationAndTractionControl(tick);
      // A shutdown time of 0 means that the stall is not armed.
      if (!armedAt && car->ForceEngineShutdownTime() != 0) {
        armedAt = tick;
        EXPECT_EQ(car->ForceEngineShutdownTime(), tick + 40);
        if (c.shiftOnceArmed) car->GearUp();
      } else if (armedAt && !disarmedAt && car->ForceEngineShutdownTime() == 0) {
        disarmedAt = tick;
      }
      // The engine is looked at after the update and before the step, and the expected tick counts
      // depend on this place in the loop.
      if (!v.EngineRunning()) stoppedAt = tick;
      factory->Simulator().Step();
    }
    if (c.noShutdown) {
      EXPECT_EQ(armedAt, 0);
      EXPECT_EQ(stoppedAt, 0);
    } else if (c.shiftOnceArmed) {
      ASSERT_GT(armedAt, 0);
      EXPECT_EQ(disarmedAt, armedAt + 1);
    } else {
      ASSERT_GT(armedAt, 0);
      // Armed at tick 10, the shutdown time is 50, and the engine is first seen stopped after the
      // update of tick 51.
      EXPECT_EQ(stoppedAt, armedAt + 41);
      // The time is cleared once it has been used, so the stall is no longer armed.
      EXPECT_EQ(car->ForceEngineShutdownTime(), 0);
    }
    Destroy(car->GameObject());
  }
}

// The first controlled tick takes the front wheel's height; a front lifted to more than 1/0.6
// of it cuts the throttle by the ratio over 0.8, a lower lift cuts nothing.
TEST_F(CarSceneTest, AFrontLiftedPastItsStartHeightCutsTheThrottle) {
  // With lift 1.0 the front wheel's ray starts at about twice its first height, so the ratio is
  // near 0.5 and the throttle near 0.5 / 0.8 = 0.625. With lift 0.4 the ratio is about 1 / 1.4 =
  // 0.71, which is above 0.6 and leaves the throttle full.
  for (double lift : {1.0, 0.4}) {
    SCOPED_TRACE(lift);
    Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
    car->SetStartPosition(10.0f, 2.0f);
    car->StartEngine();
    car->StartAcceleration();
    vehicle::Vehicle& v = car->PhysicsCarComponent->Car();
    car->UpdateAccelarationAndTractionControl(2);
    const double base = car->WheelBaseY();
    ASSERT_GT(base, 0);
    EXPECT_DOUBLE_EQ(base, v.Wheel(0).traceStart.y);
    // The front comes up: the ray starts higher at the next step.
    v.SetPose(v.Position() + glm::vec3(0, static_cast<float>(base * lift), 0), v.Rotation());
    factory->Simulator().Step();
    // The ratio is read after the step and before the update, so it is the same one the update
    // works with.
    const double ratio = base / v.Wheel(0).traceStart.y;
    car->UpdateAccelarationAndTractionControl(3);
    if (ratio < 0.6) {
      EXPECT_NEAR(v.Throttle(), ratio / 0.8, 1e-6);
    } else {
      EXPECT_FLOAT_EQ(v.Throttle(), 1);
    }
    // Makes sure that each lift really took its intended branch above; otherwise both cases could
    // pass by the same one.
    EXPECT_EQ(ratio < 0.6, lift == 1.0);
    Destroy(car->GameObject());
  }
}

// The details handed in may serve other cars too, so tuning must be written to the assembly's own
// copy. The test reads the limiter in three places: the original, the assembly's details and the
// simulated car.
TEST_F(CarSceneTest, GearboxTuningChangesOnlyTheBuiltCopy) {
  auto tuning = New<wire::GearboxTuning>();
  tuning->SetOverRevLimiter(6500);
  tuning->SetFinalDrive(4200);
  auto gears = New<List<int32_t>>();
  for (int g : {3400, 2100, 1500, 1150, 950, 800}) gears->Add(g);
  tuning->SetGears(gears);
  Ptr<CarFactory::CarAssembly> assembly = factory->Car();
  Ptr<CarPhysicsTemplate> stock = factory->LoadPhysics("", "alfa_gt_v6");
  auto details = stock->Details();
  // Remembered before the build, because a change to the shared details would also change what a
  // later read returns.
  int16_t before = details->RevLimiter();
  Ptr<CarDragRace> car =
      assembly->WithPhysicsDetails(details)->WithGearboxTuning(tuning)->Create<CarDragRace>();
  EXPECT_EQ(details->RevLimiter(), before);
  EXPECT_EQ(assembly->Details()->RevLimiter(), 6500);
  EXPECT_FLOAT_EQ(car->Physics().RevLimiter(), 6500);
}

TEST_F(CarSceneTest, NitroSwapsTheTorqueCurveAndBack) {
  Ptr<CarPhysicsTemplate> stock = factory->LoadPhysics("", "alfa_gt_v6");
  auto details = stock->Details();
  details->SetNitroTorqueBonus(120);
  details->SetNitroDurationInMillis(2500);
  Ptr<CarDragRace> car = factory->Car()->WithPhysicsDetails(details)->Create<CarDragRace>();
  // The duration is given in milliseconds and read back in seconds.
  EXPECT_FLOAT_EQ(car->NitroTime(), 2.5f);
  // The two curves must match in length, since turning nitro on and off puts one in the place of
  // the other.
  ASSERT_EQ(car->NitroCurve.size(), car->NitroCurveBackup.size());
  float stock3000 = car->Physics().Dyno(3000).torque;
  car->ApplyNitro(true);
  EXPECT_TRUE(car->IsNitroActive());
  // The bonus is added to the torque at a given rpm, with 1 allowed for reading between the
  // curve's points.
  EXPECT_NEAR(car->Physics().Dyno(3000).torque, stock3000 + 120, 1.0f);
  car->ApplyNitro(false);
  EXPECT_FALSE(car->IsNitroActive());
  // Switching off must bring back the stock value itself, with no trace of the bonus left by the
  // swap.
  EXPECT_FLOAT_EQ(car->Physics().Dyno(3000).torque, stock3000);

  // Without a bonus in its details a car gets no nitro curve and no nitro time.
  Ptr<CarDragRace> plain = factory->Car()->Create<CarDragRace>();
  EXPECT_TRUE(plain->NitroCurve.empty());
  EXPECT_FLOAT_EQ(plain->NitroTime(), 0);
}

}  // namespace

namespace {

TEST_F(CarSceneTest, EveryListedCarBuildsOnItsWheels) {
  // One collector spans the whole loop, so the check at the end covers every car, and its message
  // shows the first error met.
  ErrorLines errors;
  auto stockCars = New<Cars>();
  int id = 1;
  for (const std::string& name : CarContent::CarNames()) {
    SCOPED_TRACE(name);
    auto record = New<wire::Car>();
    record->SetId(id++);
    // The asset name alone leads the factory to the car's model and physics; the id only has to
    // differ from car to car.
    record->SetAssetName(name);
    auto car = New<Cars::Car>(record);
    Ptr<CarDragRace> drag = factory->Car()->For(car)->Create<CarDragRace>();
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->GameObject()->Name(), name);
    for (int i = 0; i < 4; ++i) {
      const vehicle::WheelReading& w = drag->Physics().Wheel(i);
      EXPECT_TRUE(w.traceHit);
      // The tolerance is 5 cm here, wider than the 3 cm asked of the default car, as it must hold
      // for all the listed shapes.
      EXPECT_NEAR(w.centre.y, w.radius, 0.05f) << i;
    }
    // The same car is built a second time as a garage car, which must also come to rest on its
    // wheels.
    Ptr<CarGarage> garage = factory->Car()->For(car)->Create<CarGarage>();
    ASSERT_TRUE(garage);
    for (int i = 0; i < 4; ++i) {
      const vehicle::WheelReading& w = garage->PhysicsCarComponent->Car().Wheel(i);
      EXPECT_TRUE(w.traceHit);
      EXPECT_NEAR(w.centre.y, w.radius, 0.05f) << i;
    }
    Destroy(garage->GameObject());
    Ptr<CarModel> model = Resources::Load<CarModel>("Cars/" + name + "/" + name);
    ASSERT_TRUE(model);
    // An upper limit on the triangles of a full model, so that no listed car becomes too heavy to
    // draw.
    EXPECT_LE(model->triangles, 25000);
    Destroy(drag->GameObject());
    // Running a frame lets the destroyed cars go before the next one is built, so they do not pile
    // up over the whole list.
    runtime.Frame();
  }
  EXPECT_EQ(CarContent::CarNames().size(), 211u);  // the catalogue and the offline test car
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

}  // namespace

namespace {

TEST_F(CarSceneTest, RaceCarsAtLowQualityTakeTheCheaperModel) {
  Ptr<CarModel> full = Resources::Load<CarModel>("Cars/alfa_gt_v6/alfa_gt_v6");
  Ptr<CarModel> cheap = Resources::Load<CarModel>("Cars/alfa_gt_v6/alfa_gt_v6_lod");
  ASSERT_TRUE(full && cheap);
  // The cheaper model must have less than two thirds of the full one's triangles; a smaller saving
  // fails.
  EXPECT_LT(cheap->triangles, full->triangles * 2 / 3);
  // A known car with an unknown model name and an unknown car both load as null.
  EXPECT_FALSE(Resources::Load<CarModel>("Cars/alfa_gt_v6/other"));
  EXPECT_FALSE(Resources::Load<CarModel>("Cars/no_such_car/no_such_car"));
}

}  // namespace

namespace {

TEST_F(CarSceneTest, GarageCarStandsOnItsBrakesAndLeansWhenRevved) {
  Ptr<CarPhysicsTemplate> stock = factory->LoadPhysics("", "alfa_gt_v6");
  auto details = stock->Details();
  Ptr<CarGarage> car = factory->Car()->WithPhysicsDetails(details)->Create<CarGarage>();
  vehicle::Vehicle& v = car->PhysicsCarComponent->Car();
  EXPECT_FALSE(car->PhysicsCarComponent->Enabled());
  EXPECT_FLOAT_EQ(v.Brake(), 1);
  EXPECT_FLOAT_EQ(v.Handbrake(), 1);
  EXPECT_FALSE(v.Ignition());
  // The wheels are turned for show as soon as the car is built, before its physics is enabled.
  EXPECT_GT(v.SteerAngleDegrees(), 1.0f);  // front wheels turned
  // Enabling physics hands the body over to the simulation, and disabling it at the end of the
  // test must make the body kinematic again.
  car->EnablePhysics(true);
  EXPECT_FALSE(car->Body->IsKinematic());
  car->StartEngine();
  EXPECT_TRUE(v.Ignition());
  // The balance at rest, against which every lean below is measured.
  float front = v.Desc().weight.frontPercent;
  car->SetAccelerate(1);
  // 300 N·m at a full pedal: the balance moves back by 300 / 120 = 2.5 points.
  EXPECT_NEAR(v.Desc().weight.frontPercent, front - 2.5f, 1e-3f);
  car->SetAccelerate(0.25);
  // By the same rule a quarter pedal would move the balance by only 0.25 * 2.5 = 0.625 points, so
  // the minimum of 2 points applies.
  EXPECT_NEAR(v.Desc().weight.frontPercent, front - 2.0f, 1e-3f);  // the least drop
  car->SetAccelerate(0);
  // Letting go returns exactly to the start value: each lean is taken from the resting balance and
  // does not add to the one before.
  EXPECT_FLOAT_EQ(v.Desc().weight.frontPercent, front);
  car->StopEngine();
  EXPECT_FALSE(v.Ignition());

  // Physics without a rev limiter: the pedal still gives a finite throttle.
  vehicle::VehicleDesc noLimiter = v.Desc();
  // This changes a local copy; the vehicle sees the zero limiter only through SetDesc on the next
  // line.
  noLimiter.engine.revLimiter = 0;
  v.SetDesc(noLimiter);
  car->StartEngine();
  car->SetAccelerate(1);
  // A division by a limiter of zero would give infinity or NaN here, which the simulation would
  // then carry on into everything it computes.
  EXPECT_TRUE(std::isfinite(v.Throttle()));
  EXPECT_FLOAT_EQ(v.Throttle(), 0.3f);
  car->StopEngine();
  car->EnablePhysics(false);
  EXPECT_TRUE(car->Body->IsKinematic());
  EXPECT_FALSE(car->PhysicsCarComponent->Enabled());
}

}  // namespace

namespace {

// A base class with one reflected field, so that the copy test can tell inherited fields from
// declared ones.
class CopyProbeBase : public Component {
  REFLECTED;

 public:
  int inherited = 0;
};

// Holds one field of each kind the copy treats differently. The field m_cache is registered like
// speed and target, yet the copy is expected to leave it at its default.
class CopyProbe : public CopyProbeBase {
  REFLECTED;

 public:
  float speed = 0;
  int m_cache = 0;
  Ref<SceneObject> target;
};

}  // namespace

// The registrations name the parent of each class, which is how a field of CopyProbeBase is known
// to belong to the base and not to CopyProbe.
REFLECT(CopyProbeBase, Component, FIELD(inherited));
REFLECT(CopyProbe, CopyProbeBase, FIELD(speed), FIELD(m_cache), FIELD(target));

namespace {

TEST_F(CarSceneTest, ACopiedComponentTakesOnlyTheFieldsItsOwnClassDeclares) {
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  Ptr<SceneObject> source = SceneObject::Create("Source");
  Ptr<CopyProbe> from = source->AddComponent<CopyProbe>();
  // Each field gets a value other than its default, so a field that was copied can be told from
  // one left alone.
  from->inherited = 3, from->speed = 2.5f, from->m_cache = 7, from->target = source.get();
  // CopyComponent adds a new component to the car's own object and returns it; the source stays
  // where it was.
  CopyProbe* to = car->CopyComponent(*from);
  ASSERT_TRUE(to);
  EXPECT_EQ(to->GameObject(), car->GameObject());
  EXPECT_FLOAT_EQ(to->speed, 2.5f);
  EXPECT_EQ(to->target.get(), source.get());  // shared, not cloned
  EXPECT_EQ(to->m_cache, 0);
  EXPECT_EQ(to->inherited, 0);
}

TEST_F(CarSceneTest, TheSoundAndRpmSmootherAreCopiedFromTheTemplateWhoseCopyThenGoes) {
  Ptr<CarPhysicsTemplate> physics = factory->LoadPhysics("", CarFactory::kDefaultCar);
  ASSERT_TRUE(physics);
  // Counted after the template is loaded and before the car is built, so the difference at the end
  // is only what building the car added.
  size_t roots = runtime.ActiveScene()->Roots().size();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  ASSERT_TRUE(car->Sound.get() && car->RpmInterpolator.get());
  EXPECT_EQ(car->Sound->GameObject(), car->GameObject());
  // An electric car has no cylinders to sound, so its sound component gets 0 whatever the template
  // lists.
  EXPECT_EQ(car->Sound->cylinders, physics->electric ? 0 : physics->cylinders);
  EXPECT_FLOAT_EQ(car->RpmInterpolator->_speed, physics->rpmSmoothing);
  EXPECT_TRUE(car->CustomizationApplier.get());
  // The template's copy is gone only after a frame has run; counting the roots earlier could still
  // include it.
  runtime.Frame();
  // The car is the one new root: the template's copy was destroyed.
  EXPECT_EQ(runtime.ActiveScene()->Roots().size(), roots + 1);
  // The rear-right tyre stood on the ground when the car was placed.
  Wheel* rr = car->Geometry->WheelRearRight();
  ASSERT_TRUE(rr);
  // The result is the height error of the tyre's lowest point, so nearly zero means that the car
  // was set down neither floating nor sunk.
  EXPECT_NEAR(CarBase::CalculateInitPositionY(*rr), 0, 0.05f);
}

}  // namespace

namespace {

TEST_F(CarSceneTest, TheRoadSurfaceGripComesFromTheConfigurationWhenItHasOne) {
  // A new Settings object takes the place of the shared one, so the configuration changed below
  // belongs to this test alone.
  DependencyInjector::ReplaceComponent<Settings>(New<Settings>());
  ::Config& config = *DependencyInjector::Resolve<Settings>()->Config();
  auto wet = New<wire::SurfaceDetails>();
  wet->SetSurface(wire::Surface::WET_ASPHALT);
  // Both grip values are whole thousandths: 800 becomes 0.8 and 70 becomes 0.07 in the simulated
  // car.
  wet->SetFrictionMultiplier(800);
  wet->SetWheelRollFriction(70);
  auto surfaces = New<wire::SurfaceConfig>();
  surfaces->SetSurfaces(New<Map<wire::Surface, Ptr<wire::SurfaceDetails>>>());
  surfaces->Surfaces()->Set(wire::Surface::WET_ASPHALT, wet);
  config.SetSurfaceConfigDebug(surfaces);
  EXPECT_EQ(config.GetSurfaceDetails(wire::Surface::WET_ASPHALT), wet);
  // A surface that is not listed and no surface at all both give null, which the factory must
  // accept.
  EXPECT_FALSE(config.GetSurfaceDetails(wire::Surface::ASPHALT));
  EXPECT_FALSE(config.GetSurfaceDetails(std::nullopt));

  Ptr<CarDragRace> standardCar = factory->Car()->Create<CarDragRace>();
  // Taken by value from a car built without a surface, as the measure for the dry car below.
  const vehicle::SurfaceMaterial standard = standardCar->Physics().Surface();
  Ptr<CarDragRace> wetCar =
      factory->Car()->WithSurface(wire::Surface::WET_ASPHALT)->Create<CarDragRace>();
  EXPECT_FLOAT_EQ(wetCar->Physics().Surface().frictionMultiplier, 0.8f);
  EXPECT_FLOAT_EQ(wetCar->Physics().Surface().wheelRollFriction, 0.07f);
  // A surface the configuration does not know keeps the standard grip.
  Ptr<CarDragRace> dry = factory->Car()->WithSurface(wire::Surface::ASPHALT)->Create<CarDragRace>();
  EXPECT_FLOAT_EQ(dry->Physics().Surface().frictionMultiplier, standard.frictionMultiplier);
  // The cars are destroyed at once, without waiting for a frame, so that none is left when the
  // injector's cache is cleared.
  for (CarBase* car : {static_cast<CarBase*>(standardCar.get()),
                       static_cast<CarBase*>(wetCar.get()), static_cast<CarBase*>(dry.get())})
    DestroyImmediate(car->GameObject());
  // Drops the replaced Settings, so that later tests do not inherit this surface configuration.
  DependencyInjector::ClearCache();
}

}  // namespace
