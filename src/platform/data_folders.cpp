/*
 * Works out the data and cache folders, creates them, and holds the pair chosen for this run.
 * Locate only computes paths and Create touches the disk. SetCurrentFolders must run before
 * CurrentFolders, which throws otherwise.
 */
#include "platform/data_folders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

namespace platform {
namespace {

constexpr const char* kAppFolder = "strevo";

std::filesystem::path FromEnvironment(const char* xdgVariable, const char* homeFallback) {
  // A relative or empty value counts as unset. With "/x" the result is "/x/strevo"; without it, a
  // HOME of "/h" gives "/h/.local/share/strevo" for the data.
  if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / kAppFolder;
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    throw std::runtime_error(std::string("no home folder to place the game's files in (") +
                             xdgVariable + " and HOME are unset); pass --data-dir");
  }
  return std::filesystem::path(home) / homeFallback / kAppFolder;
}

// The mode is set on every call, also on a folder that existed before; parents created on the way
// keep the umask's mode.
void CreatePrivate(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // A fresh folder gets the process umask; the game's files are the user's alone.
  ::chmod(folder.c_str(), S_IRWXU);
}

std::optional<DataFolders>& Current() {
  static std::optional<DataFolders> folders;
  return folders;
}

}  // namespace

DataFolders DataFolders::Locate(const std::optional<std::filesystem::path>& dataDir) {
  if (dataDir && !dataDir->empty()) {
    // Made absolute now, so a later change of the working directory does not move the folders.
    auto root = std::filesystem::absolute(*dataDir).lexically_normal();
    return {root, root / "cache"};
  }
  // XDG asks for absolute paths and says to ignore relative ones.
  return {FromEnvironment("XDG_DATA_HOME", ".local/share"),
          FromEnvironment("XDG_CACHE_HOME", ".cache")};
}

void DataFolders::Create() const {
  CreatePrivate(data);
  CreatePrivate(cache);
}

const DataFolders& CurrentFolders() {
  if (!Current()) throw std::logic_error("the data folders are read before they were chosen");
  // The reference points at the shared value, so a later SetCurrentFolders changes what its
  // holders see.
  return *Current();
}

void SetCurrentFolders(DataFolders folders) {
  Current() = std::move(folders);
}

}  // namespace platform
