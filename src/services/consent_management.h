// The user's consent: refreshes what the player agreed to, shows the consent form when the SDK
// says one is required, tells once per flow when ads may be requested, and shows the
// privacy-options form on demand. The dismissal handler of a flow runs exactly once, with the
// form's error or none, so the start-up always goes on. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/task.h"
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
// The same flow as a routine that ends on the frame after the dismissal, and as a task of the
// dismissal's error that a fired token cancels (the SDK's flow itself goes on).
Routine UpdateConsentCoroutine(bool tagForUnderAgeOfConsent, DismissHandler onDismissed,
                               std::function<void()> onCanRequestAds);
Ptr<Task<std::optional<ConsentFormError>>> UpdateConsentAsync(bool tagForUnderAgeOfConsent,
                                                              std::function<void()> onCanRequestAds,
                                                              CancellationToken token = {});
void ShowPrivacyOptionsForm(DismissHandler onDismissed);
Routine ShowPrivacyOptionsFormCoroutine(DismissHandler onDismissed);
Ptr<Task<std::optional<ConsentFormError>>> ShowPrivacyOptionsFormAsync(
    CancellationToken token = {});
void ResetConsentData();
bool IsConsentFormAvailable();
bool ShouldShowPrivacySettingsButton();
platform::ConsentStatus ConsentStatus();
platform::PrivacyOptionsRequirementStatus PrivacyOptionsRequirementStatus();
}  // namespace ConsentManagement

// The consent flows for a scene: started with the component when `UpdateConsentOnStart` is
// set, with the outcome raised as events.
// The project's settings of the consent SDK's debug mode (asset "UMPSettings"): a geography to
// pretend and the hashed ids of test devices. The consent flows pass neither to the SDK.
enum class UMPDebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

class UMPSettings : public Object {
  REFLECTED;

 public:
  UMPDebugGeography DebugGeography = UMPDebugGeography::Disabled;
  std::vector<std::string> TestDeviceHashedIds;
};

class ConsentFormBehaviour : public Component {
  REFLECTED;

 public:
  bool UpdateConsentOnStart = false;
  bool TagForUnderAgeOfConsent = false;

  Event<std::optional<ConsentFormError>> OnFormDismissed;
  Event<> OnCanRequestAds;
  Event<> OnConsentFormAvailable;
  Event<> OnConsentFormUnavailable;

  void Start() override;
  void UpdateConsent();
  void UpdateConsent(bool tagForUnderAgeOfConsent);
  void ShowPrivacyOptionsForm();
  void ResetConsentData();

 private:
  void RefreshAvailability();
};
