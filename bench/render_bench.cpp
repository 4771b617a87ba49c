// Frames of the renderer on the offscreen driver: a small lit scene, the same scene culled
// and sorted without GL, the 2D batcher, and the car paint filling the lowest level's picture
// with and without its high-quality variant.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/batch_2d.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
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

// Metallic car paint over the whole of a 640x360 picture, the lowest level's scene at 720
// lines; argument 1 draws with "HIGH_QUALITY", as every level above the lowest does. The
// processor time counts the raster threads too, where the paint's pixels are shaded.
void BM_CarPaintFill(benchmark::State& state) {
  if (!Context()) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  Renderer::Start(Context(), false);
  bool high = state.range(0) != 0;
  if (high)
    Shader::EnableKeyword("HIGH_QUALITY");
  else
    Shader::DisableKeyword("HIGH_QUALITY");
  Runtime runtime;
  runtime.SetVirtualClock(true, 0);
  auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
  RenderTextureDescriptor d;
  d.width = 640;
  d.height = 360;
  d.depthBits = 24;
  camera->targetTexture = New<RenderTexture>(d);
  auto paint = New<Material>(Shader::Find("Strevo/CarPaint"));
  paint->SetColor("_Color", {0.6f, 0.05f, 0.08f, 1});
  paint->SetVector("_Finish", {0.8f, 0.3f, 1, 0});
  paint->SetFloat("_Pattern", 1);
  // A box whose near face fills the picture, turned a little so that its reflection varies.
  auto box = SceneObject::Create("Body");
  box->SetLocalPosition({0, -1, 1.6f});
  box->SetLocalEuler({10, 20, 0});
  auto r = box->AddComponent<MeshRenderer>();
  r->mesh = bench_gl::Box(0);
  r->material = paint;
  for (auto _ : state) {
    camera->Render();
    WaitForGpu();
  }
  Shader::DisableKeyword("HIGH_QUALITY");
  runtime.NewScene("empty");
}
BENCHMARK(BM_CarPaintFill)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RenderLitScene)->Args({100, 1})->Args({100, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullAndSortWithoutGl)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Batch2DQuads)->Arg(1000)->Unit(benchmark::kMicrosecond);
