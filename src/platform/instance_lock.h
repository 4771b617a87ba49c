#pragma once
// Keeps a second running copy of the game away from the same data folder.
//
// Two copies writing the same preferences and saves would corrupt them, so the second one is
// refused at start. The lock is an advisory lock on the data folder itself, held through an
// open handle of the folder, so that no file deleted or replaced inside it lets a second copy
// in; "instance.lock" in the folder is locked as well, for earlier versions of the game. The
// system drops both when the process ends, however it ends, so a crash never leaves the folder
// locked.

#include <filesystem>
#include <memory>

namespace platform {

class InstanceLock {
 public:
  // Takes the lock of `dataFolder`, or returns null when another process holds it.
  // Throws std::system_error when the folder cannot be opened or locked.
  static std::unique_ptr<InstanceLock> TryAcquire(const std::filesystem::path& dataFolder);

  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();  // releases the lock

 private:
  InstanceLock(int folderFd, int fileFd) : folderFd_(folderFd), fileFd_(fileFd) {}
  int folderFd_;
  int fileFd_;  // "instance.lock", for earlier versions of the game
};

}  // namespace platform
