// Hashes, random bytes and ciphers of the server link, in the forms the server speaks.
// Byte strings are std::string (binary-safe). The primitives come from the platform layer;
// only the RC4 variant of the framed transport is written here, since no library has it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Crypto {

// Upper-case hexadecimal digests of the text's UTF-8 bytes; nothing for an empty text.
std::optional<std::string> SHA1(std::string_view text);
std::optional<std::string> MD5(std::string_view text);

// The 16-byte MD5 digest; nothing for empty input.
std::optional<std::string> MD5Bytes(std::string_view bytes);

// The raw digests (any input, empty included).
std::string Sha1Digest(std::string_view bytes);
std::string HmacMd5(std::string_view key, std::string_view data);

// Whether lhs[lhsOffset, +length) equals rhs[rhsOffset, +length), in a time that does not
// depend on where they differ. False when either range lies outside its string.
bool SignatureEqual(std::string_view lhs, size_t lhsOffset, std::string_view rhs, size_t rhsOffset,
                    size_t length);

// `count` bytes from the system's cryptographically secure generator.
std::string GetRandomBytes(size_t count);

// RSA with PKCS#1 v1.5 padding under a public key in the CryptoAPI public-key blob layout
// (blob header, "RSA1" header with bit length and exponent, modulus least significant byte
// first). Throws std::invalid_argument for a blob of another shape.
std::string EncryptWithPublicKey(std::string_view input, std::string_view publicKeyBlob);

// PBKDF2 with HMAC-SHA1. The salt must have at least 8 bytes (std::invalid_argument else).
std::string DeriveSecret(std::string_view input, std::string_view salt, int iterations,
                         size_t length);

// The transport's RC4 variant: the published key schedule, `drop` key-stream bytes discarded,
// then i and j restart at 0 over the permutation that the discarding left. With drop 0 this is
// the published RC4. Throws std::invalid_argument("key") for a key of 0 or more than 256 bytes
// and std::invalid_argument("input, offset, length") for a range outside the input.
std::string RC4(int drop, std::string_view key, std::string_view input, size_t offset,
                size_t length);
// The same over `length` bytes from `input` into `output` (which may be the same bytes).
void RC4Into(int drop, std::string_view key, const char* input, char* output, size_t length);

}  // namespace Crypto
