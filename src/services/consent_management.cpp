/*
 * Wraps the consent SDK behind free functions and a scene component. An update flow asks the SDK
 * for fresh consent information, then lets it show a form if one is required, and both an error
 * and a normal end pass through the same dismissal step. That step releases analytics, calls the
 * caller's handler and then tries the ads callback. The coroutine and task variants only add a way
 * of waiting on these callback functions, and the component turns the callbacks into events.
 */
#include "services/consent_management.h"

#include <memory>

#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "services/analytics/analytics_consent.h"
#include "services/remote_config_manager.h"

namespace {

platform::ConsentSdk& Sdk() {
  return platform::Installed<platform::ConsentSdk>::Get();
}

}  // namespace

std::optional<ConsentFormError> ConsentFormError::From(
    const std::optional<platform::ConsentSdkError>& e) {
  if (!e) return std::nullopt;
  return ConsentFormError{e->code, e->message};
}

ConsentFormException::ConsentFormException(const ConsentFormError& error)
    : std::runtime_error(Format("{0} (code {1})", error.Message, error.ErrorCode)) {}

void ConsentFormException::LogFormError(const ConsentFormError& error) {
  bool asException = true;
  // Without a registered remote config manager the setting can't be read, so the error is logged
  // as an exception, the same outcome as for a missing key.
  if (DependencyInjector::Has<RemoteConfigManager>())
    asException = IRemoteConfigProviderExtensions::GetBool(
        *DependencyInjector::Resolve<RemoteConfigManager>(), LogFormExceptionConfigKey, true);
  if (asException)
    Log::Exception(ConsentFormException(error));
  else
    Log::Error(Format("{0} (code {1})", error.Message, error.ErrorCode));
}

namespace ConsentManagement {

void UpdateConsent(bool tagForUnderAgeOfConsent, DismissHandler onDismissed,
                   std::function<void()> onCanRequestAds) {
  // One flow's state: the ads callback runs at most once, right away or after the form.
  struct Flow {
    DismissHandler dismissed;
    std::function<void()> canRequestAds;
    bool adsCalled = false;
    void TryAds() {
      if (adsCalled || !Sdk().CanRequestAds()) return;
      // Set before the call, so a callback that leads back here finds the flag already set and
      // can't run twice.
      adsCalled = true;
      if (canRequestAds) canRequestAds();
    }
    // The handler runs before this attempt at the ads callback, but that callback may already have
    // run from the direct attempt at the end of UpdateConsent.
    void Dismiss(std::optional<ConsentFormError> error) {
      AnalyticsConsent::Release();  // the answer may now allow what analytics held back
      if (dismissed) dismissed(error);
      TryAds();
    }
  };
  // Shared by the SDK callbacks and this function, since the answers may come after UpdateConsent
  // has returned.
  auto flow = std::make_shared<Flow>();
  flow->dismissed = std::move(onDismissed);
  flow->canRequestAds = std::move(onCanRequestAds);
  Sdk().RequestInfoUpdate(
      tagForUnderAgeOfConsent, [flow](std::optional<platform::ConsentSdkError> updateError) {
        // A failed refresh skips the form but still dismisses the flow with the error, so the
        // caller isn't left waiting. The dereference below is valid because From returns a value
        // whenever its input has one.
        if (updateError) {
          auto error = ConsentFormError::From(updateError);
          ConsentFormException::LogFormError(*error);
          flow->Dismiss(error);
          return;
        }
        Sdk().LoadAndShowFormIfRequired([flow](std::optional<platform::ConsentSdkError> formError) {
          auto error = ConsentFormError::From(formError);
          if (error) ConsentFormException::LogFormError(*error);
          flow->Dismiss(error);
        });
      });
  // Doesn't wait for the refresh: if the SDK already allows ads, they start now. Otherwise the
  // attempt in Dismiss gets its turn.
  flow->TryAds();
}

void ShowPrivacyOptionsForm(DismissHandler onDismissed) {
  // Errors go to the handler alone; unlike in UpdateConsent, they aren't logged and no ads
  // callback is tried.
  Sdk().ShowPrivacyOptionsForm([onDismissed](std::optional<platform::ConsentSdkError> e) {
    AnalyticsConsent::Release();
    if (onDismissed) onDismissed(ConsentFormError::From(e));
  });
}

void ResetConsentData() {
  Sdk().Reset();
}

bool IsConsentFormAvailable() {
  return Sdk().IsFormAvailable();
}

bool ShouldShowPrivacySettingsButton() {
  return Sdk().IsFormAvailable();
}

platform::ConsentStatus ConsentStatus() {
  return Sdk().Status();
}

platform::PrivacyOptionsRequirementStatus PrivacyOptionsRequirementStatus() {
  return Sdk().PrivacyOptionsRequirement();
}

namespace {

using ErrorTask = Task<std::optional<ConsentFormError>>;

// Polls the flag once per frame, then waits one more frame, even if the flag was set from the
// start. The pointer is taken by value so that the flag lives as long as this routine.
Routine WaitFor(std::shared_ptr<bool> finished) {
  while (!*finished) co_await NextFrame{};
  co_await NextFrame{};
}

}  // namespace

Routine UpdateConsentCoroutine(bool tagForUnderAgeOfConsent, DismissHandler onDismissed,
                               std::function<void()> onCanRequestAds) {
  // Shared with the handler, which may still write to it after the routine itself is gone. The
  // handler sets it after calling onDismissed, so the routine can't end before the caller has the
  // result.
  auto finished = std::make_shared<bool>(false);
  UpdateConsent(
      tagForUnderAgeOfConsent,
      [finished, onDismissed](std::optional<ConsentFormError> error) {
        if (onDismissed) onDismissed(error);
        *finished = true;
      },
      std::move(onCanRequestAds));
  co_await WaitFor(finished);
}

Ptr<ErrorTask> UpdateConsentAsync(bool tagForUnderAgeOfConsent,
                                  std::function<void()> onCanRequestAds, CancellationToken token) {
  auto task = New<ErrorTask>();
  // Attached before the flow starts, so the token is in place even if the SDK answers at once.
  task->SetToken(token);
  UpdateConsent(
      tagForUnderAgeOfConsent,
      [task](std::optional<ConsentFormError> error) { task->SetResult(std::move(error)); },
      std::move(onCanRequestAds));
  return task;
}

Routine ShowPrivacyOptionsFormCoroutine(DismissHandler onDismissed) {
  auto finished = std::make_shared<bool>(false);
  ShowPrivacyOptionsForm([finished, onDismissed](std::optional<ConsentFormError> error) {
    if (onDismissed) onDismissed(error);
    *finished = true;
  });
  co_await WaitFor(finished);
}

Ptr<ErrorTask> ShowPrivacyOptionsFormAsync(CancellationToken token) {
  auto task = New<ErrorTask>();
  task->SetToken(token);
  ShowPrivacyOptionsForm(
      [task](std::optional<ConsentFormError> error) { task->SetResult(std::move(error)); });
  return task;
}

}  // namespace ConsentManagement

