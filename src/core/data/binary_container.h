// The length-prefixed binary container of records, collections, optional values and byte
// blobs, over a little-endian writer and reader; and the small file and stream helpers of the
// same layer. Every length and count read is checked against the bytes left before anything
// is allocated, so a damaged or hostile blob fails with wire::ProtocolError instead of asking
// for gigabytes.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/log.h"
#include "wire/codec.h"
#include "wire/record.h"
#include "wire/serialization.h"

class BinaryWriter {
 public:
  void WriteBool(bool v) { bytes_.push_back(v ? 1 : 0); }
  void WriteInt32(int32_t v) { WriteLittle(static_cast<uint32_t>(v), 4); }
  void WriteInt64(int64_t v) { WriteLittle(static_cast<uint64_t>(v), 8); }
  void WriteBytes(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  void WriteLittle(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};

// Reads what BinaryWriter wrote; wire::ProtocolError when the bytes end first.
class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool ReadBool() { return Take(1)[0] != 0; }
  int32_t ReadInt32() { return static_cast<int32_t>(ReadLittle(4)); }
  int64_t ReadInt64() { return static_cast<int64_t>(ReadLittle(8)); }
  std::span<const uint8_t> ReadBytes(size_t n) { return Take(n); }
  size_t Remaining() const { return bytes_.size() - at_; }

 private:
  std::span<const uint8_t> Take(size_t n);
  uint64_t ReadLittle(int n) {
    auto b = Take(static_cast<size_t>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(b[i]) << (8 * i);
    return v;
  }
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// A type with its own binary form: `GetBinaryData(writer)` writes it and a constructor whose
// first argument is the reader reads it back.
template <class T, class... Args>
concept IBinarySerializable = requires(const T& t, BinaryWriter& w, BinaryReader& r, Args... a) {
  t.GetBinaryData(w);
  T(r, a...);
};

// How a date was meant: the form keeps it beside the instant.
enum class DateKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };
struct BinaryDate {
  std::chrono::system_clock::time_point time;
  DateKind kind = DateKind::Utc;
  bool operator==(const BinaryDate&) const = default;
};

namespace Serialization {

// A 32-bit length (-1 for none), then the record in the binary protocol. Length 0 reads as none.
void WriteThrift(BinaryWriter& w, const wire::Record* record);
template <class T>
Ptr<T> ReadThrift(BinaryReader& r) {
  const int32_t n = r.ReadInt32();
  if (n < 0) return nullptr;
  if (static_cast<size_t>(n) > r.Remaining())
    throw wire::ProtocolError("a record of " + std::to_string(n) + " bytes with " +
                              std::to_string(r.Remaining()) + " left");
  return ReadBinaryThrift<T>(r.ReadBytes(static_cast<size_t>(n)));
}

// A 32-bit count (-1 for none), then each record as by WriteThrift.
template <class Range>
void WriteThriftCollection(BinaryWriter& w, const Range* records) {
  if (!records) {
    w.WriteInt32(-1);
    return;
  }
  w.WriteInt32(static_cast<int32_t>(std::size(*records)));
  for (const auto& record : *records) WriteThrift(w, record.get());
}
// Each element takes at least its 4-byte length, which bounds the count by the bytes left.
void CheckCount(const BinaryReader& r, int32_t count, size_t leastBytesEach);
template <class T>
std::optional<std::vector<Ptr<T>>> ReadThriftList(BinaryReader& r) {
  const int32_t count = r.ReadInt32();
  if (count < 0) return std::nullopt;
  CheckCount(r, count, 4);
  std::vector<Ptr<T>> out;
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) out.push_back(ReadThrift<T>(r));
  return out;
}

template <class Range>
void WriteCollection(BinaryWriter& w, const Range* items) {
  if (!items) {
    w.WriteInt32(-1);
    return;
  }
  w.WriteInt32(static_cast<int32_t>(std::size(*items)));
  for (const auto& item : *items) item.GetBinaryData(w);
}
// An element that fails to read is skipped with a warning; reading goes on from wherever the
// reader stands. The count is bounded by the bytes left (an element takes at least a byte).
template <class T, class... Args>
  requires IBinarySerializable<T, Args...>
std::optional<std::vector<T>> ReadList(BinaryReader& r, Args... args) {
  const int32_t count = r.ReadInt32();
  if (count < 0) return std::nullopt;
  CheckCount(r, count, 1);
  std::vector<T> out;
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    try {
      out.emplace_back(r, args...);
    } catch (const std::exception& e) {
      Log::Warning(std::string("An error during deserialization of ") + typeid(T).name() + ": " +
                   e.what());
    }
  }
  return out;
}
// The same into a set, where a failing element fails the whole read.
template <class T, class... Args>
  requires IBinarySerializable<T, Args...>
std::optional<std::unordered_set<T>> ReadHashSet(BinaryReader& r, Args... args) {
  const int32_t count = r.ReadInt32();
  if (count < 0) return std::nullopt;
  CheckCount(r, count, 1);
  std::unordered_set<T> out;
  for (int32_t i = 0; i < count; ++i) out.insert(T(r, args...));
  return out;
}

// A 32-bit count, then the integers; no collection and counts below 1 read as an empty list.
void WriteInt32Collection(BinaryWriter& w, const std::vector<int32_t>* values);
std::vector<int32_t> ReadInt32Collection(BinaryReader& r);

// A presence byte, then the value when present.
void WriteNullable(BinaryWriter& w, std::optional<bool> v);
void WriteNullable(BinaryWriter& w, std::optional<int32_t> v);
void WriteNullable(BinaryWriter& w, std::optional<int64_t> v);
// The date as one 64-bit value: 100 ns ticks since 0001-01-01 UTC, the kind in the top 2 bits.
void WriteNullable(BinaryWriter& w, std::optional<BinaryDate> v);
std::optional<bool> ReadNullableBoolean(BinaryReader& r);
std::optional<int32_t> ReadNullableInt32(BinaryReader& r);
std::optional<int64_t> ReadNullableInt64(BinaryReader& r);
std::optional<BinaryDate> ReadNullableDateTime(BinaryReader& r);

// A 32-bit length (-1 for none), then the bytes.
void WriteBinary(BinaryWriter& w, const std::vector<uint8_t>* bytes);
std::optional<std::vector<uint8_t>> ReadBinary(BinaryReader& r);

}  // namespace Serialization

namespace DirectoryUtil {
// Deletes every file directly inside `folder` (read-only ones too); subfolders stay.
// std::filesystem::filesystem_error for a missing folder or a file that cannot go.
void ClearDirectory(const std::filesystem::path& folder);
}  // namespace DirectoryUtil

namespace IOExtensions {
// Copies in blocks of 4096 until the source ends; returns the count. Nothing is flushed.
int64_t Copy(std::istream& source, std::ostream& target);
}  // namespace IOExtensions
