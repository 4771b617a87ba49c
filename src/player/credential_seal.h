// Credentials at rest: password hashes, session ids and channel secrets are sealed with the
// platform key store before they reach a file, and opened when the file is read. The live
// state holds the plain values in memory only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace CredentialSeal {

// The sealed form: a marker, then the key store's sealed text. Empty stays empty.
std::string Seal(std::string_view plain, std::string_view purpose);

// The plain value; a value without the marker (written before sealing) is taken as it is.
// Nothing when the value carries the marker but cannot be opened (another key, changed bytes).
std::optional<std::string> Open(std::string_view stored, std::string_view purpose);

}  // namespace CredentialSeal
