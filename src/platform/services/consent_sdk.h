#pragma once
// The user-consent SDK: it refreshes what the player agreed to, shows the consent form when the
// law of the player's region requires one, and the privacy-options form on request. Every
// request calls back once, on the main thread.
//
// The desktop has no such SDK: its information is up to date at once, no form is required or
// available, and no ad may be requested through it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/installed.h"

namespace platform {

struct ConsentSdkError {
  int32_t code = 0;
  std::string message;
};

enum class ConsentStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirementStatus : int32_t { Unknown = 0, NotRequired = 1, Required = 2 };

class ConsentSdk {
 public:
  using Done = std::function<void(std::optional<ConsentSdkError>)>;
  virtual ~ConsentSdk() = default;
  virtual void RequestInfoUpdate(bool tagForUnderAgeOfConsent, Done done) = 0;
  virtual void LoadAndShowFormIfRequired(Done done) = 0;
  virtual void ShowPrivacyOptionsForm(Done done) = 0;
  virtual bool CanRequestAds() = 0;
  virtual bool IsFormAvailable() = 0;
  virtual ConsentStatus Status() = 0;
  virtual PrivacyOptionsRequirementStatus PrivacyOptionsRequirement() = 0;
  virtual void Reset() = 0;
};

template <>
std::unique_ptr<ConsentSdk> MakeDesktopService<ConsentSdk>();

}  // namespace platform
