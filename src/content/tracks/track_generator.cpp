#include "content/tracks/track_generator.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/tracks/mesh_builder.h"
#include "content/tracks/track_description.h"
#include "engine/render/mesh.h"
#include "engine/runtime/random.h"

namespace {

constexpr float kChunk = 200.0f;  // metres of scenery per chunk
constexpr float kSkyRadius = 3000.0f;

using glm::vec3;
using glm::vec4;

using track_colors::Mix;
using track_colors::Rgb;
using track_colors::Shade;

// Chunks of scenery by x, each with a lit and a glowing part.
class Chunks {
 public:
  Chunks(float from, float to) : from_(from) {
    int n = std::max(1, static_cast<int>(std::ceil((to - from) / kChunk)));
    for (int i = 0; i < n; ++i) builders_.emplace_back(3);
  }
  MeshBuilder& At(float x, int part) {
    int i = static_cast<int>(std::floor((x - from_) / kChunk));
    i = std::clamp(i, 0, static_cast<int>(builders_.size()) - 1);
    builders_[i].Select(part);
    return builders_[i];
  }
  void Build(GeneratedTrackMeshes& out, bool keep) {
    for (size_t i = 0; i < builders_.size(); ++i) {
      if (builders_[i].Empty()) continue;
      float x0 = from_ + kChunk * static_cast<float>(i);
      out.scenery.push_back(
          {x0, x0 + kChunk, builders_[i].Build("Scenery" + std::to_string(i), keep)});
    }
  }

 private:
  float from_;
  std::vector<MeshBuilder> builders_;
};

struct Context {
  const TrackDescription& d;
  Random random;
  Chunks chunks;
  float from, to;  // road ends
  float edge;      // half the road's width
  bool night;
  GeneratedTrackMeshes& out;

