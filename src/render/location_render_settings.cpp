/*
 * Publishes directional lights as global shader values, each as a direction and a colour. Enabling
 * a component makes it the shared instance and writes the light slots and the sun; after that only
 * the instance rewrites the slots each frame, and only with `dynamicLightSources` on. Disabling
 * just gives up the instance: the globals keep their last values.
 */
#include "render/location_render_settings.h"

#include <array>
#include <string>

#include "engine/render/light.h"
#include "engine/render/property_block.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"

REFLECT(LocationRenderSettings, Component, OPTIONAL(LightSource1), OPTIONAL(LightSource2),
        OPTIONAL(LightSource3), FIELD(SunPathLightSource), FIELD(dynamicLightSources));

namespace {

std::array<int, 4> Ids(const char* prefix) {
  std::array<int, 4> ids{};
  for (size_t i = 0; i < ids.size(); ++i)
    ids[i] = ShaderPropertyId(std::string(prefix) + std::to_string(i));
  return ids;
}

// The owner is tested too, because GetLightDirection dereferences GameObject() right after this
// check.
bool IsDirectional(const Light* light) {
  return light && light->type == LightType::Directional && light->GameObject();
}

}  // namespace

const std::array<int, 4>& LocationRenderSettings::GlobalLightDirectionId() {
  static const std::array<int, 4> ids = Ids("global_LightDirection");
  return ids;
}

const std::array<int, 4>& LocationRenderSettings::GlobalLightColorId() {
  static const std::array<int, 4> ids = Ids("global_LightColor");
  return ids;
}

glm::vec4 LocationRenderSettings::GetLightColor(const Light* light) {
  return IsDirectional(light) ? light->color * light->intensity : glm::vec4(0, 0, 0, 1);
}

glm::vec4 LocationRenderSettings::GetLightDirection(const Light* light) {
  if (!IsDirectional(light)) return glm::vec4(0);
  glm::vec3 f = light->GameObject()->Forward();
  // A light shining straight down has Forward (0, -1, 0) and yields (0, 1, 0, 0).
  return {-f.x, -f.y, -f.z, 0};
}

void LocationRenderSettings::SetupLightSource(const Light* light, int slot) {
  // Slot 0 is refused although its ids exist, since another light is published there; the test
  // also keeps the array index in range.
  if (slot < 1 || slot > 3) return;
  const auto i = static_cast<size_t>(slot);
  Shader::Globals().SetVector(GlobalLightDirectionId()[i], GetLightDirection(light));
  Shader::Globals().SetVector(GlobalLightColorId()[i], GetLightColor(light));
}

void LocationRenderSettings::InitLighting() {
  // A null source is still written, as a zero direction and black, so a slot filled by an earlier
  // location doesn't linger.
  SetupLightSource(LightSource1.get(), 1);
  SetupLightSource(LightSource2.get(), 2);
  SetupLightSource(LightSource3.get(), 3);
}

void LocationRenderSettings::InitSunPath() {
  Shader::SetGlobalVector("global_SunDirection", GetLightDirection(SunPathLightSource.get()));
  Shader::SetGlobalVector("global_SunColor", GetLightColor(SunPathLightSource.get()));
}

void LocationRenderSettings::Init() {
  InitLighting();
  InitSunPath();
}

void LocationRenderSettings::OnEnable() {
  mInstance = this;
  Init();
}

void LocationRenderSettings::OnDisable() {
  // If another location was enabled in the meantime, it already holds the instance and must keep
  // it.
  if (mInstance.get() == this) mInstance = nullptr;
}

void LocationRenderSettings::Update() {
  if (mInstance.get() != this) return;
  if (dynamicLightSources) InitLighting();
}
