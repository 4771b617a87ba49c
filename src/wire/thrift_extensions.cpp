/*
 * Converts floats to the wire's scaled int32 numbers and back, and turns applied patches into
 * text. The vector and quaternion functions pass each component through the same two scalar
 * conversions, so rounding and clamping are decided in one place. Nothing here keeps state between
 * calls.
 */
#include "wire/thrift_extensions.h"

#include <cmath>
#include <limits>

#include "wire/AppliedPatch.h"
#include "wire/AppliedPatches.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"
#include "wire/network_common_constants.h"

namespace ThriftExtensions {

int32_t ToFixedFloat(float value) {
  // A value past what the field holds is sent as its nearest end, and one that is no number
  // as 0, instead of a conversion whose result is undefined.
  const double fixed =
      std::round(static_cast<double>(value) * wire::network_commonConstants::FIXED_FLOAT_PRECISION);
  // NaN fails both comparisons below and would reach the cast, so it has to be caught first.
  if (std::isnan(fixed)) return 0;
  // Both int32 limits are exact in double, so the comparisons are too; infinities also end at
  // these limits.
  if (fixed >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (fixed <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(fixed);
}

float FromFixedFloat(int32_t value) {
  // Dividing as double keeps the fraction and holds every int32 exactly, leaving the narrowing to
  // float as the last step: 1500 thousandths give 1.5.
  return static_cast<float>(static_cast<double>(value) /
                            wire::network_commonConstants::FIXED_FLOAT_PRECISION);
}

Ptr<wire::Vector3I> ToVector3I(const glm::vec3& v) {
  auto out = New<wire::Vector3I>();
  out->SetX(ToFixedFloat(v.x));
  out->SetY(ToFixedFloat(v.y));
  out->SetZ(ToFixedFloat(v.z));
  return out;
}

glm::vec3 ToVector3(const wire::Vector3I& v) {
  return {FromFixedFloat(v.X()), FromFixedFloat(v.Y()), FromFixedFloat(v.Z())};
}

Ptr<wire::Vector4I> ToVector4I(const glm::quat& q) {
  auto out = New<wire::Vector4I>();
  out->SetX(ToFixedFloat(q.x));
  out->SetY(ToFixedFloat(q.y));
  out->SetZ(ToFixedFloat(q.z));
  out->SetW(ToFixedFloat(q.w));
  return out;
}

glm::quat ToQuaternion(const wire::Vector4I& v) {
  // glm::quat's constructor takes w first.
  return glm::quat(FromFixedFloat(v.W()), FromFixedFloat(v.X()), FromFixedFloat(v.Y()),
                   FromFixedFloat(v.Z()));
}

bool HasPatches(const wire::AppliedPatches* patches) {
  return patches && patches->Patches() && !patches->Patches()->empty();
}

std::string CombinePatches(const wire::AppliedPatches* patches) {
  std::string text;
  if (!patches || !patches->Patches()) return text;
  bool first = true;
  for (const auto& patch : *patches->Patches()) {
    // The separator goes before each entry but the first, so nothing trails; a null entry adds no
    // id but still takes its separator.
    if (!first) text += ", ";
    first = false;
    if (patch) text += patch->Id();
  }
  return text;
}

}  // namespace ThriftExtensions
