/*
 * Builds raw binary password values; a stored one comes from passing the result of HashPassword or
 * GeneratePassword through RehashPassword with the user id.
 */
#include "net/password.h"

#include "net/transport/crypto.h"

namespace Password {

std::string HashPassword(std::string_view password) {
  return Crypto::Sha1Digest(password);
}

std::string RehashPassword(std::string_view passwordHash, int64_t userId) {
  std::string input(passwordHash);
  input += '\0';
  // User id 258 ends in bytes 01 02.
  for (int shift = 56; shift >= 0; shift -= 8)
    input += static_cast<char>((static_cast<uint64_t>(userId) >> shift) & 0xff);
  input += '\0';
  return Crypto::Sha1Digest(input);
}

std::string GeneratePassword() {
  return Crypto::GetRandomBytes(20);
}

}  // namespace Password
