/*
 * Mirrors the active profile's achievements into the platform's service and holds the sign-in flow
 * of the game center. LoadPlatformAndCache fills a cache in two steps, first the ids the platform
 * knows, then the player's progress on them. SyncAchievs needs both halves: it compares each
 * achievement of the profile with the cache and reports those that are missing or behind, and a
 * confirmed report is written back to the cache. A login or a profile update that completes
 * achievements or changes the level starts a sync, while Activate signs in and only loads the
 * cache.
 */
#include "social/achievements_manager.h"

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "net/sign_in_helpers.h"
#include "platform/services/sign_in.h"
#include "player/profile.h"
#include "player/profile/achievement_extension.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Achievement.h"
#include "wire/Profile.h"

REFLECT(AchievementsManager, Object);
SERVICE(AchievementsManager);
REFLECT(AchievementManagerImpl, AchievementsManager);
REFLECT(GoogleAchievements, AchievementManagerImpl);
REFLECT(GameCenterManager, Object);
SERVICE(GameCenterManager);

namespace {

platform::GameServices& Services() {
  return platform::Installed<platform::GameServices>::Get();
}

std::string Flag(bool v) {
  return v ? "True" : "False";
}

}  // namespace

// ---- the shared work ----

void AchievementManagerImpl::PostConstruct() {
  // The handler compares the profile with the incoming record, so it has to run while the profile
  // still holds its old state.
  if (applicationEventDispatcher)
    applicationEventDispatcher->BeforeProfileUpdate +=
        {this, &AchievementManagerImpl::HandleProfileUpdate};
}

void AchievementManagerImpl::Dispose() {
  if (applicationEventDispatcher) applicationEventDispatcher->BeforeProfileUpdate.RemoveOwner(this);
}

bool AchievementManagerImpl::Authenticated() {
  return Services().IsAuthenticated();
}

void AchievementManagerImpl::ShowAchievementsUi() {
  if (!Authenticated()) {
    Log::Info("Can't show achievs UI since isn't authenticated");
    return;
  }
  Services().ShowAchievements();
}

// Starts a sync only when the incoming record completes at least one achievement or moves the
// level.
void AchievementManagerImpl::HandleProfileUpdate(const Ptr<Profile>& profile,
                                                 const Ptr<wire::Profile>& incoming) {
  if (!profile || !incoming) return;
  const size_t completed = Profile::GetNewCompletedAchievements(profile->AllAchievements(),
                                                                incoming->Achievements(), false)
                               .size();
  // A record without a level falls back to the profile's own level, so a partial update never
  // looks like a level change. A profile at version 0 does not count one either.
  const int32_t level =
      incoming->HasAchievementLevel() ? incoming->AchievementLevel() : profile->AchievementLevel();
  const bool levelChanged = profile->Version() != 0 && profile->IsAchievementLevel() &&
                            profile->AchievementLevel() != level;
  if (levelChanged || completed > 0) SyncAchievs({});
}

// The callback also fires when a guard stops the load or the platform answers with nothing, so it
// means "finished", not "loaded". Callers that need the data must ask CacheAvailable afterwards,
// as SyncAchievs does.
void AchievementManagerImpl::LoadPlatformAndCache(Callback<> onCacheReady) {
  if (!Authenticated()) {
    Log::Info("Can't cache since isn't authenticated");
    onCacheReady.Fire();
    return;
  }
  if (!SocialConnectedToCurrentProfile()) {
    Log::Info("Won't cache cause social profile isn't connected to settings profile.");
    onCacheReady.Fire();
    return;
  }
  Log::Info("Load platform and cache - guards passed.");
  if (CacheAvailable()) {
    onCacheReady.Fire();
    return;
  }
  onCacheReady_.push_back(std::move(onCacheReady));
  if (caching_) return;  // the load under way fires every waiting callback
  caching_ = true;
  // The captured Ptr keeps this object alive until the platform answers.
  Ptr<AchievementManagerImpl> self(this);
  Services().LoadAchievementIds(
      [self](std::vector<std::string> ids) { self->OnDescriptions(std::move(ids)); });
}

// First half of the load. caching_ stays set until the progress has arrived too, so calls made
// between the two answers join the waiting list instead of starting a second load.
void AchievementManagerImpl::OnDescriptions(std::vector<std::string> ids) {
  if (ids.empty()) {
    LoadFailed("LoadAchievementDescriptions");
    return;
  }
  platformAvailable_.clear();
  // Only the presence of a key matters; SyncAchievs looks ids up with count and never reads the
  // value.
  for (auto& id : ids) platformAvailable_[id] = true;
  hasAvailable_ = true;
  Ptr<AchievementManagerImpl> self(this);
  Services().LoadProgress([self](std::map<std::string, double> progress) {
    self->OnUserAchievements(std::move(progress));
  });
}

