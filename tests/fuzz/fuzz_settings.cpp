// Settings files as a damaged disk or a hostile hand may leave them: every byte string must
// either become live state that saves again, or be refused with an exception.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "platform/data_folders.h"
#include "platform/temp_folder.h"
#include "player/settings.h"
#include "wire/ProfilesBackupData.h"
#include "wire/SettingsData.h"
#include "wire/codec.h"

// Each run saves into a folder of its own, removed as the run ends, so that two runs at once
// never read each other's files.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static testing_support::TempFolder folder;
  std::filesystem::create_directories(folder / "cache");
  platform::SetCurrentFolders({folder.path(), folder / "cache"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  try {
    auto record = wire::Decode<wire::SettingsData>(bytes);
    auto settings = New<Settings>(record);
    auto again = settings->GetThriftData();
    wire::Encode(*again);
  } catch (const std::exception&) {
  }
  try {
    auto backup = wire::Decode<wire::ProfilesBackupData>(bytes);
    auto settings = New<Settings>();
    settings->SetProfilesList(backup);
    wire::Encode(*settings->GetThriftData());
  } catch (const std::exception&) {
  }
  return 0;
}