  float R(float a, float b) { return random.Range(a, b); }
  MeshBuilder& At(float x, bool glow = false) { return chunks.At(x, glow ? 1 : 0); }
  // Pools of lamp light on the ground, blended over it.
  void Pool(const vec3& lamp, float radius, float strength) {
    if (!night) return;
    vec4 inner = d.lampColor;
    inner.a = strength;
    vec4 outer = d.lampColor;
    outer.a = 0;
    chunks.At(lamp.x, 2).Disc({lamp.x, 0.02f, lamp.z}, radius, inner, outer, 14);
  }
  vec4 Jitter(const vec4& c, float amount) {
    float f = 1.0f + R(-amount, amount);
    return Shade(c, f);
  }
  // Lamp heads glow at night; by day they are grey glass.
  vec4 LampGlass() const { return night ? d.lampColor * 2.2f : Rgb(0.55f, 0.57f, 0.6f); }
  // Windows: lit at night (some of them), dark glass reflecting the sky by day.
  vec4 Window(Random& r) const {
    if (!night) return Mix(Rgb(0.12f, 0.15f, 0.2f), d.skyHorizon, 0.35f);
    if (r.Chance(0.35)) return Rgb(0.05f, 0.06f, 0.09f);
    return Shade(d.lampColor, r.Range(0.9f, 1.6f));
  }
};

// Asphalt in 10 m segments with a little variation, the rubbered launch area, lane lines, the
// start line and the edge lines.
void BuildRoad(Context& c) {
  const TrackDescription& d = c.d;
  float e = c.edge;
  for (float x = c.from; x < c.to; x += 10.0f) {
    MeshBuilder& b = c.At(x);
    float x1 = std::min(x + 10.0f, c.to);
    vec4 asphalt = c.Jitter(d.roadColor, 0.04f);
    // Each lane and the middle strip as its own band, so the launch area can be darker.
    float bands[] = {
        -e, -d.laneOffset - 1.3f, -d.laneOffset + 1.3f, d.laneOffset - 1.3f, d.laneOffset + 1.3f,
        e};
    for (int i = 0; i < 5; ++i) {
      vec4 col = asphalt;
      bool lane = i == 1 || i == 3;
      if (lane && x >= -10 && x < 120) col = Shade(col, 0.55f + 0.45f * std::max(0.0f, x) / 120);
      if (lane) col = Shade(col, 0.93f);
      b.Quad({x, 0, bands[i]}, {x, 0, bands[i + 1]}, {x1, 0, bands[i + 1]}, {x1, 0, bands[i]}, col);
    }
  }
  // Worn road paint: the day lights the road about one and a half times its colour, and a
  // brighter white would pass the bloom threshold and glare.
  vec4 paint = c.night ? Rgb(0.75f, 0.75f, 0.72f) : Rgb(0.5f, 0.5f, 0.49f);
  auto line = [&](float x0, float x1, float z, float w, const vec4& col) {
    for (float x = x0; x < x1; x += kChunk * 0.5f) {
      float xe = std::min(x1, x + kChunk * 0.5f);
      c.At(x).Quad({x, 0.01f, z - w}, {x, 0.01f, z + w}, {xe, 0.01f, z + w}, {xe, 0.01f, z - w},
                   col);
    }
  };
  line(c.from, c.to, -e + 0.35f, 0.1f, paint);
  line(c.from, c.to, e - 0.35f, 0.1f, paint);
  // Dashes down the middle: short and frequent, so that speed reads from them.
  for (float x = c.from; x < c.to; x += 12.0f) line(x, x + 5.0f, 0, 0.08f, paint);
  // The start line across both lanes.
  c.At(0).Quad({-0.3f, 0.012f, -e + 0.5f}, {-0.3f, 0.012f, e - 0.5f}, {0.0f, 0.012f, e - 0.5f},
               {0.0f, 0.012f, -e + 0.5f}, paint);
  // Pre-stage marks for each lane.
  for (float z : {-d.laneOffset, d.laneOffset})
    c.At(-8).Quad({-8.2f, 0.012f, z - 1.1f}, {-8.2f, 0.012f, z + 1.1f}, {-8.0f, 0.012f, z + 1.1f},
                  {-8.0f, 0.012f, z - 1.1f}, paint);
}

void BuildLamps(Context& c, float z, float height, float arm) {
  const TrackDescription& d = c.d;
  if (d.lampSpacing <= 0) return;
  vec4 metal = c.night ? Rgb(0.12f, 0.12f, 0.13f) : Rgb(0.32f, 0.33f, 0.35f);
  float dir = z > 0 ? -1.0f : 1.0f;
  for (float x = c.from + 10; x < c.to; x += d.lampSpacing) {
    MeshBuilder& b = c.At(x);
    b.Pole({x, 0, z}, 0.12f, height, metal);
    b.Box({x, height, z + dir * arm * 0.5f}, {0.15f, 0.12f, arm}, metal);
    vec3 head{x, height - 0.12f, z + dir * arm};
    c.At(x, true).Box(head, {0.6f, 0.12f, 0.35f}, c.LampGlass(), 0, true);
    c.out.lamps.push_back(head);
    c.Pool(head, 8.0f, 0.45f);
  }
}

void BuildDistanceBoards(Context& c) {
  vec4 board = c.night ? Rgb(0.7f, 0.6f, 0.1f) : Rgb(0.95f, 0.78f, 0.1f);
  vec4 post = Rgb(0.25f, 0.25f, 0.26f);
  for (float x : DistanceMarks()) {
    for (float side : {-1.0f, 1.0f}) {
      float z = side * (c.edge + 2.5f);
      MeshBuilder& b = c.At(x);
      b.Pole({x - 0.8f, 0, z}, 0.06f, 2.2f, post, 4);
      b.Pole({x + 0.8f, 0, z}, 0.06f, 2.2f, post, 4);
      c.At(x, c.night).Box({x, 2.5f, z}, {2.2f, 1.0f, 0.08f}, board);
      // A black band: one per mark along the mile, so the boards differ.
      b.Box({x, 2.5f, z - side * 0.05f}, {1.6f, 0.18f, 0.02f}, Rgb(0.05f, 0.05f, 0.05f));
    }
  }
}

// The drag strip: concrete walls with painted panels, stands by the start, the timing tower,
// flood-light towers, boards, and a tree line with hills behind.
void BuildDragStrip(Context& c) {
  const TrackDescription& d = c.d;
  float wz = c.edge + 0.6f;
  for (float side : {-1.0f, 1.0f}) {
    for (float x = c.from; x < c.to; x += 4.0f) {
      bool red = (static_cast<int>(std::floor(x / 4.0f)) & 1) != 0;
      vec4 col = x < 120 && red ? Rgb(0.65f, 0.08f, 0.07f) : Rgb(0.78f, 0.78f, 0.76f);
      if (x >= 120 && red) col = Rgb(0.6f, 0.61f, 0.6f);
      c.At(x).Box({x + 2, 0.45f, side * wz}, {3.96f, 0.9f, 0.5f}, c.Jitter(col, 0.03f));
    }
    // A service road and grass beyond the walls.
    for (float x = c.from; x < c.to; x += 50.0f)
      c.At(x).Quad({x, 0.005f, side * (wz + 0.25f)}, {x, 0.005f, side * (wz + 6)},
                   {x + 50, 0.005f, side * (wz + 6)}, {x + 50, 0.005f, side * (wz + 0.25f)},
                   Shade(d.roadColor, 1.25f));
  }
  // Advertising boards on the walls.
  const vec4 ads[] = {Rgb(0.1f, 0.35f, 0.8f), Rgb(0.9f, 0.55f, 0.05f), Rgb(0.1f, 0.6f, 0.3f),
                      Rgb(0.75f, 0.1f, 0.5f), Rgb(0.95f, 0.95f, 0.95f)};
  for (float x = 40; x < d.length; x += 60.0f)
    for (float side : {-1.0f, 1.0f})
      c.At(x, c.night)
          .Box({x, 1.6f, side * (wz + 0.3f)}, {8, 1.4f, 0.1f}, ads[c.random.Range(0, 5)]);
  // Stands along the left of the start, in rows, with spectators as small blocks.
  float standZ = wz + 8;
  for (float x0 = -60; x0 < 260; x0 += 40) {
    MeshBuilder& b = c.At(x0);
    for (int row = 0; row < 12; ++row) {
      float z = standZ + row * 0.9f, y = row * 0.5f;
      b.Box({x0 + 19, y + 0.25f, z}, {38, 0.5f, 0.9f}, Rgb(0.55f, 0.56f, 0.58f));
      for (float x = x0 + 0.6f; x < x0 + 38; x += 0.7f) {
        if (!c.random.Chance(0.55)) continue;
        vec4 shirt = Rgb(c.R(0.1f, 0.9f), c.R(0.1f, 0.9f), c.R(0.1f, 0.9f));
        b.Box({x, y + 0.8f, z + 0.1f}, {0.45f, 0.6f, 0.3f}, Shade(shirt, c.night ? 0.6f : 1));
      }
    }
    // Roof on posts.
    b.Box({x0 + 19, 9.5f, standZ + 5}, {38, 0.3f, 13}, Rgb(0.85f, 0.86f, 0.88f), 0, true);
    for (float x = x0; x <= x0 + 38; x += 19)
      b.Pole({x, 0, standZ + 11}, 0.18f, 9.4f, Rgb(0.3f, 0.3f, 0.32f));
  }
  // The timing tower on the right of the start.
  {
    MeshBuilder& b = c.At(-30);
    float tz = -(wz + 16);
    b.Box({-30, 7, tz}, {7, 14, 7}, Rgb(0.72f, 0.72f, 0.7f));
    b.Box({-30, 15.5f, tz}, {10, 3, 10}, Rgb(0.2f, 0.22f, 0.25f));
    c.At(-30, true).Box(
        {-30, 15.5f, tz + 0.02f}, {10.1f, 1.6f, 10.1f},
        c.night ? Rgb(1.2f, 1.0f, 0.7f) : Mix(Rgb(0.1f, 0.2f, 0.3f), d.skyHorizon, 0.5f));
    b.Box({-30, 17.3f, tz}, {11, 0.6f, 11}, Rgb(0.7f, 0.1f, 0.08f));
    // A scoreboard facing the stands.
    b.Box({60, 8, -(wz + 14)}, {14, 5, 0.6f}, Rgb(0.05f, 0.05f, 0.06f));
    c.At(60, true).Box({60, 8, -(wz + 13.65f)}, {13, 4, 0.1f},
                       c.night ? Rgb(0.9f, 0.3f, 0.1f) : Rgb(0.5f, 0.15f, 0.05f));
    b.Pole({55, 0, -(wz + 14)}, 0.3f, 5.5f, Rgb(0.3f, 0.3f, 0.3f));
    b.Pole({65, 0, -(wz + 14)}, 0.3f, 5.5f, Rgb(0.3f, 0.3f, 0.3f));
  }
  // Flood-light towers on both sides.
  for (float x = 0; x < c.to; x += 90.0f)
    for (float side : {-1.0f, 1.0f}) {
      float z = side * (wz + 7);
      c.At(x).Pole({x, 0, z}, 0.25f, 18, Rgb(0.35f, 0.35f, 0.37f));
      c.At(x, true).Box({x, 18.5f, z}, {3, 1.2f, 0.4f}, c.LampGlass(), 0, true);
      c.out.lamps.push_back({x, 18.0f, z});
      c.Pool({x, 0, z * 0.4f}, 20.0f, 0.2f);
    }
  // A tree line and low buildings far out.
  for (float x = c.from - 200; x < c.to + 200; x += 14.0f)
    for (float side : {-1.0f, 1.0f}) {
      float z = side * c.R(120, 220);
      float h = c.R(7, 14);
      vec4 leaf = c.Jitter(Shade(d.groundColor, 0.55f), 0.15f);
      c.At(x).Box({x, h * 0.5f, z}, {c.R(6, 10), h, c.R(6, 10)}, leaf, c.R(0, 90));
    }
}

// A canal-side city street: gabled brick houses on the left, a quay, the canal with boats and
// houses on its far side to the right, trees, bollards and lamps.
void BuildCanalCity(Context& c) {
  float e = c.edge;
  const vec4 bricks[] = {Rgb(0.45f, 0.18f, 0.12f), Rgb(0.35f, 0.14f, 0.1f),
                         Rgb(0.6f, 0.5f, 0.38f),   Rgb(0.2f, 0.17f, 0.15f),
                         Rgb(0.55f, 0.28f, 0.18f), Rgb(0.72f, 0.68f, 0.6f)};
  vec4 pavement = Rgb(0.42f, 0.4f, 0.38f);
  vec4 kerb = Rgb(0.55f, 0.55f, 0.53f);
  auto houses = [&](float z0, float facing, float from, float to) {
    float x = from;
    while (x < to) {
      float w = c.R(5.5f, 8.5f);
      float h = c.R(10, 17);
      float depth = 12;
      float z = z0 + facing * -depth * 0.5f;
      vec4 wall = c.Jitter(bricks[c.random.Range(0, 6)], 0.08f);
      MeshBuilder& b = c.At(x);
      b.GabledHouse({x + w * 0.5f, 0, z}, {w - 0.15f, h, depth}, c.R(2.5f, 4.5f), wall,
                    Rgb(0.18f, 0.17f, 0.17f));
      // Windows in rows on the front, a door at street level.
      float front = z0 + facing * 0.03f;
      for (float y = 3.2f; y < h - 1.0f; y += 3.0f)
        for (float wx = x + 1.2f; wx < x + w - 1.0f; wx += 1.7f)
          c.At(x, c.night)
              .Face({wx, y, front}, {0, 0, facing}, {1, 0, 0}, 0.45f, 0.8f, c.Window(c.random));
      b.Face({x + w * 0.5f, 1.2f, front}, {0, 0, facing}, {1, 0, 0}, 0.55f, 1.2f,
             Rgb(0.1f, 0.08f, 0.06f));
      x += w;
      if (c.random.Chance(0.08)) x += c.R(6, 12);  // a side street
    }
  };
  // Left (+z): pavement, then the houses.
  for (float x = c.from - 200; x < c.to + 200; x += 50.0f) {
    float x1 = x + 50;
    c.At(x).Box({x + 25, 0.08f, e + 2.25f}, {50, 0.16f, 4.5f}, pavement);
    c.At(x).Box({x + 25, 0.09f, e + 0.1f}, {50, 0.18f, 0.2f}, kerb);
    // Right (-z): pavement, the quay edge, the far quay beyond the canal.
    c.At(x).Box({x + 25, 0.08f, -e - 2.0f}, {50, 0.16f, 4.0f}, pavement);
    c.At(x).Box({x + 25, -1.2f, -e - 4.2f}, {50, 2.6f, 0.4f}, Rgb(0.3f, 0.22f, 0.18f));
    c.At(x).Box({x + 25, -1.2f, -e - 30.0f}, {50, 2.6f, 0.4f}, Rgb(0.3f, 0.22f, 0.18f));
    c.At(x).Box({x + 25, 0.08f, -e - 33.0f}, {50, 0.16f, 6.0f}, pavement);
    (void)x1;
  }
  houses(e + 4.5f, -1, c.from - 200, c.to + 200);
  houses(-e - 36.0f, 1, c.from - 200, c.to + 200);
  // Trees along the water and bollards along the kerb.
  for (float x = c.from; x < c.to; x += 11.0f) {
    MeshBuilder& b = c.At(x);
    float z = -e - 2.8f;
    b.Pole({x, 0, z}, 0.18f, 3.5f, Rgb(0.22f, 0.16f, 0.1f));
    vec4 leaf = c.Jitter(c.night ? Rgb(0.05f, 0.09f, 0.05f) : Rgb(0.18f, 0.32f, 0.12f), 0.15f);
    b.Box({x, 5.5f, z}, {c.R(3.5f, 5), c.R(3.5f, 4.5f), c.R(3.5f, 5)}, leaf, c.R(0, 90), true);
    b.Box({x + 2, 6.3f, z + 0.5f}, {3, 2.5f, 3}, Shade(leaf, 0.9f), c.R(0, 90), true);
  }
  for (float x = c.from; x < c.to; x += 3.0f)
    c.At(x).Pole({x, 0, e + 0.5f}, 0.08f, 0.9f, Rgb(0.35f, 0.06f, 0.05f), 4);
  // Bridges over the canal and boats moored along it.
  for (float x = 150; x < c.to; x += 320.0f) {
    MeshBuilder& b = c.At(x);
    b.Box({x, 0.2f, -e - 17}, {9, 0.6f, 26}, Rgb(0.4f, 0.3f, 0.24f));
    b.Box({x - 4.3f, 0.9f, -e - 17}, {0.3f, 0.8f, 26}, Rgb(0.12f, 0.12f, 0.13f));
    b.Box({x + 4.3f, 0.9f, -e - 17}, {0.3f, 0.8f, 26}, Rgb(0.12f, 0.12f, 0.13f));
  }
  for (float x = c.from + 20; x < c.to; x += c.R(25, 60)) {
    float len = c.R(12, 22);
    vec4 hull =
        c.Jitter(c.random.Chance(0.5) ? Rgb(0.1f, 0.2f, 0.35f) : Rgb(0.3f, 0.08f, 0.06f), 0.1f);
    MeshBuilder& b = c.At(x);
    b.Box({x, -0.6f, -e - 7.5f}, {len, 1.0f, 4}, hull);
    b.Box({x, 0.4f, -e - 7.5f}, {len * 0.7f, 1.4f, 3.2f}, Rgb(0.7f, 0.68f, 0.6f));
    c.At(x, c.night)
        .Face({x, 0.5f, -e - 5.88f}, {0, 0, 1}, {1, 0, 0}, len * 0.3f, 0.3f, c.Window(c.random));
  }
  // The water: one mesh on its own layer, for the reflection and the rain.
  MeshBuilder water;
  for (float x = c.from - 300; x < c.to + 300; x += 100.0f)
    water.Quad({x, -0.9f, -e - 29.8f}, {x, -0.9f, -e - 4.4f}, {x + 100, -0.9f, -e - 4.4f},
               {x + 100, -0.9f, -e - 29.8f},
               c.night ? Rgb(0.02f, 0.04f, 0.06f) : Rgb(0.1f, 0.16f, 0.17f));
  c.out.water = water.Build("Canal");
}

// A salt flat: white ground to the mountains, cones and flags along the course, a pit area
// with tents and trucks by the start.
void BuildSaltFlat(Context& c) {
  vec4 orange = Rgb(0.95f, 0.35f, 0.05f);
  for (float x = c.from; x < c.to; x += 25.0f)
    for (float side : {-1.0f, 1.0f}) {
      float z = side * (c.edge + 0.8f);
      MeshBuilder& b = c.At(x);
      b.Box({x, 0.3f, z}, {0.35f, 0.6f, 0.35f}, orange);
      b.Box({x, 0.3f, z}, {0.37f, 0.12f, 0.37f}, Rgb(0.95f, 0.95f, 0.95f));
    }
  // Flags every 100 m, alternating colours, and the marker poles every 10 m further out.
  for (float x = 0; x < c.to; x += 100.0f)
    for (float side : {-1.0f, 1.0f}) {
      float z = side * (c.edge + 6);
      MeshBuilder& b = c.At(x);
      b.Pole({x, 0, z}, 0.05f, 5, Rgb(0.8f, 0.8f, 0.8f), 4);
      vec4 flag = (static_cast<int>(x / 100) & 1) ? Rgb(0.85f, 0.1f, 0.1f) : Rgb(0.1f, 0.3f, 0.85f);
      b.Box({x + 0.7f, 4.4f, z}, {1.4f, 0.9f, 0.03f}, flag);
    }
  for (float x = c.from; x < c.to; x += 10.0f)
    for (float side : {-1.0f, 1.0f})
      c.At(x).Pole({x, 0, side * (c.edge + 12)}, 0.04f, 1.2f,
                   (static_cast<int>(x / 10) & 1) ? Rgb(0.1f, 0.1f, 0.1f) : orange, 4);
  // Tyre tracks in the salt beside the course.
  for (float x = c.from; x < c.to; x += 40.0f)
    for (float z : {-c.edge - 3.0f, c.edge + 3.0f, -c.edge - 20.0f})
      c.At(x).Quad({x, 0.004f, z - 0.3f}, {x, 0.004f, z + 0.3f}, {x + 40, 0.004f, z + 0.3f},
                   {x + 40, 0.004f, z - 0.3f}, Shade(c.d.groundColor, 0.86f));
  // The pit area.
  const vec4 tents[] = {Rgb(0.9f, 0.9f, 0.9f), Rgb(0.85f, 0.15f, 0.1f), Rgb(0.1f, 0.3f, 0.7f)};
  for (int i = 0; i < 8; ++i) {
    float x = -120 + i * 22.0f + c.R(-3, 3);
    float z = c.edge + 30 + c.R(0, 25);
    MeshBuilder& b = c.At(x);
    b.GabledHouse({x, 0, z}, {6, 2.4f, 6}, 1.5f, tents[i % 3], Shade(tents[i % 3], 0.85f));
    b.Box({x + 6, 1.6f, z + 4}, {8, 3.2f, 2.5f}, Rgb(0.75f, 0.75f, 0.78f));
    b.Box({x + 1.5f, 1.4f, z + 4}, {2.5f, 2.8f, 2.5f}, c.Jitter(Rgb(0.2f, 0.25f, 0.3f), 0.3f));
  }
  // The timing trailer by the start.
  c.At(-20).Box({-20, 1.8f, -(c.edge + 14)}, {10, 3, 3}, Rgb(0.85f, 0.85f, 0.82f));
  c.At(-20, true).Box({-20, 2.3f, -(c.edge + 12.45f)}, {8, 0.8f, 0.1f},
                      c.night ? Rgb(1.1f, 0.95f, 0.7f) : Rgb(0.15f, 0.2f, 0.28f));
}

// The ground: near the road in bands with some variation, to the far edge in a gradient
// towards the haze of the horizon.
Ptr<Mesh> BuildGround(Context& c, bool keep) {
  const TrackDescription& d = c.d;
  MeshBuilder b;
  float from = c.from - 1500, to = c.to + 1500;
  float step = 100.0f;
  float bands[] = {-2500, -600, -200, -60, -c.edge, c.edge, 60, 200, 600, 2500};
  for (float x = from; x < to; x += step) {
    for (int i = 0; i + 1 < 9; ++i) {
      if (i == 4) continue;  // the road
      float z0 = bands[i], z1 = bands[i + 1];
      auto shade = [&](float z) {
        float t = std::clamp((std::abs(z) - 60) / 2400, 0.0f, 1.0f);
        return Mix(d.groundColor, Mix(d.groundColor, d.fogColor, 0.5f), t);
      };
      vec4 j = c.Jitter(vec4(1), 0.05f);
      vec4 c0 = shade(z0) * j, c1 = shade(z1) * j;
      c0.a = c1.a = 1;
      b.Quad({x, -0.02f, z0}, {x, -0.02f, z1}, {x + step, -0.02f, z1}, {x + step, -0.02f, z0}, c0,
             c1, c1, c0);
    }
  }
  return b.Build("Ground", keep);
}

// The sky dome with the far horizon: mountains, a skyline or hills, a sun or a moon and stars.
// Unlit; its colours already hold the haze.
Ptr<Mesh> BuildSky(Context& c, bool keep) {
  const TrackDescription& d = c.d;
  MeshBuilder b;
  const int seg = 48, rings = 10;
  auto dir = [&](float az, float el) {
    return vec3(std::cos(el) * std::cos(az), std::sin(el), std::cos(el) * std::sin(az));
  };
  auto skyAt = [&](float el) {
    float t = std::pow(std::clamp(el / glm::half_pi<float>(), 0.0f, 1.0f), 0.55f);
    return Mix(d.skyHorizon, d.skyTop, t);
  };
  // The dome as a grid of shared corners: a row below the horizon in the fog's colour, then a
  // row for each ring's lower edge up to the top; each corner is shaded once for its four quads.
  std::vector<std::uint32_t> grid;
  grid.reserve(static_cast<std::size_t>((rings + 1) * seg));
  for (int r = -1; r < rings; ++r) {
    float e = r < 0 ? -0.25f : glm::half_pi<float>() * r / rings;
    vec4 col = r < 0 ? d.fogColor : skyAt(e);
    for (int s = 0; s < seg; ++s)
      grid.push_back(b.Corner(dir(glm::two_pi<float>() * s / seg, e) * kSkyRadius, col));
  }
  // The top ring meets in one corner, so its quads are triangles.
  std::uint32_t top = b.Corner(vec3(0, kSkyRadius, 0), d.skyTop);
  auto at = [&](int row, int s) {
    return row > rings ? top : grid[static_cast<std::size_t>(row * seg + s % seg)];
  };
  for (int row = 0; row <= rings; ++row)
    for (int s = 0; s < seg; ++s) {
      // Seen from inside: the quad's front looks towards the centre.
      float e = row == 0 ? -0.25f : glm::half_pi<float>() * (row - 1) / rings;
      vec3 inward = -dir(glm::two_pi<float>() * (s + 0.5f) / seg, e);
      b.QuadOf(at(row, s), at(row + 1, s), at(row + 1, s + 1), at(row, s + 1), inward);
    }
  auto facing = [&](vec3 center, float size, const vec4& col) {
    vec3 n = -glm::normalize(center);
    vec3 u = glm::normalize(glm::cross(vec3(0, 1, 0), n));
    if (glm::length(u) < 0.5f) u = vec3(1, 0, 0);
    b.Face(center, n, u, size, size, col);
  };
  // Sun or moon, opposite to the direction its light travels.
  glm::quat q = glm::quat(glm::radians(d.sunAngles));
  vec3 toSun = -(q * vec3(0, 0, 1));
  if (toSun.y > 0.02f) {
    vec4 disc = c.night ? Rgb(0.9f, 0.92f, 1.0f) : Shade(d.sunColor, 1.6f);
    facing(toSun * (kSkyRadius * 0.95f), c.night ? 60.0f : 90.0f, disc);
    if (!c.night)
      facing(toSun * (kSkyRadius * 0.96f), 260.0f, Mix(d.skyHorizon, d.sunColor, 0.35f));
  }
  if (c.night)
    for (int i = 0; i < 500; ++i) {
      float az = c.R(0, glm::two_pi<float>()), el = std::asin(c.R(0.12f, 1.0f));
      float bright = c.R(0.3f, 1.0f);
      facing(dir(az, el) * (kSkyRadius * 0.9f), c.R(3, 7), Rgb(bright, bright, bright * 1.05f));
    }
  // The far horizon, as silhouettes between the sky and the ground's haze.
  vec4 farColor = Mix(d.fogColor, Shade(d.groundColor, 0.4f), 0.35f);
  float radius = kSkyRadius * 0.8f;
  auto ridge = [&](float height, float jag, vec4 col, vec4 capCol, float capFrom, int count) {
    std::vector<float> hs(count);
    for (auto& h : hs) h = height * (0.35f + 0.65f * c.R(0, 1)) + c.R(-jag, jag);
    for (int i = 0; i < count; ++i) {
      float a0 = glm::two_pi<float>() * i / count, a1 = glm::two_pi<float>() * (i + 1) / count;
      vec3 b0 = dir(a0, 0) * radius, b1 = dir(a1, 0) * radius;
      b0.y = b1.y = -20;
      vec3 t0 = b0, t1 = b1;
      t0.y = hs[i], t1.y = hs[(i + 1) % count];
      vec4 top0 = hs[i] > capFrom ? capCol : col,
           top1 = hs[(i + 1) % count] > capFrom ? capCol : col;
      if (glm::dot(glm::cross(t0 - b0, t1 - b0), -b0) >= 0)
        b.Quad(b0, t0, t1, b1, d.fogColor, top0, top1, d.fogColor);
      else
        b.Quad(b1, t1, t0, b0, d.fogColor, top1, top0, d.fogColor);
    }
  };
  // A block of the skyline, facing the centre. The sky moves with the camera, so the camera is
  // always on its axis: the block's back and sides face away from it or are seen edge on, and
  // only its front and its top (for a camera above it) are built, their corners shared.
  auto skylineBlock = [&](vec3 base, vec3 size, const vec4& col, float az) {
    vec3 out = dir(az, 0), side = vec3(-out.z, 0, out.x);
    vec3 front = base - out * (size.x * 0.5f);
    float y0 = -10, y1 = size.y - 10;
    vec3 half = side * (size.z * 0.5f), depth = out * size.x;
    std::uint32_t fl = b.Corner(vec3(front.x, y0, front.z) - half, col);
    std::uint32_t fr = b.Corner(vec3(front.x, y0, front.z) + half, col);
    std::uint32_t tl = b.Corner(vec3(front.x, y1, front.z) - half, col);
    std::uint32_t tr = b.Corner(vec3(front.x, y1, front.z) + half, col);
    std::uint32_t bl = b.Corner(vec3(front.x, y1, front.z) - half + depth, col);
    std::uint32_t br = b.Corner(vec3(front.x, y1, front.z) + half + depth, col);
    b.QuadOf(fl, tl, tr, fr, -out);
    b.QuadOf(tl, bl, br, tr, vec3(0, 1, 0));
  };
  switch (d.style) {
    case TrackStyle::SaltFlat:
      ridge(420, 60, Mix(farColor, Rgb(0.45f, 0.36f, 0.4f), 0.35f),
            c.night ? Rgb(0.4f, 0.42f, 0.5f) : Rgb(0.93f, 0.94f, 0.97f), 360, 160);
      radius = kSkyRadius * 0.7f;
      ridge(200, 30, Mix(farColor, Rgb(0.38f, 0.3f, 0.28f), 0.5f),
            Mix(farColor, Rgb(0.4f, 0.32f, 0.3f), 0.5f), 1e9f, 120);
      break;
    case TrackStyle::CanalCity:
      // A skyline of blocks and towers.
      for (int i = 0; i < 260; ++i) {
        float az = c.R(0, glm::two_pi<float>());
        vec3 p = dir(az, 0) * c.R(radius * 0.6f, radius);
        float h = c.R(40, 160) * (c.random.Chance(0.06) ? 2.2f : 1.0f);
        vec4 col = Mix(farColor, Rgb(0.25f, 0.22f, 0.22f), c.R(0.1f, 0.35f));
        skylineBlock(p, {c.R(40, 120), h, c.R(40, 120)}, col, az);
      }
      break;
    case TrackStyle::DragStrip:
      ridge(140, 25, Mix(farColor, Shade(d.groundColor, 0.5f), 0.35f),
            Mix(farColor, Shade(d.groundColor, 0.5f), 0.35f), 1e9f, 90);
      break;
  }
  return b.Build("Sky", keep);
}

// Two pillars and a beam across the road with a checker band and lamps; a checker on the road.
Ptr<Mesh> BuildFinishGantry(Context& c, bool keep) {
  MeshBuilder b(2);
  float e = c.edge + 1.5f;
  vec4 steel = Rgb(0.2f, 0.2f, 0.22f);
  b.Box({0, 3.5f, -e}, {0.6f, 7, 0.6f}, steel);
  b.Box({0, 3.5f, e}, {0.6f, 7, 0.6f}, steel);
  b.Box({0, 7.4f, 0}, {0.8f, 1.6f, 2 * e + 0.6f}, steel);
  vec4 black = Rgb(0.03f, 0.03f, 0.03f), white = Rgb(0.95f, 0.95f, 0.95f);
  if (c.night) white = Rgb(1.4f, 1.4f, 1.4f);
  int n = static_cast<int>(2 * e / 0.5f);
  for (int i = 0; i < n; ++i)
    for (int row = 0; row < 2; ++row) {
      float z = -e + 0.25f + i * 0.5f, y = 7.05f + row * 0.5f;
      bool w = ((i + row) & 1) == 0;
      b.Select(w && c.night ? 1 : 0);
      for (float side : {-0.41f, 0.41f})
        b.Face({side, y + 0.25f, z}, {side < 0 ? -1.0f : 1.0f, 0, 0}, {0, 0, 1}, 0.25f, 0.25f,
               w ? white : black);
    }
  b.Select(0);
  // A checker painted across the road, two rows of squares behind the line.
  float we = c.edge - 0.5f;
  int m = static_cast<int>(2 * we / 1.0f);
  for (int i = 0; i < m; ++i)
    for (int row = 0; row < 2; ++row) {
      float z = -we + i * 1.0f, x = -2.0f + row * 1.0f;
      bool w = ((i + row) & 1) == 0;
      b.Quad({x, 0.012f, z}, {x, 0.012f, z + 1}, {x + 1, 0.012f, z + 1}, {x + 1, 0.012f, z},
             w ? Rgb(0.9f, 0.9f, 0.88f) : Rgb(0.04f, 0.04f, 0.04f));
    }
  b.Select(1);
  for (float z = -e + 1; z < e; z += 2.5f)
    b.Box({-0.5f, 6.3f, z}, {0.3f, 0.2f, 0.5f}, c.LampGlass(), 0, true);
  return b.Build("FinishGantry", keep);
}

// The lights tree between the lanes: a pole with the pre-stage, stage, three amber, green and
// red lamps for each lane. They glow at their dim colour; the race lights them.
Ptr<Mesh> BuildStartLights(Context& c, bool keep) {
  MeshBuilder b(2);
  vec4 steel = Rgb(0.12f, 0.12f, 0.13f);
  b.Pole({0, 0, 0}, 0.08f, 1.2f, steel);
  b.Box({0, 2.0f, 0}, {0.2f, 1.8f, 0.55f}, steel);
  b.Box({0, 3.0f, 0}, {0.25f, 0.3f, 0.3f}, steel);
  const vec4 lamps[] = {Rgb(0.9f, 0.8f, 0.6f),   Rgb(0.9f, 0.8f, 0.6f),   Rgb(0.9f, 0.55f, 0.05f),
                        Rgb(0.9f, 0.55f, 0.05f), Rgb(0.9f, 0.55f, 0.05f), Rgb(0.1f, 0.9f, 0.2f),
                        Rgb(0.9f, 0.1f, 0.05f)};
  b.Select(1);
  for (int i = 0; i < 7; ++i)
    for (float z : {-0.15f, 0.15f})
      b.Face({-0.11f, 2.75f - i * 0.23f, z}, {-1, 0, 0}, {0, 0, 1}, 0.08f, 0.08f,
             Shade(lamps[i], 0.35f));
  return b.Build("StartLights", keep);
}

}  // namespace

