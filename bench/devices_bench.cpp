// Costs of the rigid-body step, the wheel rays and the sound update.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_ray_tracer.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

Ptr<SceneObject> Box(glm::vec3 position, glm::vec3 size, bool body) {
  auto object = SceneObject::Create("Box");
  object->SetPosition(position);
  object->AddComponent<BoxCollider>()->SetSize(size);
  if (body) object->AddComponent<Rigidbody>();
  return object;
}

// A pile of boxes resting on the ground: one fixed step.
void BM_PhysicsStepRestingBoxes(benchmark::State& state) {
  Runtime runtime;
  auto world = PhysicsWorld::Open();
  std::vector<Ptr<SceneObject>> objects{Box({0, -0.5f, 0}, {200, 1, 200}, false)};
  for (int i = 0; i < state.range(0); ++i)
    objects.push_back(
        Box({float(i % 10) * 1.5f, 0.5f + float(i / 10) * 1.01f, 0}, {1, 1, 1}, true));
  for (int i = 0; i < 200; ++i) world->Step(0.02f);
  for (auto _ : state) world->Step(0.02f);
}
BENCHMARK(BM_PhysicsStepRestingBoxes)->Arg(10)->Arg(100);

// Four wheel rays of a car against a track of many pieces.
void BM_WheelRays(benchmark::State& state) {
  Runtime runtime;
  auto world = PhysicsWorld::Open();
  std::vector<Ptr<SceneObject>> track;
  for (int i = 0; i < 400; ++i) track.push_back(Box({float(i) * 10, -0.5f, 0}, {10, 1, 20}, false));
  PhysicsRayTracer tracer;
  vehicle::TraceResult result;
  world->Sync();
  double x = 0;
  for (auto _ : state) {
    for (int wheel = 0; wheel < 4; ++wheel) {
      glm::dvec3 from(x + (wheel & 1) * 2.5, 0.5, (wheel & 2) ? 0.8 : -0.8);
      benchmark::DoNotOptimize(tracer.RayTrace(from, from - glm::dvec3(0, 1, 0), result));
    }
    x = x > 3900 ? 0 : x + 0.5;
  }
}
BENCHMARK(BM_WheelRays);

// One frame of sound for a race's worth of sources, without a device.
void BM_AudioUpdate(benchmark::State& state) {
  auto system = AudioSystem::Open({.silent = true});
  auto clip = AudioClip::Create("loop", 44100, 1, 44100);
  std::vector<Ptr<AudioSource>> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto source = New<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetSpatialBlend(1);
    source->SetPosition({float(i), 0, 10});
    source->SetVelocity({0, 0, -20});
    source->Play();
    sources.push_back(source);
  }
  for (auto _ : state) system->Update(1 / 60.f);
}
BENCHMARK(BM_AudioUpdate)->Arg(64);

}  // namespace
