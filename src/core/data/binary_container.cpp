/*
 * Writes and reads the parts of a binary format, and adds a folder cleaner and a stream copy.
 * Optional values travel as a presence flag and then the value; records, integer lists and byte
 * blocks start with a 32-bit length or count, where -1 means null. Nothing in the data names its
 * type, so reads must follow the order of the writes.
 */
#include "core/data/binary_container.h"

#include <array>

std::span<const uint8_t> BinaryReader::Take(size_t n) {
  // Comparing with the remainder avoids a sum of position and length that could wrap. On failure
  // the position has not moved.
  if (n > Remaining())
    throw wire::ProtocolError("reading " + std::to_string(n) + " bytes with " +
                              std::to_string(Remaining()) + " left");
  auto out = bytes_.subspan(at_, n);
  at_ += n;
  return out;
}

namespace Serialization {
namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
// 0001-01-01 to 1970-01-01 in 100 ns ticks.
constexpr int64_t kEpochTicks = 621355968000000000LL;
constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;

}  // namespace

void WriteThrift(BinaryWriter& w, const wire::Record* record) {
  if (!record) {
    w.WriteInt32(-1);
    return;
  }
  const wire::Bytes bytes = WriteBinaryThrift(record);
  w.WriteInt32(static_cast<int32_t>(bytes.size()));
  w.WriteBytes(bytes);
}

void CheckCount(const BinaryReader& r, int32_t count, size_t leastBytesEach) {
  // Called before memory is reserved, so a false count cannot ask for a huge block. With 10 bytes
  // left and 4 for each item, 2 passes and 3 throws; a negative count becomes huge in the cast and
  // throws too. leastBytesEach must not be zero.
  if (static_cast<size_t>(count) > r.Remaining() / leastBytesEach)
    throw wire::ProtocolError("a count of " + std::to_string(count) + " with " +
                              std::to_string(r.Remaining()) + " bytes left");
}

void WriteInt32Collection(BinaryWriter& w, const std::vector<int32_t>* values) {
  if (!values) {
    w.WriteInt32(-1);
    return;
  }
  w.WriteInt32(static_cast<int32_t>(values->size()));
  for (int32_t v : *values) w.WriteInt32(v);
}

std::vector<int32_t> ReadInt32Collection(BinaryReader& r) {
  const int32_t count = r.ReadInt32();
  std::vector<int32_t> out;
  // Null (-1) and empty (0) both come back as an empty vector; the difference is not kept.
  if (count < 1) return out;
  CheckCount(r, count, 4);
  out.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) out.push_back(r.ReadInt32());
  return out;
}

void WriteNullable(BinaryWriter& w, std::optional<bool> v) {
  w.WriteBool(v.has_value());
  if (v) w.WriteBool(*v);
}
void WriteNullable(BinaryWriter& w, std::optional<int32_t> v) {
  w.WriteBool(v.has_value());
  if (v) w.WriteInt32(*v);
}
void WriteNullable(BinaryWriter& w, std::optional<int64_t> v) {
  w.WriteBool(v.has_value());
  if (v) w.WriteInt64(*v);
}
void WriteNullable(BinaryWriter& w, std::optional<BinaryDate> v) {
  w.WriteBool(v.has_value());
  if (!v) return;
  // The start of 1970 becomes 621355968000000000, and each second after it adds 10000000.
  const int64_t ticks =
      std::chrono::duration_cast<Ticks>(v->time.time_since_epoch()).count() + kEpochTicks;
  // The ticks take the low 62 bits and the kind the top two. ReadNullableDateTime splits them the
  // same way, so both must change together.
  const uint64_t packed =
      (static_cast<uint64_t>(ticks) & kTickMask) | (static_cast<uint64_t>(v->kind) << 62);
  w.WriteInt64(static_cast<int64_t>(packed));
}

std::optional<bool> ReadNullableBoolean(BinaryReader& r) {
  if (!r.ReadBool()) return std::nullopt;
  return r.ReadBool();
}
std::optional<int32_t> ReadNullableInt32(BinaryReader& r) {
  if (!r.ReadBool()) return std::nullopt;
  return r.ReadInt32();
}
std::optional<int64_t> ReadNullableInt64(BinaryReader& r) {
  if (!r.ReadBool()) return std::nullopt;
  return r.ReadInt64();
}
std::optional<BinaryDate> ReadNullableDateTime(BinaryReader& r) {
  if (!r.ReadBool()) return std::nullopt;
  const uint64_t packed = static_cast<uint64_t>(r.ReadInt64());
  const int64_t ticks = static_cast<int64_t>(packed & kTickMask) - kEpochTicks;
  BinaryDate date;
  date.kind = static_cast<DateKind>(packed >> 62);
  // Two bits can hold a value that is none of these kinds; such data is refused, not passed on.
  if (date.kind != DateKind::Unspecified && date.kind != DateKind::Utc &&
      date.kind != DateKind::Local)
    throw wire::ProtocolError("a date of an unknown kind");
  date.time = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(ticks)));
  return date;
}

void WriteBinary(BinaryWriter& w, const std::vector<uint8_t>* bytes) {
  if (!bytes) {
    w.WriteInt32(-1);
    return;
  }
  w.WriteInt32(static_cast<int32_t>(bytes->size()));
  w.WriteBytes(*bytes);
}

std::optional<std::vector<uint8_t>> ReadBinary(BinaryReader& r) {
  const int32_t n = r.ReadInt32();
  // Here null and empty stay apart: a negative length gives no value, zero an empty vector.
  if (n < 0) return std::nullopt;
  auto bytes = r.ReadBytes(static_cast<size_t>(n));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace Serialization

namespace DirectoryUtil {

void ClearDirectory(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  // Paths are collected first, since it is unspecified whether a directory_iterator notices files
  // removed during its walk. Subfolders and their contents stay.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(entry.path());
  for (const auto& file : files) {
    // On Windows a read-only file can refuse removal until it is made writable.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    fs::remove(file);
  }
}

}  // namespace DirectoryUtil

namespace IOExtensions {

int64_t Copy(std::istream& source, std::ostream& target) {
  std::array<char, 4096> buffer;
  int64_t total = 0;
  while (true) {
    source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize n = source.gcount();
    // The byte count ends the loop, not the stream state, because a short last read already sets
    // the fail flag. 10000 bytes go as 4096, 4096 and 1808.
    if (n <= 0) break;
    target.write(buffer.data(), n);
    if (!target) throw std::ios_base::failure("the copy's target refused the bytes");
    total += n;
  }
  // Reaching the end also sets eof and fail, so only bad() tells a real read error from a finished
  // copy.
  if (source.bad()) throw std::ios_base::failure("the copy's source could not be read");
  return total;
}

}  // namespace IOExtensions
