#pragma once
// Car and track tests over the game's own assets: a fresh preference store, resources read
// from the source tree with an empty cache, the car generator and the render layers in place,
// and a runtime whose clock only the test moves.

#include <cstdlib>
#include <string>

#include "content/cars/car_generator.h"
#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "render/render_layers.h"
#include "support/source_dir.h"

namespace car_scene_testing {

using testing_support::AssetsDir;

// The resources read from the source tree's assets, none of them cached yet.
inline void UseGameAssets() {
  Resources::SetRoot(AssetsDir());
  Resources::ClearCache();
}

}  // namespace car_scene_testing

class CarSceneFixture : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    car_scene_testing::UseGameAssets();
    CarContent::Install();
    RenderLayers::DefineAll();
  }
  void TearDown() override {
    // The services a test resolved belong to its runtime.
    DependencyInjector::ClearCache();
    Resources::ClearCache();
    PrefsTest::TearDown();
  }

  // A new empty scene on the virtual clock, with the game's sound on.
  void OpenScene(const std::string& name) {
    runtime.NewScene(name);
    runtime.SetVirtualClock(true);
    Options::SetIsSoundEnabled(true);
  }

  Runtime runtime;
};
