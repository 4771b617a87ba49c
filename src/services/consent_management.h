// The user's consent: refreshes what the player agreed to, shows the consent form when the SDK
// says one is required, tells once per flow when ads may be requested, and shows the
// privacy-options form on demand. The dismissal handler of a flow runs exactly once, with the
// form's error or none, so the start-up always goes on. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/services/consent_sdk.h"

struct ConsentFormError {
  int32_t ErrorCode = 0;
  std::string Message;
  static std::optional<ConsentFormError> From(const std::optional<platform::ConsentSdkError>& e);
};

class ConsentFormException : public std::runtime_error {
 public:
  static constexpr const char* LogFormExceptionConfigKey = "ConsentManagement_LogFormException";
  explicit ConsentFormException(const ConsentFormError& error);
  // As an exception when the remote key is missing or true, else as an error line.
  static void LogFormError(const ConsentFormError& error);
};

namespace ConsentManagement {
using DismissHandler = std::function<void(std::optional<ConsentFormError>)>;

void UpdateConsent(bool tagForUnderAgeOfConsent, DismissHandler onDismissed,
                   std::function<void()> onCanRequestAds);
void ShowPrivacyOptionsForm(DismissHandler onDismissed);
void ResetConsentData();
bool IsConsentFormAvailable();
bool ShouldShowPrivacySettingsButton();
platform::ConsentStatus ConsentStatus();
platform::PrivacyOptionsRequirementStatus PrivacyOptionsRequirementStatus();
}  // namespace ConsentManagement
