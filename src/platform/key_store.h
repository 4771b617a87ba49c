#pragma once
// Seals small secrets (stored passwords, tokens) before they are written to disk.
//
// The key is 32 random bytes in a file of the data folder that only the user may read; it is
// made on first use. Sealing is AES-256-GCM: a sealed text carries its nonce and tag, and any
// change to it, or a different key, makes `Open` refuse it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class KeyStore {
 public:
  // Reads the key in `keyFile`, or makes one when the file does not exist. A key file that
  // others may read is narrowed to the user. A new key file is made aside and linked into
  // place, so it is never seen half written. Throws std::runtime_error when the file holds no
  // key (a wrong size, only zeros), and std::system_error on I/O failures.
  explicit KeyStore(std::filesystem::path keyFile);

  // `plain` sealed: nonce (12 bytes), cipher text, tag (16 bytes). `context` is bound to the
  // result without being stored in it (for instance the name of what is sealed), so a sealed
  // text cannot be moved to another use. Throws std::runtime_error on a library failure.
  std::string Seal(std::string_view plain, std::string_view context = {}) const;

  // The plain text, or nothing when `sealed` was changed, cut short, sealed with another key
  // or for another context.
  std::optional<std::string> Open(std::string_view sealed, std::string_view context = {}) const;

  // True when this store made its key file, because there was none.
  bool MadeKey() const { return madeKey_; }

 private:
  std::string key_;
  bool madeKey_ = false;
};

}  // namespace platform
