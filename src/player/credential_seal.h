// Credentials at rest: password hashes, session ids and channel secrets are sealed with the
// platform key store before they reach a file, and opened when the file is read. The live
// state holds the plain values in memory only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CredentialSeal {

// A stored value that is neither sealed nor of the plain form's size: the record that holds
// it is damaged, and its reader goes on to the next copy.
class Unreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sealed form: a marker, then the key store's sealed text. Empty stays empty.
// Throws when the key store cannot be used (its key cannot be made or read).
std::string Seal(std::string_view plain, std::string_view purpose);

// The plain value, or nothing when the value is sealed but cannot be opened (another key,
// changed bytes). A value without the marker is taken as the plain form that files written
// before sealing carry, unless it looks like a sealed value whose marker was damaged. With
// `plainSize`, a value without the marker that has another size (a sealed value whose marker
// was cut off, say) is no credential at all: it throws `Unreadable`. Empty stays empty.
std::optional<std::string> Open(std::string_view stored, std::string_view purpose,
                                std::optional<size_t> plainSize = std::nullopt);

// True when a credential made now could be sealed and stored: the key store has a key, or can
// make one, and the data folder takes a file. `why` gets the reason when it cannot.
bool CanStore(std::string* why = nullptr);

// What became of the key of the current data folder at its first use in this process: whether
// a new key was made (there was none, or an unreadable one) and where an unreadable key file
// (empty, cut short) was moved before that.
struct KeyHistory {
  bool made = false;
  std::optional<std::filesystem::path> keptAside;
};
KeyHistory History();

}  // namespace CredentialSeal