REFLECT_ENUM(UMPDebugGeography, Disabled, EEA, NotEEA);
REFLECT(UMPSettings, Object, FIELD(DebugGeography), FIELD(TestDeviceHashedIds));
REFLECT(ConsentFormBehaviour, Component, FIELD(UpdateConsentOnStart),
        FIELD(TagForUnderAgeOfConsent), METHOD(ShowPrivacyOptionsForm), METHOD(ResetConsentData));

void ConsentFormBehaviour::Start() {
  if (UpdateConsentOnStart) UpdateConsent(TagForUnderAgeOfConsent);
  // Reports the availability known now, without waiting for the update started above. The
  // dismissal reports it again, so listeners may first hear "unavailable" and later "available".
  RefreshAvailability();
}

void ConsentFormBehaviour::UpdateConsent() {
  UpdateConsent(TagForUnderAgeOfConsent);
}

void ConsentFormBehaviour::UpdateConsent(bool tagForUnderAgeOfConsent) {
  // The form can outlast the component. Each callback looks the component up again through this
  // reference and raises nothing once it is gone.
  Ref<ConsentFormBehaviour> self(this);
  ConsentManagement::UpdateConsent(
      tagForUnderAgeOfConsent,
      [self](std::optional<ConsentFormError> error) {
        if (ConsentFormBehaviour* b = self.get()) {
          b->OnFormDismissed.Fire(error);
          b->RefreshAvailability();
        }
      },
      [self] {
        if (ConsentFormBehaviour* b = self.get()) b->OnCanRequestAds.Fire();
      });
}

// Raises the same OnFormDismissed as the update flow, so a listener can't tell from the event
// which form was closed.
void ConsentFormBehaviour::ShowPrivacyOptionsForm() {
  Ref<ConsentFormBehaviour> self(this);
  ConsentManagement::ShowPrivacyOptionsForm([self](std::optional<ConsentFormError> error) {
    if (ConsentFormBehaviour* b = self.get()) b->OnFormDismissed.Fire(error);
  });
}

void ConsentFormBehaviour::ResetConsentData() {
  ConsentManagement::ResetConsentData();
}

void ConsentFormBehaviour::RefreshAvailability() {
  if (ConsentManagement::IsConsentFormAvailable())
    OnConsentFormAvailable.Fire();
  else
    OnConsentFormUnavailable.Fire();
}
