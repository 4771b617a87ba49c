#include "player/credential_seal.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <system_error>

#include "core/log.h"
#include "platform/atomic_file.h"
#include "platform/data_folders.h"
#include "platform/key_store.h"

namespace CredentialSeal {
namespace {

constexpr std::string_view kMarker("\0SLD\1", 5);
// Nonce and tag of the key store's sealed text.
constexpr size_t kSealOverhead = 12 + 16;

struct State {
  std::mutex mutex;
  std::shared_ptr<platform::KeyStore> store;
  std::filesystem::path file;
  KeyHistory history;
};

State& Current() {
  static State state;
  return state;
}

int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A key file that holds no key is moved aside, not overwritten: the credentials sealed with the
// key it once held are lost to this device, and the player is told so by the settings loader.
std::shared_ptr<platform::KeyStore> OpenOrReplace(const std::filesystem::path& file,
                                                  KeyHistory& history) {
  try {
    auto store = std::make_shared<platform::KeyStore>(file);
    history.made = store->MadeKey();
    return store;
  } catch (const std::system_error&) {
    throw;
  } catch (const std::runtime_error& e) {
    auto aside =
        std::filesystem::path(file.string() + ".unreadable-" + std::to_string(NowMillis()));
    std::filesystem::rename(file, aside);
    Log::ReleaseInfo(std::string(e.what()) + "; it was kept as " + aside.string() +
                     " and a new key was made");
    history.keptAside = aside;
    history.made = true;
    return std::make_shared<platform::KeyStore>(file);
  }
}

// The key store of the current data folder (a new folder, as in tests, gets its own).
std::shared_ptr<platform::KeyStore> Store() {
  State& state = Current();
  std::lock_guard lock(state.mutex);
  auto wanted = platform::CurrentFolders().data / "credentials.key";
  if (!state.store || wanted != state.file) {
    state.store.reset();
    state.file = wanted;
    state.history = {};
    state.store = OpenOrReplace(wanted, state.history);
  }
  return state.store;
}

// One or two changed bytes of the marker still make a sealed value, not a plain one.
bool DamagedMarker(std::string_view stored) {
  if (stored.size() < kMarker.size() + kSealOverhead) return false;
  int same = 0;
  for (size_t i = 0; i < kMarker.size(); ++i) same += stored[i] == kMarker[i];
  return same >= 3;
}

}  // namespace

std::string Seal(std::string_view plain, std::string_view purpose) {
  if (plain.empty()) return {};
  return std::string(kMarker) + Store()->Seal(plain, purpose);
}

std::optional<std::string> Open(std::string_view stored, std::string_view purpose,
                                std::optional<size_t> plainSize) {
  if (stored.empty()) return std::string();
  if (!stored.starts_with(kMarker)) {
    if (DamagedMarker(stored)) return std::nullopt;
    if (plainSize && stored.size() != *plainSize)
      throw Unreadable("a stored " + std::string(purpose) + " of " + std::to_string(stored.size()) +
                       " bytes is neither sealed nor plain");
    return std::string(stored);
  }
  std::shared_ptr<platform::KeyStore> store;
  try {
    store = Store();
  } catch (const std::exception& e) {
    Log::Warning(std::string("The key store cannot be used: ") + e.what());
    return std::nullopt;
  }
  return store->Open(stored.substr(kMarker.size()), purpose);
}

bool CanStore(std::string* why) {
  try {
    auto store = Store();
    constexpr std::string_view kProbe = "probe";
    if (store->Open(store->Seal(kProbe, kProbe), kProbe) != kProbe)
      throw std::runtime_error("the key store does not open what it sealed");
    auto probe = platform::CurrentFolders().data / ".storage-probe";
    platform::WriteFileAtomically(probe, kProbe);
    std::filesystem::remove(probe);
    return true;
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return false;
  }
}

KeyHistory History() {
  State& state = Current();
  std::lock_guard lock(state.mutex);
  if (!state.store || state.file != platform::CurrentFolders().data / "credentials.key") return {};
  return state.history;
}

}  // namespace CredentialSeal
