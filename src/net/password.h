// The password values the login sends and stores: 20-byte SHA-1 digests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Password {

// SHA-1 of the password's UTF-8 bytes.
std::string HashPassword(std::string_view password);
// SHA-1 of the hash, 0x00, the user id as 8 bytes big-endian, 0x00: what the server accepts
// with the user id and what a profile stores.
std::string RehashPassword(std::string_view passwordHash, int64_t userId);
// A device account's only password: 20 bytes from the secure random source (travels once, in
// the registration; only its re-hash is stored).
std::string GeneratePassword();

}  // namespace Password
