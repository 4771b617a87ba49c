// Fixed-point numbers for the drift tracking and scoring, which the server recomputes and must
// reproduce bit for bit: a signed 64-bit raw value with 16 fraction bits (value × 65536).
//
//   Fint speed = Fint::FromFixedFloat(config->DriftMinCarSpeed());   // thousandths → Fint
//   if (v.Magnitude() > speed) ...
//
// The arithmetic is deliberately the simple kind: products wrap at 64 bits and shift right
// arithmetically (rounding down), divisions shift the dividend left within 64 bits and truncate
// toward zero, a zero divisor gives zero, and the square root runs a fixed number of steps.
// Being more accurate than that is a fault: it gives other tracking data than the server.
// Overflow is never reported. Plain values; nothing here allocates.
#pragma once

#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/runtime/object.h"

namespace wire {
class Tuple4Q;
}

class Fint {
 public:
  static constexpr int kFractionBits = 16;
  static constexpr int64_t kOne = int64_t{1} << kFractionBits;

  constexpr Fint() = default;
  constexpr Fint(int32_t v)
      : raw_(static_cast<int64_t>(static_cast<uint64_t>(v) << kFractionBits)) {}
  // Rounds 65536 × v half to even for every value a float can hold (see fint.cpp for the exact
  // steps, which a few doubles round differently); out of range saturates, NaN gives 0.
  Fint(double v);
  Fint(float v) : Fint(static_cast<double>(v)) {}
  // A raw value must be asked for by name: Fint(5) is five, not 5/65536.
  Fint(int64_t) = delete;
  Fint(long long) = delete;
  static constexpr Fint FromRaw(int64_t raw) {
    Fint f;
    f.raw_ = raw;
    return f;
  }
  // A wire integer in thousandths (the configuration's fixed-point form).
  static Fint FromFixedFloat(int32_t thousandths) { return Fint(thousandths / 1000.0); }

  static const Fint Zero;
  static const Fint One;
  static const Fint Two;

  constexpr int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / 65536.0; }
  // ToDouble clamped to the finite float range, then rounded to the nearest float.
  float ToFloat() const;
  std::string ToString() const;
  // |ToFloat() - v| in float.
  float GetRepresentationError(float v) const;
  // Low 32 bits XOR high 32 bits of the raw value.
  int32_t GetHashCode() const;

  friend constexpr Fint operator+(Fint a, Fint b) {
    return FromRaw(
        static_cast<int64_t>(static_cast<uint64_t>(a.raw_) + static_cast<uint64_t>(b.raw_)));
  }
  friend constexpr Fint operator-(Fint a, Fint b) {
    return FromRaw(
        static_cast<int64_t>(static_cast<uint64_t>(a.raw_) - static_cast<uint64_t>(b.raw_)));
  }
  friend constexpr Fint operator-(Fint a) { return Zero - a; }
  friend Fint operator*(Fint a, Fint b);
  friend Fint operator/(Fint a, Fint b);
  // a - Floor(a / b) × b.
  friend Fint operator%(Fint a, Fint b);
  friend Fint operator*(Fint a, int32_t n) { return a * Fint(n); }
  friend Fint operator/(Fint a, int32_t n) { return a / Fint(n); }
  Fint& operator+=(Fint b) { return *this = *this + b; }
  Fint& operator-=(Fint b) { return *this = *this - b; }
  Fint& operator*=(Fint b) { return *this = *this * b; }
  Fint& operator/=(Fint b) { return *this = *this / b; }

  // Raw values compare; an int or double on the right is converted first.
  friend constexpr bool operator==(Fint a, Fint b) { return a.raw_ == b.raw_; }
  friend constexpr auto operator<=>(Fint a, Fint b) { return a.raw_ <=> b.raw_; }
  friend bool operator==(Fint a, int32_t b) { return a == Fint(b); }
  friend auto operator<=>(Fint a, int32_t b) { return a <=> Fint(b); }
  friend bool operator==(Fint a, double b) { return a == Fint(b); }
  friend auto operator<=>(Fint a, double b) { return a <=> Fint(b); }

  static Fint Min(Fint a, Fint b) { return a < b ? a : b; }
  static Fint Max(Fint a, Fint b) { return a > b ? a : b; }
  static Fint Clamp(Fint v, Fint min, Fint max) { return Min(max, Max(min, v)); }
  // Throws std::overflow_error for the most negative raw value.
  static Fint Abs(Fint a);
  // Truncates toward zero (−1.5 gives −1), through a 32-bit integer.
  static Fint Floor(Fint a);
  // A fixed 8 (up to 6.25) or 12 Newton steps from a + 0.5; throws std::domain_error below 0.
  static Fint Sqrt(Fint a);
  // Where v lies between start and end, as a double in [0, 1]; 0 when start equals end.
  static double InverseLerp(Fint start, Fint end, Fint v);

 private:
  int64_t raw_ = 0;
};

