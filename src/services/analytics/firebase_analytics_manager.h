// The mobile analytics SDK's start-up check and the milestone events sent straight to it.
//
// FirebaseInitializer checks the SDK's dependencies once and reports itself initialized only
// when they are available; where the SDK is missing (the desktop) it stays not initialized and
// says so with a warning. Either way it tells those who asked that the check has ended, so that
// work which needs only the answer goes on at once. FirebaseAnalyticsManager (a service) sends the
// tutorial, race, VIP and rewarded-video milestones, and watches the player's cloud document: an
// "events" map whose "processed" is false reports the player as paying once and is marked
// processed. A mark the store refused is tried again at the document's next snapshot without
// counting the player a second time. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/injector.h"
#include "core/singleton.h"
#include "engine/runtime/reflection.h"
#include "platform/services/mobile_analytics.h"

class LoginManager;
class Settings;

class FirebaseInitializer : public ASingletonInitializable<FirebaseInitializer> {
 public:
  // Runs the dependency check; initialized when the SDK is available.
  void InitializeAsync();
  // None until the check has ended; then available or why the SDK is not.
  std::optional<platform::SdkDependencyStatus> FirebaseDependencyStatus() const { return status_; }
  // Runs `handler` once the check has ended, whatever it found: at once when it already has,
  // else right after the initialized handlers. Each handler runs once.
  void RunOnChecked(Callback<>::Handler handler);
  // Forgets the check and what waited for it (tests).
  void ResetForTests();

 private:
  std::optional<platform::SdkDependencyStatus> status_;
  bool checking_ = false;
  Event<> onChecked_;
};

class FirebaseAnalyticsManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* USERS_COLLECTION = "users";
  static constexpr const char* USERS_COLLECTION_DEBUG = "users_debug";
  static constexpr const char* EVENTS = "events";
  static constexpr const char* PROCESSED = "processed";
  static const char* UsersCollection();

  Inject<Settings> settings{this};
  Inject<LoginManager> loginManager{this};

  // Starts watching the player's cloud document at every login.
  void Init();
  void UpdateDependencyStatus(platform::SdkDependencyStatus status) { status_ = status; }
  platform::SdkDependencyStatus DependencyStatus() const { return status_; }

  void TrackTestEvent();
  void TrackRaceCompleted();
  void TrackTutorialCompleted(const std::string& tutorialId);
  // Only the 5th, 10th and 20th video send an event.
  void TrackEndRewardAdAmount(int32_t viewedCount);
  void TrackVipLevelUp(int32_t level);
  void TrackPayingPlayer();

 protected:
  void Dispose();

 private:
  bool Available() const { return status_ == platform::SdkDependencyStatus::Available; }
  void WatchDocument();
  void OnSnapshot(const platform::CloudDocuments::Snapshot& snapshot);
  // Sets "processed" in the store; the completion line is written only when the store took it.
  void MarkProcessed(const std::string& id, const nlohmann::json& events);
  void Send(const std::string& name,
            std::map<std::string, platform::MobileAnalytics::Parameter> parameters);

  platform::SdkDependencyStatus status_ = platform::SdkDependencyStatus::UnavailableDisabled;
  bool watching_ = false;
  std::unique_ptr<platform::CloudDocuments::Listener> listener_;
  // Documents reported as paying whose "processed" the store has not yet confirmed.
  std::set<std::string> unmarked_;
};
