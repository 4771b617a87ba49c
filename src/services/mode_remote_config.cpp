/*
 * Turns remote configuration keys into login request fields: contents to unlock and prize
 * percentages by event type. Each manager first registers -1 as the default of its keys with
 * PrepareDefaults, then ApplyRemote copies the usable values into its own RemoteKeyValues, from
 * which the login, the offline prize and the analytics attributes are worked out. The static
 * tables link a key to the wire values it governs and also fix the order in which keys are read. A
 * key that is not stored means the game's default rule holds.
 */
#include "services/mode_remote_config.h"

#include <algorithm>

#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "net/client.h"
#include "services/mode_login_extras.h"
#include "services/remote_config_manager.h"
#include "wire/LoginRequest.h"

// An empty result means the key has no usable remote value, which is different from a stored 0.
std::optional<int32_t> RemoteKeyValues::Get(const std::string& key) const {
  for (const auto& [k, v] : stored_)
    if (k == key) return v;
  return std::nullopt;
}

// Replacing in place keeps one entry per key and its position, so an override does not produce a
// duplicate in the login data or the log.
void RemoteKeyValues::Set(const std::string& key, int32_t value) {
  for (auto& [k, v] : stored_)
    if (k == key) {
      v = value;
      return;
    }
  stored_.emplace_back(key, value);
}

std::string RemoteKeyValues::Describe() const {
  if (stored_.empty()) return "default";
  std::string out;
  for (const auto& [k, v] : stored_) {
    if (!out.empty()) out += ", ";
    out += "[" + k + ", " + std::to_string(v) + "]";
  }
  return out;
}

// Gives one row for each requested key, in the order asked, so that unset keys are still reported.
std::vector<std::pair<std::string, std::string>> RemoteKeyValues::Attributes(
    const std::vector<std::string>& keys) const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& key : keys) {
    auto v = Get(key);
    out.emplace_back(key, v ? std::to_string(*v) : "default");
  }
  return out;
}

namespace {

template <class Table>
std::vector<std::string> Keys(const Table& table) {
  std::vector<std::string> keys;
  for (const auto& row : table) keys.push_back(row.first);
  return keys;
}

// The -1 makes each key known to the defaults layer while staying outside the range that
// ReadRemote accepts, so an unanswered key counts as not set.
template <class Table>
void RegisterDefaults(RemoteConfigManager& remote, const Table& table) {
  nlohmann::json defaults = nlohmann::json::object();
  for (const auto& row : table) defaults[row.first] = -1;
  remote.AddDefaultValues(defaults);
}

// Clearing first drops values from an earlier read or override. Of the answers -1, 0 and 150, the
// first is skipped and the other two are stored.
template <class Table>
void ReadRemote(RemoteConfigManager& remote, const Table& table, RemoteKeyValues& values) {
  values.Clear();
  for (const auto& row : table) {
    int32_t v = 0;
    if (remote.TryGetInt(row.first, v) && v >= 0) values.Set(row.first, v);
  }
}

}  // namespace

// --- Mode unlocks ---

const std::vector<std::pair<std::string, std::vector<wire::UnlockableContent>>>&
ModeUnlockRemoteConfigManager::ContentsByKey() {
  using C = wire::UnlockableContent;
  // A key can open several contents: the clan tournament key unlocks both the daily event group
  // and clans. The table is built once, on first use.
  static const std::vector<std::pair<std::string, std::vector<C>>> table = {
      {ModeUnlockRemoteConfigManager::TrainingKey, {C::EVENT_GROUP_TRAINING}},
      {ModeUnlockRemoteConfigManager::CarIntroKey, {C::EVENT_GROUP_CAR_INTRO}},
      {ModeUnlockRemoteConfigManager::CarSeriesKey, {C::EVENT_GROUP_CAR_SERIES}},
      {ModeUnlockRemoteConfigManager::RealtimeKey, {C::EVENT_GROUP_REALTIME}},
      {ModeUnlockRemoteConfigManager::SeasonKey, {C::EVENT_GROUP_LEAGUE_LEADERBOARD}},
      {ModeUnlockRemoteConfigManager::RatingLadderKey, {C::EVENT_GROUP_RATING}},
      {ModeUnlockRemoteConfigManager::UndergroundKey, {C::EVENT_GROUP_UNDERGROUND_REACTION}},
      {ModeUnlockRemoteConfigManager::SpecialKey, {C::EVENT_GROUP_SPECIAL}},
      {ModeUnlockRemoteConfigManager::DriversBattleKey, {C::EVENT_GROUP_DAILY_NEW}},
      {ModeUnlockRemoteConfigManager::ClanTournamentKey, {C::EVENT_GROUP_DAILY, C::CLANS}},
      {ModeUnlockRemoteConfigManager::TeamEventsKey, {C::EVENT_GROUP_TEAM, C::TEAM}},
      {ModeUnlockRemoteConfigManager::RumbleKey, {C::EVENT_GROUP_RUMBLE}},
      {ModeUnlockRemoteConfigManager::ShortTermKey, {C::EVENT_GROUP_SHORT_TERM}},
      {ModeUnlockRemoteConfigManager::DriftKey,
       {C::DRIFT_REALTIME, C::DRIFT_SEASONS, C::DRIFT_RACE_TUTORIAL}},
  };
  return table;
}

