/*
 * Turns a drift layout's plan into a scene: meshes, colliders, crowds, light and fog. Awake runs
 * Build, which makes the plan first, hands it to Generate for the meshes, then adds renderers,
 * colliders and crowds that follow the same plan. Generate passes one Builder through the road,
 * barrier, scenery and ground steps; it carries the mesh chunks, the spots already taken and a
 * single random sequence, so the order of the steps affects the result. LateUpdate then keeps the
 * sky centred on the camera.
 */
#include "content/tracks/generated_drift_track.h"

#include <algorithm>
#include <cmath>

#include "content/tracks/mesh_builder.h"
#include "content/tracks/track_generator.h"
#include "core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_material.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/random.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "render/graphics_controller.h"
#include "render/render_layers.h"

REFLECT(DriftTrackDescription, TrackDescription, FIELD(layout));
REFLECT(GeneratedDriftTrack, Component, FIELD(description), FIELD(sun), FIELD(fog));

namespace {

using glm::vec3;
using glm::vec4;

using track_colors::Mix;
using track_colors::Rgb;
using track_colors::Shade;
// Travel along +z gives +x. `d` needs some length on the ground plane, since normalising a zero
// vector gives NaN.
vec3 RightOf(const vec3& d) {
  return glm::normalize(vec3(d.z, 0, -d.x));
}
// Degrees round y: 0 along +z, 90 along +x. It turns drawn scenery and stands; the road and
// barrier colliders take their yaw from the plan.
float YawOf(const vec3& d) {
  return glm::degrees(std::atan2(d.x, d.z));
}

// Where scenery may stand: clear of the road, its run-off and barriers by `clearance`.
struct Clearance {
  const DriftTrackPlan& plan;
  // Circles already built on (the stands placed first): centre and radius, m.
  std::vector<std::pair<vec3, float>> taken;
  bool Clear(const vec3& p, float radius) const {
    // On Dock (road 16 m, run-off 5 m) a radius of 8 asks for 8 + 5 + 1.5 + 8 = 22.5 m from every
    // centre point.
    const float keep = plan.roadWidth / 2 + plan.runOff + 1.5f + radius;
    for (const vec3& c : plan.centre) {
      const float dx = c.x - p.x, dz = c.z - p.z;
      if (dx * dx + dz * dz < keep * keep) return false;
    }
    for (const auto& [at, r] : taken) {
      const float dx = at.x - p.x, dz = at.z - p.z;
      if (dx * dx + dz * dz < (r + radius) * (r + radius)) return false;
    }
    return true;
  }
};

// Keeps references to the description, the plan and the output, so all three must outlive it.
// Generate fills it by position, so the order of the fields matters, and `clear` is built from
// `plan`, which has to come before it.
struct Builder {
  const DriftTrackDescription& d;
  const DriftTrackPlan& plan;
  Random random;
  std::vector<MeshBuilder> chunks;
  GeneratedDriftTrack::Meshes& out;
  Clearance clear{plan};

