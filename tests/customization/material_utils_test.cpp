/*
 * Checks that MaterialSetuper replaces a shared material carrying a named property with a single
 * copy across the renderers under a root. The names passed in give the indices: materials[i] lists
 * the copies found for name i, and SetFloat(i, value) writes to them. The last argument decides
 * whether renderers below the root are searched too.
 */
#include "customization/material_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "support/source_dir.h"

namespace {
using testing_support::AssetsDir;
}  // namespace

TEST(MaterialSetuperTest, SharedMaterialGetsOneCopyAndOthersStay) {
  Resources::SetRoot(AssetsDir());
  Runtime runtime;
  auto paint = New<Material>(Shader::Find("Strevo/CarPaint"));
  paint->SetFloat("_Pattern", 1);  // known without compiling the shader
  auto plain = New<Material>(Shader::Find("UI/Default"));
  Ptr<SceneObject> root = SceneObject::Create("Root");
  Ptr<SceneObject> a = SceneObject::Create("A", root.get());
  Ptr<SceneObject> b = SceneObject::Create("B", root.get());
  a->AddComponent<MeshRenderer>()->SetMaterials({paint, plain});
  b->AddComponent<MeshRenderer>()->SetMaterials({paint});

  MaterialSetuper flat(root.get(), {"_Pattern"}, false);
  EXPECT_TRUE(flat.materials[0].empty());  // the root has no renderer of its own
  flat.SetFloat(0, 3);                     // and nothing happens

  // The unknown name still gets its own slot, so materials[1] exists and is empty instead of
  // shifting other indices.
  MaterialSetuper setuper(root.get(), {"_Pattern", "_NoSuchProperty"}, true);
  ASSERT_EQ(setuper.materials[0].size(), 1u);
  EXPECT_TRUE(setuper.materials[1].empty());
  Material* copy = setuper.materials[0][0].get();
  EXPECT_NE(copy, paint.get());
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->Materials()[0].get(), copy);
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->Materials()[1].get(), plain.get());
  EXPECT_EQ(b->GetComponent<MeshRenderer>()->Materials()[0].get(), copy);
  setuper.SetFloat(0, 7);
  EXPECT_EQ(copy->GetFloat("_Pattern"), 7);
  // Writing 7 through the setuper must leave the original paint, set to 1 above, alone.
  EXPECT_NE(paint->GetFloat("_Pattern"), 7);
}
