// The player's achievements mirrored into the platform's achievement service, and the other
// platform's game-center sign-in, which this platform does not have.
//
// `AchievementsManager` is the answer of a platform without achievements (nothing is signed
// in, every callback fires at once); the creation table makes `GoogleAchievements` in its
// place, which works over `platform::GameServices` (the desktop's answers "unavailable").
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "firstrun/login_manager.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class GooglePlusLoginHelper;
class PlayerManager;
class Profile;
class Settings;
class UIManager;

class AchievementsManager : public Object {
  REFLECTED;

 public:
  virtual bool Authenticated() { return false; }
  virtual void ShowAchievementsUi() {}
  virtual void Activate(Callback<> callback) { callback.Fire(); }
  virtual void SyncAchievs(Callback<> callback) { callback.Fire(); }
  virtual void LoadPlatformAndCache(Callback<> onCacheReady) { onCacheReady.Fire(); }

 protected:
  virtual void PostConstruct() {}
};

// The shared work of a platform with achievements: the cache of what the platform knows and
// the sync that reports every achievement whose platform progress is missing or lower.
class AchievementManagerImpl : public AchievementsManager {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<ApplicationEventDispatcher> applicationEventDispatcher{this};

  bool Authenticated() override;
  void ShowAchievementsUi() override;
  void SyncAchievs(Callback<> callback) override;
  void LoadPlatformAndCache(Callback<> onCacheReady) override;
  bool CacheAvailable() const { return hasAvailable_ && hasUser_; }

  // The platform account may be used for the active profile.
  virtual bool SocialConnectedToCurrentProfile() = 0;
  // Turns an achievement's key into the key of its platform id.
  virtual std::string AchievementPostfix() = 0;
  virtual std::string GetAchievementId(const std::string& key) = 0;

 protected:
  void PostConstruct() override;
  void Dispose();
  void HandleProfileUpdate(const Ptr<Profile>& profile, const Ptr<wire::Profile>& incoming);
  void ReportAchievementProgress(const wire::Achievement& achievement);
  // The platform id under the achievement's key; empty (with a warning) when there is none.
  std::string TryGetAchivementId(const wire::Achievement& achievement);

 private:
  void OnDescriptions(std::vector<std::string> ids);
  void OnUserAchievements(std::map<std::string, double> progress);
  void LoadFailed(const char* call);
  void FireCacheReady();
  void OnReported(std::string id, double progress, bool ok);

  bool caching_ = false;
  bool syncing_ = false;
  Callback<> onSync_;
  // Everyone waiting for the load under way: the profile page's activation holds an input
  // lock until its callback, so a sync that asks meanwhile must not take its place.
  std::vector<Callback<>> onCacheReady_;
  bool hasAvailable_ = false;
  bool hasUser_ = false;
  std::map<std::string, bool> platformAvailable_;
  std::map<std::string, double> platformUserAchievements_;
};

class GoogleAchievements : public AchievementManagerImpl {
  REFLECTED;

 public:
  Inject<GooglePlusLoginHelper> googlePlusLogin{this};
  Inject<::LoginManager> loginManager{this};

  bool SocialConnectedToCurrentProfile() override;
  std::string AchievementPostfix() override { return "-google"; }
  std::string GetAchievementId(const std::string& key) override;
  void Activate(Callback<> callback) override;

 protected:
  void PostConstruct() override;

 private:
  void OnLoggedIn();
  void OnSignedIn(Callback<> callback, bool success);
};

// The other platform's game-center sign-in, unavailable here: nothing is authenticated, the
// callbacks answer false (or FakeGcManager), and the controls that need it stay hidden.
class GameCenterManager : public Object {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::LoginManager> loginManager{this};
  Inject<::PlayerManager> playerManager{this};
  Inject<::UIManager> uiManager{this};

  virtual bool WasCancelled() { return true; }
  virtual bool IsAuthenticated() { return false; }
  virtual void Authenticate(Callback<bool> callback) { callback.Fire(false); }
  virtual void Login(Callback<GCLoginResult> callback) {
    callback.Fire(GCLoginResult::FakeGcManager);
  }
  virtual void Connect(Callback<bool> callback) { callback.Fire(false); }
  virtual void Disconnect(Callback<bool> callback) { callback.Fire(false); }
  virtual void RegisterNewPlayer(Callback<bool> callback) { callback.Fire(false); }
  // With no active profile and a signed-in user, logs in with the game center; true then.
  virtual bool PlayerLoggedInOniOSBugSequence();

  // Connects once authenticated; the callback is not called when authentication fails.
  void AuthenticateAndConnect(Callback<bool> callback);
  void IOsBugLoggedInCallback(GCLoginResult result);

 private:
  void OnAuthenticated(Callback<bool> callback, bool ok);
};
