/*
 * Formats bytes as hexadecimal text and packs bits into bytes. A null array gives the text "null",
 * while an empty one gives an empty string.
 */
#include "core/extensions/collection_extensions.h"

#include <stdexcept>

namespace ArrayExtensions {

std::string ToHexString(const std::vector<uint8_t>* bytes) {
  if (!bytes) return "null";
  return ToHexString(bytes, 0, static_cast<int32_t>(bytes->size()));
}

std::string ToHexString(const std::vector<uint8_t>* bytes, int32_t offset, int32_t length) {
  if (!bytes) return "null";
  // The sign tests come first because a negative number would turn huge as size_t; the sum is then
  // made in size_t, where two large int32_t values cannot overflow.
  if (offset < 0 || length < 0 || static_cast<size_t>(offset) + length > bytes->size())
    throw std::out_of_range("the range " + std::to_string(offset) + "+" + std::to_string(length) +
                            " leaves an array of " + std::to_string(bytes->size()));
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(static_cast<size_t>(length) * 2);
  for (int32_t i = offset; i < offset + length; ++i) {
    uint8_t b = (*bytes)[static_cast<size_t>(i)];
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace ArrayExtensions

namespace BitArrayExtensions {

std::vector<uint8_t> ToByteArray(const std::vector<bool>& bits) {
  // Rounds up to whole bytes: 10 bits take 2 bytes, bit 9 sets 0x40 in the second, and the unused
  // low bits stay 0.
  std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) bytes[i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8));
  return bytes;
}

}  // namespace BitArrayExtensions
