#pragma once
// The store's in-app update: whether the store offers a newer build of the game, and the
// blocking update that installs it.
//
// The desktop has no store: every request answers at once that the service is not there.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/services/installed.h"

namespace platform {

enum class AppUpdateError : int32_t {
  NoError = 0,
  NoErrorPartiallyAllowed = 1,
  ErrorUnknown = 2,
  ErrorApiNotAvailable = 3,
  ErrorInvalidRequest = 4,
  ErrorUpdateUnavailable = 5,
  ErrorUpdateNotAllowed = 6,
  ErrorDownloadNotPresent = 7,
  ErrorUpdateInProgress = 8,
  ErrorInternalError = 9,
  ErrorUserCanceled = 10,
  ErrorUpdateFailed = 11,
  ErrorPlayStoreNotFound = 12,
  ErrorAppNotOwned = 13,
};
const char* AppUpdateErrorName(AppUpdateError error);

enum class UpdateAvailability : int32_t {
  Unknown = 0,
  UpdateNotAvailable = 1,
  UpdateAvailable = 2,
  DeveloperTriggeredUpdateInProgress = 3,
};

class AppUpdate {
 public:
  struct Info {
    bool succeeded = false;
    UpdateAvailability availability = UpdateAvailability::Unknown;
    AppUpdateError error = AppUpdateError::ErrorApiNotAvailable;
  };
  virtual ~AppUpdate() = default;
  // Each calls back once.
  virtual void GetUpdateInfo(std::function<void(Info)> done) = 0;
  virtual void StartImmediateUpdate(const Info& info, std::function<void(AppUpdateError)> done) = 0;
};

template <>
std::unique_ptr<AppUpdate> MakeDesktopService<AppUpdate>();

}  // namespace platform
