/*
 * Provides stateless float, angle and geometry helpers. Comparisons with zero and checks for an
 * empty range use the shared Epsilon, so a range narrower than that counts as empty. The range
 * functions differ in scale, in clamping and in how they take reversed bounds, so one cannot
 * simply replace another. The geometry functions build on each other: the distance to a track is
 * measured to the projected point.
 */
#include "core/extensions/mathf_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace MathfUtils {

// The comparison is strict, and NaN does not count as zero.
bool IsZero(float value) {
  return std::fabs(value) < Epsilon;
}
bool IsZero(double value) {
  return std::fabs(value) < Epsilon;
}
bool IsZero(glm::vec2 v) {
  return IsZero(v.x) && IsZero(v.y);
}
bool IsZero(glm::vec3 v) {
  return IsZero(v.x) && IsZero(v.y) && IsZero(v.z);
}
bool IsZero(glm::vec4 v) {
  return IsZero(v.x) && IsZero(v.y) && IsZero(v.z) && IsZero(v.w);
}

float FromPercent100(float value) {
  return value / 100.0f;
}

// Returns a fraction that is not clamped: 15 in 0 to 10 gives 1.5. An empty range gives 0 instead
// of dividing by zero.
float ToPercent(float value, float min, float max) {
  if (std::fabs(max - min) < Epsilon) return 0;
  return (value - min) / (max - min);
}

// Unlike the float overload, this one is scaled to 100: 3 in 0 to 12 gives 25. Changing argument
// types from int to float therefore changes the scale.
float ToPercent(int value, int min, int max) {
  if (std::fabs(static_cast<float>(max - min)) < Epsilon) return 0;
  return static_cast<float>(value - min) / static_cast<float>(max - min) * 100.0f;
}

float ToPercentClamp01(float value, float min, float max) {
  // Sorting the bounds makes their order irrelevant: 2 between 10 and 0 gives 0.2, where the float
  // ToPercent gives 0.8.
  float lo = std::min(min, max), hi = std::max(min, max);
  if (std::fabs(hi - lo) < Epsilon) return 0;
  return std::clamp((value - lo) / (hi - lo), 0.0f, 1.0f);
}

double Clamp01(double value) {
  return std::clamp(value, 0.0, 1.0);
}

double Clamp(double value, double min, double max) {
  // std::clamp is undefined when the lower bound exceeds the upper, hence the sorting.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

// `t` is not limited, so values outside 0 to 1 extrapolate: from 10 to 20 at 1.5 gives 25.
double Lerp(double a, double b, double t) {
  return (b - a) * t + a;
}

double InverseLerp(double a, double b, double value) {
  if (EqualsByEpsilon(a, b)) return 0;
  return (value - a) / (b - a);
}

bool EqualsByEpsilon(double d1, double d2) {
  return std::fabs(std::fabs(d1) - std::fabs(d2)) < Epsilon;
}

bool EqualsByEpsilon(float a, float b) {
  return std::max(a, b) - std::min(a, b) < Epsilon;
}

bool EqualsByCustomEpsilon(float a, float b, float epsilon) {
  return std::max(a, b) - std::min(a, b) < epsilon;
}

float ToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Converting a double beyond float's range is undefined, so it is limited first: 1e300 becomes
  // the largest float.
  return static_cast<float>(std::clamp(value, -kMax, kMax));
}

float FromRelative(float relative, float min, float max) {
  return (max - min) * std::clamp(relative, 0.0f, 1.0f) + min;
}

// Undoes FromRelative for bounds that differ: 15 in 10 to 30 gives 0.25, and values outside the
// range end at 0 or 1.
float ToRelative(float value, float min, float max) {
  return std::clamp((value - min) / (max - min), 0.0f, 1.0f);
}

float Middle(float a, float b) {
  return (a + b) * 0.5f;
}
float Delta(float a, float b) {
  return std::max(a, b) - std::min(a, b);
}
int Delta(int a, int b) {
  return std::max(a, b) - std::min(a, b);
}

// Both bounds are included, so the range holds max - min + 1 values: in 1 to 5, stepping 1 from 5
// gives 6 - 5 = 1, and -1 from 1 gives 5. It wraps once, so a step must not be longer than the
// range.
int RouletteStep(int value, int step, int min, int max) {
  int v = value + step;
  if (v < min) v += max - min + 1;
  if (v > max) v -= max - min + 1;
  return v;
}

float NormalizeAngle180(float degrees) {
  // fmod keeps the sign of its input, so both sides need a correction: 270 becomes -90 and -270
  // becomes 90. Both 180 and -180 stay as they are.
  float r = std::fmod(degrees, 360.0f);
  if (r > 180) return r - 360;
  if (r < -180) return r + 360;
  return r;
}

float NormalizeAngle360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  return r < 0 ? r + 360 : r;
}

int ToServerValue(float value) {
  // The cast cuts off anything below a thousandth: 1.2345 is sent as 1234 and comes back as 1.234.
  return static_cast<int>(value * 1000.0f);
}
float FromServerValue(int value) {
  return static_cast<float>(value) / 1000.0f;
}

