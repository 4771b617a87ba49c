// The scenes that show cars outside a race (the garage, the paint shop, the dealer, the showroom
// and the lobby) set themselves up by the stored quality level when they load, whatever the last
// race left in the car shaders' globals.
#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "core/settings/options.h"
#include "engine/render/camera.h"
#include "engine/render/pass_switch.h"
#include "engine/render/shader.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/graphics_controller.h"
#include "ui/screens/ui_manager.h"

namespace {

class SceneGraphicsTest : public career_testing::OfflineLobbyTest {
 protected:
  void TearDown() override {
    Options::SetQualityLevelIndex(was_);
    OfflineLobbyTest::TearDown();
  }
  GraphicsController* Loaded(SceneName scene, const std::string& name) {
    Ui().LoadScene(scene);
    GraphicsController* found = nullptr;
    EXPECT_TRUE(Until([&] {
      Scene* active = runtime_.ActiveScene();
      if (!active || active->Name() != name || !Ui().IsInputEnabled()) return false;
      for (const Ptr<SceneObject>& root : active->Roots())
        if (auto* g = root->GetComponentInChildren<GraphicsController>(true)) found = g;
      return true;
    })) << name;
    return found;
  }
  int was_ = Options::QualityLevelIndex();
};

TEST_F(SceneGraphicsTest, TheCarScenesOutsideARaceTakeTheStoredQualityNotTheLastRaces) {
  struct Case {
    SceneName scene;
    const char* name;
  };
  for (int level : {0, 3}) {
    for (Case c : {Case{SceneName::Garage, "Garage"},
                   Case{SceneName::Customization, "Customization"}, Case{SceneName::Shop, "Shop"},
                   Case{SceneName::CarShowroom, "CarShowroom"}, Case{SceneName::Lobby, "Lobby"}}) {
      SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(level));
      Options::SetQualityLevelIndex(level);
      // What a race at the other level left behind.
      if (level == 0)
        Shader::EnableKeyword(GraphicsController::kHighQuality);
      else
        Shader::DisableKeyword(GraphicsController::kHighQuality);
      PassSwitch::SetOff(GraphicsController::kCarShellInsidePass, true);
      GraphicsController* graphics = Loaded(c.scene, c.name);
      ASSERT_TRUE(graphics);
      EXPECT_TRUE(graphics->Initialized());
      EXPECT_EQ(Shader::IsKeywordEnabled(GraphicsController::kHighQuality), level != 0);
      Ptr<Shader> paint = Shader::Find("Strevo/CarPaint");
      const int inside = paint->FindPass(GraphicsController::kCarShellInsidePass);
      ASSERT_GE(inside, 0);
      EXPECT_FALSE(PassSwitch::Skips(*paint, inside));
      ASSERT_TRUE(graphics->mainCamera);
      EXPECT_TRUE(graphics->mainCamera->Enabled());
      // At Low the scene draws at the level's own scale; above it, whole.
      EXPECT_FLOAT_EQ(graphics->mainCamera->renderScale, level == 0 ? 0.5f : 1.0f);
    }
  }
  Shader::DisableKeyword(GraphicsController::kHighQuality);
}

}  // namespace
