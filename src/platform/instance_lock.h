#pragma once
// Keeps a second running copy of the game away from the same data folder.
//
// Two copies writing the same preferences and saves would corrupt them, so the second one is
// refused at start. The lock is an advisory lock on the data folder itself, held through an
// open handle of the folder, so that no file deleted or replaced inside it lets a second copy
// in; "instance.lock" in the folder is locked as well, for earlier versions of the game. The
// system drops both when the process ends, however it ends, so a crash never leaves the folder
// locked.
//
// The lock holds the folder, but saves are written by path: a folder moved away while the game
// runs, and another put in its place, would let a second copy in, and both would save into the
// new one. So every save first asks `CheckStillHeld`, which refuses a path inside a held
// folder's path once that path names another folder.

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

  // Throws std::system_error when `path` lies under the path of a folder this process holds
  // locked and that path no longer names the held folder (moved, removed or replaced). Any
  // other path, and every path while no lock is held, passes. Safe from any thread.
  static void CheckStillHeld(const std::filesystem::path& path);

  // True once after `CheckStillHeld` refused a save, and then not again until a save has gone
  // into a held folder once more: the player is told of a run of refused saves once, not at
  // every save. Safe from any thread.
  static bool TakeRefusedSave();
  // Whether a refused save waits to be told, without taking it. Safe from any thread.
  static bool HasUntoldRefusedSave();

 private:
  InstanceLock(int folderFd, int fileFd, std::filesystem::path folder);
  int folderFd_;
  int fileFd_;                    // "instance.lock", for earlier versions of the game
  std::filesystem::path folder_;  // absolute, as named when the lock was taken
};

}  // namespace platform
