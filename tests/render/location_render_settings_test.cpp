// A location's lights published to the shaders: directional lights by slot, anything else as
// black with no direction, the sun, and the active settings.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "../engine/render/render_fixture.h"
#include "engine/render/light.h"
#include "engine/render/property_block.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/location_render_settings.h"

namespace {

// The tables are indexed by slot, so entry i must be the id of the global whose name ends in i. A
// shifted table would send a light to another slot.
TEST(LocationRenderSettings, IdTablesNameTheFourLightSlots) {
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<size_t>(i);
    EXPECT_EQ(LocationRenderSettings::GlobalLightDirectionId()[k],
              ShaderPropertyId("global_LightDirection" + std::to_string(i)));
    EXPECT_EQ(LocationRenderSettings::GlobalLightColorId()[k],
              ShaderPropertyId("global_LightColor" + std::to_string(i)));
  }
  // The loop would also pass if all names gave the same id; this rules that out.
  EXPECT_NE(LocationRenderSettings::GlobalLightColorId()[0],
            LocationRenderSettings::GlobalLightColorId()[1]);
}

// Slot 1 holds a directional light, slot 2 a point light and slot 3 nothing, so one scene covers
// the three cases. The sun is published a second time through its own colour.
TEST(LocationRenderSettings, PublishesDirectionalLightsBySlotAndOthersAsBlack) {
  Runtime runtime;
  auto sunObject = SceneObject::Create("Sun");
  // Facing straight down: the light comes from above.
  sunObject->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  auto sun = sunObject->AddComponent<Light>();
  sun->color = {1, 0.5f, 0.25f, 1};
  sun->intensity = 2;
  auto lampObject = SceneObject::Create("Lamp");
  auto lamp = lampObject->AddComponent<Light>();
  // The sun above keeps the default type, which is directional; only the lamp has to change it.
  lamp->type = LightType::Point;

  auto root = SceneObject::Create("Location");
  // The settings publish on activation, so the lights are assigned while the object is inactive.
  root->SetActive(false);
  auto settings = root->AddComponent<LocationRenderSettings>();
  settings->LightSource1 = sun.get();
  settings->LightSource2 = lamp.get();
  settings->SunPathLightSource = sun.get();
  root->SetActive(true);

  EXPECT_EQ(LocationRenderSettings::instance(), settings.get());
  glm::vec4 d1 = Shader::GetGlobalVector("global_LightDirection1");
  // The rotation turns forward from +z to -y. The published vector is the reverse, pointing
  // towards the light, hence y = +1, and w is 0 as for a direction.
  EXPECT_NEAR(d1.y, 1.0f, 1e-5f);
  EXPECT_NEAR(d1.w, 0.0f, 1e-6f);
  // Colour times intensity, alpha included: (1, 0.5, 0.25, 1) times 2.
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor1"), glm::vec4(2, 1, 0.5f, 2));
  EXPECT_EQ(Shader::GetGlobalVector("global_LightDirection2"), glm::vec4(0));
  // A point light and an empty slot give the same result, black with alpha 1, so a shader can add
  // the slot without asking whether it is filled.
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor2"), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor3"), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(Shader::GetGlobalVector("global_SunColor"), glm::vec4(2, 1, 0.5f, 2));

  // Moving lights follow only with dynamic light sources.
  sun->intensity = 1;
  runtime.Frame();
  // A frame has passed with the intensity halved, yet the colour is still the one published on
  // activation.
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor1"), glm::vec4(2, 1, 0.5f, 2));
  settings->dynamicLightSources = true;
  runtime.Frame();
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor1"), glm::vec4(1, 0.5f, 0.25f, 1));

  // Deactivating must also clear the static instance, or it would go on pointing at settings that
  // no longer apply.
  root->SetActive(false);
  EXPECT_EQ(LocationRenderSettings::instance(), nullptr);
}

// The scenery's shader adds the three baked lights to what else lights it.
class BakedLightsShaderTest : public render_testing::RenderTest {};

// Draws one quad over the whole target and reads a pixel from its middle. The steps build on each
// other: no light, then slot 1 with slot 3 behind, then both facing.
TEST_F(BakedLightsShaderTest, TrackSceneryAddsEachBakedLightFacingIt) {
  auto target = Target(8);
  auto mesh = Quad(-1, -1, 1, 1);
  // A light direction of (0, 0, -1) matches these normals and counts in full; (0, 0, 1) lies
  // behind the surface.
  const glm::vec3 n[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  // White vertex colours leave the light's own colour as the result.
  const glm::vec4 white[] = {glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1)};
  mesh->SetNormals(n);
  mesh->SetColors(white);
  auto material = New<Material>(Shader::Find("Track/VertexLit"));
  // Nothing else lights it, whatever other scenes left in the globals.
  material->SetFloat("_LightCount", 0);
  material->SetVectorArray("_SH", std::vector<glm::vec4>(9, glm::vec4(0)));
  material->SetVector("_FogParams", glm::vec4(0));
  material->SetVector("_DepthPackAlphaConst", glm::vec4(0));
  auto draw = [&] {
    RenderTexture::SetActive(target.get());
    Graphics::Clear(true, true, {0, 0, 0, 1});
    Graphics::DrawMeshNow(*mesh, glm::mat4(1.0f), *material);
    return ReadBack(*target)->GetPixel(4, 4);
  };
  // Globals outlast a test, and the one above publishes into these same slots, so they are zeroed
  // before the first draw.
  for (int slot = 1; slot <= 3; ++slot) {
    Shader::SetGlobalVector("global_LightDirection" + std::to_string(slot), glm::vec4(0));
    Shader::SetGlobalVector("global_LightColor" + std::to_string(slot), glm::vec4(0));
  }
  // The baseline: black here means that whatever shows up later comes from the baked slots.
  EXPECT_TRUE(render_testing::Near(draw(), {0, 0, 0, 255}));
  // Facing the surface, slot 1 lights it red; slot 3 from behind adds nothing, facing it blue.
  Shader::SetGlobalVector("global_LightDirection1", {0, 0, -1, 0});
  Shader::SetGlobalVector("global_LightColor1", {0.5f, 0, 0, 1});
  Shader::SetGlobalVector("global_LightDirection3", {0, 0, 1, 0});
  Shader::SetGlobalVector("global_LightColor3", {0, 0, 1, 1});
  // Red is 0.5 * 255 = 127.5, read as 128. Blue stays 0 because light from behind counts as none.
  EXPECT_TRUE(render_testing::Near(draw(), {128, 0, 0, 255}));
  Shader::SetGlobalVector("global_LightDirection3", {0, 0, -1, 0});
  // Slot 3 turned round adds its full blue and leaves the red of slot 1 as it was: the lights sum.
  EXPECT_TRUE(render_testing::Near(draw(), {128, 0, 255, 255}));
  for (int slot = 1; slot <= 3; ++slot) {
    Shader::SetGlobalVector("global_LightDirection" + std::to_string(slot), glm::vec4(0));
    Shader::SetGlobalVector("global_LightColor" + std::to_string(slot), glm::vec4(0));
  }
}

}  // namespace
