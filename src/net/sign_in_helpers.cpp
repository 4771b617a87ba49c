/*
 * Signs the player in through two services, the store's game account and the social network, both
 * reached through the installed platform interfaces. The account helper keeps one launch's
 * callbacks as members until OnPicked gets the result, while the network client passes its
 * callbacks along inside lambdas. Failures go first to the error handler, mostly with a retry that
 * repeats the call, and then to the caller's failure callback. The network calls all go through
 * Init, which starts the network when it is not yet running.
 */
#include "net/sign_in_helpers.h"

#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/log.h"
#include "net/error_handler.h"
#include "platform/services/activity.h"
#include "platform/services/sign_in.h"

REFLECT(GooglePlusLoginHelper, Object);
SERVICE(GooglePlusLoginHelper)
REFLECT(GooglePlusLoginHelperNative, GooglePlusLoginHelper);
SERVICE(GooglePlusLoginHelperNative)
REFLECT(HuaweiLoginHelper, Object);
SERVICE(HuaweiLoginHelper)
REFLECT(FacebookClient, Object);
SERVICE(FacebookClient)
REFLECT(FacebookClientNative, FacebookClient);
SERVICE(FacebookClientNative)

namespace {
const char* Flag(bool value) {
  return value ? "True" : "False";
}
platform::GameServices& GameServices() {
  return platform::Installed<platform::GameServices>::Get();
}
platform::SocialNetwork& Network() {
  return platform::Installed<platform::SocialNetwork>::Get();
}
}  // namespace

// ---- the store's game-services account ----

bool GooglePlusLoginHelperNative::IsGooglePlayAvailable() {
  // Status 0 alone means available; every other value counts as unavailable.
  return platform::Installed<platform::Activity>::Get().GameServicesAvailability() == 0;
}

std::string GooglePlusLoginHelperNative::UserId() {
  return GameServices().AccountId();
}

void GooglePlusLoginHelperNative::SignOut() {
  GameServices().SignOut();
}

void GooglePlusLoginHelperNative::LaunchAccountPicker(bool requestToken, AccountPicked success,
                                                      Callback<> onFailure) {
  Log::ReleaseInfo(
      Format("[GoogleLogin] LaunchAccountPicker (requestToken = {0})", Flag(requestToken)));
  // Thrown before any member changes, and neither callback fires, so the caller must catch this
  // itself.
  if (!IsGooglePlayAvailable()) {
    Log::ReleaseInfo("[GoogleLogin] Google Play Service not available.");
    throw GoogleLoginException();
  }
  Ptr<GooglePlusLoginHelperNative> self(this);
  // The retry is kept by this helper, so it holds it weakly: its owner guard makes `this` safe.
  retry_ = Callback<>::Handler(this, [this, requestToken, success, onFailure] {
    LaunchAccountPicker(requestToken, success, onFailure);
  });
  callback_ = std::move(success);
  onFailure_ = std::move(onFailure);
  tokenRequested_ = requestToken;
  pending_ = true;
  lowMemoryHandler->OnKillingAppAvailable(false);
  Log::ReleaseInfo("[GoogleLogin] Starting GooglePlusLoginHelper activity");
  // The captured `self` keeps the helper alive until the picker answers.
  GameServices().PickAccount(requestToken,
                             [self](platform::SignInResult result) { self->OnPicked(result); });
}

void GooglePlusLoginHelperNative::OnPicked(const platform::SignInResult& result) {
  // Takes one result per launch and ignores a repeated one. The flag is cleared first, so that a
  // callback can launch the picker again.
  if (!pending_) return;
  pending_ = false;
  Log::ReleaseInfo(Format("[GoogleLogin] OnResume: errorMessage = '{0}'", result.error));
  bool okPressed = false;
  std::string accountId, token;
  if (result.error.empty()) {
    if (result.accountId.empty()) return Fail(GoogleLoginException("uid == null"));
    if (tokenRequested_) {
      // A missing token is an error only if one was asked for; otherwise the callback gets an
      // empty token.
      if (result.token.empty()) return Fail(GoogleLoginException("token == null"));
      token = result.token;
    }
    accountId = result.accountId;
    okPressed = true;
  } else if (result.error == "User cancelled") {
    Log::ReleaseInfo("[GoogleLogin] Login cancelled");
  } else {
    return Fail(GoogleLoginException(result.error));
  }
  Log::ReleaseInfo(Format("[GoogleLogin] Completed (okPressed = {0}, hasUid = {1}, hasToken = {2})",
                          Flag(okPressed), Flag(!accountId.empty()), Flag(!token.empty())));
  // Moved out before it fires, because the callback may launch the picker again and so assign
  // callback_ while it is still running.
  AccountPicked callback = std::exchange(callback_, {});
  callback.Fire(okPressed, accountId, token);
}

