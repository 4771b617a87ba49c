// The desktop's answers for the services it does not have. Each answers truthfully and calls
// back at once, so that nothing waits for a prompt that will never come.

#include "platform/services/consent.h"
#include "platform/services/device_notifications.h"
#include "platform/services/push_messaging.h"
#include "platform/services/remote_config.h"
#include "platform/services/share_sheet.h"
#include "platform/services/sign_in.h"

namespace platform {
namespace {

// Keeps no permission state: the query and the request give the same `Unavailable`, so asking
// first never changes what `Permission` says.
class NoNotifications : public DeviceNotifications {
 public:
  NotificationPermission Permission() override { return NotificationPermission::Unavailable; }
  void RequestPermission(std::function<void(NotificationPermission)> answered) override {
    if (answered) answered(NotificationPermission::Unavailable);
  }
  bool Schedule(int32_t, const std::string&, const std::string&, const std::string&,
                int32_t) override {
    // False tells the caller that nothing is pending under the id, which is also why `Cancel` has
    // nothing to do.
    return false;
  }
  void Cancel(int32_t) override {}
};

class NoPushMessaging : public PushMessaging {
 public:
  bool Available() override { return false; }
  void SetAutoInitEnabled(bool) override {}
  void DeleteToken(std::function<void(bool)> done) override {
    if (done) done(false);
  }
  // No token is reported as an empty optional, not as an empty string, so the callback can tell
  // the two apart.
  void RequestToken(std::function<void(std::optional<std::string>)> done) override {
    if (done) done(std::nullopt);
  }
};

// A player who is never signed in: `IsAuthenticated` stays false, the account id is empty, and
// each request that takes a callback runs it before returning.
class NoGameServices : public GameServices {
 public:
  void PickAccount(bool, std::function<void(SignInResult)> done) override {
    // The first two fields of the result stay empty; `kUnavailable` in the third carries the
    // reason.
    if (done) done({{}, {}, kUnavailable});
  }
  std::string AccountId() override { return {}; }
  void SignOut() override {}
  void Authenticate(std::function<void(bool)> done) override {
    if (done) done(false);
  }
  bool IsAuthenticated() override { return false; }
  void LoadAchievementIds(std::function<void(std::vector<std::string>)> done) override {
    // The braces make an empty vector, so a caller that loops over the ids simply does nothing.
    // `LoadProgress` does the same with an empty map.
    if (done) done({});
  }
  void LoadProgress(std::function<void(std::map<std::string, double>)> done) override {
    if (done) done({});
  }
  // False reports that the progress was not taken; the values are dropped here and not kept for a
  // later try.
  void ReportProgress(const std::string&, double, std::function<void(bool)> done) override {
    if (done) done(false);
  }
  bool ShowAchievements() override { return false; }
};

// `Initialise` answers false and no login can succeed, so `CurrentUser` is empty at any time,
// before or after `LogIn` and `LogOut`.
class NoSocialNetwork : public SocialNetwork {
 public:
  void Initialise(std::function<void(bool)> done) override {
    if (done) done(false);
  }
  // Never started here, so there is nothing to switch or count.
  void SetAdvertiserTracking(bool) override {}
  void ReportAppActivation() override {}
  void LogIn(std::function<void(SignInResult)> done) override {
    if (done) done({{}, {}, kUnavailable});
  }
  std::optional<SignInResult> CurrentUser() override { return std::nullopt; }
  void LogOut() override {}
  void LogPurchase(const std::string&, float, const std::string&) override {}
};

class NoConsent : public Consent {
 public:
  void Request(std::function<void(ConsentAnswer)> done) override {
    if (done) done(ConsentAnswer::Unavailable);
  }
};

// Has no values to offer: `Start` answers false, fetching and activating both hand back an error
// text, and `Values` is an empty map, so callers need their own defaults.
class NoRemoteConfig : public RemoteConfig {
 public:
  void Start(std::function<void(bool)> done) override {
    if (done) done(false);
  }
  void FetchAndActivate(int64_t, std::function<void(const FetchResult&)> done) override {
    // The text fills the first field of `FetchResult`; the remaining fields keep their defaults.
    if (done) done({"remote configuration is not available on this platform"});
  }
  void Activate(std::function<void(const FetchResult&)> done) override {
    if (done) done({"remote configuration is not available on this platform"});
  }
  std::map<std::string, std::string> Values() override { return {}; }
  void SetCustomSignals(const std::string&, int64_t callbackId,
                        std::function<void(std::string)> reply) override {
    // The reply is one string, the caller's id, then a bar, then the error text. With callbackId 7
    // it begins "7|remote configuration", so the id lets the receiver match the reply to its
    // request.
    if (reply)
      reply(std::to_string(callbackId) + "|remote configuration is not available on this platform");
  }
  // The listener is dropped without being called: it reports updates, and none can come. Unlike
  // the requests above, nothing should wait for it.
  void ListenForUpdates(std::function<void(std::vector<std::string>, std::string)>) override {}
  void StopListening() override {}
};

// `Available` lets callers find out beforehand that sharing cannot work; a call to `ShareFile`
// still gets its answer, false.
class NoShareSheet : public ShareSheet {
 public:
  bool Available() override { return false; }
  void ShareFile(const std::string&, std::function<void(bool)> done) override {
    if (done) done(false);
  }
};

}  // namespace

// These explicit specializations are what `Installed<T>::Get()` calls when its slot is empty. They
// are ordinary functions, not templates, so each needs exactly one definition in the program and
// belongs in a source file, with its declaration in the header.
template <>
std::unique_ptr<ShareSheet> MakeDesktopService<ShareSheet>() {
  return std::make_unique<NoShareSheet>();
}
template <>
std::unique_ptr<RemoteConfig> MakeDesktopService<RemoteConfig>() {
  return std::make_unique<NoRemoteConfig>();
}
template <>
std::unique_ptr<DeviceNotifications> MakeDesktopService<DeviceNotifications>() {
  return std::make_unique<NoNotifications>();
}
template <>
std::unique_ptr<PushMessaging> MakeDesktopService<PushMessaging>() {
  return std::make_unique<NoPushMessaging>();
}
template <>
std::unique_ptr<GameServices> MakeDesktopService<GameServices>() {
  return std::make_unique<NoGameServices>();
}
template <>
std::unique_ptr<SocialNetwork> MakeDesktopService<SocialNetwork>() {
  return std::make_unique<NoSocialNetwork>();
}
template <>
std::unique_ptr<Consent> MakeDesktopService<Consent>() {
  return std::make_unique<NoConsent>();
}

}  // namespace platform
