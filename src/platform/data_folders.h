#pragma once
// Where the game keeps its files on this device.
//
// The data folder holds what must survive (preferences, saves, the key); the cache folder holds
// what may be deleted at any time (downloaded pictures, the share picture). On the desktop they
// follow the XDG base directories, or both live under one folder given at start (`--data-dir`).

#include <filesystem>
#include <optional>

namespace platform {

struct DataFolders {
  std::filesystem::path data;   // persistent files
  std::filesystem::path cache;  // files the system may delete

  // The folders for this run: under `dataDir` when one was given (its "cache" sub-folder for the
  // cache), else $XDG_DATA_HOME/strevo and $XDG_CACHE_HOME/strevo, falling back to
  // ~/.local/share and ~/.cache. Throws std::runtime_error when neither a given folder nor a home
  // folder is known.
  static DataFolders Locate(const std::optional<std::filesystem::path>& dataDir);

  // Creates both folders (and missing parents); new folders are readable by the user only.
  // Throws std::filesystem::filesystem_error on failure.
  void Create() const;
};

// The folders chosen at start; set once by the entry point before any service runs.
// Reading them before they are set throws std::logic_error.
const DataFolders& CurrentFolders();
void SetCurrentFolders(DataFolders folders);

}  // namespace platform