bool Intersect(const FloatRect& a, const FloatRect& b) {
  // Edges count, so rectangles that merely touch intersect.
  return a.xMin <= b.xMin + b.width && b.xMin <= a.xMin + a.width && a.yMin <= b.yMin + b.height &&
         b.yMin <= a.yMin + a.height;
}

bool Intersect(const FloatRect& r, glm::vec3 p) {
  return r.xMin <= p.x && p.x <= r.xMin + r.width && r.yMin <= p.y && p.y <= r.yMin + r.height;
}

bool Contains(const FloatRect& outer, const FloatRect& inner) {
  return outer.xMin <= inner.xMin && inner.xMin + inner.width <= outer.xMin + outer.width &&
         outer.yMin <= inner.yMin && inner.yMin + inner.height <= outer.yMin + outer.height;
}

// The sign of f2 tells on which side of the second segment's line a point lies, and f1 does the
// same for the first. Each segment must have its ends strictly on opposite sides of the other's
// line, so touching or collinear segments do not intersect. For (0,0)-(2,2) and (0,2)-(2,0), f2
// gives -4 and 4, f1 gives 4 and -4, and the result is true.
bool SegmentsIntersect(glm::vec2 s1p1, glm::vec2 s1p2, glm::vec2 s2p1, glm::vec2 s2p2) {
  glm::vec2 d2 = s2p2 - s2p1;
  auto f2 = [&](glm::vec2 p) { return p.y * d2.x - p.x * d2.y - (s2p1.y * d2.x - s2p1.x * d2.y); };
  if (f2(s1p1) * f2(s1p2) >= 0) return false;
  glm::vec2 d1 = s1p2 - s1p1;
  auto f1 = [&](glm::vec2 p) { return d1.x * p.y - d1.y * p.x - (s1p1.y * d1.x - s1p1.x * d1.y); };
  return f1(s2p1) * f1(s2p2) < 0;
}

bool SegmentsIntersectExceptEndPoints(glm::vec2 s1p1, glm::vec2 s1p2, glm::vec2 s2p1,
                                      glm::vec2 s2p2) {
  // Shared end points are ruled out by exact comparison, since rounding in the side test could
  // leave them slightly off the line.
  if (s1p1 == s2p1 || s1p1 == s2p2 || s1p2 == s2p1 || s1p2 == s2p2) return false;
  return SegmentsIntersect(s1p1, s1p2, s2p1, s2p2);
}

}  // namespace MathfUtils

namespace MathfVector2 {

float AngleX(glm::vec2 v) {
  float lengths = glm::dot(v, v) * 1.0f;  // |v|² × |(1, 0)|²
  float angle = 0.0f;
  if (lengths >= 1e-30f) {
    // Rounding can push the cosine just past 1, where acos gives NaN, so it is clamped. The result
    // is in degrees: (0, 1) gives 90 and (0, -1) gives -90.
    angle = std::acos(std::clamp(v.x / std::sqrt(lengths), -1.0f, 1.0f)) * 57.29578f;
  }
  return v.y < 0 ? -angle : angle;
}

float AngleXFromTo(glm::vec2 from, glm::vec2 to) {
  return AngleX(to - from);
}

}  // namespace MathfVector2

namespace MathUtil {

glm::vec3 ProjectPointOntoLine(glm::vec3 start, glm::vec3 finish, glm::vec3 object) {
  glm::vec3 d = finish - start;
  float length2 = glm::dot(d, d);
  float length = std::sqrt(length2);
  // A segment too short to have a direction gets a zero vector, which leaves the projection at
  // `start`.
  glm::vec3 n = length > 1e-5f ? d / length : glm::vec3(0);
  glm::vec3 offset(0);
  float n2 = glm::dot(n, n);
  if (n2 >= MathfUtils::Epsilon) offset = n * glm::dot(object - start, n) / n2;
  glm::vec3 p = start + offset;
  float toStart = glm::dot(start - p, start - p);
  float toFinish = glm::dot(finish - p, finish - p);
  // A point farther from either end than the segment's length lies outside it and snaps to the
  // nearer end. From (0,0,0) to (10,0,0), the object (14,3,0) projects to x = 14; 196 exceeds 100,
  // so `finish` is returned, and DistanceToTrack gives 5.
  if (length2 < toStart || length2 < toFinish) p = toStart < toFinish ? start : finish;
  return p;
}

float DistanceToTrack(glm::vec3 start, glm::vec3 finish, glm::vec3 object) {
  return glm::length(object - ProjectPointOntoLine(start, finish, object));
}

float TriangleArea(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
  float a = glm::length(p2 - p3), b = glm::length(p1 - p2), c = glm::length(p1 - p3);
  // Heron's formula, with s as half the perimeter: sides 3, 4 and 5 give s = 6 and an area of 6.
  float s = (a + b + c) / 2;
  return std::sqrt(s * (s - a) * (s - b) * (s - c));
}

}  // namespace MathUtil
