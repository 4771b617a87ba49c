/*
 * Fixes the edge behaviour of the math helpers: empty and reversed ranges, wrapping, rounding
 * direction, and shapes that just touch. Overloads of one name can differ by argument type, so the
 * literal types in these calls are part of what is tested.
 */
#include "core/extensions/mathf_utils.h"

#include <gtest/gtest.h>

using namespace MathfUtils;

TEST(MathfUtils, RangesAndEqualities) {
  EXPECT_FLOAT_EQ(ToPercent(5.0f, 0.0f, 10.0f), 0.5f);
  EXPECT_FLOAT_EQ(ToPercent(15.0f, 0.0f, 10.0f), 1.5f);  // not clamped
  // An empty range gives 0 instead of a division by zero.
  EXPECT_EQ(ToPercent(3.0f, 2.0f, 2.0f), 0.0f);
  // The integer overload answers on a scale of 100, where the float one above gives 0.5 for the
  // same numbers.
  EXPECT_FLOAT_EQ(ToPercent(5, 0, 10), 50.0f);
  // A reversed range still works: (5 - 10) / (0 - 10) is 0.5.
  EXPECT_FLOAT_EQ(ToPercentClamp01(5.0f, 10.0f, 0.0f), 0.5f);
  EXPECT_EQ(ToPercentClamp01(20.0f, 0.0f, 10.0f), 1.0f);
  EXPECT_EQ(Clamp(5, 3, 1), 3);
  EXPECT_EQ(InverseLerp(2, 2, 7), 0);
  EXPECT_TRUE(EqualsByEpsilon(2.0, -2.0));  // magnitudes
  EXPECT_FALSE(EqualsByEpsilon(2.0f, -2.0f));
  // A double too large for a float becomes the largest float, not infinity.
  EXPECT_EQ(ToFloat(1e300), std::numeric_limits<float>::max());
  EXPECT_EQ(Delta(3, 10), 7);
}

TEST(MathfUtils, RouletteAnglesAndThousandths) {
  // Both bounds belong to the wheel: one step below 0 lands on 4, and one above 4 returns to 0.
  EXPECT_EQ(RouletteStep(0, -1, 0, 4), 4);
  EXPECT_EQ(RouletteStep(4, 1, 0, 4), 0);
  EXPECT_EQ(RouletteStep(2, 1, 0, 4), 3);
  EXPECT_FLOAT_EQ(NormalizeAngle180(190), -170);
  EXPECT_FLOAT_EQ(NormalizeAngle180(-190), 170);
  // 540 less a full turn is 180, which stays positive and does not become -180.
  EXPECT_FLOAT_EQ(NormalizeAngle180(540), 180);
  EXPECT_FLOAT_EQ(NormalizeAngle360(-30), 330);
  EXPECT_EQ(ToServerValue(1.2345f), 1234);
  // The thousandths are cut toward zero: -1234.5 becomes -1234, not -1235.
  EXPECT_EQ(ToServerValue(-1.2345f), -1234);
  EXPECT_FLOAT_EQ(FromServerValue(1500), 1.5f);
}

TEST(MathfUtils, RectanglesAndSegments) {
  FloatRect a{0, 0, 10, 10}, touching{10, 0, 5, 5}, inside{2, 2, 3, 3};
  // The two share just the edge at x = 10, and that counts as intersecting, unlike the touching
  // segments below.
  EXPECT_TRUE(Intersect(a, touching));
  EXPECT_TRUE(Contains(a, inside));
  EXPECT_FALSE(Contains(inside, a));
  // The corner point counts as inside, and z plays no part.
  EXPECT_TRUE(Intersect(a, glm::vec3(10, 10, 99)));
  EXPECT_TRUE(SegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}));
  EXPECT_FALSE(SegmentsIntersect({0, 0}, {2, 0}, {1, 0}, {3, 0}));  // collinear
  EXPECT_FALSE(SegmentsIntersect({0, 0}, {2, 0}, {2, 0}, {2, 2}));  // touching
  EXPECT_FALSE(SegmentsIntersectExceptEndPoints({0, 0}, {2, 2}, {2, 2}, {0, 3}));
}

TEST(MathfVector2, AngleToTheXAxis) {
  EXPECT_FLOAT_EQ(MathfVector2::AngleX({0, 1}), 90);
  EXPECT_FLOAT_EQ(MathfVector2::AngleX({-1, -1}), -135);
  EXPECT_EQ(MathfVector2::AngleX({0, 0}), 0);
  // The angle is that of the difference, (1, 1), hence 45.
  EXPECT_FLOAT_EQ(MathfVector2::AngleXFromTo({1, 1}, {2, 2}), 45);
}

TEST(MathUtil, ProjectionStaysOnTheSegment) {
  glm::vec3 start(0, 0, 0), finish(10, 0, 0);
  EXPECT_EQ(MathUtil::ProjectPointOntoLine(start, finish, {4, 3, 0}), glm::vec3(4, 0, 0));
  // The foot of the perpendicular would lie before the start, so the result is held at the end
  // point.
  EXPECT_EQ(MathUtil::ProjectPointOntoLine(start, finish, {-5, 1, 0}), start);
  EXPECT_EQ(MathUtil::ProjectPointOntoLine(start, finish, {15, 1, 0}), finish);
  EXPECT_FLOAT_EQ(MathUtil::DistanceToTrack(start, finish, {4, 3, 0}), 3);
  EXPECT_FLOAT_EQ(MathUtil::TriangleArea({0, 0, 0}, {4, 0, 0}, {0, 3, 0}), 6);
}
