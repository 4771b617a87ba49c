/*
 * Holds the process's one preference store, opening the file in the data folder on first use and
 * turning failed saves into log lines.
 */
#include "core/player_prefs.h"

#include "core/log.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"

namespace PlayerPrefs {
namespace {

std::unique_ptr<platform::PreferenceStore>& Current() {
  static std::unique_ptr<platform::PreferenceStore> store;
  return store;
}

int saves = 0;

}  // namespace

platform::PreferenceStore& Store() {
  auto& store = Current();
  if (!store) {
    store = std::make_unique<platform::PreferenceStore>(platform::CurrentFolders().data /
                                                        "preferences.json");
    if (store->LoadProblem()) Log::Error(*store->LoadProblem());
  }
  return *store;
}

// The old store is destroyed here, so references taken from Store() go stale; after a null, the
// next Store() opens the file.
void Use(std::unique_ptr<platform::PreferenceStore> store) {
  Current() = std::move(store);
}

void Save() {
  // Counted before the attempt, so failed saves count too.
  ++saves;
  try {
    Store().Save();
  } catch (const std::exception& e) {
    Log::Error(std::string("Preferences not saved: ") + e.what());
  }
}

int SaveCount() {
  return saves;
}

}  // namespace PlayerPrefs
