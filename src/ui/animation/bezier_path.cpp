/*
 * Keeps a chain of cubic segments in one flat point list and maps progress to a position on it.
 * Neighbouring segments share their anchor, so n segments take 3n + 1 points. Each change to the
 * points ends in ComputeWeights, because Lerp01 picks its segment by those weights and indexes
 * them by segment number.
 */
#include "ui/animation/bezier_path.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/runtime/data_node.h"
#include "engine/runtime/reflection.h"

BezierPath::BezierPath(glm::vec3 centre, float offset) {
  ResetPath(centre, offset);
}

void BezierPath::ResetPath(glm::vec3 c, float d) {
  points_ = {c + glm::vec3(-1, 0, 0) * d, c + glm::vec3(-0.5f, 0.5f, 0) * d,
             c + glm::vec3(0.5f, -0.5f, 0) * d, c + glm::vec3(1, 0, 0) * d};
  ComputeWeights();
}

void BezierPath::ComputeWeights() {
  const int n = SegmentsCount();
  weights_.assign(static_cast<size_t>(n), 0);
  float total = 0;
  for (int s = 0; s < n; ++s) {
    const glm::vec3* p = &points_[static_cast<size_t>(s * 3)];
    // Chord plus half the control polygon: a straight segment of length 2 with its controls in
    // order on the line gives 2 + 2 / 2 = 3. Only the ratio between segments matters, as the sums
    // are normalised below.
    const float length =
        glm::distance(p[3], p[0]) +
        (glm::distance(p[1], p[0]) + glm::distance(p[2], p[1]) + glm::distance(p[3], p[2])) / 2;
    weights_[static_cast<size_t>(s)] = length;
    total += length;
  }
  // When all points coincide the total is 0, and equal shares avoid dividing by it.
  for (float& w : weights_) w = total > 0 ? w / total : 1.0f / static_cast<float>(n);
}

void BezierPath::SetPoint(int i, glm::vec3 p) {
  const int n = PointsCount();
  if (i < 0 || i >= n) return;
  const glm::vec3 before = points_[static_cast<size_t>(i)];
  points_[static_cast<size_t>(i)] = p;
  if (i % 3 == 0) {
    const glm::vec3 moved = p - before;
    if (i > 0) points_[static_cast<size_t>(i - 1)] += moved;
    if (i + 1 < n) points_[static_cast<size_t>(i + 1)] += moved;
  } else {
    const bool anchorAfter = (i + 1) % 3 == 0;
    const int anchor = anchorAfter ? i + 1 : i - 1;
    // The opposite control lies across the anchor: for i = 2 the anchor is 3 and the other is 4,
    // for i = 4 it is 2. The controls next to the path's ends have none, hence the range check.
    const int other = anchorAfter ? i + 2 : i - 2;
    if (other >= 0 && other < n && anchor >= 0 && anchor < n) {
      const glm::vec3 a = points_[static_cast<size_t>(anchor)];
      const float keep = glm::distance(points_[static_cast<size_t>(other)], a);
      const glm::vec3 towards = a - p;
      const float length = glm::length(towards);
      // A control dropped on its anchor gives no direction; the zero vector then puts the opposite
      // one on the anchor too.
      const glm::vec3 direction = length < 1e-5f ? glm::vec3(0) : towards / length;
      points_[static_cast<size_t>(other)] = a + direction * keep;
    }
  }
  ComputeWeights();
}

glm::vec3 BezierPath::Lerp01(float t) const {
  if (points_.empty()) return glm::vec3(0);
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1 || SegmentsCount() == 0) return points_.back();
  int segment = 0;
  // Takes off whole shares until t falls inside one: with weights 0.25 and 0.75, t = 0.4 leaves
  // 0.15 in segment 1, so u = 0.2.
  while (segment < SegmentsCount() && t > weights_[static_cast<size_t>(segment)]) {
    t -= weights_[static_cast<size_t>(segment)];
    ++segment;
  }
  // Rounding can leave t just above the sum of the weights and run the loop off the end.
  segment = std::min(segment, SegmentsCount() - 1);
  const float w = weights_[static_cast<size_t>(segment)];
  const float u = w > 0 ? std::clamp(t / w, 0.0f, 1.0f) : 0;
  std::array<glm::vec3, 4> p;
  GetSegment(p, segment);
  // De Casteljau: repeated linear interpolation.
  for (int level = 3; level > 0; --level)
    for (int k = 0; k < level; ++k)
      p[static_cast<size_t>(k)] += (p[static_cast<size_t>(k + 1)] - p[static_cast<size_t>(k)]) * u;
  return p[0];
}

void BezierPath::AddSegment(glm::vec3 anchor) {
  if (points_.size() < 2) return;
  const glm::vec3 last = points_.back(), before = points_[points_.size() - 2];
  // Mirroring the last control through the last anchor keeps the tangent continuous at the join.
  const glm::vec3 mirrored = 2.0f * last - before;
  points_.push_back(mirrored);
  points_.push_back((mirrored + anchor) / 2.0f);
  points_.push_back(anchor);
  ComputeWeights();
}

void BezierPath::RemoveAnchor(int i) {
  const int n = PointsCount();
  if (i < 0 || i >= n || i % 3 != 0 || n <= 4) return;
  auto at = [this](int k) { return points_.begin() + k; };
  // Three points go in each case, which keeps the 3n + 1 shape. Removing anchor 3 of 7 points
  // erases 2, 3 and 4, and controls 1 and 5 shape the merged segment.
  if (i == 0) {
    points_.erase(at(0), at(3));
  } else if (i == n - 1) {
    points_.erase(at(n - 3), at(n));
  } else {
    points_.erase(at(i - 1), at(i + 2));
  }
  ComputeWeights();
}

bool BezierPath::GetSegment(std::array<glm::vec3, 4>& out, int index) const {
  if (index < 0 || index >= SegmentsCount()) return false;
  for (int k = 0; k < 4; ++k)
    out[static_cast<size_t>(k)] = points_[static_cast<size_t>(index * 3 + k)];
  return true;
}

bool BezierPath::ParseData(const DataNode& n, BezierPath& out, ParseContext& ctx) {
  if (!n.IsMap()) {
    ctx.Error(n, "a Bezier path is a map with its points");
    return false;
  }
  // Parsed into a local list, so `out` keeps its old points when the data is refused. A missing or
  // empty list is accepted as an empty path.
  std::vector<glm::vec3> points;
  if (const DataNode* p = n.Find("points")) {
    if (!FieldTraits<std::vector<glm::vec3>>::Parse(*p, points, ctx)) return false;
  }
  if (!points.empty() && (points.size() < 4 || points.size() % 3 != 1)) {
    ctx.Error(n, "a Bezier path has 4, 7, 10, ... points");
    return false;
  }
  out.points_ = std::move(points);
  out.ComputeWeights();
  return true;
}
