// A location's lights published to the shaders: directional lights by slot, anything else as
// black with no direction, the sun, and the active settings.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/light.h"
#include "engine/render/property_block.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/location_render_settings.h"

namespace {

TEST(LocationRenderSettings, IdTablesNameTheFourLightSlots) {
  for (int i = 0; i < 4; ++i) {
    const auto k = static_cast<size_t>(i);
    EXPECT_EQ(LocationRenderSettings::GlobalLightDirectionId()[k],
              ShaderPropertyId("global_LightDirection" + std::to_string(i)));
    EXPECT_EQ(LocationRenderSettings::GlobalLightColorId()[k],
              ShaderPropertyId("global_LightColor" + std::to_string(i)));
  }
  EXPECT_NE(LocationRenderSettings::GlobalLightColorId()[0],
            LocationRenderSettings::GlobalLightColorId()[1]);
}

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
  lamp->type = LightType::Point;

  auto root = SceneObject::Create("Location");
  root->SetActive(false);
  auto settings = root->AddComponent<LocationRenderSettings>();
  settings->LightSource1 = sun.get();
  settings->LightSource2 = lamp.get();
  settings->SunPathLightSource = sun.get();
  root->SetActive(true);

  EXPECT_EQ(LocationRenderSettings::instance(), settings.get());
  glm::vec4 d1 = Shader::GetGlobalVector("global_LightDirection1");
  EXPECT_NEAR(d1.y, 1.0f, 1e-5f);
  EXPECT_NEAR(d1.w, 0.0f, 1e-6f);
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor1"), glm::vec4(2, 1, 0.5f, 2));
  EXPECT_EQ(Shader::GetGlobalVector("global_LightDirection2"), glm::vec4(0));
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor2"), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor3"), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(Shader::GetGlobalVector("global_SunColor"), glm::vec4(2, 1, 0.5f, 2));

  // Moving lights follow only with dynamic light sources.
  sun->intensity = 1;
  runtime.Frame();
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor1"), glm::vec4(2, 1, 0.5f, 2));
  settings->dynamicLightSources = true;
  runtime.Frame();
  EXPECT_EQ(Shader::GetGlobalVector("global_LightColor1"), glm::vec4(1, 0.5f, 0.25f, 1));

  root->SetActive(false);
  EXPECT_EQ(LocationRenderSettings::instance(), nullptr);
}

}  // namespace
