/*
 * Keeps one AES-256-GCM key in a file and seals texts with it. The constructor clears leftovers,
 * reads the key or makes one, and checks it, so a constructed store holds a key of the right size.
 * Seal and Open then only read that key and use a cipher context of their own for each call. Both
 * rely on the same layout: nonce, cipher text, tag.
 */
#include "platform/key_store.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/crypto.h"

namespace platform {
namespace {

// These sizes fix the format on disk: changing one makes existing key files or sealed texts
// unreadable.
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

struct CipherDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

auto* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
// Chosen for writable strings; the key, const inside Seal and Open, goes through the string_view
// overload instead.
auto* Bytes(std::string& s) {
  return reinterpret_cast<unsigned char*>(s.data());
}

// Made aside and linked into place, so that the key file is either absent or whole: a kill or
// a full disk while it is written leaves no empty or short key behind.
std::string CreateKeyFile(const std::filesystem::path& path) {
  std::string key = crypto::RandomBytes(kKeySize);
  // Made beside the key file, since a hard link cannot cross file systems. mkostemp replaces the
  // six X in place and creates the file for the user only.
  std::string temporary = path.string() + ".new.XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot create " + path.string());
  }
  // The data is flushed before the file gets its final name, so that name cannot outlive a crash
  // without its content.
  bool written =
      ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  // Saved at once, as close and unlink may change errno.
  int error = errno;
  ::close(fd);
  // link() never replaces: when another start made the key meanwhile, its key wins.
  bool linked = written && ::link(temporary.c_str(), path.c_str()) == 0;
  if (written && !linked) error = errno;
  ::unlink(temporary.c_str());
  if (!written || !linked) {
    // The empty result tells the constructor to read the key that the other start made.
    if (written && error == EEXIST) return {};
    throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
  }
  // Flushing the folder makes the new name itself last through a crash; a bare file name has no
  // parent, so "." stands in.
  int folder = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return key;
}

// Key files that a start killed while making its key left behind.
void RemoveUnlinkedKeys(const std::filesystem::path& path) {
  std::string prefix = path.filename().string() + ".new.";
  std::error_code ec;
  // Collected first and removed afterwards, so the folder does not change while it is being
  // listed.
  std::vector<std::filesystem::path> leftovers;
  auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    // Exactly six characters must follow: for "seal.key" the prefix "seal.key.new." has 13, so
    // only names of 19 match.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
      leftovers.push_back(entry.path());
  }
  for (const auto& leftover : leftovers) std::filesystem::remove(leftover, ec);
}

}  // namespace

KeyStore::KeyStore(std::filesystem::path keyFile) {
  RemoveUnlinkedKeys(keyFile);
  auto stored = ReadWholeFile(keyFile);
  if (!stored) {
    key_ = CreateKeyFile(keyFile);
    madeKey_ = !key_.empty();
    // An empty key means another start won the race. If this read finds nothing either, the size
    // check below throws.
    if (key_.empty()) stored = ReadWholeFile(keyFile);
  }
  if (stored) {
    struct stat info{};
    // Mode 0644 has group and other bits set, so it becomes 0600.
    if (::stat(keyFile.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
      ::chmod(keyFile.c_str(), S_IRUSR | S_IWUSR);
    }
    key_ = std::move(*stored);
  }
  // A file of zeros is what a crash can leave of one whose blocks were never written.
  if (key_.size() != kKeySize || key_.find_first_not_of('\0') == std::string::npos) {
    throw std::runtime_error(keyFile.string() + " holds no key of " + std::to_string(kKeySize) +
                             " bytes");
  }
}

std::string KeyStore::Seal(std::string_view plain, std::string_view context) const {
  // Each call needs a fresh nonce, because repeating one under the same key breaks GCM. The resize
  // keeps it in front and adds room: 5 bytes of text give 12 + 5 + 16 = 33.
  std::string out = crypto::RandomBytes(kNonceSize);
  out.resize(kNonceSize + plain.size() + kTagSize);
  Cipher cipher(EVP_CIPHER_CTX_new());
  int length = 0;
  // The order matters: the context goes in first, with no output buffer, so it is authenticated
  // but not stored, and the tag exists only after the final step.
  bool ok =
      cipher &&
      EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, Bytes(key_), Bytes(out)) == 1 &&
      EVP_EncryptUpdate(cipher.get(), nullptr, &length, Bytes(context),
                        static_cast<int>(context.size())) == 1 &&
      EVP_EncryptUpdate(cipher.get(), Bytes(out) + kNonceSize, &length, Bytes(plain),
                        static_cast<int>(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(cipher.get(), Bytes(out) + kNonceSize + length, &length) == 1 &&
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, kTagSize,
                          Bytes(out) + kNonceSize + plain.size()) == 1;
  if (!ok) throw std::runtime_error("sealing failed");
  return out;
}

std::optional<std::string> KeyStore::Open(std::string_view sealed, std::string_view context) const {
  // Keeps the subtraction below from wrapping. Exactly 28 bytes is valid: an empty text, sealed.
  if (sealed.size() < kNonceSize + kTagSize) return std::nullopt;
  size_t textSize = sealed.size() - kNonceSize - kTagSize;
  std::string plain(textSize, '\0');
  std::string tag(sealed.substr(kNonceSize + textSize));
  Cipher cipher(EVP_CIPHER_CTX_new());
  int length = 0;
  // The text is decrypted before it is verified; only the final step compares the tag, so plain
  // must not leave this method unless the whole chain succeeds.
  bool ok = cipher &&
            EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, Bytes(key_),
                               Bytes(sealed)) == 1 &&
            EVP_DecryptUpdate(cipher.get(), nullptr, &length, Bytes(context),
                              static_cast<int>(context.size())) == 1 &&
            EVP_DecryptUpdate(cipher.get(), Bytes(plain), &length, Bytes(sealed) + kNonceSize,
                              static_cast<int>(textSize)) == 1 &&
            EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(cipher.get(), Bytes(plain) + length, &length) == 1;
  if (!ok) return std::nullopt;
  return plain;
}

}  // namespace platform
