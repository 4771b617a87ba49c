/*
 * Stands in for the login service with outcomes chosen by switches. Each entry point checks its
 * switches or credentials first and either reports a made-up failure or passes an empty request to
 * the client. The client's success callback then starts a sync, and a scene is loaded only when
 * that sync succeeds. All the client logins share one policy handler, so a refusal for the privacy
 * policy can come up on any of the three paths.
 */
#include "automation/mocks/mock_login_manager.h"
#include "offline/garage/offline_garage_builders.h"

#include <stdexcept>

#include "core/log.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/player_manager.h"
#include "lobby/lobby_screen.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "net/password.h"
#include "net/transport/transport_exception.h"
#include "offline/offline_mode_manager.h"
#include "platform/socket.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "wire/LoginRequest.h"
#include "wire/ResponseError.h"

REFLECT(MockLoginManager, OfflineLoginManager);

namespace {

// The empty second argument means that no follow-up action goes with the failure; the registration
// failure below passes a retry there instead.
void Report(const Failure& failure) {
  DependencyInjector::Resolve<ErrorHandler>()->Handle(failure, {});
}

Failure ServerError(wire::ResponseError error) {
  return std::make_exception_ptr(ClientServerException(error));
}

}  // namespace

// Hands the refused request and its callbacks on to OnPrivacyPolicyError, so the login can be
// taken up again with the same success callback.
Client::PrivacyPolicyError MockLoginManager::PolicyHandler() {
  return {{Keep{this}, [this](Ptr<wire::LoginRequest> request, Client::LoginSuccess onSuccess,
                              Callback<Failure> onFailure) {
             OnPrivacyPolicyError(std::move(request), std::move(onSuccess), std::move(onFailure));
           }}};
}

void MockLoginManager::RegisterPlayerAndLogin(Callback<> onSuccess, bool) {
  // Noted before the switch is looked at, so a failing registration counts as called too.
  RegisterUserAndLoginCalled = true;
  if (RegisterUserAndLoginFailure) {
    // A socket failure: the handler offers "try again", which registers again.
    DependencyInjector::Resolve<ErrorHandler>()->Handle(
        std::make_exception_ptr(
            platform::SocketError(platform::SocketError::Kind::Connect, "connection refused")),
        {{Keep{this}, [this, onSuccess] { RegisterPlayerAndLogin(onSuccess, false); }}});
    return;
  }
  // The failure callback is left empty. The `true` in the success callback marks a new profile,
  // which leads to the garage.
  client->Login(New<wire::LoginRequest>(),
                {{Keep{this}, [this, onSuccess](int64_t, std::string, bool,
                                                std::string) { OnSuccess(onSuccess, true); }}},
                {}, PolicyHandler());
}

void MockLoginManager::LoginActiveProfile() {
  LoginCalled = true;
  // This switch is looked at first: with both set, the authentication error is the one reported
  // and no new profile is created.
  if (LoginAuthenticationError) {
    Failure failure = ServerError(wire::ResponseError::AUTHENTICATION_ERROR);
    Report(failure);
    OnFail(failure);
    return;
  }
  if (LoginSessionInvalidatedError) {
    // The replacement profile is in place before the failure is reported, so whatever the handler
    // starts already works with it.
    settings->SetProfile(DependencyInjector::Resolve<OfflineModeManager>()->CreateProfile());
    Failure failure =
        std::make_exception_ptr(TransportException::SessionInvalidatedByConcurrentAccess());
    Report(failure);
    // As the real login does with a failed answer: the loading ends and its lock goes.
    OnFail(failure);
    return;
  }
  // The stored profile is kept and only synced, while OnSuccess below puts a new one in its place
  // first.
  client->Login(New<wire::LoginRequest>(),
                {{Keep{this},
                  [this](int64_t, std::string, bool, std::string) {
                    playerManager->Sync(
                        {{Keep{this}, [this] { uiManager->LoadScene(SceneName::Lobby); }}},
                        {{Keep{this}, [this](Failure f) { OnFail(f); }}});
                  }}},
                {}, PolicyHandler());
}

void MockLoginManager::LoginExistingProfile(const std::string& username,
                                            const std::string& password, Callback<> onSuccess,
                                            Callback<Failure> onFailure) {
  const std::string hash = Password::HashPassword(password);
  // Neither the password nor its hash goes to the log.
  Log::Info(username + ", hash, success callback, failure callback");
  // The entered password is compared by hash, which relies on HashPassword giving the same result
  // for the same text.
  if (username == CORRECTLOGIN && hash == Password::HashPassword(CORRECTPASSWORD)) {
    LoginUsernameCalled = true;
    client->Login(New<wire::LoginRequest>(),
                  {{Keep{this}, [this, onSuccess](int64_t, std::string, bool,
                                                  std::string) { OnSuccess(onSuccess, false); }}},
                  {}, PolicyHandler());
    return;
  }
  // The name is judged first. "racerx" with a wrong password gives AUTHENTICATION_ERROR; any other
  // name gives USERNAME_UNKNOWN, even with the right password.
  const auto error = username != CORRECTLOGIN ? wire::ResponseError::USERNAME_UNKNOWN
                                              : wire::ResponseError::AUTHENTICATION_ERROR;
  // Taken back on a refusal, so this flag tells how the latest sign-in went. The other two flags
  // stay set once their method has been called.
  LoginUsernameCalled = false;
  // The failure goes two ways: to the error handler and to the caller's own callback.
  Report(ServerError(error));
  onFailure.Fire(ServerError(error));
}

void MockLoginManager::OnSuccess(Callback<> onSuccess, bool isNewProfile) {
  // The new profile must be set before the sync, because MockPlayerManager::Sync merges its answer
  // into whichever profile the settings hold.
  settings->SetProfile(New<Profile>(settings.get(), -1, std::string()));
  playerManager->Sync({{Keep{this},
                        [this, onSuccess, isNewProfile] {
                          if (isNewProfile) {
                            uiManager->LoadScene<FirstCarScreen>(SceneName::Garage);
                          } else {
                            uiManager->LoadScene<LobbyScreen>(SceneName::Lobby);
                          }
                          // Fires after the scene load has been requested, and only when the sync
                          // succeeded; a failed sync goes to OnFail and leaves this callback
                          // unfired.
                          onSuccess.Fire();
                        }}},
                      {{Keep{this}, [this](Failure f) { OnFail(f); }}});
}
