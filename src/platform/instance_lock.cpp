#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// An exclusive lock on `fd` without waiting: false when another process holds one.
bool TryLock(int fd, const std::filesystem::path& path) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    throw std::system_error(errno, std::generic_category(), "cannot lock " + path.string());
  }
  return true;
}

int OpenOrThrow(const std::filesystem::path& path, int flags) {
  int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0)
    throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
  return fd;
}

// The locks this process holds, for the check before each save.
struct Held {
  std::filesystem::path folder;
  dev_t device;
  ino_t inode;
  const void* owner;
};
std::mutex heldMutex;
std::vector<Held>& HeldFolders() {
  static std::vector<Held> held;
  return held;
}

// Whether `path` is `folder` or lies inside it, by their names.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the trailing separator's empty element
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// Whether saves are being refused: none, refused and not yet told, refused and told.
enum Refusal : int { kNone, kUntold, kTold };
std::atomic<int> refusal{kNone};

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(const std::filesystem::path& dataFolder) {
  // The folder, not a file in it: a lock file can be deleted or replaced while the first copy
  // runs, and a second copy would then lock the new file and get in.
  Fd folder{OpenOrThrow(dataFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (!TryLock(folder.fd, dataFolder)) return nullptr;
  // Earlier versions of the game lock the file "instance.lock" only: it is locked as well, so
  // that one of them, running or started later, and this copy keep each other out.
  auto legacy = dataFolder / "instance.lock";
  Fd file{OpenOrThrow(legacy, O_RDWR | O_CREAT | O_CLOEXEC)};
  if (!TryLock(file.fd, legacy)) return nullptr;
  auto lock = std::unique_ptr<InstanceLock>(new InstanceLock(
      folder.fd, file.fd, std::filesystem::absolute(dataFolder).lexically_normal()));
  folder.fd = file.fd = -1;
  return lock;
}

InstanceLock::InstanceLock(int folderFd, int fileFd, std::filesystem::path folder)
    : folderFd_(folderFd), fileFd_(fileFd), folder_(std::move(folder)) {
  struct stat held{};
  if (::fstat(folderFd_, &held) != 0) {
    const int error = errno;
    ::close(fileFd_);
    ::close(folderFd_);
    throw std::system_error(error, std::generic_category(), "cannot read " + folder_.string());
  }
  std::lock_guard guard(heldMutex);
  HeldFolders().push_back({folder_, held.st_dev, held.st_ino, this});
}

InstanceLock::~InstanceLock() {
  {
    std::lock_guard guard(heldMutex);
    auto& held = HeldFolders();
    held.erase(
        std::remove_if(held.begin(), held.end(), [this](const Held& h) { return h.owner == this; }),
        held.end());
  }
  ::close(fileFd_);
  ::close(folderFd_);
}

void InstanceLock::CheckStillHeld(const std::filesystem::path& path) {
  std::error_code ignored;
  const std::filesystem::path absolute =
      std::filesystem::absolute(path, ignored).lexically_normal();
  std::lock_guard guard(heldMutex);
  for (const Held& held : HeldFolders()) {
    if (!Inside(absolute, held.folder)) continue;
    struct stat now{};
    if (::stat(held.folder.c_str(), &now) == 0 && now.st_dev == held.device &&
        now.st_ino == held.inode) {
      refusal.store(kNone);
      continue;
    }
    int none = kNone;
    refusal.compare_exchange_strong(none, kUntold);
    throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                            "not saved: " + held.folder.string() +
                                " is no longer the data folder this game holds (it was moved or "
                                "replaced while the game ran)");
  }
}

bool InstanceLock::HasUntoldRefusedSave() {
  return refusal.load() == kUntold;
}

bool InstanceLock::TakeRefusedSave() {
  int untold = kUntold;
  return refusal.compare_exchange_strong(untold, kTold);
}

}  // namespace platform