void AchievementManagerImpl::OnUserAchievements(std::map<std::string, double> progress) {
  caching_ = false;
  // An empty map counts as a failed load: hasUser_ stays false, CacheAvailable with it, and a
  // later call loads again.
  if (progress.empty()) {
    LoadFailed("LoadAchievements");
    return;
  }
  platformUserAchievements_ = std::move(progress);
  hasUser_ = true;
  FireCacheReady();
}

void AchievementManagerImpl::LoadFailed(const char* call) {
  caching_ = false;
  Log::ReleaseInfo(std::string(call) + " return NULL");
  FireCacheReady();
}

void AchievementManagerImpl::FireCacheReady() {
  // The list is moved out before anything fires, because a callback may call LoadPlatformAndCache
  // again and push onto onCacheReady_, which would invalidate the iteration.
  std::vector<Callback<>> waiting = std::move(onCacheReady_);
  onCacheReady_.clear();
  for (Callback<>& ready : waiting) ready.Fire();
}

// The localization table doubles as the id table. With the postfix "-google", an achievement with
// the prefix "wins" is looked up under "wins-google", and the text found there is the platform id.
std::string AchievementManagerImpl::TryGetAchivementId(const wire::Achievement& achievement) {
  const std::string key = AchievementExtension::Prefix(achievement) + AchievementPostfix();
  if (Localization::Exists(key)) return GetAchievementId(key);
  Log::Warning("Achievements. No Apple/Google achievement id in localization [" + key + "]");
  return {};
}

// With no cache yet, a sync first loads it and then calls itself again; with the cache in place,
// the selection and the reports are made in one pass.
void AchievementManagerImpl::SyncAchievs(Callback<> callback) {
  if (!CacheAvailable()) {
    Log::Info("Sync isn't available since cache isn't available");
    if (SocialConnectedToCurrentProfile()) {
      LoadPlatformAndCache(Callback<>::Handler{this, [this, callback] {
                                                 // Another pass only when the load brought the
                                                 // cache; otherwise the sync ends here, so an empty
                                                 // platform answer is not asked again and again.
                                                 if (CacheAvailable()) SyncAchievs(callback);
                                               }});
    }
    return;
  }
  if (!SocialConnectedToCurrentProfile()) {
    Log::Info("Won't sync cause social profile isn't connected to settings profile.");
    callback.Fire();
    return;
  }
  Log::Info("Guards passed.");
  onSync_ = std::move(callback);
  const Ptr<Profile> profile = settings ? settings->Profile() : nullptr;
  const auto achievements = profile ? profile->AllAchievements() : nullptr;
  if (!profile || !achievements) {
    Log::Info("Can't sync profile null " + Flag(!profile) + "\t achiev null " +
              (profile ? Flag(!achievements) : std::string("na")));
  } else if (syncing_) {
    Log::Info("Already synching. Skip");
    return;
  } else {
    Log::Info("Sync started");
    syncing_ = true;
    std::vector<Ptr<wire::Achievement>> selected;
    for (const auto& achievement : *achievements) {
      if (!achievement) continue;
      const std::string id = TryGetAchivementId(*achievement);
      // This also drops achievements for which TryGetAchivementId found no key and returned an
      // empty id.
      if (!platformAvailable_.count(id)) {
        Log::Info("There's no registered achiev with id " + id + " on the platform. skipping");
        continue;
      }
      const double progress = AchievementExtension::GetProgress(*achievement);
      // Progress is only ever raised. If the platform holds 40 and the profile 60, the achievement
      // is reported; at 60 against 60, or 80 against 60, it is left alone.
      auto known = platformUserAchievements_.find(id);
      if (known == platformUserAchievements_.end()) {
        Log::Info(Format("New achiev with id {0} with progress {1}", id, progress));
        selected.push_back(achievement);
      } else if (known->second < progress) {
        Log::Info(Format("Outdated progress {0}. prev progress {1} now {2}", id, known->second,
                         progress));
        selected.push_back(achievement);
      }
    }
    Log::Info(Format("Need to sync {0} achievements.", static_cast<int>(selected.size())));
    for (const auto& achievement : selected) ReportAchievementProgress(*achievement);
  }
  // The pass ends once the reports are sent. Their answers may come later through OnReported, so
  // the callback does not mean that the platform accepted them.
  Log::Info("Sync over");
  syncing_ = false;
  // onSync_ is emptied and syncing_ cleared before the callback fires, so a callback that starts
  // another sync finds a clean state and its own callback is not overwritten.
  Callback<> done = std::move(onSync_);
  onSync_ = {};
  done.Fire();
}

