/*
 * Runs the analytics SDK's dependency check, sends milestone events and follows the player's cloud
 * document. The check's result is kept in FirebaseInitializer; the manager holds its own status,
 * handed to it through UpdateDependencyStatus, and drops every snapshot until that says Available.
 * Init subscribes to logins, each login starts a listener on the document, and its snapshots may
 * report a paying player and write the mark back. Events leave through Send, which stamps them
 * with the build kind.
 */
#include "services/analytics/firebase_analytics_manager.h"

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "firstrun/login_manager.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"

REFLECT(FirebaseAnalyticsManager, Object);
SERVICE(FirebaseAnalyticsManager)

namespace {

platform::MobileAnalytics& Sdk() {
  return platform::Installed<platform::MobileAnalytics>::Get();
}

// An integer rather than a bool because it is sent as the "is_debug" parameter as well as tested
// in conditions.
constexpr int64_t kIsDebug =
#if STREVO_DEVELOPMENT
    1;
#else
    0;
#endif

}  // namespace

// ---- Start-up check ----

void FirebaseInitializer::InitializeAsync() {
  // A running or finished check is not started again, so a repeated call does nothing.
  if (checking_ || status_) return;
  checking_ = true;
  Ptr<FirebaseInitializer> self(this);
  Sdk().CheckAndFixDependencies([self](platform::SdkDependencyStatus status) {
    self->checking_ = false;
    // The status is stored before any handler runs, so an initialized handler that calls
    // RunOnChecked is served at once instead of being queued.
    self->status_ = status;
    if (status == platform::SdkDependencyStatus::Available) {
      self->SetIsInitialized(true);
    } else {
      std::string line = Format("Failed to initialize Firebase. DependencyStatus = {0}",
                                std::string(platform::SdkDependencyStatusName(status)));
      // A platform without the SDK is no fault of this run.
      if (status == platform::SdkDependencyStatus::UnavailableDisabled)
        Log::Warning(line);
      else
        Log::Error(line);
    }
    // The waiting handlers are moved to a local copy and the member emptied first, so each runs
    // once and the member may change while they run.
    Event<> checked = self->onChecked_;
    self->onChecked_.Clear();
    checked.Fire();
  });
}

void FirebaseInitializer::RunOnChecked(Callback<>::Handler handler) {
  // After the check the handler runs inside this call, before it returns; before it, the handler
  // waits for the answer.
  if (status_) {
    Callback<>(std::move(handler)).Fire();
    return;
  }
  onChecked_ += std::move(handler);
}

void FirebaseInitializer::ResetForTests() {
  status_.reset();
  checking_ = false;
  SetIsInitialized(false);
  OnInitialized.Clear();
  onChecked_.Clear();
}

// ---- Milestones and the user document ----

const char* FirebaseAnalyticsManager::UsersCollection() {
  // Both the listener and the update take the collection from here, so the mark is written to the
  // document it was read from.
  return kIsDebug ? USERS_COLLECTION_DEBUG : USERS_COLLECTION;
}

void FirebaseAnalyticsManager::Send(
    const std::string& name, std::map<std::string, platform::MobileAnalytics::Parameter> params) {
  // Overwrites any "is_debug" the caller passed; the map is this method's own copy.
  params["is_debug"] = kIsDebug;
  Sdk().LogEvent(name, params);
}

void FirebaseAnalyticsManager::Init() {
  Log::Info("Firebase: Init");
  // A second Init must not subscribe again, or every login would restart the listener twice.
  // Without a login manager the flag stays false, so a later Init can still subscribe.
  if (watching_ || !loginManager) return;
  watching_ = true;
  loginManager->OnPlayerLoggedIn += {this, &FirebaseAnalyticsManager::WatchDocument};
}

void FirebaseAnalyticsManager::Dispose() {
  if (listener_) listener_->Stop();
  listener_.reset();
}

void FirebaseAnalyticsManager::WatchDocument() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile) return;
  // Stops the previous login's listener first, so that snapshots of only one document arrive.
  if (listener_) listener_->Stop();
  // The callback can outlive the manager, hence the check of get() before each use.
  Ref<FirebaseAnalyticsManager> self(this);
  listener_ = platform::Installed<platform::CloudDocuments>::Get().Listen(
      UsersCollection(), std::to_string(profile->Id()),
      [self](const platform::CloudDocuments::Snapshot& snapshot) {
        if (FirebaseAnalyticsManager* manager = self.get()) manager->OnSnapshot(snapshot);
      });
}

