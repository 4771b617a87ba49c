/*
 * Answers update requests where there is no store, and turns update error codes into text. Both
 * requests run their callback before they return and start nothing, so callers must be ready for
 * it to run inside the call.
 */
#include "platform/services/app_update.h"

namespace platform {
namespace {

class NoAppUpdate : public AppUpdate {
 public:
  // The defaults of `Info` are the whole answer: `succeeded` false, `availability` Unknown,
  // `error` ErrorApiNotAvailable. Changing those defaults changes this reply.
  void GetUpdateInfo(std::function<void(Info)> done) override { done(Info{}); }
  void StartImmediateUpdate(const Info&, std::function<void(AppUpdateError)> done) override {
    done(AppUpdateError::ErrorApiNotAvailable);
  }
};

}  // namespace

template <>
std::unique_ptr<AppUpdate> MakeDesktopService<AppUpdate>() {
  return std::make_unique<NoAppUpdate>();
}

const char* AppUpdateErrorName(AppUpdateError error) {
  // Indexed by the enum's value, so the order must follow `AppUpdateError`: ErrorUpdateNotAllowed
  // is 6 and picks names[6].
  static const char* const names[] = {"NoError",
                                      "NoErrorPartiallyAllowed",
                                      "ErrorUnknown",
                                      "ErrorApiNotAvailable",
                                      "ErrorInvalidRequest",
                                      "ErrorUpdateUnavailable",
                                      "ErrorUpdateNotAllowed",
                                      "ErrorDownloadNotPresent",
                                      "ErrorUpdateInProgress",
                                      "ErrorInternalError",
                                      "ErrorUserCanceled",
                                      "ErrorUpdateFailed",
                                      "ErrorPlayStoreNotFound",
                                      "ErrorAppNotOwned"};
  auto i = static_cast<int32_t>(error);
  // A value outside 0..13, such as -1 or 14, reads as "ErrorUnknown" instead of past the table's
  // end. The bound must grow with the table.
  return i >= 0 && i < 14 ? names[i] : "ErrorUnknown";
}

}  // namespace platform
