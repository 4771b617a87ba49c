// The identity providers outside the game: the store's game-services account, the social
// network and a vendor account service. The base classes are the answers of a device without
// the provider; the creation table makes the Native classes, which go through the platform's
// sign-in services. Every provider failure becomes a GoogleLoginException or a
// FacebookException for the error handler. Main thread only.
#pragma once

#include <stdexcept>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/HuaweiLogin.h"

class ApplicationEventDispatcher;
class AndroidLowMemoryHandler;
class ErrorHandler;
namespace platform {
struct SignInResult;
}

class GoogleLoginException : public std::runtime_error {
 public:
  GoogleLoginException() : std::runtime_error("Google sign-in failed") {}
  explicit GoogleLoginException(const std::string& message) : std::runtime_error(message) {}
};

class FacebookException : public std::runtime_error {
 public:
  explicit FacebookException(const std::string& message) : std::runtime_error(message) {}
  // From a login result: its error text, ":" and its raw result text.
  FacebookException(const std::string& error, const std::string& rawResult)
      : std::runtime_error(error + ":" + rawResult) {}
};

// okPressed, account id, token (empty when not asked for or cancelled).
using AccountPicked = Callback<bool, std::string, std::string>;

class GooglePlusLoginHelper : public Object {
  REFLECTED;

 public:
  virtual void SignOut() {}
  virtual std::string UserId() { return {}; }
  virtual bool IsGooglePlayAvailable() { return false; }
  // Without the game services no account can be picked: fails at once, so that no caller waits.
  virtual void LaunchAccountPicker(bool requestToken, AccountPicked success, Callback<> onFailure) {
    onFailure.Fire();
  }
  virtual void PostConstruct() {}
};

class GooglePlusLoginHelperNative : public GooglePlusLoginHelper {
  REFLECTED;

 public:
  Inject<ErrorHandler> errorHandler{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};
  Inject<AndroidLowMemoryHandler> lowMemoryHandler{this};

  void SignOut() override;
  std::string UserId() override;
  bool IsGooglePlayAvailable() override;
  // Throws GoogleLoginException when the game services are unavailable.
  void LaunchAccountPicker(bool requestToken, AccountPicked success, Callback<> onFailure) override;

 private:
  void OnPicked(const platform::SignInResult& result);
  void Fail(const GoogleLoginException& error);

  AccountPicked callback_;
  Callback<> onFailure_;
  Callback<> retry_;
  bool tokenRequested_ = false;
  bool pending_ = false;
};

class HuaweiLoginHelper : public Object {
  REFLECTED;

 public:
  // The vendor's sign-in result (time stamp, player id, signature) that a login request carries
  // unchanged; unset until a sign-in fills it.
  Ptr<wire::HuaweiLogin> HuaweiLoginData;

  virtual bool IsHMSLoginAvaliable() { return false; }
  // The vendor's sign-in is not available here: fails at once, so that start-up and the login
  // flow do not wait for an answer that never comes. A working sign-in fills HuaweiLoginData
  // before `onSuccess`.
  virtual void LoginIntoHMS(Callback<> onSuccess, Callback<> onFailure) { onFailure.Fire(); }
};

// Access token, user id.
using SocialLoggedIn = Callback<std::string, std::string>;

class FacebookClient : public Object {
  REFLECTED;

 public:
  virtual void InitAndRun(Callback<> action) {}
  virtual void Logout() {}
  // Ends in exactly one of the two callbacks; `onFailure` also when the network is missing.
  virtual void Login(SocialLoggedIn onSuccess, Callback<> onFailure = {}) { onFailure.Fire(); }
  virtual void LogPurchase(const std::string& productId, float amount,
                           const std::string& currency) {}
  // Starts the network's SDK as soon as the service exists.
  void PostConstruct() { InitAndRun({}); }
};

class FacebookClientNative : public FacebookClient {
  REFLECTED;

 public:
  Inject<ErrorHandler> errorHandler{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};
  Inject<AndroidLowMemoryHandler> lowMemoryHandler{this};

  void InitAndRun(Callback<> action) override;
  void Logout() override;
  void Login(SocialLoggedIn onSuccess, Callback<> onFailure = {}) override;
  void LogPurchase(const std::string& productId, float amount,
                   const std::string& currency) override;

 private:
  // Runs `action` once the SDK has started, else `failed`.
  void Init(Callback<> action, Callback<> failed);

  bool initialised_ = false;
};