// Registers the fallbacks and empties the stored values, so until ApplyRemote runs every mode
// follows the default rule.
void ModeUnlockRemoteConfigManager::PrepareDefaults() {
  RegisterDefaults(*remoteConfig, ContentsByKey());
  ApplyDefault();
}

void ModeUnlockRemoteConfigManager::ApplyRemote() {
  ReadRemote(*remoteConfig, ContentsByKey(), values_);
  Log::ReleaseInfo("Mode unlocks from Remote Config: " + values_.Describe());
}

// The set is created at the first flag equal to Unlock, so the result is null, not an empty set,
// when nothing is to be unlocked.
Ptr<Set<wire::UnlockableContent>> ModeUnlockRemoteConfigManager::GetUnlockContents() const {
  Ptr<Set<wire::UnlockableContent>> set;
  for (const auto& [key, value] : values_.Stored()) {
    // Only 1 unlocks. A stored 0 or 2 is still logged and reported to analytics, but opens
    // nothing.
    if (value != Unlock) continue;
    if (!set) set = New<Set<wire::UnlockableContent>>();
    for (const auto& row : ContentsByKey())
      if (row.first == key)
        for (auto c : row.second) set->Add(c);
  }
  return set;
}

// With no unlocks the request field is left untouched.
void ModeUnlockRemoteConfigManager::FillLogin(wire::LoginRequest& request) const {
  if (auto set = GetUnlockContents()) request.SetUnlockContents(set);
}

// A key outside the table is ignored without a log line, so values_ holds only known keys.
void ModeUnlockRemoteConfigManager::OverrideUnlock(const std::string& key) {
  for (const auto& row : ContentsByKey()) {
    if (row.first != key) continue;
    values_.Set(key, Unlock);
    Log::ReleaseInfo("Mode unlock overridden in debug build: " + key);
  }
}

std::vector<std::pair<std::string, std::string>>
ModeUnlockRemoteConfigManager::AnalyticsAttributes() const {
  return values_.Attributes(Keys(ContentsByKey()));
}

// --- Race prize multipliers ---

const std::vector<std::pair<std::string, std::vector<wire::EventType>>>&
RacePrizeMultiplierRemoteConfigManager::EventTypesByKey() {
  using E = wire::EventType;
  // An event type stands in one row only, so no two keys compete for its percentage.
  static const std::vector<std::pair<std::string, std::vector<E>>> table = {
      {RacePrizeMultiplierRemoteConfigManager::CareerKey, {E::CAREER}},
      {RacePrizeMultiplierRemoteConfigManager::RatingLadderKey, {E::RATING_LADDER}},
      {RacePrizeMultiplierRemoteConfigManager::CarSeriesKey, {E::CAR_SERIES}},
      {RacePrizeMultiplierRemoteConfigManager::EventsKey,
       {E::TRAINING, E::CLAN_TOURNAMENT, E::TEAM_TOURNAMENT, E::UNDERGROUND_CHALLENGE,
        E::CAR_INTRODUCTION, E::SPECIAL_RACE_SET, E::DRIVERS_BATTLE, E::SHORT_TERM_LEADERBOARD,
        E::LEAGUE_LEADERBOARD, E::HOLIDAY}},
      {RacePrizeMultiplierRemoteConfigManager::RealtimeKey, {E::REALTIME, E::REALTIME_BET}},
      {RacePrizeMultiplierRemoteConfigManager::DriftRealtimeKey, {E::DRIFT_REALTIME}},
      {RacePrizeMultiplierRemoteConfigManager::SeasonKey, {E::SEASON, E::DRIFT_SEASON}},
  };
  return table;
}

