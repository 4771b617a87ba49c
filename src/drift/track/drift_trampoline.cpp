/*
 * Builds a ramp in code when the component awakes. One profile, cut into strips along z, feeds
 * both the drawn mesh and the collision triangles, so the wheels ride on the shape that is seen.
 * The mesh goes on the object itself, and the collider on a child that carries the road layer and
 * tag.
 */
#include "drift/track/drift_trampoline.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

#include "content/tracks/mesh_builder.h"
#include "core/log.h"
#include "drift/track/drift_track_utils.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/render/layers.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "render/render_layers.h"

// `length` runs along local z from the foot at 0, `width` is centred on x = 0, and `height` is
// reached at the lip.
REFLECT(DriftTrampoline, Component, FIELD(length), FIELD(width), FIELD(height));

namespace {

using glm::vec3;
using glm::vec4;

using track_colors::Rgb;

// A quad that faces `outward`, whichever way its corners are given.
void Face(MeshBuilder& m, const vec3& a, const vec3& b, const vec3& c, const vec3& d,
          const vec4& color, const vec3& outward) {
  // The cross product is the normal of a, b, c in that order. When it points against `outward` the
  // corners are passed in reverse, which is the same quad turned over.
  if (glm::dot(glm::cross(b - a, c - a), outward) >= 0)
    m.Quad(a, b, c, d, color);
  else
    m.Quad(d, c, b, a, color);
}

}  // namespace

// A parabola that starts level and steepens towards the lip: with length 8 and height 2, halfway
// along is 2 * 0.25 = 0.5. Outside the ramp the height is 0.
float DriftTrampoline::DeckHeight(float length, float height, float along) {
  if (length <= 0 || along <= 0 || along > length) return 0;
  const float u = along / length;
  return height * u * u;
}

void DriftTrampoline::Awake() {
  if (built_) return;
  // Set before the sizes are checked, so a ramp with a bad size is reported once and not built
  // later; the fields must hold their values before this runs.
  built_ = true;
  if (length <= 0 || width <= 0 || height <= 0) {
    Log::Error("a trampoline needs a length, a width and a height above 0");
    return;
  }
  RenderLayers::DefineAll();
  const float w = width / 2;
  // The deck's profile: even steps up to the hazard band along the lip, then the band.
  const float band = std::min(0.9f, length / 4);
  std::vector<float> zs;
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i) zs.push_back((length - band) * static_cast<float>(i) / kSteps);
  // The exact length, not a computed sum: a value rounded just past it would get height 0 from
  // DeckHeight. The ten entries make nine strips.
  zs.push_back(length);
  auto y = [&](float z) { return DeckHeight(length, height, z); };

  const vec4 steel = Rgb(0.3f, 0.32f, 0.35f), rib = Rgb(0.22f, 0.235f, 0.26f),
             trim = Rgb(0.8f, 0.58f, 0.06f), black = Rgb(0.07f, 0.07f, 0.08f),
             paint = Rgb(0.78f, 0.3f, 0.1f), back = Rgb(0.22f, 0.23f, 0.25f);
  constexpr float kTrim = 0.3f;
  constexpr int kBlocks = 8;
  MeshBuilder m;
  std::vector<vec3> hull;
  std::vector<uint32_t> triangles;
  auto collide = [&](const vec3& a, const vec3& b, const vec3& c, const vec3& d) {
    // Each quad adds four corners of its own, and its two triangles are offset by the corners
    // already there: the second quad uses 4, 5, 6 and 4, 6, 7.
    const auto i = static_cast<uint32_t>(hull.size());
    hull.insert(hull.end(), {a, b, c, d});
    triangles.insert(triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  };
  for (size_t k = 0; k + 1 < zs.size(); ++k) {
    const float z0 = zs[k], z1 = zs[k + 1], y0 = y(z0), y1 = y(z1);
    auto deck = [&](float x0, float x1, const vec4& c) {
      Face(m, {x0, y0, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z0}, c, {0, 1, 0});
    };
    // True for the last strip alone, the one between the band's start and the lip.
    if (k + 2 == zs.size()) {
      // The lip: yellow and black blocks across.
      for (int b = 0; b < kBlocks; ++b)
        deck(-w + width * b / kBlocks, -w + width * (b + 1) / kBlocks, b % 2 ? black : trim);
    } else {
      deck(-w, -w + kTrim, trim);
      deck(-w + kTrim, w - kTrim, k % 2 ? rib : steel);
      deck(w - kTrim, w, trim);
    }
    collide({-w, y0, z0}, {-w, y1, z1}, {w, y1, z1}, {w, y0, z0});
    for (float side : {-w, w}) {
      Face(m, {side, 0, z0}, {side, y0, z0}, {side, y1, z1}, {side, 0, z1}, paint, {side, 0, 0});
      collide({side, 0, z0}, {side, y0, z0}, {side, y1, z1}, {side, 0, z1});
    }
  }
  // Closes the ramp below the lip with an upright wall from the ground to the full height; the
  // underside stays open.
  Face(m, {-w, 0, length}, {-w, height, length}, {w, height, length}, {w, 0, length}, back,
       {0, 0, 1});
  collide({-w, 0, length}, {-w, height, length}, {w, height, length}, {w, 0, length});

  SceneObject* self = GameObject();
  auto renderer = self->AddComponent<MeshRenderer>();
  renderer->mesh = m.Build("Trampoline");
  renderer->material = Resources::Load<Material>("materials/track/lit");
  if (!renderer->material) Log::Error("missing material materials/track/lit");
  renderer->useLightProbes = true;
  renderer->useReflectionProbes = false;

  // The deck is road to the wheels, which look for the road layer alone.
  Ptr<SceneObject> deck = SceneObject::Create("Deck", self);
  // Layer and tag belong to an object, so the child lets the collider be road while the drawn
  // object keeps its own. The track checksum gathers box colliders only, so this mesh collider
  // does not enter it despite the tag.
  deck->SetLayer(RenderLayers::kRoad);
  deck->SetTag(DriftTrackUtils::kRoadTag);
  auto collider = deck->AddComponent<MeshCollider>();
  collider->SetMesh(std::move(hull), std::move(triangles));
  // Without the road material the collider simply keeps the one it has, and nothing is logged.
  if (Ptr<PhysicsMaterial> road = Resources::Load<PhysicsMaterial>("PhysicsMaterials/Road"))
    collider->SetMaterial(road);
}
