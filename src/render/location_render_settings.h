#pragma once
// A location's baked lighting for its shaders: up to three directional lights (global light
// slots 1 to 3; slot 0 is the run-time light of the scene's graphics set-up) and the sun's path.
// The last settings enabled are the active ones.

#include <glm/vec4.hpp>

#include <array>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"

class Light;

class LocationRenderSettings : public Component {
  REFLECTED;

 public:
  Ref<Light> LightSource1, LightSource2, LightSource3, SunPathLightSource;
  // Lights that move or change: published again every frame.
  bool dynamicLightSources = false;

  static LocationRenderSettings* instance() { return mInstance.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Init();
  void InitLighting();
  void InitSunPath();
  static void SetupLightSource(const Light* light, int slot);
  // Colour times intensity of a directional light; black for any other or none.
  static glm::vec4 GetLightColor(const Light* light);
  // Towards a directional light; zero for any other or none.
  static glm::vec4 GetLightDirection(const Light* light);

  // Shader property ids of the light slots 0 to 3 ("global_LightDirection0" ...,
  // "global_LightColor0" ...), resolved once.
  static const std::array<int, 4>& GlobalLightDirectionId();
  static const std::array<int, 4>& GlobalLightColorId();

 private:
  static inline Ref<LocationRenderSettings> mInstance;
};
