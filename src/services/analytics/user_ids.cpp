#include "services/analytics/user_ids.h"

#include <memory>

#include "core/log.h"
#include "platform/services/mobile_analytics.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/firebase_analytics_manager.h"

namespace UserIds {
namespace {

std::string& StoredUserId() {
  static std::string id;
  return id;
}

void Put(Map& map, const char* key, const std::string& value) {
  if (!value.empty()) map[key] = value;
}

// Collects the answers of several sources into one map, and hands it on after the last.
struct Collection {
  Map ids;
  int pending = 0;
  std::function<void(Map)> done;
  void Answered() {
    if (--pending == 0 && done) std::exchange(done, nullptr)(std::move(ids));
  }
};

}  // namespace

void SetUserId(const std::string& id) {
  StoredUserId() = id;
}
const std::string& GameUserId() {
  return StoredUserId();
}

namespace {
// An answer of one query, taken once: a source that answers twice keeps its first text.
std::function<void(std::string)> AnswerOnce(const std::shared_ptr<Collection>& collection,
                                            const char* key) {
  auto answered = std::make_shared<bool>(false);
  return [collection, key, answered](std::string id) {
    if (std::exchange(*answered, true)) return;
    Put(collection->ids, key, id);
    collection->Answered();
  };
}

// Asks one query. One that fails never answers, so it is not waited for.
template <class Ask>
void AskQuery(const std::shared_ptr<Collection>& collection, Ask&& ask) {
  ++collection->pending;
  try {
    ask();
  } catch (...) {
    --collection->pending;
    throw;
  }
}
}  // namespace

void GetUserIdsAsync(std::function<void(Map)> done) {
  auto collection = std::make_shared<Collection>();
  collection->done = std::move(done);
  collection->pending = 1;  // the ids known at once; each query asked adds its answer
  Put(collection->ids, "game_userId", GameUserId());
  // The device's ids: a failing query stops them there, and the ids gathered so far still go
  // out.
  try {
    auto& device = platform::Installed<platform::DeviceIds>::Get();
    AskQuery(collection,
             [&] { device.GetAppSetId(AnswerOnce(collection, "GooglePlayServices_appSetId")); });
    AskQuery(collection,
             [&] { device.GetGamesPlayerId(AnswerOnce(collection, "GooglePlayGames_playerId")); });
    Put(collection->ids, "androidId", device.DeviceId());
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  // The instance id, once the SDK's check has ended and only when it found the SDK.
  ++collection->pending;
  FirebaseId::FillUserIds(collection->ids, [collection] { collection->Answered(); });
  collection->Answered();
}

void SendFirebaseIdAsync(LogFn log) {
  FirebaseId::GetFirebaseAnalyticsIdAsync([log](std::string id) {
    if (!id.empty())
      log(AnalyticsManager::FirebaseIdEventName,
          {{AnalyticsManager::FirebaseAnalyticsIdParameterName, id}});
  });
}

void SendUserIdsAsync(LogFn log) {
  GetUserIdsAsync([log](Map ids) {
    if (ids.empty()) return;
    nlohmann::json parameters(ids);
    log(AnalyticsManager::UserIdsEventName, parameters);
  });
}

}  // namespace UserIds

void FirebaseId::FillUserIds(UserIds::Map& ids, std::function<void()> done) {
  auto answered = std::make_shared<bool>(false);
  auto finish = [done, answered] {
    if (!std::exchange(*answered, true) && done) done();
  };
  FirebaseInitializer& initializer = FirebaseInitializer::Instance();
  // Watched, not kept: the initializer would otherwise keep itself through its own list.
  initializer.RunOnChecked({&initializer, [&ids, finish] {
                              if (!FirebaseInitializer::Instance().IsInitialized()) {
                                finish();
                                return;
                              }
                              try {
                                GetFirebaseAnalyticsIdAsync([&ids, finish](std::string id) {
                                  if (!id.empty()) ids["Firebase_analyticsId"] = id;
                                  finish();
                                });
                              } catch (const std::exception& e) {
                                // A failing query leaves the id out; the others still go.
                                Log::Exception(e);
                                finish();
                              }
                            }});
}

void FirebaseId::GetFirebaseAnalyticsIdAsync(std::function<void(std::string)> done) {
  FirebaseInitializer& initializer = FirebaseInitializer::Instance();
  auto ask = [done] {
    platform::Installed<platform::MobileAnalytics>::Get().GetAnalyticsInstanceId(done);
  };
  if (initializer.IsInitialized()) {
    ask();
    return;
  }
  auto status = initializer.FirebaseDependencyStatus();
  if (status && *status != platform::SdkDependencyStatus::Available) return;
  // Watched, not kept: a handler of the initializer's own event that kept it would never let
  // it go.
  initializer.AddInitializedHandler({&initializer, std::move(ask)});
}