// The retry carries the caller's callbacks, so a success can still follow after onFailure_ has
// fired.
void GooglePlusLoginHelperNative::Fail(const GoogleLoginException& error) {
  Log::ReleaseInfo(Format("[GoogleLogin] Failed: {0}", error.what()));
  errorHandler->Handle(std::make_exception_ptr(error), retry_);
  onFailure_.Fire();
}

// ---- the social network ----

void FacebookClientNative::InitAndRun(Callback<> action) {
  Init(std::move(action), {});
}

void FacebookClientNative::Init(Callback<> action, Callback<> failed) {
  // Once started, the action runs at once, inside this call; before that it waits for the
  // network's answer.
  if (initialised_) {
    action.Fire();
    return;
  }
  Ptr<FacebookClientNative> self(this);
  Network().Initialise([self, action, failed](bool ready) {
    if (!ready) {
      Log::ReleaseInfo("Failed to Initialize the Facebook SDK");
      failed.Fire();
      return;
    }
    // Set only on success, so that the next call after a failed start tries again.
    self->initialised_ = true;
    Network().SetAdvertiserTracking(true);
    Network().ReportAppActivation();
    action.Fire();
  });
}

void FacebookClientNative::Login(SocialLoggedIn onSuccess, Callback<> onFailure) {
  Ptr<FacebookClientNative> self(this);
  // A network that cannot start is a failed login the player is told of, not a silence.
  Callback<> unavailable = Callback<>::Handler(this, [self, onFailure] {
    // The empty second argument means that no retry is offered here.
    self->errorHandler->Handle(
        std::make_exception_ptr(FacebookException(platform::kUnavailable, "")), {});
    onFailure.Fire();
  });
  Init(Callback<>::Handler(
           this,
           [self, onSuccess, onFailure] {
             Log::ReleaseInfo("Inited");
             // The network's kit keeps its user signed in, also from an earlier run.
             if (auto user = Network().CurrentUser()) {
               onSuccess.Fire(user->token, user->accountId);
               return;
             }
             self->lowMemoryHandler->OnKillingAppAvailable(false);
             Network().LogIn([self, onSuccess, onFailure](platform::SignInResult result) {
               // The signed-in user decides success, not the result, whose error text serves only
               // the report below.
               if (auto user = Network().CurrentUser()) {
                 onSuccess.Fire(user->token, user->accountId);
                 return;
               }
               self->errorHandler->Handle(
                   std::make_exception_ptr(FacebookException(result.error, "")),
                   Callback<>::Handler(self.get(), [client = self.get(), onSuccess, onFailure] {
                     // The owner guard keeps `client` alive while it runs.
                     client->Login(onSuccess, onFailure);
                   }));
               // Fires even though a retry was handed over, so a caller can hear of success after
               // this failure.
               onFailure.Fire();
             });
           }),
       unavailable);
}

void FacebookClientNative::Logout() {
  Ptr<FacebookClientNative> self(this);
  // The network is started even for a logout, since a user from an earlier run may still be signed
  // in.
  InitAndRun(Callback<>::Handler(this, [self] {
    if (Network().CurrentUser()) Network().LogOut();
  }));
}

void FacebookClientNative::LogPurchase(const std::string& productId, float amount,
                                       const std::string& currency) {
  // Copied because the action may run after this call has returned, when the referenced strings
  // may be gone.
  std::string product = productId, money = currency;
  InitAndRun(Callback<>::Handler(
      this, [product, amount, money] { Network().LogPurchase(product, amount, money); }));
}