void RacePrizeMultiplierRemoteConfigManager::PrepareDefaults() {
  RegisterDefaults(*remoteConfig, EventTypesByKey());
  ApplyDefault();
}

void RacePrizeMultiplierRemoteConfigManager::ApplyRemote() {
  ReadRemote(*remoteConfig, EventTypesByKey(), values_);
  Log::ReleaseInfo("Race prize multipliers from Remote Config: " + values_.Describe());
}

// Spreads each stored percentage over the event types of its key; a stored 150 for the realtime
// key gives 150 for both REALTIME and REALTIME_BET. A stored 100 is sent too, though ApplyOffline
// skips it. Null means no key is set.
Ptr<Map<wire::EventType, int32_t>> RacePrizeMultiplierRemoteConfigManager::GetPercentByEventType()
    const {
  if (values_.Stored().empty()) return nullptr;
  auto map = New<Map<wire::EventType, int32_t>>();
  for (const auto& [key, percent] : values_.Stored())
    for (const auto& row : EventTypesByKey())
      if (row.first == key)
        for (auto type : row.second) map->Set(type, percent);
  return map;
}

void RacePrizeMultiplierRemoteConfigManager::FillLogin(wire::LoginRequest& request) const {
  if (auto map = GetPercentByEventType()) request.SetRacePrizeMultiplierPercent(map);
}

// Both managers write separate fields of the request, and each leaves its field alone when it has
// nothing stored.
void ModeLoginExtras::Fill(wire::LoginRequest& request) {
  DependencyInjector::Resolve<RacePrizeMultiplierRemoteConfigManager>()->FillLogin(request);
  DependencyInjector::Resolve<ModeUnlockRemoteConfigManager>()->FillLogin(request);
}

// Negative percentages are refused because stored values are 0 or above, as in ReadRemote. The
// rest replaces the percentage of every key in the table.
void RacePrizeMultiplierRemoteConfigManager::OverrideAll(int32_t percent) {
  if (percent < 0) return;
  for (const auto& row : EventTypesByKey()) values_.Set(row.first, percent);
  Log::ReleaseInfo(
      Format("Race prize multipliers overridden (debug): {0}% for every game mode", percent));
}

// Finds the stored key whose row holds the event type and scales the funds by its percentage.
// Without such a key, or at 100%, the funds come back unchanged.
int32_t RacePrizeMultiplierRemoteConfigManager::ApplyOffline(wire::EventType type,
                                                             int32_t funds) const {
  for (const auto& [key, percent] : values_.Stored()) {
    // Skipping 100 also avoids the rounding below, which would turn 1234 into 1230.
    if (percent == NoChange) continue;
    for (const auto& row : EventTypesByKey()) {
      if (row.first != key || std::ranges::find(row.second, type) == row.second.end()) continue;
      // The product is taken in 64 bits because it can exceed 32. Dividing by 1000 before
      // multiplying by 10 cuts the prize to a multiple of ten: 1234 at 150% is 185100, then 185,
      // then 1850.
      return static_cast<int32_t>(static_cast<int64_t>(funds) * percent / 1000 * 10);
    }
  }
  return funds;
}

std::vector<std::pair<std::string, std::string>>
RacePrizeMultiplierRemoteConfigManager::AnalyticsAttributes() const {
  return values_.Attributes(Keys(EventTypesByKey()));
}

REFLECT(ModeLoginExtras, LoginRequestExtras);
SERVICE(ModeLoginExtras)
REFLECT(ModeUnlockRemoteConfigManager, Object);
SERVICE(ModeUnlockRemoteConfigManager)
REFLECT(RacePrizeMultiplierRemoteConfigManager, Object);
SERVICE(RacePrizeMultiplierRemoteConfigManager)
