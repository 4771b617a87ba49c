#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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
  auto lock = std::unique_ptr<InstanceLock>(new InstanceLock(folder.fd, file.fd));
  folder.fd = file.fd = -1;
  return lock;
}

InstanceLock::~InstanceLock() {
  ::close(fileFd_);
  ::close(folderFd_);
}

}  // namespace platform
