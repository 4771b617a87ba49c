#include "player/credential_seal.h"

#include <memory>
#include <mutex>

#include "platform/data_folders.h"
#include "platform/key_store.h"

namespace CredentialSeal {
namespace {

constexpr std::string_view kMarker("\0SLD\1", 5);

// The key store of the current data folder (a new folder, as in tests, gets its own).
std::shared_ptr<platform::KeyStore> Store() {
  static std::mutex mutex;
  static std::shared_ptr<platform::KeyStore> store;
  static std::filesystem::path file;
  std::lock_guard lock(mutex);
  auto wanted = platform::CurrentFolders().data / "credentials.key";
  if (!store || wanted != file) {
    store = std::make_shared<platform::KeyStore>(wanted);
    file = wanted;
  }
  return store;
}

}  // namespace

std::string Seal(std::string_view plain, std::string_view purpose) {
  if (plain.empty()) return {};
  return std::string(kMarker) + Store()->Seal(plain, purpose);
}

std::optional<std::string> Open(std::string_view stored, std::string_view purpose) {
  if (!stored.starts_with(kMarker)) return std::string(stored);
  return Store()->Open(stored.substr(kMarker.size()), purpose);
}

}  // namespace CredentialSeal