  // Adding, removing or moving a draw changes everything drawn after it for the same seed.
  float R(float a, float b) { return random.Range(a, b); }
  // Scenery is split by the point of the lap it stands by, so cameras cull what is far.
  MeshBuilder& At(int index, bool glow = false) {
    const int n = static_cast<int>(plan.centre.size());
    // With 8 chunks and 160 points, point 50 falls in chunk 50 * 8 / 160 = 2. The chunks must
    // exist before the first call, since the clamp has no valid range without them.
    const int i = std::clamp(index * static_cast<int>(chunks.size()) / std::max(1, n), 0,
                             static_cast<int>(chunks.size()) - 1);
    // The selection stays set on the chunk, so a reference fetched earlier for plain parts also
    // writes to the glow submesh once glow has been asked for. Callers therefore draw their plain
    // parts first.
    chunks[static_cast<size_t>(i)].Select(glow ? 1 : 0);
    return chunks[static_cast<size_t>(i)];
  }
  MeshBuilder& Near(const vec3& p, bool glow = false) {
    int best = 0;
    float bestD = 1e30f;
    // Every fourth point is enough to pick a chunk: the points are about 6 m apart, so the samples
    // are about 24 m apart.
    for (size_t i = 0; i < plan.centre.size(); i += 4) {
      const float dd = glm::length(plan.centre[i] - p);
      if (dd < bestD) bestD = dd, best = static_cast<int>(i);
    }
    return At(best, glow);
  }
  vec4 LampGlass() const { return d.night ? d.lampColor * 2.2f : Rgb(0.55f, 0.57f, 0.6f); }
};

// The asphalt, the run-off, the edge lines, kerbs in the corners and the start line.
void BuildRoad(Builder& b) {
  const auto& c = b.plan.centre;
  const int n = static_cast<int>(c.size());
  const float half = b.plan.roadWidth / 2, outer = half + b.plan.runOff;
  const vec4 asphalt = b.d.roadColor;
  const vec4 runOff = Mix(b.d.roadColor, b.d.groundColor, 0.25f);
  const vec4 paint = Rgb(0.82f, 0.82f, 0.8f);
  // The sideways direction at a point comes from its two neighbours, so segment i ends on exactly
  // the corners where segment i + 1 starts, and bends show no cracks.
  auto edge = [&](int i, float offset) {
    const int prev = (i + n - 1) % n, next = (i + 1) % n;
    return c[i] + RightOf(c[next] - c[prev]) * offset;
  };
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    MeshBuilder& m = b.At(i);
    // `from` is the left edge and `to` the right one. The corners run near left, far left, far
    // right, near right; swapping the edges would turn the face over.
    auto strip = [&](float from, float to, float y, const vec4& col) {
      m.Quad(edge(i, from) + vec3(0, y, 0), edge(j, from) + vec3(0, y, 0),
             edge(j, to) + vec3(0, y, 0), edge(i, to) + vec3(0, y, 0), col);
    };
    const float wear = 1.0f + b.R(-0.04f, 0.04f);
    // Small height steps keep the layers from flickering through each other: run-off at -5 mm,
    // asphalt at 0, rubber at 4 mm, paint at 10 mm, kerbs at 30 mm.
    strip(-half, half, 0.0f, Shade(asphalt, wear));
    strip(-outer, -half, -0.005f, runOff);
    strip(half, outer, -0.005f, runOff);
    strip(-half + 0.3f, -half + 0.5f, 0.01f, paint);
    strip(half - 0.5f, half - 0.3f, 0.01f, paint);
    // Kerbs on the inside of the corners, red and white.
    const float k = b.plan.curvature[static_cast<size_t>(i)];
    // 0.012 per metre means a bend tighter than about 83 m in radius. Positive curvature turns
    // right, so the inside is then the right edge.
    if (std::abs(k) > 0.012f) {
      const vec4 kerb = (i % 2) ? Rgb(0.75f, 0.1f, 0.08f) : Rgb(0.85f, 0.85f, 0.82f);
      if (k > 0)
        strip(half, half + 1.2f, 0.03f, kerb);
      else
        strip(-half - 1.2f, -half, 0.03f, kerb);
    }
    // Rubber on the racing line through the corners.
    if (std::abs(k) > 0.006f) {
      // Shifted towards the inside: on a 16 m road the 2.4 m wide band is centred 8 * 0.4 = 3.2 m
      // from the middle.
      const float line = k > 0 ? half * 0.4f : -half * 0.4f;
      strip(line - 1.2f, line + 1.2f, 0.004f, Shade(asphalt, 0.78f));
    }
  }
  // The start line: a checker across the road.
  const vec3 d0 = glm::normalize(c[1] - c[0]);
  const vec3 r0 = RightOf(d0);
  const int squares = 12;
  for (int row = 0; row < 2; ++row) {
    for (int s = 0; s < squares; ++s) {
      const float a = -half + b.plan.roadWidth * s / squares;
      const float w = b.plan.roadWidth / squares;
      // Row 0 covers one square before c[0] and row 1 one square after it, so the checker
      // straddles the line. A 16 m road gives squares of 1.33 m.
      const vec3 base = c[0] + d0 * (row * w - w) + vec3(0, 0.012f, 0);
      const vec4 col = (s + row) % 2 ? Rgb(0.62f, 0.62f, 0.6f) : Rgb(0.05f, 0.05f, 0.05f);
      b.At(0).Quad(base + r0 * a, base + r0 * a + d0 * w, base + r0 * (a + w) + d0 * w,
                   base + r0 * (a + w), col);
    }
  }
}

