// Records as bytes in Thrift's compact or binary protocol, deep copies and overlay copies.
//
// Reading checks every length and count against the bytes left before it allocates and
// stops nesting (records and containers, also inside skipped values) at kMaxDepth; bad
// bytes throw ProtocolError. Unknown field ids and fields of an unexpected wire type are
// skipped. Writing puts the set fields in ascending id order; a flagged field whose record,
// container or text is absent is not written.
#pragma once

#include <cstdint>
#include <span>

#include "wire/record.h"

namespace wire {

enum class Protocol { Compact, Binary };

inline constexpr int kMaxDepth = 64;

Bytes Encode(const Record& record, Protocol protocol = Protocol::Compact);

// Reads the bytes over `into`: fields present in them replace the record's values (a
// record or container is replaced by a freshly read one), the others stay as they are.
// Bytes after the end of the record are ignored. On failure the record keeps what was read
// before it and ProtocolError is thrown.
void DecodeInto(Record& into, std::span<const uint8_t> bytes,
                Protocol protocol = Protocol::Compact);

// A new record read from the bytes; null when there are no bytes.
Ptr<Record> Decode(const RecordInfo& type, std::span<const uint8_t> bytes,
                   Protocol protocol = Protocol::Compact);
template <class T>
Ptr<T> Decode(std::span<const uint8_t> bytes, Protocol protocol = Protocol::Compact) {
  if (bytes.empty()) return nullptr;
  auto record = New<T>();
  DecodeInto(*record, bytes, protocol);
  return record;
}

// A deep copy: every set field, nested record and container is copied; absent fields stay
// absent, and so does a flagged field whose value is absent (it would not be written).
Ptr<Record> CloneRecord(const Record& record);
template <class T>
Ptr<T> Clone(const T& record) {
  Ptr<Record> copy = CloneRecord(record);
  return Ptr<T>(static_cast<T*>(copy.get()));
}
template <class T>
Ptr<T> Clone(const Ptr<T>& record) {
  return record ? Clone(*record) : nullptr;
}

// Copies the fields that `source` would write over `destination` (deep copies, so nothing is
// shared afterwards); the destination's other fields keep their values and flags. Both must
// be records of the same type.
void CopyFields(const Record& source, Record& destination);

}  // namespace wire
