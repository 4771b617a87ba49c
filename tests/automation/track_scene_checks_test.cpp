// The object checks of the track scene scenarios: an object tagged for the editor only and a
// main texture that keeps its pixels readable are findings, anywhere below a root and also on
// inactive objects; a car's geometry is passed over by the texture check alone; and a root count
// that differs from the expected one names every root.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "automation/scenarios/ui_test_tracks.h"
#include "car_scene/looks/car_geometry.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

class TrackSceneChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    observer_ = LogSink::AddObserver([this](LogLevel level, std::string_view line) {
      if (level != LogLevel::Error) return;
      std::lock_guard lock(mutex_);
      errors_.emplace_back(line);
    });
    scene_ = New<Scene>("RaceTest");
  }
  void TearDown() override { LogSink::RemoveObserver(observer_); }

  std::vector<std::string> Errors() {
    std::lock_guard lock(mutex_);
    return errors_;
  }
  SceneObject* Root(const std::string& name) {
    auto o = SceneObject::Create(name);
    scene_->AddRoot(o);
    return o.get();
  }
  // A mesh renderer whose material's main texture keeps its pixels or not.
  static void Textured(SceneObject* o, bool readable) {
    auto texture = New<Texture2D>(2, 2);
    texture->name = "tex-" + o->Name();
    if (!readable) texture->Apply(false, true);
    auto material = New<Material>();
    material->SetTexture(UITestTracks::MAIN_TEXTURE_SHADER_PROPERTY_NAME, texture);
    o->AddComponent<MeshRenderer>()->material = material;
  }

  Ptr<Scene> scene_;
  std::mutex mutex_;
  std::vector<std::string> errors_;
  int observer_ = 0;
};

TEST_F(TrackSceneChecksTest, EditorOnlyObjectsAndReadableTexturesAreFindings) {
  SceneObject* track = Root("Track");
  auto hidden = SceneObject::Create("Hidden", track);
  hidden->SetActive(false);
  auto gizmo = SceneObject::Create("Gizmo", hidden.get());
  gizmo->SetTag("EditorOnly");
  Textured(SceneObject::Create("Kept", hidden.get()).get(), true);
  Textured(SceneObject::Create("Packed", track).get(), false);
  // A car's geometry keeps its textures readable for the paint; its editor-only mark is not
  // passed over.
  auto car = SceneObject::Create("Car", track);
  car->AddComponent<CarGeometry>();
  auto body = SceneObject::Create("Body", car.get());
  Textured(body.get(), true);
  body->SetTag("EditorOnly");

  for (const auto& root : scene_->Roots()) {
    UITestTracks::NotExistEditorOnlyTag(root.get());
    UITestTracks::NotExistReadableTexture(root.get());
  }
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("Game object Track/Hidden/Gizmo of scene RaceTest has EditorOnly tag"),
            std::string::npos);
  EXPECT_NE(errors[1].find("Game object Track/Car/Body of scene RaceTest has EditorOnly tag"),
            std::string::npos);
  EXPECT_NE(errors[2].find("Texture tex-Kept is readable in game object Track/Hidden/Kept of "
                           "scene RaceTest"),
            std::string::npos);
}

TEST_F(TrackSceneChecksTest, ARootCountThatDiffersNamesEveryRoot) {
  Root("SceneInitializer");
  Root("Environment");
  UITestTracks::TestRoots(*scene_, 2);
  EXPECT_TRUE(Errors().empty());
  Root("PodiumSound")->SetTag("EditorOnly");  // counted: the game runs built scenes only
  UITestTracks::TestRoots(*scene_, 2);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("Unexpected number of roots 2 != 3:\n"
                             "SceneInitializer\nEnvironment\nPodiumSound\n"),
            std::string::npos);
}

}  // namespace
