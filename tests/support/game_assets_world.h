// Tests over the game's own assets: the source tree's folder (or STREVO_SOURCE_DIR's), the
// generated cars, and a fresh offline world; the renderer stopped and the caches emptied after.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/cars/car_generator.h"
#include "engine/render/renderer.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "offline/offline_world_fixture.h"
#include "support/source_dir.h"

namespace testing_support {

class GameAssetsWorldTest : public offline_testing::OfflineWorldTest {
 protected:
  void SetUp() override {
    Resources::SetRoot(SourceDir() + "/assets");
    Resources::ClearCache();
    CarContent::Install();
    OfflineWorldTest::SetUp();
  }
  void TearDown() override {
    Renderer::Stop();
    OfflineWorldTest::TearDown();
    Resources::ClearCache();
  }
};

// The same with a runtime of the test's own, for scenes.
class GameAssetsSceneTest : public GameAssetsWorldTest {
 protected:
  Runtime runtime;
};

}  // namespace testing_support
