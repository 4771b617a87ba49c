/*
 * Keeps the latest push token and passes it to the game server. PostConstruct hooks the push
 * service's events and Dispose unhooks them; a token that arrives goes through OnTokenReceived,
 * which sends it only while IsUserExist is set. CreateNewToken chains deletion, request and
 * sending, and reports the end through a task. IsTokenSent is shared by these routes and stops a
 * second send.
 */
#include "social/firebase_manager.h"

#include <stdexcept>

#include "core/log.h"
#include "net/client.h"
#include "platform/services/push_messaging.h"
#include "wire/SendTokenRequest.h"
#include "wire/SendTokenResponse.h"

REFLECT(FirebaseManager, Object, FIELD(IsTokenSent), FIELD(IsUserExist));
SERVICE(FirebaseManager)

FirebaseManager::FirebaseManager() = default;
FirebaseManager::~FirebaseManager() = default;

void FirebaseManager::PostConstruct() {
  auto& push = platform::Installed<platform::PushMessaging>::Get();
  push.SetAutoInitEnabled(true);
  Ref<FirebaseManager> self(this);
  // The handler looks the manager up through the reference on each call, so a token that comes
  // after the manager is gone is dropped.
  push.tokenReceived = [self](const std::string& token) {
    if (FirebaseManager* m = self.get()) m->OnTokenReceived(token);
  };
  push.messageReceived = [] { Log::Info("FB: Message is received"); };
  Log::Info("FB: Constructor");
}

void FirebaseManager::Dispose() {
  Log::Info("FB: Disposing");
  auto& push = platform::Installed<platform::PushMessaging>::Get();
  push.tokenReceived = nullptr;
  push.messageReceived = nullptr;
}

void FirebaseManager::OnTokenReceived(const std::string& token) {
  token_ = token;
  Log::Info("FB: Token was received: ");  // the token itself stays out of the log
  Log::InfoFormat("FB: IsUserExist: {0}", IsUserExist ? "True" : "False");
  if (IsUserExist) SendToken();
}

void FirebaseManager::SendToken() {
  Log::Info("Token is sending: ");
  Log::InfoFormat("FB: IsTokenSent: {0}", IsTokenSent ? "True" : "False");
  if (token_.empty() || IsTokenSent) return;
  auto request = New<wire::SendTokenRequest>();
  request->SetToken(token_);
  client->SendWithoutLock<wire::SendTokenResponse>(wire::Operation::SEND_TOKEN, request, {},
                                                   Client::FailureHandler{});
  // Set once the request is handed to the client, without waiting for the answer, so another call
  // in the meantime sends nothing.
  IsTokenSent = true;
}

Ptr<Task<bool>> FirebaseManager::CreateNewToken() {
  auto task = New<Task<bool>>();
  auto& push = platform::Installed<platform::PushMessaging>::Get();
  Ref<FirebaseManager> self(this);
  push.DeleteToken([self, task](bool deleted) {
    // The new token is requested only after the old one is deleted. On failure here token_ and
    // IsTokenSent stay untouched.
    if (!deleted) {
      task->SetException(std::make_exception_ptr(std::runtime_error("the push token was kept")));
      return;
    }
    platform::Installed<platform::PushMessaging>::Get().RequestToken(
        [self, task](std::optional<std::string> token) {
          FirebaseManager* m = self.get();
          if (!token || !m) {
            task->SetException(std::make_exception_ptr(std::runtime_error("no push token")));
            return;
          }
          m->token_ = *token;
          // Has to be cleared before SendToken, which would otherwise return early and leave the
          // server with the old token.
          m->IsTokenSent = false;
          m->SendToken();
          // True means that the new token was obtained and passed to SendToken, not that the
          // server has answered.
          task->SetResult(true);
        });
  });
  return task;
}
