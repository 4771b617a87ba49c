// Records as bytes outside the server link: local files, designer-made binary assets, records
// carried inside binary fields. Callers hand in bytes or streams they opened; nothing here
// names a file.
#pragma once

#include <istream>
#include <span>

#include "wire/codec.h"

namespace Serialization {

// The record's bytes; an absent record gives no bytes.
wire::Bytes WriteCompactThrift(const wire::Record* record);
wire::Bytes WriteBinaryThrift(const wire::Record* record);
inline wire::Bytes WriteCompactThrift(const Ptr<wire::Record>& r) {
  return WriteCompactThrift(r.get());
}
inline wire::Bytes WriteBinaryThrift(const Ptr<wire::Record>& r) {
  return WriteBinaryThrift(r.get());
}

// Everything left in the stream; ProtocolError when it cannot be read.
wire::Bytes ReadAll(std::istream& in);

// A new T read from the bytes; no bytes give null. Bytes after the record are ignored; bad
// bytes throw wire::ProtocolError and nothing partial is returned.
template <class T>
Ptr<T> ReadCompactThrift(std::span<const uint8_t> bytes) {
  return wire::Decode<T>(bytes, wire::Protocol::Compact);
}
template <class T>
Ptr<T> ReadBinaryThrift(std::span<const uint8_t> bytes) {
  return wire::Decode<T>(bytes, wire::Protocol::Binary);
}
// The same from the rest of a stream; an absent stream gives null.
template <class T>
Ptr<T> ReadCompactThrift(std::istream* in) {
  if (!in) return nullptr;
  wire::Bytes bytes = ReadAll(*in);
  return ReadCompactThrift<T>(bytes);
}
template <class T>
Ptr<T> ReadBinaryThrift(std::istream* in) {
  if (!in) return nullptr;
  wire::Bytes bytes = ReadAll(*in);
  return ReadBinaryThrift<T>(bytes);
}

}  // namespace Serialization