// Concrete barriers, painted in alternating red and white blocks like a drift circuit's walls.
void BuildBarriers(Builder& b) {
  for (size_t i = 0; i < b.plan.obstacles.size(); ++i) {
    const DriftBox& o = b.plan.obstacles[i];
    // The plan adds two barriers per centre point, left then right, so i / 2 is the point. The
    // colour changes every second point: 0 and 1 are red, 2 and 3 white, on both sides alike.
    const int point = static_cast<int>(i / 2);
    const bool red = (point / 2) % 2 == 0;
    const vec4 concrete = Rgb(0.62f, 0.62f, 0.6f);
    const vec4 band = red ? Rgb(0.72f, 0.1f, 0.08f) : Rgb(0.88f, 0.88f, 0.86f);
    MeshBuilder& m = b.At(point);
    // The two boxes stack from 0 to 0.6 m and from 0.6 to 0.9 m, the same height as the plan's
    // barrier box that becomes the collider.
    m.Box({o.center.x, 0.3f, o.center.z}, {o.size.x, 0.6f, o.size.z}, concrete, o.yaw);
    m.Box({o.center.x, 0.75f, o.center.z}, {o.size.x * 0.9f, 0.3f, o.size.z}, band, o.yaw);
  }
}

void Tree(Builder& b, const vec3& p, bool pine) {
  MeshBuilder& m = b.Near(p);
  const float h = b.R(5, 9);
  m.Pole(p, 0.25f, h * 0.4f, Rgb(0.3f, 0.22f, 0.15f), 5);
  const vec4 leaf = b.d.layout == DriftLayout::NorthLap
                        ? Mix(Rgb(0.12f, 0.25f, 0.16f), Rgb(0.85f, 0.88f, 0.9f), b.R(0.1f, 0.4f))
                        : Shade(Rgb(0.2f, 0.38f, 0.16f), b.R(0.8f, 1.15f));
  if (pine) {
    for (int k = 0; k < 3; ++k) {
      // For h = 8 the tiers are 4, 2.96 and 1.92 m wide, centred at 2.8, 4.4 and 6 m. Each is 2 m
      // tall at a spacing of 1.6 m, so they overlap without gaps.
      const float s = h * (0.5f - 0.13f * k);
      m.Box(p + vec3(0, h * (0.35f + 0.2f * k), 0), {s, h * 0.25f, s}, Shade(leaf, 1 + 0.06f * k),
            b.R(0, 90));
    }
  } else {
    // The crown's underside is at 0.65h - 0.25h = 0.4h, where the trunk ends.
    m.Box(p + vec3(0, h * 0.65f, 0), {h * 0.55f, h * 0.5f, h * 0.55f}, leaf, b.R(0, 90));
  }
}

void Lamp(Builder& b, const vec3& p, const vec3& towards) {
  MeshBuilder& m = b.Near(p);
  const float h = 9;
  m.Pole(p, 0.14f, h, Rgb(0.35f, 0.36f, 0.38f), 6);
  const vec3 arm = glm::normalize(towards - p) * 1.4f;
  const vec3 head = p + vec3(0, h, 0) + arm;
  m.Box(p + vec3(0, h, 0) + arm * 0.5f, {0.12f, 0.12f, 1.4f}, Rgb(0.35f, 0.36f, 0.38f), YawOf(arm));
  // The glass comes last, because asking for glow switches the chunk that `m` refers to.
  b.Near(p, true).Box(head - vec3(0, 0.12f, 0), {0.6f, 0.18f, 0.35f}, b.LampGlass(), YawOf(arm));
  b.out.lamps.push_back(head);
}

