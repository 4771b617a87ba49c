#pragma once
// One replaceable instance per outside-service interface.
//
// Each interface has a desktop answer, made on first use; a test (or another platform) installs
// its own with `Install`. Services are reached from the main thread only.

#include <memory>
#include <utility>

namespace platform {

// Each interface defines this for its desktop answer.
template <class T>
std::unique_ptr<T> MakeDesktopService();

template <class T>
class Installed {
 public:
  // The installed instance, never null.
  static T& Get() {
    auto& slot = Slot();
    if (!slot) slot = MakeDesktopService<T>();
    return *slot;
  }
  // Installs `service` (null brings the desktop's back) and returns the one it replaces.
  static std::unique_ptr<T> Install(std::unique_ptr<T> service) {
    return std::exchange(Slot(), std::move(service));
  }

 private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> slot;
    return slot;
  }
};

}  // namespace platform