void FirebaseAnalyticsManager::OnSnapshot(const platform::CloudDocuments::Snapshot& snapshot) {
  Log::Info("Firebase: Callback from firestore received document snapshot.");
  if (!Available()) return;
  if (!snapshot.exists) {
    Log::Info("Firebase: Snapshot doesn't exists.");
    return;
  }
  Log::Info("Firebase: Document data for " + snapshot.id + " document:");
  const nlohmann::json& data = snapshot.data;
  if (data.is_object() && data.contains(EVENTS) && data[EVENTS].is_object()) {
    // A copy, because the snapshot is const; the whole map goes back with one value changed, which
    // keeps its other members.
    nlohmann::json events = data[EVENTS];
    // The type is tested before get<bool>(), which throws on anything but a boolean. A missing or
    // non-boolean mark counts as nothing to do.
    if (events.contains(PROCESSED) && events[PROCESSED].is_boolean() &&
        !events[PROCESSED].get<bool>()) {
      // A document whose mark did not reach the store is marked again, but the player was
      // already counted as paying for it.
      if (unmarked_.insert(snapshot.id).second) TrackPayingPlayer();
      events[PROCESSED] = true;
      MarkProcessed(snapshot.id, events);
    }
  }
  if (data.is_object())
    for (auto it = data.begin(); it != data.end(); ++it)
      // The document is the player's own: the log names its members, never their values.
      Log::Info(Format("User data: {0}: {1}", it.key(), "***"));
}

void FirebaseAnalyticsManager::MarkProcessed(const std::string& id, const nlohmann::json& events) {
  Ref<FirebaseAnalyticsManager> self(this);
  platform::Installed<platform::CloudDocuments>::Get().Update(
      UsersCollection(), id, {{EVENTS, events}}, [self, id](bool updated) {
        if (!updated) {
          Log::Warning(Format("Data for user {0} not updated: events - processed stays false", id));
          return;
        }
        // Erased only after a confirmed update; should the mark turn false again later, the player
        // is reported again.
        if (FirebaseAnalyticsManager* manager = self.get()) manager->unmarked_.erase(id);
        LogSink::Write(LogLevel::Info,
                       Format("Data for user {0} updated: events - processed = true", id));
      });
}

void FirebaseAnalyticsManager::TrackTestEvent() {
  Log::Info("Firebase: TrackTestEvent, DEBUG ONLY");
  if (kIsDebug && Available()) Send("test_event", {{"test_parameter", Time::frameCount()}});
}

void FirebaseAnalyticsManager::TrackRaceCompleted() {
  Log::Info("Firebase: TrackRaceCompleted");
  if (!Available()) return;
  const auto& profile = settings ? settings->Profile() : nullptr;
  // Without a profile or session the event still goes out, with 0 for both ids.
  int64_t stage = 0, race = 0;
  if (profile && profile->Session) {
    stage = profile->Session->CareerPrevStageIndex;
    race = profile->Session->CareerPrevRaceIndex;
  }
  Send("race_complete", {{"stage_id", stage}, {"race_id", race}});
}

void FirebaseAnalyticsManager::TrackTutorialCompleted(const std::string& tutorialId) {
  Log::Info("Firebase: TrackTutorialCompleted");
  if (Available()) Send("tutorial_complete", {{"tutorial_id", tutorialId}});
}

void FirebaseAnalyticsManager::TrackEndRewardAdAmount(int32_t viewedCount) {
  // The match is exact: 10 sends "rewarded_video_10", while 9 or 11 sends nothing.
  if (viewedCount != 5 && viewedCount != 10 && viewedCount != 20) return;
  Send(Format("rewarded_video_{0}", viewedCount), {});
}

void FirebaseAnalyticsManager::TrackVipLevelUp(int32_t level) {
  Send("vip_level_up", {{"value", static_cast<int64_t>(level)}});
}

void FirebaseAnalyticsManager::TrackPayingPlayer() {
  Log::Info("Firebase: PayingPlayer");
  Send("PayingPlayer", {});
}
