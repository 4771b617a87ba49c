// Customization: dressing a garage car with six decals and an underglow, the paint map drawn on
// the GPU of an offscreen context and read back into the car's texture; and the redraw of one
// frame of a decal drag on the customization scene's car (the moved layer over its caches).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "car_scene/car_factory.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/physics/car_physics_template.h"
#include "content/cars/car_generator.h"
#include "core/extensions/base_types_extensions.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "customization/car_customization_applier.h"
#include "customization/car_customization_applier_editable.h"
#include "customization/decal_library.h"
#include "customization/decal_map_builder.h"
#include "engine/render/renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/settings.h"
#include "render/quality_settings.h"
#include "wire/CustomizationAsset.h"
#include "wire/Customizations.h"
#include "wire/DecalLayer.h"
#include "wire/Underglow.h"

namespace {

// Times ApplyAll alone: the car, the catalogue and the layers are made once before the loop, and
// each pass applies the same data to the same car. The benchmark's argument is the paint map size.
void BM_DressCarWithDecals(benchmark::State& state) {
  // The process id keeps runs going on at the same time out of each other's files.
  auto folder = std::filesystem::temp_directory_path() /
                ("strevo-customization-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "cache");
  PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
  platform::SetCurrentFolders({folder, folder / "cache"});
  const char* source = std::getenv("STREVO_SOURCE_DIR");
  Resources::SetRoot(std::string(source ? source : STREVO_SOURCE_DIR) + "/assets");
  CarContent::Install();
  {
    // The inner scope ends the runtime before the preferences are detached and the folder is
    // removed below.
    Runtime runtime;
    // A tiny capture shows whether the machine can render at all; without a context the bench is
    // reported as skipped rather than timed.
    if (!Renderer::Capture(4, 4)) {
      state.SkipWithError("no GL context");
      return;
    }
    // Set before the car is created and dressed, so the first paint map already has the size under
    // test.
    DependencyInjector::Resolve<GPUQualitySettings>()->PaintMapSize =
        static_cast<int>(state.range(0));
    auto settings = DependencyInjector::Resolve<Settings>();
    auto library = DependencyInjector::Resolve<DecalLibrary>();
    auto catalogue = New<wire::Customizations>();
    auto keys = New<List<int32_t>>();
    // Each decal of the library is registered with the settings as an asset. The catalogue is
    // given the keys that the registration returns, not the decal ids themselves.
    for (const auto& [id, name] : library->DecalsById()) {
      auto asset = New<wire::CustomizationAsset>();
      asset->SetId(id);
      keys->Add(settings->AddCarCustomizationAsset(asset));
    }
    catalogue->SetDecalIds(keys);
    CarCustomizationData data(nullptr, catalogue);
    // Counts on across the views, so no two layers share an id: the first view gets layers 1 and
    // 2, the second 3 and 4.
    int layerId = 0;
    for (auto& view : data.Decals) {
      for (int decalId : {1, 7}) {
        auto layer = New<wire::DecalLayer>();
        layer->SetId(++layerId);
        layer->SetDecalId(decalId);
        layer->SetX(500);
        layer->SetY(400);
        layer->SetScale(600);
        layer->SetColor(BaseTypesExtensions::ColorToInt({1, 0.4f, 0, 1}));
        view->Layers->Add(layer);
      }
    }
    data.Underglow = New<wire::Underglow>();
    data.Underglow->SetColor(0xff8800);
    auto factory = DependencyInjector::Resolve<CarFactory>();
    Ptr<CarPhysicsTemplate> physics = factory->LoadPhysics("", "alfa_gt_v6");
    Ptr<CarGarage> car =
        factory->Car()->WithPhysicsDetails(physics->Details())->Create<CarGarage>();
    auto* applier = car->GameObject()->GetComponent<CarCustomizationApplier>();
    // The data does not change between passes, so the passes differ only in what the applier
    // itself keeps.
    for (auto _ : state) applier->ApplyAll(data);
    // The car goes first, then the services and the cached resources, and the renderer stops last,
    // so that all of them are released while it still runs.
    DestroyImmediate(car->GameObject());
    DependencyInjector::ClearCache();
    Resources::ClearCache();
    Renderer::Stop();
  }
  PlayerPrefs::Use(nullptr);
  std::filesystem::remove_all(folder);
}
// The iteration count is fixed, so both map sizes are averaged over the same 20 dressings.
BENCHMARK(BM_DressCarWithDecals)
    ->Arg(1024)
    ->Arg(2048)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// One frame of a decal drag: the layer moves and the editable applier redraws it over the
// layers cached below and above it, at the paint map size of the quality level.
void BM_DecalDragFrame(benchmark::State& state) {
  // Arguments: 0 is the paint map size, 1 and 2 are the width and height of the captured frame,
  // and 3 picks the redraw: 0 for none, 1 through the applier, 2 straight through the map builder.
  auto folder = std::filesystem::temp_directory_path() /
                ("strevo-decal-drag-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "cache");
  PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
  platform::SetCurrentFolders({folder, folder / "cache"});
  const char* source = std::getenv("STREVO_SOURCE_DIR");
  Resources::SetRoot(std::string(source ? source : STREVO_SOURCE_DIR) + "/assets");
  CarContent::Install();
  {
    Runtime runtime;
    if (!Renderer::Capture(4, 4)) {
      state.SkipWithError("no GL context");
      return;
    }
    DependencyInjector::Resolve<GPUQualitySettings>()->PaintMapSize =
        static_cast<int>(state.range(0));
    auto settings = DependencyInjector::Resolve<Settings>();
    auto library = DependencyInjector::Resolve<DecalLibrary>();
    auto catalogue = New<wire::Customizations>();
    auto keys = New<List<int32_t>>();
    for (const auto& [id, name] : library->DecalsById()) {
      auto asset = New<wire::CustomizationAsset>();
      asset->SetId(id);
      keys->Add(settings->AddCarCustomizationAsset(asset));
    }
    catalogue->SetDecalIds(keys);
    CarCustomizationData data(nullptr, catalogue);
    // A reference into data, so the layers added here are the ones the applier draws later.
    auto& right = data.Decals[static_cast<size_t>(wire::DecalView::RIGHT)];
    int layerId = 0;
    for (int decalId : {1, 7, 3}) {
      auto layer = New<wire::DecalLayer>();
      layer->SetId(++layerId);
      layer->SetDecalId(decalId);
      // The id has already been raised for this layer, so the three sit at x 500, 600 and 700.
      layer->SetX(400 + 100 * layerId);
      layer->SetY(400);
      layer->SetScale(500);
      right->Layers->Add(layer);
    }
    auto factory = DependencyInjector::Resolve<CarFactory>();
    Ptr<CarPhysicsTemplate> physics = factory->LoadPhysics("", "alfa_gt_v6");
    Ptr<CarGarageCustomization> car =
        factory->Car()->WithPhysicsDetails(physics->Details())->Create<CarGarageCustomization>();
    CarCustomizationApplierEditable* applier = car->CustomizationApplierEditable.get();
    // The order matters: the whole car is dressed first, then the edit begins, and only then are
    // the layers around index 1 cached. With three layers, index 1 has one below it and one above,
    // so both caches have something in them.
    applier->ApplyAll(data);
    applier->BeginDecalEdit();
    applier->CacheDecalLayers(data, wire::DecalView::RIGHT, 1);
    // Shares the layer that data holds, so moving it here is seen by the redraw without handing
    // data over again.
    const Ptr<wire::DecalLayer> dragged = (*right->Layers)[1];
    int step = 0;
    // True for modes 1 and 2, though mode 2 is taken by its own branch first; mode 0 still moves
    // the layer but leaves the paint map as it was.
    const bool redraw = state.range(3) != 0;
    for (auto _ : state) {
      // The layer is somewhere new in each pass: x is 301, 302 and so on, 360 after the 60 passes
      // registered below. At step 400 it would return to 300, which keeps x within 300 to 699 for
      // longer runs.
      dragged->SetX(300 + (++step % 400));
      // Draws the moved layer into the applier's paint map without going through ApplyDecalLayer,
      // so comparing it with mode 1 at the same sizes shows what the applier's path costs. The
      // lookup of the builder is inside the timed part.
      if (state.range(3) == 2)
        DependencyInjector::Resolve<DecalMapBuilder>()->DrawLayer(applier->PaintMap().get(), data,
                                                                  wire::DecalView::RIGHT, 1);
      else if (redraw)
        applier->ApplyDecalLayer(data, wire::DecalView::RIGHT, 1);
      // A frame read back at the window's size: the GPU has done the redraw when it returns.
      benchmark::DoNotOptimize(
          Renderer::Capture(static_cast<int>(state.range(1)), static_cast<int>(state.range(2))));
    }
    // The edit begun before the loop is ended while the car and its applier still exist; the
    // applier is a raw pointer held by the car, so it must not be used after the next line.
    applier->EndDecalEdit();
    DestroyImmediate(car->GameObject());
    DependencyInjector::ClearCache();
    Resources::ClearCache();
    Renderer::Stop();
  }
  PlayerPrefs::Use(nullptr);
  std::filesystem::remove_all(folder);
}
// Paint map size of Low and High, with a 1280x720 frame, and with a 4x4 one that leaves the
// redraw alone; the last argument 0 times the frame's read-back without the redraw.
BENCHMARK(BM_DecalDragFrame)
    ->Args({1024, 1280, 720, 1})
    ->Args({1024, 4, 4, 1})
    ->Args({1024, 4, 4, 0})
    ->Args({1024, 4, 4, 2})
    ->Args({2048, 4, 4, 1})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
