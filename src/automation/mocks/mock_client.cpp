/*
 * Answers a login within the same call, either with a success or, when asked to, once with the
 * privacy policy error.
 */
#include "automation/mocks/mock_client.h"

#include "engine/runtime/runtime.h"
#include "player/settings.h"
#include "wire/LoginRequest.h"
#include "wire/PrivacyPolicy.h"

REFLECT(MockClient, Client);

bool MockClient::IsSessionValid(int64_t) const {
  return true;
}

void MockClient::Login(Ptr<wire::LoginRequest> request, LoginSuccess onSuccess,
                       LoginFailure onFailure, PrivacyPolicyError onPrivacyPolicyError) {
  if (!ShowTermsAndConditions) {
    onSuccess.Fire(0, std::string(), false, std::string());
    return;
  }
  // Cleared before the callback, so a login repeated from inside the handler succeeds instead of
  // being refused again.
  ShowTermsAndConditions = false;
  auto policy = New<wire::PrivacyPolicy>();
  Runtime* rt = Runtime::Current();
  // Milliseconds become whole seconds; without a runtime the stamp is 0.
  policy->SetTimestamp(static_cast<int32_t>((rt ? rt->NowUnixMs() : 0) / 1000));
  // Stored before the error fires, so the handler already finds the policy in the settings.
  DependencyInjector::Resolve<Settings>()->PrivacyPolicy = policy;
  onPrivacyPolicyError.Fire(std::move(request), std::move(onSuccess), std::move(onFailure));
}
