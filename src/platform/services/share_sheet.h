#pragma once
// The system's share sheet: hands a file (a picture of the player's car) to the apps that take
// it, chosen by the player.
//
// The desktop has no share sheet. It says so: `Available` is false, and a share is answered at
// once with `done(false)`, so that the caller can tell the player and go on.

#include <functional>
#include <string>

#include "platform/services/installed.h"

namespace platform {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Whether there is a share sheet to open at all.
  virtual bool Available() = 0;
  // Opens the share sheet with the file at `path`; `done` is always called, once: true when the
  // sheet opened, false when there is none or it refused the file.
  virtual void ShareFile(const std::string& path, std::function<void(bool opened)> done) = 0;
};

template <>
std::unique_ptr<ShareSheet> MakeDesktopService<ShareSheet>();

}  // namespace platform
