#pragma once
// Outside identity providers: the store's game-services account with its achievements, and the
// social network.
//
// Every request calls back exactly once, also when the provider is missing: the desktop has
// neither, and answers each request at once with `kUnavailable` as the error.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/installed.h"

namespace platform {

inline constexpr const char* kUnavailable = "unavailable on this device";

// The outcome of an account pick or a log-in. `error` is empty on success and "User cancelled"
// when the user backed out.
struct SignInResult {
  std::string accountId;
  std::string token;
  std::string error;
};

class GameServices {
 public:
  virtual ~GameServices() = default;

  // The account picker; `requestToken` asks for an authorization token as well.
  virtual void PickAccount(bool requestToken, std::function<void(SignInResult)> done) = 0;
  // The account id of the last pick, empty when none.
  virtual std::string AccountId() = 0;
  virtual void SignOut() = 0;

  // The platform's local user for achievements.
  virtual void Authenticate(std::function<void(bool signedIn)> done) = 0;
  virtual bool IsAuthenticated() = 0;
  // Achievement descriptions by id; empty on failure.
  virtual void LoadAchievementIds(std::function<void(std::vector<std::string>)> done) = 0;
  // The user's progress (percent, 0..100) by achievement id; empty on failure.
  virtual void LoadProgress(std::function<void(std::map<std::string, double>)> done) = 0;
  virtual void ReportProgress(const std::string& id, double percent,
                              std::function<void(bool ok)> done) = 0;
  // False when there is no screen to show.
  virtual bool ShowAchievements() = 0;
};

class SocialNetwork {
 public:
  virtual ~SocialNetwork() = default;
  // Starts the network's SDK; `done(false)` when there is none.
  virtual void Initialise(std::function<void(bool ready)> done) = 0;
  // Once started: lets the network attribute installs to its adverts, and counts this start of
  // the app as an activation.
  virtual void SetAdvertiserTracking(bool enabled) = 0;
  virtual void ReportAppActivation() = 0;
  virtual void LogIn(std::function<void(SignInResult)> done) = 0;
  // The user the kit holds signed in (it keeps one across runs of the game), or none.
  virtual std::optional<SignInResult> CurrentUser() = 0;
  virtual void LogOut() = 0;
  virtual void LogPurchase(const std::string& productId, float amount,
                           const std::string& currency) = 0;
};

template <>
std::unique_ptr<GameServices> MakeDesktopService<GameServices>();
template <>
std::unique_ptr<SocialNetwork> MakeDesktopService<SocialNetwork>();

}  // namespace platform
