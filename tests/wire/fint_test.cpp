/*
 * Pins the exact results of fixed-point numbers that keep 16 fractional bits in an int64_t, where
 * raw 65536 is 1, and of the vectors and quaternions built from them. Most checks compare raw
 * integers, since a difference of one unit counts as a failure. Several expected values are
 * deliberately not the mathematically best ones, such as wrapped overflow and a square root that
 * stops early, so a more accurate implementation would fail here.
 */
#include "wire/fint.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Exposes the stored integer, so that a conversion is checked to the last unit and not through a
// second rounding back to double.
int64_t RawOf(double v) {
  return Fint(v).Raw();
}

TEST(Fint, ConvertsDoublesWithTheServersRounding) {
  EXPECT_EQ(RawOf(0.1), 6554);
  // The argument counts thousandths: 1 is 0.001 * 65536 = 65.536, which rounds to 66.
  EXPECT_EQ(Fint::FromFixedFloat(1).Raw(), 66);
  EXPECT_EQ(Fint::FromFixedFloat(15000), Fint(15));
  EXPECT_EQ(RawOf(std::cos(15 * 0.017453292519943295)), 63303);
  EXPECT_EQ(RawOf(std::sin(89 * 0.017453292519943295)), 65526);
  // Ties go to even on both sides of zero.
  EXPECT_EQ(RawOf(1.5 / 65536), 2);
  EXPECT_EQ(RawOf(2.5 / 65536), 2);
  EXPECT_EQ(RawOf(-1.5 / 65536), -2);
  EXPECT_EQ(RawOf(-2.5 / 65536), -2);
  // The addition of 0.5 rounds up before the floor: not exact rounding, but the server's.
  EXPECT_EQ(RawOf(0.49999999999999994 / 65536), 1);
  EXPECT_EQ(Fint(0.1f).Raw(), Fint(static_cast<double>(0.1f)).Raw());
}

