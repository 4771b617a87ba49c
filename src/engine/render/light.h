#pragma once
// Lights, light probes and the scene-wide lighting values.
//
// Each camera lights its draws with the enabled lights on its culling mask, brightest
// directional ones first, at most `kMaxLights` of them; shaders read "_LightCount",
// "_LightPosition" (w = 0 for a direction towards the light), "_LightColor" (colour times
// intensity) and "_LightParams" (range, cosine of half the spot angle). Light probes hold
// baked second-order spherical harmonics that lit renderers sample at their centre.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/layers.h"
#include "engine/runtime/component.h"

class Cubemap;

enum class LightType : std::uint8_t { Directional, Point, Spot };

class Light : public Component {
  REFLECTED;

 public:
  static constexpr int kMaxLights = 4;

  LightType type = LightType::Directional;
  glm::vec4 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot lights, metres
  float spotAngle = 30.0f;  // full angle, degrees
  std::uint32_t cullingMask = Layers::kEverything;

  void OnEnable() override;
  void OnDisable() override;

  static const std::vector<Light*>& All();
  // Sets the light values of the shaders for a camera with `cullingMask`.
  static void ApplyForCamera(std::uint32_t cameraMask);
};

// Second-order spherical harmonics of RGB light: 9 coefficients.
struct SphericalHarmonicsL2 {
  std::array<glm::vec3, 9> c{};

  // Adds light of `color` arriving from `direction` (unit vector), as an ambient probe would
  // see it.
  void AddDirectionalLight(const glm::vec3& direction, const glm::vec3& color);
  void AddAmbientLight(const glm::vec3& color);
  // The irradiance towards `normal`.
  glm::vec3 Evaluate(const glm::vec3& normal) const;
  SphericalHarmonicsL2 operator*(float s) const;
  SphericalHarmonicsL2 operator+(const SphericalHarmonicsL2& o) const;
};

// A set of baked light probes in the scene. Scenes tint probes by index (under-glow).
class LightProbeGroup : public Component {
  REFLECTED;

 public:
  std::vector<glm::vec3> positions;  // world space
  std::vector<SphericalHarmonicsL2> probes;

  void OnEnable() override;
  void OnDisable() override;

  // The harmonics at a point: the probes blended by inverse distance to the nearest four;
  // the ambient light when there are none.
  static SphericalHarmonicsL2 Sample(const glm::vec3& point);
  static const std::vector<LightProbeGroup*>& All();
};

// Scene-wide values: ambient light and fog, applied to the shaders by the renderer each frame.
namespace RenderSettings {
enum class FogMode : std::uint8_t { Off, Linear, Exponential, ExponentialSquared };
struct Values {
  glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  FogMode fog = FogMode::Off;
  glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
  float fogStart = 0.0f;
  float fogEnd = 300.0f;
  float reflectionIntensity = 1.0f;
};
Values& Current();
// Sets "_AmbientColor", "_FogColor" and "_FogParams" (density, start, end, mode).
void Apply();
}  // namespace RenderSettings
