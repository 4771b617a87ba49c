// Float tests, range mappings, angles, the server's thousandths, and the small geometry the
// race and UI code share. "Epsilon" is the smallest positive float, so the zero and equality
// tests are in effect exact. No state.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// A rectangle by its lower corner and size.
struct FloatRect {
  float xMin = 0, yMin = 0, width = 0, height = 0;
};

namespace MathfUtils {

inline constexpr float Epsilon = 1.401298e-45f;

bool IsZero(float value);
bool IsZero(double value);
bool IsZero(glm::vec2 v);
bool IsZero(glm::vec3 v);
bool IsZero(glm::vec4 v);
float FromPercent100(float value);
// (value - min) / (max - min), not clamped; 0 for an empty range.
float ToPercent(float value, float min, float max);
// The same times 100, for ints.
float ToPercent(int value, int min, int max);
// Clamped to 0..1; the bounds may come in either order.
float ToPercentClamp01(float value, float min, float max);
double Clamp01(double value);
double Clamp(double value, double min, double max);  // bounds in either order
double Lerp(double a, double b, double t);
double InverseLerp(double a, double b, double value);
// Compares magnitudes: 2 and -2 count as equal.
bool EqualsByEpsilon(double d1, double d2);
bool EqualsByEpsilon(float a, float b);
bool EqualsByCustomEpsilon(float a, float b, float epsilon);
float ToFloat(double value);  // clamped to the float range
float FromRelative(float relative, float min, float max);
float ToRelative(float value, float min, float max);
float Middle(float a, float b);
float Delta(float a, float b);
int Delta(int a, int b);
// value + step, wrapped once around the inclusive range min..max.
int RouletteStep(int value, int step, int min, int max);
float NormalizeAngle180(float degrees);
float NormalizeAngle360(float degrees);
// Fixed-point thousandths of the wire: truncated toward zero.
int ToServerValue(float value);
float FromServerValue(int value);
// Touching edges count.
bool Intersect(const FloatRect& a, const FloatRect& b);
bool Intersect(const FloatRect& rect, glm::vec3 point);  // z is ignored
bool Contains(const FloatRect& outer, const FloatRect& inner);
// A proper crossing only: collinear and touching segments do not intersect.
bool SegmentsIntersect(glm::vec2 s1p1, glm::vec2 s1p2, glm::vec2 s2p1, glm::vec2 s2p2);
bool SegmentsIntersectExceptEndPoints(glm::vec2 s1p1, glm::vec2 s1p2, glm::vec2 s2p1,
                                      glm::vec2 s2p2);

}  // namespace MathfUtils

namespace MathfVector2 {
// The angle between v and the x axis in degrees, -180..180, negative below the axis.
float AngleX(glm::vec2 v);
float AngleXFromTo(glm::vec2 from, glm::vec2 to);
}  // namespace MathfVector2

namespace MathUtil {
// The point of the segment start..finish nearest to `object`.
glm::vec3 ProjectPointOntoLine(glm::vec3 start, glm::vec3 finish, glm::vec3 object);
float DistanceToTrack(glm::vec3 start, glm::vec3 finish, glm::vec3 object);
float TriangleArea(glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);  // Heron's formula
}  // namespace MathUtil
