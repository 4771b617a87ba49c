/*
 * Gathers the enabled lights and probe groups and turns them into shader globals and sampled
 * ambient light. ApplyForCamera picks, orders and packs the lights for one camera; the globals it
 * writes are replaced by the next call, so it belongs before that camera's draws. Probes hold nine
 * spherical harmonics coefficients, which Sample blends by distance and Evaluate turns into
 * diffuse light for a normal. Changes to the render settings reach the shader globals only through
 * Apply.
 */
#include "engine/render/light.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/shader.h"
#include "engine/runtime/scene_object.h"

REFLECT(Light, Component, FIELD(type), FIELD(color), FIELD(intensity), FIELD(range),
        FIELD(spotAngle), FIELD(cullingMask));
REFLECT_ENUM(LightType, Directional, Point, Spot);
REFLECT(LightProbeGroup, Component, FIELD(positions));

namespace {

std::vector<Light*>& Lights() {
  static std::vector<Light*> list;
  return list;
}
std::vector<LightProbeGroup*>& Groups() {
  static std::vector<LightProbeGroup*> list;
  return list;
}

// The real basis functions of bands 0 to 2.
std::array<float, 9> Basis(const glm::vec3& d) {
  return {0.282095f,
          0.488603f * d.y,
          0.488603f * d.z,
          0.488603f * d.x,
          1.092548f * d.x * d.y,
          1.092548f * d.y * d.z,
          0.315392f * (3.0f * d.z * d.z - 1.0f),
          1.092548f * d.x * d.z,
          0.546274f * (d.x * d.x - d.y * d.y)};
}

// Cosine-lobe convolution per band, over pi: what turns radiance into diffuse light.
constexpr float kBand[9] = {1.0f, 2.0f / 3, 2.0f / 3, 2.0f / 3, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f};
// Scales a projected delta light so that a normal facing it sees its full colour.
constexpr float kDirectionalScale = 1.0f / 0.338310f;

}  // namespace

void Light::OnEnable() {
  Lights().push_back(this);
}
void Light::OnDisable() {
  std::erase(Lights(), this);
}
const std::vector<Light*>& Light::All() {
  return Lights();
}

void Light::ApplyForCamera(std::uint32_t cameraMask) {
  // Scratch storage kept between calls to avoid allocating; it makes the function unfit for
  // concurrent calls.
  static std::vector<Light*> chosen;
  chosen.clear();
  for (Light* l : Lights()) {
    // Two separate layer tests: the light's culling mask must share a layer with the camera, and
    // the light's own object must be on a layer the camera draws. A light on layer 4 is skipped by
    // a camera with mask 0x21 whatever its culling mask.
    if (IsAlive(l) && l->IsActiveAndEnabled() && (l->cullingMask & cameraMask) != 0 &&
        l->GameObject() && Layers::InMask(cameraMask, l->GameObject()->Layer()))
      chosen.push_back(l);
  }
  // Directional lights first, brightest first: the first is the sun.
  std::sort(chosen.begin(), chosen.end(), [](const Light* a, const Light* b) {
    bool da = a->type == LightType::Directional, db = b->type == LightType::Directional;
    if (da != db) return da;
    return a->intensity > b->intensity;
  });
  std::array<glm::vec4, kMaxLights> position{}, color{}, params{};
  // Lights past the limit are dropped from the end of the sorted list, so the weakest point and
  // spot lights go first. Distance to the camera plays no part.
  int count = std::min(static_cast<int>(chosen.size()), kMaxLights);
  for (int i = 0; i < count; ++i) {
    const Light& l = *chosen[static_cast<size_t>(i)];
    SceneObject* o = l.GameObject();
    if (l.type == LightType::Directional) {
      // The w component tells the kinds apart: 0 marks a direction towards the light, 1 a position
      // in the world.
      position[i] = glm::vec4(-o->Forward(), 0.0f);
    } else {
      position[i] = glm::vec4(o->Position(), 1.0f);
    }
    color[i] = glm::vec4(glm::vec3(l.color) * l.intensity, 1.0f);
    // A spot angle of 60 gives cos 30 = 0.866. For other lights -2 lies below any cosine, so a
    // comparison against it never cuts them off.
    float spotCos = l.type == LightType::Spot ? std::cos(glm::radians(l.spotAngle * 0.5f)) : -2.0f;
    glm::vec3 axis = o->Forward();
    params[i] = glm::vec4(l.range, spotCos, 0, 0);
    if (l.type == LightType::Spot) params[i] = glm::vec4(l.range, spotCos, axis.x, axis.z);
  }
  static const int countId = ShaderPropertyId("_LightCount");
  static const int positionId = ShaderPropertyId("_LightPosition");
  static const int colorId = ShaderPropertyId("_LightColor");
  static const int paramsId = ShaderPropertyId("_LightParams");
  PropertyBlock& g = Shader::Globals();
  g.SetFloat(countId, static_cast<float>(count));
  g.SetVectorArray(positionId, position);
  g.SetVectorArray(colorId, color);
  g.SetVectorArray(paramsId, params);
}