const std::vector<float>& DistanceMarks() {
  static const std::vector<float> marks = {18.288f,  100.584f, 201.168f, 304.8f,
                                           402.336f, 804.672f, 1609.344f};
  return marks;
}

GeneratedTrackMeshes GenerateTrack(const TrackDescription& d, bool keep) {
  GeneratedTrackMeshes out;
  float from = -d.runUp, to = d.length + d.runOff;
  out.roadFromX = from;
  out.roadToX = to;
  Context c{d,
            Random(static_cast<uint64_t>(d.seed)),
            Chunks(from - 200, to + 200),
            from,
            to,
            d.roadWidth * 0.5f,
            d.night,
            out};
  BuildRoad(c);
  BuildDistanceBoards(c);
  switch (d.style) {
    case TrackStyle::DragStrip:
      BuildDragStrip(c);
      break;
    case TrackStyle::CanalCity:
      BuildCanalCity(c);
      BuildLamps(c, c.edge + 1.0f, 7.5f, 1.6f);
      break;
    case TrackStyle::SaltFlat:
      break;
  }
  if (d.style == TrackStyle::SaltFlat) BuildSaltFlat(c);
  out.ground = BuildGround(c, keep);
  out.sky = BuildSky(c, keep);
  out.finishGantry = BuildFinishGantry(c, keep);
  out.startLights = BuildStartLights(c, keep);
  c.chunks.Build(out, keep);
  for (float x = from; x <= to; x += 100.0f)
    for (float z : {-d.laneOffset, d.laneOffset}) out.probes.push_back({x, 0.8f, z});
  return out;
}

Ptr<Mesh> GenerateSky(const TrackDescription& d, bool keep) {
  GeneratedTrackMeshes out;
  Context c{
      d,  Random(static_cast<uint64_t>(d.seed)), Chunks(0, 1), 0, 1, d.roadWidth * 0.5f, d.night,
      out};
  return BuildSky(c, keep);
}
