#include "content/tracks/drift_track_plan.h"

#include <algorithm>
#include <cmath>

namespace {

using glm::vec3;

constexpr float kSpacing = 6;           // m between centre points
constexpr float kBarrierLength = 6.2f;  // m, a little more than the spacing: no gaps
constexpr float kRadToDeg = 57.29578f;

struct LayoutData {
  float roadWidth;
  float runOff;
  std::vector<vec3> points;  // control points, driven in this order
};

// Control points in metres on the ground plane (x right, z forward). Corners are kept wide
// enough that the inner barrier never reaches the road.
LayoutData Data(DriftLayout layout) {
  switch (layout) {
    case DriftLayout::Dock:
      // Round the quay: a long straight by the water, a sweeper at the far end, a chicane
      // between the warehouses and a hairpin back to the line.
      return {16,
              5,
              {{0, 0, 0},
               {90, 0, 0},
               {150, 0, 8},
               {190, 0, 45},
               {185, 0, 95},
               {140, 0, 118},
               {100, 0, 100},
               {62, 0, 122},
               {10, 0, 118},
               {-42, 0, 96},
               {-55, 0, 45},
               {-38, 0, 8}}};
    case DriftLayout::Track01:
      return {15,
              4.5f,
              {{0, 0, 0},
               {120, 0, 0},
               {175, 0, 22},
               {182, 0, 70},
               {140, 0, 92},
               {95, 0, 74},
               {55, 0, 96},
               {58, 0, 150},
               {15, 0, 176},
               {-45, 0, 150},
               {-62, 0, 88},
               {-45, 0, 28}}};
    case DriftLayout::Track02:
      return {15,
              4.5f,
              {{0, 0, 0},
               {100, 0, -8},
               {160, 0, 22},
               {172, 0, 82},
               {125, 0, 118},
               {70, 0, 96},
               {20, 0, 126},
               {-45, 0, 108},
               {-72, 0, 45},
               {-45, 0, 4}}};
    case DriftLayout::NorthLap:
      return {16,
              5,
              {{0, 0, 0},
               {180, 0, 0},
               {265, 0, 35},
               {290, 0, 115},
               {245, 0, 178},
               {160, 0, 168},
               {108, 0, 215},
               {10, 0, 228},
               {-75, 0, 172},
               {-80, 0, 90},
               {-48, 0, 22}}};
  }
  return Data(DriftLayout::Dock);
}

vec3 CatmullRom(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// The smooth closed line through the points, resampled at an even spacing.
std::vector<vec3> Smooth(const std::vector<vec3>& pts) {
  const int n = static_cast<int>(pts.size());
  std::vector<vec3> dense;
  for (int i = 0; i < n; ++i) {
    const vec3& p0 = pts[(i + n - 1) % n];
    const vec3& p1 = pts[i];
    const vec3& p2 = pts[(i + 1) % n];
    const vec3& p3 = pts[(i + 2) % n];
    for (int s = 0; s < 64; ++s) dense.push_back(CatmullRom(p0, p1, p2, p3, s / 64.0f));
  }
  float total = 0;
  for (size_t i = 0; i < dense.size(); ++i)
    total += glm::length(dense[(i + 1) % dense.size()] - dense[i]);
  const int count = std::max(8, static_cast<int>(std::round(total / kSpacing)));
  const float step = total / static_cast<float>(count);
  std::vector<vec3> out;
  out.push_back(dense[0]);
  float carried = 0;
  for (size_t i = 0; i < dense.size() && static_cast<int>(out.size()) < count; ++i) {
    vec3 a = dense[i], b = dense[(i + 1) % dense.size()];
    float len = glm::length(b - a);
    while (carried + len >= step && static_cast<int>(out.size()) < count) {
      const float t = (step - carried) / len;
      a = a + (b - a) * t;
      out.push_back(a);
      len = glm::length(b - a);
      carried = 0;
    }
    carried += len;
  }
  for (vec3& p : out) p.y = 0;
  return out;
}

float YawOf(const vec3& d) {
  return StableAtan2(d.x, d.z) * kRadToDeg;
}

// The ground's right of a direction of travel (x right, z forward).
vec3 RightOf(const vec3& d) {
  return glm::normalize(vec3(d.z, 0, -d.x));
}

}  // namespace

float StableAtan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float StableAsin(float x) {
  return static_cast<float>(std::asin(static_cast<double>(x)));
}

DriftTrackPlan PlanDriftTrack(DriftLayout layout) {
  const LayoutData data = Data(layout);
  DriftTrackPlan plan;
  plan.layout = layout;
  plan.roadWidth = data.roadWidth;
  plan.runOff = data.runOff;
  plan.centre = Smooth(data.points);
  const auto& c = plan.centre;
  const int n = static_cast<int>(c.size());
  auto dir = [&](int i) { return glm::normalize(c[(i + 1) % n] - c[i]); };

  plan.min = plan.max = c[0];
  for (int i = 0; i < n; ++i) {
    const vec3 a = c[i], b = c[(i + 1) % n];
    plan.length += glm::length(b - a);
    plan.min = glm::min(plan.min, a);
    plan.max = glm::max(plan.max, a);
    // Curvature from the turn between the neighbouring segments.
    const vec3 d0 = dir((i + n - 1) % n), d1 = dir(i);
    const float turn = std::asin(std::clamp(d0.z * d1.x - d0.x * d1.z, -1.0f, 1.0f));
    plan.curvature.push_back(turn / kSpacing);
  }

  // The road: one box per segment, 1 m thick with its top at y = 0, long enough to overlap
  // its neighbours in the corners.
  for (int i = 0; i < n; ++i) {
    const vec3 a = c[i], b = c[(i + 1) % n];
    const vec3 mid = (a + b) * 0.5f;
    plan.roads.push_back({{mid.x, -0.5f, mid.z},
                          YawOf(b - a),
                          {plan.roadWidth + 2 * plan.runOff, 1, glm::length(b - a) + 1.5f}});
  }

  // Barriers on both sides beyond the run-off: knee-high concrete.
  const float offset = plan.roadWidth / 2 + plan.runOff + 0.3f;
  for (int i = 0; i < n; ++i) {
    const vec3 a = c[i], b = c[(i + 1) % n];
    const vec3 mid = (a + b) * 0.5f;
    const vec3 right = RightOf(b - a);
    for (float side : {-1.0f, 1.0f}) {
      const vec3 at = mid + right * (side * offset);
      plan.obstacles.push_back({{at.x, 0.45f, at.z}, YawOf(b - a), {0.6f, 0.9f, kBarrierLength}});
    }
  }

  // Out of bounds: four volumes round the grounds and one under them, for a car that leaves
  // the circuit over a barrier or falls off the world.
  const float margin = offset + 25;
  plan.min -= vec3(margin, 0, margin);
  plan.max += vec3(margin, 0, margin);
  const vec3 size = plan.max - plan.min;
  const vec3 mid = (plan.min + plan.max) * 0.5f;
  const float wall = 40;
  plan.boundaries = {
      {{plan.min.x - wall / 2, 0, mid.z}, 0, {wall, 60, size.z + 2 * wall}},
      {{plan.max.x + wall / 2, 0, mid.z}, 0, {wall, 60, size.z + 2 * wall}},
      {{mid.x, 0, plan.min.z - wall / 2}, 0, {size.x, 60, wall}},
      {{mid.x, 0, plan.max.z + wall / 2}, 0, {size.x, 60, wall}},
      {{mid.x, -40, mid.z}, 0, {size.x + 2 * wall, 20, size.z + 2 * wall}},
  };

  // The start on the line, respawns every eighth of the lap, bonus points between them.
  auto placeAt = [&](int i) { return DriftPlacement{c[i] + vec3(0, 0.3f, 0), YawOf(dir(i))}; };
  plan.starts.push_back(placeAt(0));
  for (int k = 0; k < 8; ++k) plan.respawns.push_back(placeAt(k * n / 8));
  for (int k = 0; k < 5; ++k) {
    const int i = (2 * k + 1) * n / 10;
    plan.bonusPoints.push_back(c[i] + vec3(0, 1.2f, 0));
  }
  return plan;
}
