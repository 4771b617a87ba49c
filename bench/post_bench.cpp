// A post-processed frame on the offscreen driver (bloom-only chain, 640×360): a few lit boxes,
// with and without lens flares measured by the GPU visibility check and a planar reflection
// on the floor.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/injector.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "offscreen_gl.h"
#include "platform/preference_store.h"
#include "render/post/post_processor.h"
#include "render/reflection/planar_reflection.h"

namespace {

using bench_gl::Context;

// Builds one row's scene and renders it. The constructor changes state outside the object (screen
// size, preference store, options) and the destructor resets it, so two of these must not be alive
// at once. `main` and `quad` are borrowed from the tree under `root` and are valid only until that
// is destroyed.
struct PostScene {
  std::filesystem::path folder;
  Runtime runtime;
  Ptr<SceneObject> root;
  Camera* main = nullptr;
  Camera* quad = nullptr;

  PostScene(int flares, bool reflection) {
    // The process id keeps two benchmark runs at the same time from writing to one preferences
    // file.
    folder =
        std::filesystem::temp_directory_path() / ("strevo-post-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
    Options::SetQualityLevelIndex(1);
    // The environment variable, when set, wins over the path built into the binary.
    const char* source = std::getenv("STREVO_SOURCE_DIR");
    Resources::SetRoot(std::string(source ? source : STREVO_SOURCE_DIR) + "/assets");
    runtime.SetVirtualClock(true, 0);
    RenderTexture::SetScreen(0, 640, 360);
    root = SceneObject::Create("Scene");
    auto eye = SceneObject::Create("Main", root.get());
    eye->SetPosition({0, 1.5f, -8});
    main = eye->AddComponent<Camera>().get();
    quad = SceneObject::Create("Quad", root.get())->AddComponent<Camera>().get();
    // With an empty mask this camera draws none of the scene's objects, so the boxes are not drawn
    // a second time.
    quad->cullingMask = 0;
    SceneObject::Create("Sun", root.get())->AddComponent<Light>();
    Ptr<Mesh> mesh = bench_gl::Box(0);
    auto lit = New<Material>(Shader::Find("Strevo/Lit"));
    for (int i = 0; i < 20; ++i) {
      auto o = SceneObject::Create("Box", root.get());
      // Five columns by four rows: box 7 is column 2, row 1, so x = 2 * 3 - 6 = 0 and z = 4 + 1 *
      // 4 = 8.
      o->SetPosition({(i % 5) * 3.0f - 6, 0, 4.0f + (i / 5) * 4.0f});
      auto r = o->AddComponent<MeshRenderer>();
      r->mesh = mesh;
      r->material = lit;
    }
    for (int i = 0; i < flares; ++i) {
      auto o = SceneObject::Create("Lamp", root.get());
      // Four to a row: lamp 7 lands at x = 3, y = 1.8. At z = 2.5 they stand half a metre before
      // the first boxes' front faces (z = 3).
      o->SetPosition({(i % 4) * 2.0f - 3, 0.6f + (i / 4) * 1.2f, 2.5f});
      o->AddComponent<LensFlare>()->elements = {{0.0f, 0.15f, {1, 0.95f, 0.85f, 1}, false}};
    }
    if (reflection) {
      auto floor = SceneObject::Create("Floor", root.get());
      // Held inactive until the mesh, material and camera are set, so the reflection never becomes
      // active half configured.
      floor->SetActive(false);
      auto sheet = floor->AddComponent<MeshRenderer>();
      sheet->mesh = PlanarReflectionSurface::Rings({{{0, 0.003f, 1}, {12, 0.003f, 0}}}, 64);
      sheet->material = New<Material>(Shader::Find("Strevo/FloorReflection"));
      auto planar = floor->AddComponent<PlanarReflection>();
      planar->offsetY = 0;
      planar->reflectedCamera = main;
      floor->SetActive(true);
    }
    auto pp = SceneObject::Create("PostProcessor", root.get())->AddComponent<PostProcessor>();
    pp->Activate(main, quad, nullptr, false);
  }
  ~PostScene() {
    Destroy(root.get());
    // This frame runs before the resets below, so that work left over from the destruction still
    // finds the screen and preferences in place.
    runtime.Frame();
    RenderTexture::SetScreen(0, 0, 0);
    DependencyInjector::ClearCache();
    Options::ResetForTests();
    PlayerPrefs::Use(nullptr);
    // Comes last, after the store that works in this folder has been replaced.
    std::filesystem::remove_all(folder);
  }
  void Frame() {
    runtime.Frame();
    main->Render();
    quad->Render();
    // Waits until the GL commands are complete; otherwise the timing could cover little more than
    // their submission.
    glFinish();
  }
};

// Arguments: flares, reflection (0 or 1).
void BM_PostProcessedFrame(benchmark::State& state) {
  if (!Context()) {
    state.SkipWithError("no offscreen GL");
    // SkipWithError does not leave the function by itself.
    return;
  }
  Renderer::Start(Context(), false);
  PostScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (int i = 0; i < 5; ++i) scene.Frame();  // pictures, shaders and the first maps
  for (auto _ : state) scene.Frame();
  // The main camera's count for the last frame only, not a sum over the iterations.
  state.counters["draws"] = scene.main->LastDrawCount();
}

}  // namespace

// The four rows give a baseline, each feature alone and both together. Process time also counts
// the driver's worker threads, while real time decides how many iterations run.
BENCHMARK(BM_PostProcessedFrame)
    ->Args({0, 0})
    ->Args({8, 0})
    ->Args({0, 1})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
