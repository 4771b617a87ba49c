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

// -------------------------------------------------------------------------------------------------
// How it fits together: Platform services (`src/platform/`).
//
// - Files: `DataFolders` (XDG folders or `--data-dir`), `WriteFileAtomically` (beside the target,
//   flushed, renamed), `InstanceLock` (a second copy on the same folder is refused),
//   `PreferenceStore` (ints, floats, texts in one JSON file; `core/settings/player_prefs.h` opens
//   the process's store and `PlayerPrefVariables` types values on top of it), `KeyStore` (AES-GCM
//   with a key file only the user reads).
// - Network: blocking `TcpSocket`/`UdpSocket` with time-outs, `SendHttp` on libcurl (certificates
//   checked, http and https only), `ParseJson` and `ParseXml` for outside text. `ThreadPool`
//   (futures) and `SerialQueue` (one task at a time, `Drain` with a bound at quit).
// - The machine: `TotalSystemMemoryMb`, and `device_info.h` (operating system, hardware name,
//   processor model and count) for the login's device record.
// - `Deployment` (`--deployment FILE`): servers by tag, the server key, time servers, analytics
//   upload, help page. Nothing connects without it.
// - Outside services are small interfaces reached through `Installed<T>::Get()`: `Activity` (the
//   app's activity: package, version, app checks, links, audio focus, unload switch), `Haptics`,
//   `DeviceNotifications`, `GameServices`, `SocialNetwork`, `Consent`, `Surveys`. The desktop
//   answers truthfully (unavailable, through the usual callback); tests install fakes with
//   `Install`. The core's phone classes (`AndroidSystemTools` and the like) are made by the
//   creation table in `app/service_creation_table.cpp` and run against whichever answers are
//   installed.