// A hall of corrugated walls with a darker roof and a few lit windows at night.
void Warehouse(Builder& b, const vec3& p, float yaw) {
  MeshBuilder& m = b.Near(p);
  const vec3 size{b.R(24, 40), b.R(8, 14), b.R(16, 26)};
  const vec4 wall = Mix(Rgb(0.5f, 0.52f, 0.55f), Rgb(0.55f, 0.35f, 0.25f), b.R(0, 0.6f));
  m.Box(p + vec3(0, size.y / 2, 0), size, wall, yaw);
  m.Box(p + vec3(0, size.y + 0.4f, 0), {size.x * 1.02f, 0.8f, size.z * 1.02f},
        Rgb(0.22f, 0.23f, 0.25f), yaw);
  const glm::quat q = glm::angleAxis(glm::radians(yaw), vec3(0, 1, 0));
  for (int w = 0; w < 4; ++w) {
    // The windows are on the local -z wall; with the yaw along the lap, that is the side
    // approaching cars see. On a 32 m hall they sit at -12, -4, 4 and 12 m, and the extra 0.05 m
    // puts the 0.1 m thick pane just outside the wall.
    const vec3 at =
        p + q * vec3(-size.x / 2 + size.x * (w + 0.5f) / 4, size.y * 0.7f, -size.z / 2 - 0.05f);
    // By day the `&&` skips the draw, so from the first warehouse on, a day and a night circuit
    // with the same seed differ in their scenery.
    const bool lit = b.d.night && b.random.Chance(0.6);
    const vec4 glass =
        lit ? Shade(b.d.lampColor, 1.3f) : Mix(Rgb(0.1f, 0.12f, 0.16f), b.d.skyHorizon, 0.3f);
    b.Near(p, lit).Box(at, {2.4f, 1.4f, 0.1f}, glass, yaw);
  }
}

void Containers(Builder& b, const vec3& p, float yaw) {
  const vec4 colours[] = {Rgb(0.62f, 0.14f, 0.1f), Rgb(0.12f, 0.3f, 0.55f), Rgb(0.15f, 0.45f, 0.3f),
                          Rgb(0.75f, 0.5f, 0.12f), Rgb(0.5f, 0.5f, 0.52f)};
  const glm::quat q = glm::angleAxis(glm::radians(yaw), vec3(0, 1, 0));
  MeshBuilder& m = b.Near(p);
  // The cast drops the fraction, so 0 to 2.99 becomes 0, 1 or 2: two to four rows, each one to
  // three containers high.
  const int rows = 2 + static_cast<int>(b.R(0, 2.99f));
  for (int r = 0; r < rows; ++r) {
    const int high = 1 + static_cast<int>(b.R(0, 2.99f));
    for (int h = 0; h < high; ++h) {
      const vec3 at = p + q * vec3(0, 1.3f + 2.6f * h, 2.5f * r);
      // The 4.99 keeps the index within the five colours, so it has to change along with the
      // array.
      m.Box(at, {12.2f, 2.55f, 2.4f}, colours[static_cast<int>(b.R(0, 4.99f))], yaw);
    }
  }
}

