/*
 * Brings the platform's hash, random, RSA and key-derivation primitives into the forms the link
 * uses, and computes the RC4 variant itself. The functions share no state, so they can be called
 * in any order. Key sizes, ranges and the blob's layout are checked before the bytes are used; a
 * bad argument throws std::invalid_argument, while the comparison answers false and the optional
 * digests answer nothing.
 */
#include "net/transport/crypto.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "core/extensions/collection_extensions.h"
#include "platform/crypto.h"

namespace Crypto {
namespace {

// A digest as the game's upper-case hexadecimal form of byte arrays.
std::string Hex(std::string_view bytes) {
  const std::vector<uint8_t> digest(bytes.begin(), bytes.end());
  return ArrayExtensions::ToHexString(&digest);
}

uint32_t LittleEndian32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  // Starts at the most significant byte, at + 3: the bytes 00 04 00 00 give 0x400, which is 1024.
  // The cast keeps a byte above 0x7f from being sign-extended.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

}  // namespace

std::optional<std::string> SHA1(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return Hex(platform::crypto::Sha1(text));
}

std::optional<std::string> MD5(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return Hex(platform::crypto::Md5(text));
}

std::optional<std::string> MD5Bytes(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  return platform::crypto::Md5(bytes);
}

std::string Sha1Digest(std::string_view bytes) {
  return platform::crypto::Sha1(bytes);
}

std::string HmacMd5(std::string_view key, std::string_view data) {
  return platform::crypto::HmacMd5(key, data);
}

bool SignatureEqual(std::string_view lhs, size_t lhsOffset, std::string_view rhs, size_t rhsOffset,
                    size_t length) {
  // The offset is tested first so that the subtraction cannot wrap; lhsOffset + length could
  // overflow and pass.
  if (lhsOffset > lhs.size() || lhs.size() - lhsOffset < length) return false;
  if (rhsOffset > rhs.size() || rhs.size() - rhsOffset < length) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < length; ++i) diff |= lhs[lhsOffset + i] ^ rhs[rhsOffset + i];
  return diff == 0;
}

std::string GetRandomBytes(size_t count) {
  return platform::crypto::RandomBytes(count);
}

std::string EncryptWithPublicKey(std::string_view input, std::string_view blob) {
  // BLOBHEADER (8 bytes: type 0x06, version 0x02, reserved, key algorithm), RSAPUBKEY
  // (12 bytes: "RSA1", bit length, public exponent), then the modulus, little-endian.
  constexpr size_t kHeader = 20;
  // The size test comes first, since the fixed offsets read here and below exist only in a blob of
  // at least 20 bytes.
  if (blob.size() < kHeader || blob[0] != 0x06 || blob.substr(8, 4) != "RSA1")
    throw std::invalid_argument("publicKeyBlob: not an RSA public-key blob");
  uint32_t bits = LittleEndian32(blob, 12);
  uint32_t exponent = LittleEndian32(blob, 16);
  if (bits == 0 || bits % 8 != 0 || blob.size() < kHeader + bits / 8)
    throw std::invalid_argument("publicKeyBlob: modulus length does not match the blob");
  platform::crypto::RsaPublicKey key;
  std::string_view modulus = blob.substr(kHeader, bits / 8);
  // The blob holds the modulus least significant byte first and the platform key takes it the
  // other way round, hence the reverse iterators.
  key.modulus.assign(modulus.rbegin(), modulus.rend());
  for (int shift = 24; shift >= 0; shift -= 8) {
    char byte = static_cast<char>((exponent >> shift) & 0xff);
    // Drops leading zero bytes but keeps later ones: 65537 is 00 01 00 01 and becomes 01 00 01.
    if (!key.exponent.empty() || byte != 0) key.exponent += byte;
  }
  return platform::crypto::RsaEncryptPkcs1(key, input);
}

std::string DeriveSecret(std::string_view input, std::string_view salt, int iterations,
                         size_t length) {
  if (salt.size() < 8) throw std::invalid_argument("salt: must be at least 8 bytes");
  return platform::crypto::Pbkdf2HmacSha1(input, salt, iterations, length);
}

void RC4Into(int drop, std::string_view key, const char* input, char* output, size_t length) {
  if (key.empty() || key.size() > 256) throw std::invalid_argument("key");
  uint8_t s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
  uint8_t j = 0;
  for (size_t i = 0; i < 256; ++i) {
    // The sum wraps modulo 256 through the cast, and a key shorter than 256 bytes repeats.
    j = static_cast<uint8_t>(j + s[i] + static_cast<uint8_t>(key[i % key.size()]));
    std::swap(s[i], s[j]);
  }
  uint8_t i = 0;
  j = 0;
  // Runs the generator without output; what remains of these rounds is the swaps in `s`.
  for (int k = 0; k < drop; ++k) {
    ++i;
    j = static_cast<uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
  }
  // The variant: both indexes start again at 0 over the permutation the discarding left.
  i = 0;
  j = 0;
  for (size_t k = 0; k < length; ++k) {
    ++i;
    uint8_t si = s[i];
    j = static_cast<uint8_t>(j + si);
    uint8_t sj = s[j];
    s[i] = sj;
    s[j] = si;
    // input[k] is read before output[k] is written, which is what allows enciphering in place. As
    // this is an XOR with the key stream, a second run with the same key and drop restores the
    // input.
    output[k] =
        static_cast<char>(static_cast<uint8_t>(input[k]) ^ s[static_cast<uint8_t>(si + sj)]);
  }
}

std::string RC4(int drop, std::string_view key, std::string_view input, size_t offset,
                size_t length) {
  if (key.empty() || key.size() > 256) throw std::invalid_argument("key");
  if (offset > input.size() || input.size() - offset < length)
    throw std::invalid_argument("input, offset, length");
  std::string out(length, '\0');
  RC4Into(drop, key, input.data() + offset, out.data(), length);
  return out;
}

}  // namespace Crypto
