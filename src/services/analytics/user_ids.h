#pragma once
// The ids that name the player and the device to the analytics services: the game's user id,
// the device's app-set id and device id, the game services' player id and the mobile analytics
// SDK's instance id. "firebase_id" carries the last, "user_ids" all that are known.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace UserIds {
using Map = std::map<std::string, std::string>;
using LogFn = std::function<void(const std::string& name, const nlohmann::json& parameters)>;

void SetUserId(const std::string& id);
const std::string& GameUserId();
// Every id that is known and not empty; `done` runs once all sources answered.
void GetUserIdsAsync(std::function<void(Map)> done);
// "firebase_id" with "analytics_id", when the SDK gives one.
void SendFirebaseIdAsync(LogFn log);
// "user_ids" with every known id, when there is at least one.
void SendUserIdsAsync(LogFn log);
}  // namespace UserIds

namespace FirebaseId {
// The mobile analytics SDK's instance id once the SDK is ready; never when it is unavailable.
void GetFirebaseAnalyticsIdAsync(std::function<void(std::string)> done);
// Adds "Firebase_analyticsId" to `ids` once the SDK's check has ended, when it found the SDK and
// the SDK gave an id; `done` runs once either way. `ids` must outlive the answer.
void FillUserIds(UserIds::Map& ids, std::function<void()> done);
}  // namespace FirebaseId