// A stand of spectators at `p`, its front facing `yaw`, `reach` m from the road's centre line
// ahead of it; its crowd is placed with it.
void Stand(Builder& b, const vec3& p, float yaw, float reach) {
  // PlaceCrowds later sets a crowd at this record and uses `reach` to lay its box over the road.
  b.out.stands.push_back({p, yaw, reach});
  MeshBuilder& m = b.Near(p);
  const glm::quat q = glm::angleAxis(glm::radians(yaw), vec3(0, 1, 0));
  for (int row = 0; row < 6; ++row) {
    m.Box(p + q * vec3(0, 0.4f + 0.5f * row, 0.8f * row), {30, 0.5f, 0.8f}, Rgb(0.55f, 0.56f, 0.6f),
          yaw);
    for (int s = 0; s < 18; ++s) {
      if (!b.random.Chance(0.55)) continue;
      const vec4 shirt = Mix(Rgb(0.8f, 0.2f, 0.15f), Rgb(0.15f, 0.3f, 0.8f), b.R(0, 1));
      // The lowest bench has its top at 0.4 + 0.25 = 0.65 m, and a 0.6 m figure centred at 0.95 m
      // starts right there.
      m.Box(p + q * vec3(-14 + s * 1.6f, 0.95f + 0.5f * row, 0.8f * row), {0.5f, 0.6f, 0.4f}, shirt,
            yaw);
    }
  }
  m.Box(p + q * vec3(0, 5.5f, 3), {31, 0.3f, 6}, Rgb(0.75f, 0.75f, 0.78f), yaw);
}

