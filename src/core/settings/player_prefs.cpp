#include "core/settings/player_prefs.h"

#include <filesystem>
#include <system_error>

#include "core/log.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"

namespace PlayerPrefs {
namespace {

std::unique_ptr<platform::PreferenceStore>& Current() {
  static std::unique_ptr<platform::PreferenceStore> store;
  return store;
}

// The data folder the store was opened in on first use; empty for a store put in place by
// `Use`, which stays until replaced.
std::filesystem::path& OpenedIn() {
  static std::filesystem::path folder;
  return folder;
}

int saves = 0;

}  // namespace

platform::PreferenceStore& Store() {
  auto& store = Current();
  if (store && OpenedIn().empty()) return *store;
  const std::filesystem::path& data = platform::CurrentFolders().data;
  // The data folder moved since the store was opened: what was kept is written back to the
  // folder it came from, while that still exists, and the new folder's store is opened.
  if (store && OpenedIn() != data) {
    std::error_code error;
    if (std::filesystem::is_directory(OpenedIn(), error)) {
      try {
        store->Save();
      } catch (const std::exception& e) {
        Log::Error(std::string("Preferences not saved: ") + e.what());
      }
    }
    store.reset();
  }
  if (!store) {
    store = std::make_unique<platform::PreferenceStore>(data / "preferences.json");
    // Saves come at the end of any frame, a race's included: the write and its flush to the
    // disk must not hold the frame up.
    store->WriteInBackground();
    OpenedIn() = data;
    if (store->LoadProblem()) Log::Error(*store->LoadProblem());
  }
  return *store;
}

void Use(std::unique_ptr<platform::PreferenceStore> store) {
  Current() = std::move(store);
  OpenedIn().clear();
}

void Save() {
  ++saves;
  try {
    Store().Save();
  } catch (const std::exception& e) {
    Log::Error(std::string("Preferences not saved: ") + e.what());
  }
}

bool Flush(std::chrono::milliseconds bound) {
  auto& store = Current();
  return !store || store->Flush(bound);
}

int SaveCount() {
  return saves;
}

}  // namespace PlayerPrefs