TEST(Fint, OutOfRangeDoublesSaturate) {
  EXPECT_EQ(RawOf(std::numeric_limits<double>::quiet_NaN()), 0);
  // Both infinities give the minimum, unlike large finite values, which go to the limit on their
  // own side.
  EXPECT_EQ(RawOf(std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(RawOf(-std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(RawOf(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(RawOf(-1e300), std::numeric_limits<int64_t>::min());
}

TEST(Fint, IntsAndRawValuesAreExact) {
  EXPECT_EQ(Fint(3).Raw(), 3 * 65536);
  EXPECT_EQ(Fint(-7).Raw(), -7 * 65536);
  EXPECT_EQ(Fint(std::numeric_limits<int32_t>::min()).Raw(), int64_t{-2147483648} * 65536);
  EXPECT_EQ(Fint::FromRaw(12345).Raw(), 12345);
  EXPECT_EQ(Fint::One.Raw(), 65536);
  EXPECT_EQ(Fint::Two.Raw(), 131072);
  EXPECT_DOUBLE_EQ(Fint(2.5).ToDouble(), 2.5);
  EXPECT_FLOAT_EQ(Fint(-0.25).ToFloat(), -0.25f);
  Fint largest = Fint::FromRaw(std::numeric_limits<int64_t>::max());
  // The float must equal the double result narrowed once, even where the raw value has more bits
  // than either type can hold.
  EXPECT_EQ(largest.ToFloat(), static_cast<float>(largest.ToDouble()));
}

TEST(Fint, ProductsRoundDownAndDivisionsTruncate) {
  struct Case {
    int64_t a, b, product, quotient;
  };
  for (const Case& c : {
           Case{-1, 1, -1, -65536},  // the arithmetic shift rounds toward minus infinity
           Case{1, 1, 0, 65536}, Case{1, 3, 0, 21845},
           Case{-1, 3, -1, -21845},  // truncation toward zero
           Case{65536 * 6, 65536 * 4, 65536 * 24, 98304},
           Case{5, 0, 0, 0},  // a zero divisor gives zero
       }) {
    SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
    // The product is a * b shifted right by 16 and the quotient is a shifted left by 16, then
    // divided by b. For raw 1 and 3 that is 3 >> 16 = 0 and 65536 / 3 = 21845.
    EXPECT_EQ((Fint::FromRaw(c.a) * Fint::FromRaw(c.b)).Raw(), c.product);
    EXPECT_EQ((Fint::FromRaw(c.a) / Fint::FromRaw(c.b)).Raw(), c.quotient);
  }
  EXPECT_EQ(Fint(7) / Fint::Zero, Fint::Zero);
  EXPECT_EQ(Fint(9) * 2, Fint(18));
  EXPECT_EQ(Fint(9) / 2, Fint(4.5));
}

TEST(Fint, OverflowWrapsSilently) {
  Fint big = Fint::FromRaw(std::numeric_limits<int64_t>::max());
  EXPECT_EQ((big + Fint::FromRaw(1)).Raw(), std::numeric_limits<int64_t>::min());
  // 2^31 squared is 2^62, whose raw product 2^94 keeps only its low 64 bits.
  EXPECT_EQ((Fint(65536) * Fint(65536)).Raw(), 0);
  // The dividend's shift loses its high bits.
  EXPECT_EQ((Fint::FromRaw(int64_t{1} << 48) / Fint::One).Raw(), 0);
  Fint lowest = Fint::FromRaw(std::numeric_limits<int64_t>::min());
  // The shifted dividend is exactly the int64_t minimum, and its quotient by -1 does not fit.
  // Plain signed division is undefined for that pair, so it needs its own handling and must wrap
  // to the minimum.
  EXPECT_EQ((Fint::FromRaw(int64_t{-1} << 47) / Fint::FromRaw(-1)).Raw(), lowest.Raw());
  EXPECT_THROW(Fint::Abs(lowest), std::overflow_error);
}

TEST(Fint, FloorTruncatesTowardZero) {
  // A mathematical floor would give -2 here.
  EXPECT_EQ(Fint::Floor(Fint(-1.5)), Fint(-1));
  EXPECT_EQ(Fint::Floor(Fint(2.75)), Fint(2));
  EXPECT_EQ(Fint(7.5) % Fint(2), Fint(1.5));
  // The remainder takes the sign of the dividend: -7.5 / 2 truncates to -3, and -7.5 + 6 leaves
  // -1.5.
  EXPECT_EQ(Fint(-7.5) % Fint(2), Fint(-1.5));
  EXPECT_EQ(Fint::Abs(Fint(-3)), Fint(3));
  EXPECT_EQ(Fint::Clamp(Fint(5), Fint(0), Fint(2)), Fint(2));
  EXPECT_EQ(Fint::Min(Fint(1), Fint(2)), Fint(1));
  EXPECT_EQ(Fint::Max(Fint(1), Fint(2)), Fint(2));
}

TEST(Fint, SquareRootRunsAFixedNumberOfSteps) {
  EXPECT_EQ(Fint::Sqrt(Fint::One), Fint::One);
  EXPECT_EQ(Fint::Sqrt(Fint::Two).Raw(), 92681);
  EXPECT_EQ(Fint::Sqrt(Fint(6.25)), Fint(2.5));                           // 8 steps
  EXPECT_EQ(Fint::Sqrt(Fint::FromRaw(Fint(6.25).Raw() + 1)), Fint(2.5));  // 12 steps
  EXPECT_EQ(Fint::Sqrt(Fint(100)), Fint(10));
  EXPECT_EQ(Fint::Sqrt(Fint::FromRaw(7)).Raw(), 677);
  // The true root is 1000; the fixed number of steps ends before it gets there, and that
  // unfinished value is what is expected.
  EXPECT_NEAR(Fint::Sqrt(Fint(1000000)).ToDouble(), 1000.554, 0.001);
  EXPECT_EQ(Fint::Sqrt(Fint::Zero), Fint::Zero);
  EXPECT_THROW(Fint::Sqrt(Fint(-1)), std::domain_error);
}

TEST(Fint, InverseLerpStaysWithinZeroAndOne) {
  // Equal ends give 0 instead of a division by an empty range.
  EXPECT_EQ(Fint::InverseLerp(Fint(1), Fint(1), Fint(1)), 0);
  EXPECT_EQ(Fint::InverseLerp(Fint(1), Fint(3), Fint(0)), 0);
  EXPECT_EQ(Fint::InverseLerp(Fint(1), Fint(3), Fint(4)), 1);
  EXPECT_EQ(Fint::InverseLerp(Fint(1), Fint(3), Fint(2)), 0.5);
  EXPECT_EQ(Fint::InverseLerp(Fint(1), Fint(3), Fint(1)), 0);
}

TEST(Fint, ComparesWithIntsAndDoubles) {
  EXPECT_TRUE(Fint(2) == 2);
  EXPECT_TRUE(Fint(2.5) > 2);
  // Holds only if the double is converted first: 0.1 is stored as 6554 / 65536, about 0.100006.
  EXPECT_TRUE(Fint(0.1) == 0.1);
  EXPECT_TRUE(Fint(-1) < 0.0);
  EXPECT_NE(Fint::FromRaw(1), Fint::Zero);
}

TEST(Fint, TextAndHash) {
  EXPECT_EQ(Fint(2.5).ToString(), "2.5");
  EXPECT_EQ(Fint(-3).ToString(), "-3");
  EXPECT_EQ(Fint::Zero.ToString(), "0");
  EXPECT_EQ(Fint::FromRaw(1).ToString(), "1.52587890625E-05");
  EXPECT_EQ(Fint(1).GetHashCode(), 65536);
  // The hash folds the high 32 bits onto the low ones with XOR. For raw -1 both halves are all
  // ones and cancel to 0.
  EXPECT_EQ(Fint::FromRaw(int64_t{3} << 32 | 5).GetHashCode(), 3 ^ 5);
  EXPECT_EQ(Fint::FromRaw(-1).GetHashCode(), 0);
  EXPECT_FLOAT_EQ(Fint(0.5).GetRepresentationError(0.25f), 0.25f);
}

TEST(Vec3Fint, DotMagnitudeAndNormalize) {
  Vec3Fint v = Vec3Fint::FromInts(3, 4, 0);
  EXPECT_EQ(Vec3Fint::Dot(v, v), Fint(25));
  EXPECT_EQ(Vec3Fint::SqrMagnitude(v), Fint(25));
  EXPECT_EQ(v.Magnitude(), Fint(5));
  ASSERT_TRUE(v.TryNormalize());
  // 3 / 5 is 39321.6 raw units and 4 / 5 is 52428.8, so the result is slightly shorter than one.
  EXPECT_EQ(v, Vec3Fint::FromRaw(39321, 52428, 0));  // each component truncated
  Vec3Fint zero = Vec3Fint::Zero;
  // A zero vector has no direction: the call reports false and leaves it unchanged.
  EXPECT_FALSE(zero.TryNormalize());
  EXPECT_EQ(zero, Vec3Fint::Zero);
  EXPECT_EQ(Vec3Fint::FromInts(1, 2, 3) + Vec3Fint::FromInts(1, 1, 1), Vec3Fint::FromInts(2, 3, 4));
  EXPECT_EQ(Vec3Fint::FromInts(2, 4, 6) / 2, Vec3Fint::FromInts(1, 2, 3));
  EXPECT_EQ(Vec3Fint::FromInts(1, 2, 3) * Fint(0.5), Vec3Fint(Fint(0.5), Fint(1), Fint(1.5)));
  EXPECT_EQ(Vec3Fint(glm::vec3(1, 2, 3)), Vec3Fint::FromRaw(65536, 131072, 196608));
  EXPECT_EQ(Vec3Fint::FromInts(1, -2, 3).ToVector3(), glm::vec3(1, -2, 3));
  EXPECT_EQ(Vec3Fint(Fint(0.5), Fint(-1), Fint(2)).ToString(), "(x=0.5, y=-1, z=2)");
  // The error is the length of the difference, here that of (3, 4, 0).
  EXPECT_FLOAT_EQ(Vec3Fint::FromInts(0, 0, 0).GetRepresentationError(glm::vec3(3, 4, 0)), 5.0f);
}

TEST(QuatFint, ConvertsThroughFloats) {
  QuatFint q(glm::quat(1.0f, 0.0f, 0.5f, 0.0f));  // w, x, y, z
  // QuatFint takes x, y, z, w while the glm constructor takes w first, so the 1 moves from the
  // first place to the last.
  EXPECT_EQ(q, QuatFint(Fint::Zero, Fint(0.5), Fint::Zero, Fint::One));
  EXPECT_EQ(q.ToQuaternion(), glm::quat(1.0f, 0.0f, 0.5f, 0.0f));
  EXPECT_EQ(QuatFint::Zero, QuatFint::FromRaw(0, 0, 0, 0));
  EXPECT_FLOAT_EQ(QuatFint::Zero.GetRepresentationError(glm::quat(1, 0, 0, 0)), 1.0f);
}

}  // namespace