// Scenery along the outside of the circuit and in its infield, by layout.
void BuildScenery(Builder& b) {
  const auto& c = b.plan.centre;
  const int n = static_cast<int>(c.size());
  // The mean of the centre points serves as the middle of the circuit. At each point the side
  // facing away from it counts as the outside, whichever way the lap is driven.
  vec3 centroid(0);
  for (const vec3& p : c) centroid += p;
  centroid /= static_cast<float>(n);
  const float wall = b.plan.roadWidth / 2 + b.plan.runOff;
  // The circuits without stands along their lap get one on the outside of the start straight,
  // a little past the grid, before anything else is built there.
  if (b.d.layout == DriftLayout::Dock || b.d.layout == DriftLayout::NorthLap) {
    const int i = n > 0 ? 6 % n : 0;
    if (n > 1) {
      const vec3 right = RightOf(glm::normalize(c[(i + 1) % n] - c[i]));
      const vec3 out = glm::dot(right, c[i] - centroid) > 0 ? right : -right;
      const vec3 at = c[i] + out * (wall + 9);
      // On Dock the stand is 13 + 9 = 22 m out and the test asks for 14.5 m, so it fails only
      // where another stretch of the road comes close.
      if (b.clear.Clear(at, 0)) {
        Stand(b, at, YawOf(-out), wall + 9);
        // Reserves a 20 m circle around the stand, which the lamps and scenery below respect
        // through Clear.
        b.clear.taken.push_back({at + out * 2.0f, 20});
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    const vec3 dir = glm::normalize(c[(i + 1) % n] - c[i]);
    const vec3 right = RightOf(dir);
    const bool rightIsOut = glm::dot(right, c[i] - centroid) > 0;
    const vec3 out = rightIsOut ? right : -right;
    // Lamps every eighth point on the outside, heads over the run-off.
    if (i % 8 == 0) {
      const vec3 p = c[i] + out * (wall + 2.2f);
      // The negative radius relaxes the test: on Dock a lamp stands 15.2 m out and needs only 13.5
      // m.
      if (b.clear.Clear(p, -1.0f)) Lamp(b, p, c[i]);
    }
    if (i % 3 != 0) continue;
    // Both spots are drawn before any test, so a rejected spot still uses its draw.
    const vec3 far = c[i] + out * (wall + b.R(14, 30));
    const vec3 in = c[i] - out * (wall + b.R(10, 26));
    switch (b.d.layout) {
      case DriftLayout::Dock:
        // Dock's far spots lie 27 to 43 m out, but a warehouse needs 14.5 + 22 = 36.5 m. Nearer
        // draws fall through to containers, which need 22.5 m.
        if (i % 9 == 0 && b.clear.Clear(far, 22))
          Warehouse(b, far, YawOf(dir));
        else if (b.clear.Clear(far, 8))
          Containers(b, far, YawOf(dir));
        if (b.clear.Clear(in, 8) && b.random.Chance(0.5)) Containers(b, in, YawOf(dir) + 90);
        break;
      case DriftLayout::Track01:
      case DriftLayout::Track02:
        // The same fallback: spots lie 26 to 42 m out, a stand needs 13.5 + 18 = 31.5 m, and a
        // tree takes the place where it does not fit.
        if (i % 15 == 0 && b.clear.Clear(far, 18))
          Stand(b, far, YawOf(-out), glm::length(far - c[i]));
        else if (b.clear.Clear(far, 5))
          Tree(b, far, false);
        if (b.clear.Clear(in, 5) && b.random.Chance(0.6)) Tree(b, in, false);
        break;
      case DriftLayout::NorthLap:
        for (int k = 0; k < 3; ++k) {
          // The shift of up to 6 m along the lap keeps the trees from lining up with the centre
          // points.
          const vec3 p = c[i] + out * (wall + b.R(8, 45)) + dir * b.R(-6, 6);
          if (b.clear.Clear(p, 4)) Tree(b, p, true);
        }
        if (b.clear.Clear(in, 4)) Tree(b, in, true);
        break;
    }
  }
}

Ptr<Mesh> BuildGround(Builder& b) {
  MeshBuilder m;
  const vec3 lo = b.plan.min - vec3(400, 0, 400), hi = b.plan.max + vec3(400, 0, 400);
  const float step = 50;
  for (float x = lo.x; x < hi.x; x += step) {
    for (float z = lo.z; z < hi.z; z += step) {
      // 0 inside the grounds, then the larger overshoot on either axis divided by 400 m: 100 m out
      // gives 0.25. The ground thus fades halfway to the fog colour at its rim.
      const float t = std::clamp((std::max({b.plan.min.x - x, x - b.plan.max.x, b.plan.min.z - z,
                                            z - b.plan.max.z, 0.0f})) /
                                     400.0f,
                                 0.0f, 1.0f);
      vec4 col = Mix(Shade(b.d.groundColor, 1.0f + b.R(-0.05f, 0.05f)),
                     Mix(b.d.groundColor, b.d.fogColor, 0.5f), t);
      col.a = 1;
      // Lies below the run-off at -0.005 and the water at -0.01, so both cover it.
      m.Quad({x, -0.03f, z}, {x, -0.03f, z + step}, {x + step, -0.03f, z + step},
             {x + step, -0.03f, z}, col);
    }
  }
  // The dock's water beyond the quay on the start straight's side.
  if (b.d.layout == DriftLayout::Dock) {
    const vec4 water = b.d.night ? Rgb(0.03f, 0.05f, 0.08f) : Rgb(0.16f, 0.3f, 0.38f);
    const float z0 = b.plan.min.z - 2;
    m.Quad({lo.x, -0.01f, lo.z}, {lo.x, -0.01f, z0}, {hi.x, -0.01f, z0}, {hi.x, -0.01f, lo.z},
           water);
    // The quay's edge rises to -0.2 + 0.3 = 0.1 m and covers the seam between water and ground.
    m.Box({(lo.x + hi.x) / 2, -0.2f, z0 + 0.5f}, {hi.x - lo.x, 0.6f, 1.0f},
          Rgb(0.45f, 0.44f, 0.42f));
  }
  return m.Build("Ground");
}

Ptr<Material> LoadMaterial(const char* path) {
  Ptr<Material> m = Resources::Load<Material>(path);
  // The null is logged and still returned, so a missing material does not stop the build.
  if (!m) Log::Error(std::string("missing material ") + path);
  return m;
}

SceneObject* AddRenderer(SceneObject* parent, const std::string& name, const Ptr<Mesh>& mesh,
                         const Ptr<Material>& lit, const Ptr<Material>& glow, int layer,
                         bool probes) {
  if (!mesh) return nullptr;
  Ptr<SceneObject> o = SceneObject::Create(name, parent);
  o->SetLayer(layer);
  auto r = o->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material = lit;
  // The order must match MeshBuilder's submeshes as At selects them: 0 is lit, 1 is glow.
  if (mesh->SubMeshCount() > 1) r->SetMaterials({lit, glow});
  r->useLightProbes = probes;
  r->useReflectionProbes = false;
  return o.get();
}

SphericalHarmonicsL2 Hemisphere(const TrackDescription& d) {
  SphericalHarmonicsL2 sh;
  // Light from straight above and straight below plus an even fill, so upward faces take the sky's
  // colour and downward faces the ground's.
  sh.AddDirectionalLight({0, 1, 0}, vec3(d.ambientSky) * 1.6f);
  sh.AddDirectionalLight({0, -1, 0}, vec3(d.ambientGround) * 1.6f);
  sh.AddAmbientLight(vec3(d.ambientSky + d.ambientGround) * 0.25f);
  return sh;
}

}  // namespace

GeneratedDriftTrack::Meshes GeneratedDriftTrack::Generate(const DriftTrackDescription& d,
                                                          const DriftTrackPlan& plan) {
  Meshes out;
  Builder b{d, plan, Random(static_cast<uint64_t>(d.seed)), {}, out};
  // All chunks are made before any drawing, because At hands out references into this vector and
  // growing it would invalidate them. Each has two submeshes, plain and glow.
  for (int i = 0; i < 8; ++i) b.chunks.emplace_back(2);
  BuildRoad(b);
  BuildBarriers(b);
  BuildScenery(b);
  for (size_t i = 0; i < b.chunks.size(); ++i) {
    if (!b.chunks[i].Empty())
      out.scenery.push_back(b.chunks[i].Build("Circuit" + std::to_string(i)));
  }
  out.ground = BuildGround(b);
  out.sky = GenerateSky(d);
  // A probe about every 30 m, 0.8 m above the centre line.
  for (size_t i = 0; i < plan.centre.size(); i += 5)
    out.probes.push_back(plan.centre[i] + vec3(0, 0.8f, 0));
  return out;
}

void GeneratedDriftTrack::Awake() {
  Build();
}

void GeneratedDriftTrack::Build() {
  if (built_) return;
  // Set before the description is checked, so a build without one is logged once and not tried
  // again.
  built_ = true;
  RenderLayers::DefineAll();
  if (!description) {
    Log::Error("a generated drift track needs a description");
    return;
  }
  const DriftTrackDescription& d = *description;
  // Has to be set before BuildColliders and PlaceCrowds, which read it from the member.
  plan_ = PlanDriftTrack(d.layout);
  Meshes meshes = Generate(d, plan_);
  Ptr<Material> lit = LoadMaterial("materials/track/lit");
  Ptr<Material> glow = LoadMaterial("materials/track/glow");
  Ptr<Material> sky = LoadMaterial("materials/track/sky");
  SceneObject* root = GameObject();
  // Passed as both materials, so the sky never picks up the track's lit or glow one.
  sky_ = AddRenderer(root, "Sky", meshes.sky, sky, sky, Layers::kDefault, false);
  AddRenderer(root, "Ground", meshes.ground, lit, glow, Layers::kDefault, true);
  // The scenery's batched renderers, one per stretch of the lap; every one stays enabled.
  Ptr<SceneObject> scenery = SceneObject::Create("OptimizedRenderers", root);
  for (const Ptr<Mesh>& mesh : meshes.scenery)
    AddRenderer(scenery.get(), mesh->name, mesh, lit, glow, RenderLayers::kScenery, true);
  BuildColliders();
  PlaceCrowds(meshes.stands);

  Ptr<SceneObject> probes = SceneObject::Create("LightProbes", root);
  auto group = probes->AddComponent<LightProbeGroup>();
  // Switched off while its two lists are filled, so it is enabled only once positions and probes
  // match in number. Every probe holds the same light.
  group->SetEnabled(false);
  group->positions = meshes.probes;
  group->probes.assign(meshes.probes.size(), Hemisphere(d));
  group->SetEnabled(true);
  if (Light* light = sun.get()) {
    light->type = LightType::Directional;
    light->color = d.sunColor;
    light->intensity = d.sunIntensity;
    light->GameObject()->SetRotation(glm::quat(glm::radians(d.sunAngles)));
  }
  RenderSettings::Values& rs = RenderSettings::Current();
  rs.ambientLight = (d.ambientSky + d.ambientGround) * 0.5f;
  if (FogController* f = fog.get()) {
    f->originalSettings = {d.fogColor, d.fogStart, d.fogEnd, 0, 1};
    // Rain gets the same fog as dry weather on these circuits.
    f->rainSettings = f->originalSettings;
  }
}

void GeneratedDriftTrack::BuildColliders() {
  SceneObject* root = GameObject();
  // One shared material per kind: the road and its bounds, and the walls and stacks, whose name
  // picks the drift car's impact sounds.
  Ptr<PhysicsMaterial> road = Resources::Load<PhysicsMaterial>("PhysicsMaterials/Road");
  Ptr<PhysicsMaterial> wall = Resources::Load<PhysicsMaterial>("PhysicsMaterials/DriftWall");
  auto group = [&](const char* name, const std::vector<DriftBox>& boxes, const char* tag, int layer,
                   bool trigger, const Ptr<PhysicsMaterial>& material) {
    Ptr<SceneObject> parent = SceneObject::Create(name, root);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const DriftBox& b = boxes[i];
      Ptr<SceneObject> o =
          SceneObject::Create(std::string(name) + "_" + std::to_string(i), parent.get());
      o->SetTag(tag);
      o->SetLayer(layer);
      o->SetPosition(b.center);
      o->SetRotation(glm::angleAxis(glm::radians(b.yaw), vec3(0, 1, 0)));
      auto box = o->AddComponent<BoxCollider>();
      box->SetIsTrigger(trigger);
      box->SetSize(b.size);
      // Without the material resource the collider keeps whatever it was created with.
      if (material) box->SetMaterial(material);
    }
  };
  group("Roads", plan_.roads, "DriftRoad", RenderLayers::kRoad, false, road);
  group("Obstacles", plan_.obstacles, "DriftHardObstacles", Layers::kDefault, false, wall);
  // The only triggers among the three groups: they report a car instead of stopping it.
  group("Boundaries", plan_.boundaries, "DriftBoundaries", Layers::kDefault, true, road);
}

