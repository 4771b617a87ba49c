/*
 * Notes the call, then fires the success callback with fixed values; the failure callback is never
 * used.
 */
#include "automation/mocks/mock_facebook_client.h"

#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "net/error_handler.h"

namespace Mocks {

REFLECT(MockFacebookClient, FacebookClient);

void MockFacebookClient::Login(SocialLoggedIn onSuccess, Callback<>) {
  // Set first, so code run by the callback already sees it.
  loginCalled_ = true;
  onSuccess.Fire(kAccessToken, kUserId);
}

}  // namespace Mocks