inline constexpr Fint Fint::Zero = Fint::FromRaw(0);
inline constexpr Fint Fint::One = Fint::FromRaw(Fint::kOne);
inline constexpr Fint Fint::Two = Fint::FromRaw(2 * Fint::kOne);

// A vector of metres, metres per second or degrees in Fint.
struct Vec3Fint {
  Fint x, y, z;

  constexpr Vec3Fint() = default;
  constexpr Vec3Fint(Fint x, Fint y, Fint z) : x(x), y(y), z(z) {}
  Vec3Fint(float x, float y, float z) : x(x), y(y), z(z) {}
  explicit Vec3Fint(glm::vec3 v) : Vec3Fint(v.x, v.y, v.z) {}
  // The stored x, y and z raw values, whatever their flags say.
  explicit Vec3Fint(const wire::Tuple4Q& t);
  static Vec3Fint FromInts(int32_t x, int32_t y, int32_t z) { return {Fint(x), Fint(y), Fint(z)}; }
  static constexpr Vec3Fint FromRaw(int64_t x, int64_t y, int64_t z) {
    return {Fint::FromRaw(x), Fint::FromRaw(y), Fint::FromRaw(z)};
  }

  static const Vec3Fint Zero;

  friend Vec3Fint operator+(Vec3Fint a, Vec3Fint b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3Fint operator-(Vec3Fint a, Vec3Fint b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3Fint operator*(Vec3Fint a, Fint f) { return {a.x * f, a.y * f, a.z * f}; }
  friend Vec3Fint operator/(Vec3Fint a, Fint f) { return {a.x / f, a.y / f, a.z / f}; }
  friend Vec3Fint operator*(Vec3Fint a, int32_t n) { return a * Fint(n); }
  friend Vec3Fint operator/(Vec3Fint a, int32_t n) { return a / Fint(n); }
  friend bool operator==(Vec3Fint a, Vec3Fint b) = default;

  static Fint Dot(Vec3Fint u, Vec3Fint v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
  static Fint SqrMagnitude(Vec3Fint v) { return Dot(v, v); }
  static Fint Magnitude(Vec3Fint v) { return Fint::Sqrt(Dot(v, v)); }
  Fint Magnitude() const { return Magnitude(*this); }
  // Divides by the magnitude when it is above zero; otherwise leaves the vector and says false.
  bool TryNormalize();

  glm::vec3 ToVector3() const { return {x.ToFloat(), y.ToFloat(), z.ToFloat()}; }
  // A new record with x, y and z set to the raw values, w unset.
  Ptr<wire::Tuple4Q> ToTuple4Q() const;
  std::string ToString() const;
  // The float distance between ToVector3() and v.
  float GetRepresentationError(glm::vec3 v) const;
};

inline constexpr Vec3Fint Vec3Fint::Zero = Vec3Fint();

// A rotation quaternion in Fint; w is the scalar part. Zero is all zeros, not the identity.
struct QuatFint {
  Fint x, y, z, w;

  constexpr QuatFint() = default;
  constexpr QuatFint(Fint x, Fint y, Fint z, Fint w) : x(x), y(y), z(z), w(w) {}
  QuatFint(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  explicit QuatFint(glm::quat q) : QuatFint(q.x, q.y, q.z, q.w) {}
  // The stored x, y, z and w raw values, whatever their flags say.
  explicit QuatFint(const wire::Tuple4Q& t);
  static QuatFint FromInts(int32_t x, int32_t y, int32_t z, int32_t w) {
    return {Fint(x), Fint(y), Fint(z), Fint(w)};
  }
  static constexpr QuatFint FromRaw(int64_t x, int64_t y, int64_t z, int64_t w) {
    return {Fint::FromRaw(x), Fint::FromRaw(y), Fint::FromRaw(z), Fint::FromRaw(w)};
  }

  static const QuatFint Zero;

  friend bool operator==(QuatFint a, QuatFint b) = default;

  glm::quat ToQuaternion() const {
    return glm::quat(w.ToFloat(), x.ToFloat(), y.ToFloat(), z.ToFloat());
  }
  // A new record with all four fields set.
  Ptr<wire::Tuple4Q> ToTuple4Q() const;
  // The float four-dimensional distance between ToQuaternion() and q.
  float GetRepresentationError(glm::quat q) const;
};

inline constexpr QuatFint QuatFint::Zero = QuatFint();

// Conversions between engine vectors and the wire's fixed-point tuples.
namespace FintExtensions {

glm::vec3 ToVector3(const wire::Tuple4Q& t);
Ptr<wire::Tuple4Q> ToTuple4Q(glm::vec3 v);

}  // namespace FintExtensions