void GeneratedDriftTrack::PlaceCrowds(const std::vector<StandPlacement>& stands) {
  if (stands.empty()) return;
  Ptr<Template> crowd = Resources::LoadTemplate("tracks/drift/people_tribune");
  if (!crowd) {
    Log::Error("the drift track's crowd template is missing");
    return;
  }
  Ptr<SceneObject> parent = SceneObject::Create("Tribunes", GameObject());
  // The cheering box lies across the road in front of the stand, barrier to barrier.
  const float across = plan_.roadWidth + 2 * plan_.runOff + 4;
  for (size_t i = 0; i < stands.size(); ++i) {
    const StandPlacement& s = stands[i];
    Ptr<SceneObject> o = crowd->Instantiate(parent.get());
    // A failed copy is skipped; the others keep the number of their stand.
    if (!o) continue;
    o->SetName("PeopleTribune_" + std::to_string(i));
    o->SetPosition(s.position);
    o->SetRotation(glm::angleAxis(glm::radians(s.yaw), vec3(0, 1, 0)));
    if (auto* box = o->GetComponent<BoxCollider>()) {
      // The stand's local z points at the road, so `reach` puts the box's middle on the centre
      // line. A height of 6 centred at 3 rests it on the ground.
      box->SetCenter({0, 3, s.reach});
      box->SetSize({30, 6, across});
    }
  }
}

void GeneratedDriftTrack::LateUpdate() {
  SceneObject* s = sky_.get();
  Camera* camera = Camera::Main();
  // The sky is null when Build stopped early or there was no sky mesh.
  if (!s || !camera || !camera->GameObject()) return;
  const vec3 p = camera->GameObject()->Position();
  // Following only x and z keeps the camera from ever nearing the sky's edge, while y = 0 holds
  // the horizon at ground level.
  s->SetPosition({p.x, 0, p.z});
}