void AchievementManagerImpl::ReportAchievementProgress(const wire::Achievement& achievement) {
  const std::string id = TryGetAchivementId(achievement);
  const double progress = AchievementExtension::GetProgress(achievement);
  Log::Info(Format("Try to report, id {0} progress = {1}", id, progress));
  Ptr<AchievementManagerImpl> self(this);
  // The id and progress are captured by value, since the achievement reference need not outlive
  // this call.
  Services().ReportProgress(id, progress,
                            [self, id, progress](bool ok) { self->OnReported(id, progress, ok); });
}

void AchievementManagerImpl::OnReported(std::string id, double progress, bool ok) {
  if (!ok) return;  // reported again at the next sync
  Log::Info(Format("Report progress ok, id {0} progress = {1}", id, progress));
  // Without this the next sync would still see the old progress and report the same value again.
  platformUserAchievements_[id] = progress;
}

// ---- the store's game services ----

void GoogleAchievements::PostConstruct() {
  // The base call subscribes to profile updates; without it only logins would start a sync.
  AchievementManagerImpl::PostConstruct();
  if (loginManager) loginManager->OnPlayerLoggedIn += {this, &GoogleAchievements::OnLoggedIn};
  // The platform side has no debug log or activation step of its own: its services are
  // installed once at start (platform::Installed).
}

void GoogleAchievements::OnLoggedIn() {
  SyncAchievs({});
}

// Checks that the platform user is signed in, the service is available and a profile is active. It
// does not compare the two accounts.
bool GoogleAchievements::SocialConnectedToCurrentProfile() {
  return Authenticated() && googlePlusLogin && googlePlusLogin->IsGooglePlayAvailable() &&
         settings && settings->Profile();
}

std::string GoogleAchievements::GetAchievementId(const std::string& key) {
  return Localization::Get(key);
}

// The callback fires on each path: at once when the service is unavailable, after a failed
// sign-in, or when the cache load ends.
void GoogleAchievements::Activate(Callback<> callback) {
  if (!googlePlusLogin || !googlePlusLogin->IsGooglePlayAvailable()) {
    callback.Fire();
    return;
  }
  Ptr<GoogleAchievements> self(this);
  Services().Authenticate([self, callback](bool success) { self->OnSignedIn(callback, success); });
}

void GoogleAchievements::OnSignedIn(Callback<> callback, bool success) {
  // The result of this attempt becomes the autoconnect option, so a failed sign-in also switches
  // autoconnect off.
  Options::SetIsGooglePlayGameServiceAutoconnect(success);
  if (success && Authenticated()) {
    LoadPlatformAndCache(std::move(callback));
  } else {
    callback.Fire();
  }
}

// ---- the other platform's game center ----

bool GameCenterManager::PlayerLoggedInOniOSBugSequence() {
  // Both conditions are needed: a user already signed in to the game center, but no profile to
  // play with. The true result tells the caller that a login has been started.
  const bool noProfile = !(settings && settings->Profile());
  Log::Info("Fake. Profile == null " + Flag(noProfile) + "\t auth " + Flag(IsAuthenticated()));
  if (noProfile && IsAuthenticated()) {
    Login(Callback<GCLoginResult>::Handler{this, &GameCenterManager::IOsBugLoggedInCallback});
    return true;
  }
  return false;
}

void GameCenterManager::IOsBugLoggedInCallback(GCLoginResult result) {
  // Only a login that really left an active profile ends quietly; any other result loads the
  // garage scene.
  if (result == GCLoginResult::ProfileLoggedInSettings && settings && settings->Profile()) return;
  if (uiManager) uiManager->LoadScene(SceneName::Garage);
}

void GameCenterManager::AuthenticateAndConnect(Callback<bool> callback) {
  Authenticate(
      Callback<bool>::Handler{this, [this, callback](bool ok) { OnAuthenticated(callback, ok); }});
}

void GameCenterManager::OnAuthenticated(Callback<bool> callback, bool ok) {
  // Connect takes over the callback and answers it.
  if (ok) Connect(std::move(callback));
}
