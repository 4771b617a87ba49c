#include "wire/fint.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

constexpr int64_t kMinRaw = std::numeric_limits<int64_t>::min();
constexpr int64_t kMaxRaw = std::numeric_limits<int64_t>::max();

// The server rounds with these exact steps: ties to even, otherwise floor(s + 0.5) (or
// ceiling(s - 0.5) below zero) with the addition done in double, which is not exact rounding
// for a few doubles just below a half.
double RoundLikeServer(double s) {
  double i = std::trunc(s);
  double f = s - i;
  bool even = std::fmod(i, 2.0) == 0.0;
  if (s >= 0) {
    if (f == 0.5) return even ? i : i + 1;
    return std::floor(s + 0.5);
  }
  if (f == -0.5) return even ? i : i - 1;
  return std::ceil(s - 0.5);
}

// Double to 64-bit integer as the server's runtime does it: NaN gives 0, positive infinity
// gives the most negative value, anything else outside the range saturates.
int64_t ToInt64Saturating(double d) {
  if (std::isnan(d)) return 0;
  if (d == std::numeric_limits<double>::infinity()) return kMinRaw;
  if (d >= 9223372036854775808.0) return kMaxRaw;
  if (d < -9223372036854775808.0) return kMinRaw;
  return static_cast<int64_t>(d);
}

// The shortest text that reads back as the same double, with an exponent (E+15, E-05) for
// very large or very small magnitudes.
std::string DoubleText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, end);
  size_t e = sci.find('e');
  int exponent = std::stoi(sci.substr(e + 1));
  if (exponent > -5 && exponent < 15) {
    auto [fend, fec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, fend);
  }
  std::string mantissa = sci.substr(0, e);
  char exp[8];
  std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return mantissa + exp;
}

}  // namespace

Fint::Fint(double v) : raw_(ToInt64Saturating(RoundLikeServer(65536.0 * v))) {}

float Fint::ToFloat() const {
  double d = ToDouble();
  if (d > FLT_MAX) d = FLT_MAX;
  if (d < -FLT_MAX) d = -FLT_MAX;
  return static_cast<float>(d);
}

std::string Fint::ToString() const {
  return DoubleText(ToDouble());
}

float Fint::GetRepresentationError(float v) const {
  return std::fabs(ToFloat() - v);
}

int32_t Fint::GetHashCode() const {
  auto u = static_cast<uint64_t>(raw_);
  return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
}

Fint operator*(Fint a, Fint b) {
  // The low 64 bits of the 128-bit product, then an arithmetic shift (rounding down).
  auto product =
      static_cast<int64_t>(static_cast<uint64_t>(a.raw_) * static_cast<uint64_t>(b.raw_));
  return Fint::FromRaw(product >> Fint::kFractionBits);
}

Fint operator/(Fint a, Fint b) {
  if (b.raw_ == 0) return Fint::Zero;
  auto shifted = static_cast<int64_t>(static_cast<uint64_t>(a.raw_) << Fint::kFractionBits);
  if (shifted == kMinRaw && b.raw_ == -1) return Fint::FromRaw(kMinRaw);
  return Fint::FromRaw(shifted / b.raw_);
}

Fint operator%(Fint a, Fint b) {
  return a - Fint::Floor(a / b) * b;
}

Fint Fint::Abs(Fint a) {
  if (a.raw_ == kMinRaw) throw std::overflow_error("Fint.Abs of the most negative value");
  return a.raw_ >= 0 ? a : FromRaw(-a.raw_);
}

Fint Fint::Floor(Fint a) {
  return Fint(static_cast<int32_t>(a.raw_ / kOne));
}

Fint Fint::Sqrt(Fint a) {
  if (a.raw_ < 0) throw std::domain_error("Fint.Sqrt of a negative number");
  if (a.raw_ == 0) return Zero;
  Fint e = One / Two + a;
  int steps = a.raw_ < 409601 ? 8 : 12;
  for (int i = 0; i < steps; ++i) e = (a / e + e) / Two;
  return e;
}

double Fint::InverseLerp(Fint start, Fint end, Fint v) {
  if (v < start || start == end) return 0;
  if (v > end) return 1;
  double t = ((v - start) / (end - start)).ToDouble();
  if (!(t > 0)) return 0;
  return t > 1 ? 1 : t;
}

bool Vec3Fint::TryNormalize() {
  Fint m = Magnitude();
  if (!(m > Fint::Zero)) return false;
  *this = *this / m;
  return true;
}

std::string Vec3Fint::ToString() const {
  return "(x=" + x.ToString() + ", y=" + y.ToString() + ", z=" + z.ToString() + ")";
}

float Vec3Fint::GetRepresentationError(glm::vec3 v) const {
  glm::vec3 d = ToVector3() - v;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float QuatFint::GetRepresentationError(glm::quat q) const {
  glm::quat p = ToQuaternion();
  float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z, dw = p.w - q.w;
  return std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw);
}
