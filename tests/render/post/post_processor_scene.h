// A scene for the post-processing chain: a main camera, the chain's quad camera (off until the
// chain is activated) and a post-processor, over the game's assets on a virtual clock and a
// screen of a given size; all of it gone, and the services with it, when the test ends.
#pragma once

#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/post/post_processor.h"
#include "support/source_dir.h"

class PostProcessorSceneTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    MakeScene(1280, 720);
  }
  void TearDown() override {
    if (root) Destroy(root.get());
    RenderTexture::SetScreen(0, 0, 0);
    DependencyInjector::ClearCache();
    PrefsTest::TearDown();
  }
  // The scene on a screen of `width` by `height` pixels.
  void MakeScene(int width, int height) {
    Resources::SetRoot(testing_support::AssetsDir());
    runtime.SetVirtualClock(true, 1'000'000);
    RenderTexture::SetScreen(0, width, height);
    root = SceneObject::Create("Scene");
    main = SceneObject::Create("Main", root.get())->AddComponent<Camera>().get();
    auto quad = SceneObject::Create("Quad", root.get());
    quad->SetActive(false);
    quadCamera = quad->AddComponent<Camera>().get();
    pp = SceneObject::Create("PostProcessor", root.get())->AddComponent<PostProcessor>().get();
  }

  Runtime runtime;
  Ptr<SceneObject> root;
  Camera* main = nullptr;
  Camera* quadCamera = nullptr;
  PostProcessor* pp = nullptr;
};
