// Packing of the server link's payloads: a varint length, then the payload itself (length 0)
// or one LZ4 block that decodes to exactly that length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace LZ4 {

// Payloads shorter than this travel unpacked.
inline constexpr size_t CompressThreshold = 128;
inline constexpr uint32_t LengthNotCompressed = 0;

// The largest unpacked size accepted from a peer: far above any real answer, far below what a
// forged length could make us allocate.
inline constexpr uint32_t MaxUnpackedLength = 64u << 20;

// At most five bytes carry a 32-bit varint.
inline constexpr size_t MaxVarintBytes = 5;

std::string Compress(std::string_view bytes);

// Throws std::runtime_error for a varint of more than 5 bytes, a stated length above
// MaxUnpackedLength, or a block that does not decode to exactly the stated length ("LZ4 block
// is corrupted, or invalid length has been given.").
std::string Decompress(std::string_view packed);

void WriteVarint32(std::string& out, uint32_t value);
// Reads from `in` at `pos` and advances it; throws std::runtime_error when the varint is cut
// short or longer than 5 bytes.
uint32_t ReadVarint32(std::string_view in, size_t& pos);

}  // namespace LZ4
