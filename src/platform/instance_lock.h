#pragma once
// Keeps a second running copy of the game away from the same data folder.
//
// Two copies writing the same preferences and saves would corrupt them, so the second one is
// refused at start. The lock is an advisory lock on a file in the data folder: the system drops
// it when the process ends, however it ends, so a crash never leaves the folder locked.

#include <filesystem>
#include <memory>

namespace platform {

class InstanceLock {
 public:
  // Takes the lock of `dataFolder`, or returns null when another process holds it.
  // Throws std::system_error when the lock file cannot be opened.
  static std::unique_ptr<InstanceLock> TryAcquire(const std::filesystem::path& dataFolder);

  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock();  // releases the lock

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
