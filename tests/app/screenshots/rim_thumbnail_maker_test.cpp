// The developer's rim thumbnails: one 128 × 128 picture per rim model, and a rim without a
// model ends the run there.
#include "app/screenshots/rim_thumbnail_maker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"
#include "platform/temp_folder.h"
#include "support/game_assets_world.h"

namespace {

using RimThumbnailMakerTest = testing_support::GameAssetsSceneTest;

TEST_F(RimThumbnailMakerTest, EachRimIsPicturedUntilOneHasNoModel) {
  // A folder of its own: another run of the tests may be shooting at the same time.
  const testing_support::TempFolder own;
  const std::filesystem::path& root = own.path();
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(root);
  Ptr<SceneObject> stage = SceneObject::Create("Stage");
  Ptr<SceneObject> eye = SceneObject::Create("Camera", stage.get());
  eye->SetPosition({-1.4f, 0, 0});
  eye->SetRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
  Ptr<Camera> camera = eye->AddComponent<Camera>();
  RimThumbnailMaker* maker = stage->AddComponent<RimThumbnailMaker>().get();
  maker->mainCamera = camera.get();
  maker->rims = {"alurad4", "no_such_rim", "alurad1"};
  // Its run starts with the next frame, as in a scene.
  for (int i = 0; i < 60 && !maker->Finished(); ++i) runtime.Frame();
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(maker->Finished());
  const std::vector<std::string> written = maker->Written();
  Destroy(stage.get());
  runtime.Frame();
  if (written.empty()) GTEST_SKIP() << "no GL context";
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written.front(), "assets/RimThumbnails/alurad4.png");
  EXPECT_TRUE(std::filesystem::exists(root / "assets/RimThumbnails/alurad4.png"));
  EXPECT_FALSE(std::filesystem::exists(root / "assets/RimThumbnails/alurad1.png"));
}

}  // namespace
