/*
 * Replaces files through a temporary neighbour and a rename, clears away temporaries left by
 * earlier writes, and reads whole files. WriteFileAtomically and RemoveLeftoverTemporaries are
 * tied by the temporary's name pattern, so a change to it must be made in both. Failed system
 * calls go through Fail, which reads errno and so must run before another call overwrites it.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/instance_lock.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Closes its descriptor once. Copying is deleted because two owners would close the same number
// twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  // write may take fewer bytes than offered, so the loop goes on with what is left.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  // Into the folder this copy of the game holds, or not at all.
  InstanceLock::CheckStillHeld(path);
  auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  Descriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
  if (file.get() < 0) Fail("cannot create a temporary file beside", path);
  // mkostemp has put its chosen name in place of the six X by now, so the path can be taken only
  // after the call.
  std::filesystem::path temporary = pattern;
  try {
    WriteAll(file.get(), bytes, temporary);
    if (::fsync(file.get()) != 0) Fail("cannot flush", temporary);
    // Release comes first so that the destructor does not close the number a second time, even
    // when close reports an error.
    if (::close(file.Release()) != 0) Fail("cannot close", temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) Fail("cannot replace", path);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // The rename itself is durable only once the folder is flushed too.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
  auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // The names that WriteFileAtomically makes: "." + name + "." + six characters.
  std::string prefix = "." + path.filename().string() + ".";
  std::error_code ec;
  std::vector<std::filesystem::path> leftovers;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    // For "a.txt" the prefix ".a.txt." has 7 characters, so a match has exactly 13.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix))
      leftovers.push_back(entry.path());
  }
  for (const auto& leftover : leftovers) std::filesystem::remove(leftover, ec);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    Fail("cannot open", path);
  }
  std::string content;
  char buffer[16384];
  for (;;) {
    // A folder can be opened read-only but fails here with EISDIR, so it ends in Fail and not as
    // empty content.
    ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", path);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  return content;
}

}  // namespace platform
