// Operations on any wire record: deep and overlay copies, compact bytes, positions in a set,
// and the wire's fixed-point vectors. Rules about particular records live with the game.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "wire/codec.h"

namespace wire {
class AppliedPatches;
class Vector3I;
class Vector4I;
}  // namespace wire

namespace ThriftExtensions {

// A deep copy: present fields, lists, sets, maps and nested records are copied.
template <class T>
Ptr<T> Clone(const Ptr<T>& record) {
  return wire::Clone(record);
}

// The source's present fields written over the destination (a container or nested record is
// replaced by a copy); the destination's other fields keep their values. Returns it.
template <class T>
const Ptr<T>& CopyTo(const T& source, const Ptr<T>& destination) {
  wire::CopyFields(source, *destination);
  return destination;
}

// The record in the compact protocol.
inline wire::Bytes ToByteArray(const wire::Record& record) {
  return wire::Encode(record);
}
// The record reads itself from compact bytes, over what it holds; wire::ProtocolError on bad
// bytes, after which it keeps what was read before.
inline void FromByteArray(wire::Record& record, std::span<const uint8_t> bytes) {
  wire::DecodeInto(record, bytes);
}

// The first element in the set's order, or null when the set is empty.
template <class T>
T GeFirst(const Set<T>& set) {
  return set.empty() ? T() : set.Items().front();
}
// The element at `index` in the set's order, or the type's default when out of range.
template <class T>
T Get(const Set<T>& set, int index) {
  if (index < 0 || static_cast<size_t>(index) >= set.size()) return T();
  return set.Items()[static_cast<size_t>(index)];
}

// Thousandths, rounded half away from zero in double precision.
int32_t ToFixedFloat(float value);
float FromFixedFloat(int32_t value);
Ptr<wire::Vector3I> ToVector3I(const glm::vec3& v);
// A component that is not present reads as 0.
glm::vec3 ToVector3(const wire::Vector3I& v);
Ptr<wire::Vector4I> ToVector4I(const glm::quat& q);
// The components as they are; no normalisation.
glm::quat ToQuaternion(const wire::Vector4I& v);

// Applied server patches: present with at least one patch; their ids joined by ", " (empty for
// none). Both take null.
bool HasPatches(const wire::AppliedPatches* patches);
std::string CombinePatches(const wire::AppliedPatches* patches);

}  // namespace ThriftExtensions
