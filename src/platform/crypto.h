#pragma once
// Cryptographic primitives of the server link, over the system's crypto library.
//
// Byte strings are std::string (binary-safe). Every function throws std::runtime_error with the
// library's reason when the library fails; none of them logs its inputs.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::crypto {

// An RSA public key as modulus and exponent, both unsigned big-endian.
struct RsaPublicKey {
  std::string modulus;
  std::string exponent;
};

// Encrypts `input` with PKCS#1 v1.5 padding; the result is as long as the modulus. Throws when
// the key is unusable or `input` is longer than the modulus allows (its length minus 11).
std::string RsaEncryptPkcs1(const RsaPublicKey& key, std::string_view input);

// PBKDF2 with HMAC-SHA1; `iterations` must be at least 1.
std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                           size_t length);

std::string HmacMd5(std::string_view key, std::string_view data);  // 16 bytes
std::string Md5(std::string_view data);                            // 16 bytes
std::string Sha1(std::string_view data);                           // 20 bytes

// `count` bytes from the system's cryptographically secure generator.
std::string RandomBytes(size_t count);

// Whether `a` and `b` are equal, in a time that depends only on their lengths.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace platform::crypto
