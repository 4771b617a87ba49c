// Frames of the renderer on the offscreen driver: a small lit scene, the same scene culled
// and sorted without GL, and the 2D batcher.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/batch_2d.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "offscreen_gl.h"

namespace {

// Waits for the driver to finish, so the time counts the drawing and not only its queueing.
void WaitForGpu() {
  glFinish();
}

using bench_gl::Context;

// `count` lit boxes in rows before a camera drawing into a `size` square picture.
struct Scene {
  Runtime runtime;
  Ptr<Camera> camera;

  Scene(int count, int size, int samples) {
    runtime.SetVirtualClock(true, 0);
    camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    RenderTextureDescriptor d;
    d.width = d.height = size;
    d.depthBits = 24;
    d.samples = samples;
    camera->targetTexture = New<RenderTexture>(d);
    SceneObject::Create("Sun")->AddComponent<Light>();
    Ptr<Mesh> mesh = bench_gl::Box(-1);
    auto lit = New<Material>(Shader::Find("Strevo/Lit"));
    auto glass = New<Material>(Shader::Find("Strevo/UnlitTransparent"));
    for (int i = 0; i < count; ++i) {
      auto o = SceneObject::Create("Box");
      o->SetLocalPosition({(i % 10) * 3.0f - 13.5f, (i / 10 % 10) * 3.0f - 13.5f, 20.0f + i / 100});
      auto r = o->AddComponent<MeshRenderer>();
      r->mesh = mesh;
      r->material = i % 5 == 0 ? glass : lit;
    }
  }
  ~Scene() { runtime.NewScene("empty"); }
};

void BM_RenderLitScene(benchmark::State& state) {
  if (!Context()) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  Renderer::Start(Context(), false);
  Scene scene(static_cast<int>(state.range(0)), 256, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    scene.camera->Render();
    WaitForGpu();
  }
  state.counters["draws"] = scene.camera->LastDrawCount();
}

void BM_CullAndSortWithoutGl(benchmark::State& state) {
  Renderer::Start(nullptr, false);
  Scene scene(static_cast<int>(state.range(0)), 256, 1);
  for (auto _ : state) scene.camera->Render();
  state.counters["draws"] = scene.camera->LastDrawCount();
}

void BM_Batch2DQuads(benchmark::State& state) {
  if (!Context()) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  Renderer::Start(Context(), false);
  RenderTextureDescriptor d;
  d.width = 512;
  d.height = 512;
  auto target = New<RenderTexture>(d);
  Batch2D batch;
  const int quads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    batch.Begin(512, 512);
    for (int i = 0; i < quads; ++i) {
      batch.AddRect(nullptr, nullptr, static_cast<float>(i % 32) * 16,
                    static_cast<float>(i / 32 % 32) * 16, 14, 14, {200, 220, 255, 255});
    }
    RenderTexture::SetActive(target.get());
    batch.End();
    WaitForGpu();
  }
}

}  // namespace

BENCHMARK(BM_RenderLitScene)->Args({100, 1})->Args({100, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullAndSortWithoutGl)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Batch2DQuads)->Arg(1000)->Unit(benchmark::kMicrosecond);
