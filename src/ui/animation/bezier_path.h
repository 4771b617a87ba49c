// A path of cubic Bezier segments: anchors at points 0, 3, 6, ... with two control points
// between each pair. Progress along it is shared out by each segment's estimated length, so a
// tween along the path moves at a roughly even pace. Moving an anchor carries its control
// points; moving a control point keeps the opposite one in line through their anchor.
//
// In data: {points: [[-50, 0, 0], [-25, 25, 0], [25, -25, 0], [50, 0, 0]]}.
#pragma once

#include <array>
#include <vector>

#include <glm/vec3.hpp>

struct DataNode;
class ParseContext;

class BezierPath {
 public:
  BezierPath() = default;
  // One segment round `centre`, `offset` to each side.
  BezierPath(glm::vec3 centre, float offset);

  int PointsCount() const { return static_cast<int>(points_.size()); }
  int SegmentsCount() const { return PointsCount() / 3; }
  const glm::vec3& operator[](int i) const { return points_.at(static_cast<size_t>(i)); }
  void SetPoint(int i, glm::vec3 p);
  const std::vector<glm::vec3>& Points() const { return points_; }
  const std::vector<float>& SegmentWeights() const { return weights_; }

  // The point at progress t, 0..1 (the first point at 0, the last at 1).
  glm::vec3 Lerp01(float t) const;
  // Appends a segment ending at `anchor`, leaving the last anchor smoothly.
  void AddSegment(glm::vec3 anchor);
  // Removes an anchor with its control points, while more than one segment remains.
  void RemoveAnchor(int i);
  // The four points of a segment; false for an index outside the path.
  bool GetSegment(std::array<glm::vec3, 4>& out, int index) const;
  void ResetPath(glm::vec3 centre, float offset);

  static bool ParseData(const DataNode& n, BezierPath& out, ParseContext& ctx);

 private:
  void ComputeWeights();
  std::vector<glm::vec3> points_;
  std::vector<float> weights_;
};