// The direction points towards the light, and a zero one counts as up. Evaluating along it sums
// 0.0796 + 0.1592 + 0.0995, about 0.338 over the three bands, which the scale cancels. Calls add
// up, so several lights can share one probe.
void SphericalHarmonicsL2::AddDirectionalLight(const glm::vec3& direction, const glm::vec3& color) {
  glm::vec3 d = glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec3(0, 1, 0);
  auto y = Basis(d);
  for (int i = 0; i < 9; ++i) c[static_cast<size_t>(i)] += color * (y[i] * kDirectionalScale);
}

// Adds 3.545 times the colour, which Evaluate multiplies by 0.282095, so the same colour comes
// back for every normal.
void SphericalHarmonicsL2::AddAmbientLight(const glm::vec3& color) {
  // A constant over the sphere projects on the first band only: 4 pi Y00.
  c[0] += color * (4.0f * 3.14159265f * 0.282095f);
}

glm::vec3 SphericalHarmonicsL2::Evaluate(const glm::vec3& normal) const {
  glm::vec3 n = glm::length(normal) > 0 ? glm::normalize(normal) : glm::vec3(0, 1, 0);
  auto y = Basis(n);
  glm::vec3 sum(0.0f);
  for (int i = 0; i < 9; ++i) sum += c[static_cast<size_t>(i)] * (y[i] * kBand[i]);
  // Three bands only approximate the lobe, and the sum can dip below zero: a single white light
  // gives about -0.037 on a normal 122 degrees away from it.
  return glm::max(sum, glm::vec3(0.0f));
}

SphericalHarmonicsL2 SphericalHarmonicsL2::operator*(float s) const {
  SphericalHarmonicsL2 r;
  for (size_t i = 0; i < 9; ++i) r.c[i] = c[i] * s;
  return r;
}

SphericalHarmonicsL2 SphericalHarmonicsL2::operator+(const SphericalHarmonicsL2& o) const {
  SphericalHarmonicsL2 r;
  for (size_t i = 0; i < 9; ++i) r.c[i] = c[i] + o.c[i];
  return r;
}

void LightProbeGroup::OnEnable() {
  Groups().push_back(this);
}
void LightProbeGroup::OnDisable() {
  std::erase(Groups(), this);
}
const std::vector<LightProbeGroup*>& LightProbeGroup::All() {
  return Groups();
}

SphericalHarmonicsL2 LightProbeGroup::Sample(const glm::vec3& point) {
  struct Near {
    float distance;
    const SphericalHarmonicsL2* probe;
  };
  // Left uninitialised: only the first `found` entries are valid, and the search for the worst
  // runs once all four are filled.
  std::array<Near, 4> nearest;
  int found = 0;
  for (LightProbeGroup* g : Groups()) {
    if (!IsAlive(g) || !g->IsActiveAndEnabled()) continue;
    // Positions and probes are paired by index; entries without a partner are ignored.
    size_t n = std::min(g->positions.size(), g->probes.size());
    for (size_t i = 0; i < n; ++i) {
      Near candidate{glm::length(g->positions[i] - point), &g->probes[i]};
      if (found < 4) {
        nearest[static_cast<size_t>(found++)] = candidate;
      } else {
        auto worst = std::max_element(nearest.begin(), nearest.end(),
                                      [](auto& a, auto& b) { return a.distance < b.distance; });
        // The farthest of the four gives way to a nearer probe, so the array stays unsorted.
        if (candidate.distance < worst->distance) *worst = candidate;
      }
    }
  }
  SphericalHarmonicsL2 result;
  // Without any probe the result is the flat ambient colour, which also keeps the division by the
  // total below from being by zero.
  if (found == 0) {
    result.AddAmbientLight(glm::vec3(RenderSettings::Current().ambientLight));
    return result;
  }
  float total = 0;
  for (int i = 0; i < found; ++i) {
    // Weights fall with distance: probes at 1 and 3 units count about 75% and 25%. The small term
    // keeps the weight finite when the point lies on a probe.
    float w = 1.0f / (nearest[static_cast<size_t>(i)].distance + 0.001f);
    result = result + *nearest[static_cast<size_t>(i)].probe * w;
    total += w;
  }
  return result * (1.0f / total);
}

namespace RenderSettings {

// Returns the one shared instance for reading and writing.
Values& Current() {
  static Values values;
  return values;
}

void Apply() {
  const Values& v = Current();
  static const int ambient = ShaderPropertyId("_AmbientColor");
  static const int fogColor = ShaderPropertyId("_FogColor");
  static const int fogParams = ShaderPropertyId("_FogParams");
  PropertyBlock& g = Shader::Globals();
  g.SetVector(ambient, v.ambientLight);
  g.SetVector(fogColor, v.fogColor);
  // Packed as density, start, end and the fog setting as a number; shaders must read them in this
  // order.
  g.SetVector(fogParams, {v.fogDensity, v.fogStart, v.fogEnd, static_cast<float>(v.fog)});
}

}  // namespace RenderSettings
