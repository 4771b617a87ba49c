/*
 * Packs payloads behind a varint length and unpacks them again. Compress writes short input
 * unchanged behind a 0, and longer input as one LZ4 block behind its size. Decompress reads that
 * length first and lets it choose between the two forms, and it checks the limit before allocating
 * a buffer of the stated size.
 */
#include "net/transport/lz4.h"

#include <lz4.h>

#include <stdexcept>

namespace LZ4 {

void WriteVarint32(std::string& out, uint32_t value) {
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

uint32_t ReadVarint32(std::string_view in, size_t& pos) {
  uint32_t value = 0;
  for (size_t n = 0; n < MaxVarintBytes; ++n) {
    if (pos >= in.size()) throw std::runtime_error("Packed payload: length cut short");
    auto byte = static_cast<unsigned char>(in[pos++]);
    // The fifth byte is shifted by 28, so only its low four bits reach the value.
    value |= static_cast<uint32_t>(byte & 0x7f) << (7 * n);
    if ((byte & 0x80) == 0) return value;
  }
  throw std::runtime_error("Packed payload: length longer than 5 bytes");
}

std::string Compress(std::string_view bytes) {
  std::string out;
  if (bytes.size() < CompressThreshold) {
    out.reserve(bytes.size() + 1);
    WriteVarint32(out, LengthNotCompressed);
    out.append(bytes);
    return out;
  }
  // LZ4 takes its sizes as int; this check keeps the casts below in range.
  if (bytes.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE))
    throw std::length_error("Payload too large to pack");
  WriteVarint32(out, static_cast<uint32_t>(bytes.size()));
  size_t head = out.size();
  int bound = LZ4_compressBound(static_cast<int>(bytes.size()));
  // Makes room for the worst case behind the varint; the string is cut to the written size
  // afterwards.
  out.resize(head + bound);
  int written =
      LZ4_compress_default(bytes.data(), out.data() + head, static_cast<int>(bytes.size()), bound);
  if (written <= 0) throw std::runtime_error("LZ4 block could not be encoded");
  out.resize(head + written);
  return out;
}

std::string Decompress(std::string_view packed) {
  size_t pos = 0;
  uint32_t length = ReadVarint32(packed, pos);
  // The sender's signed reading: a "negative" length means unpacked, like 0.
  if (length == LengthNotCompressed || static_cast<int32_t>(length) < 0)
    return std::string(packed.substr(pos));
  if (length > MaxUnpackedLength)
    throw std::runtime_error("Packed payload: unpacked length " + std::to_string(length) +
                             " is above the limit");
  std::string out(length, '\0');
  std::string_view block = packed.substr(pos);
  int n = LZ4_decompress_safe(block.data(), out.data(), static_cast<int>(block.size()),
                              static_cast<int>(length));
  // A malformed block gives a negative result and a short one a smaller count, so one comparison
  // catches both.
  if (n != static_cast<int>(length))
    throw std::runtime_error("LZ4 block is corrupted, or invalid length has been given.");
  return out;
}

}  // namespace LZ4
