#pragma once
// Game rules that the remote configuration sets per player: flags that unlock groups of game
// modes from the start, and percentages that scale the soft-currency prize of races by mode.
// Online the server applies both, from the login request; offline the prize percentage is
// applied here.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "wire/EventType.h"
#include "wire/UnlockableContent.h"

class RemoteConfigManager;
namespace wire {
class LoginRequest;
}

// Values read once at start: remote values 0 or above, by key, in table order.
class RemoteKeyValues {
 public:
  std::optional<int32_t> Get(const std::string& key) const;
  const std::vector<std::pair<std::string, int32_t>>& Stored() const { return stored_; }
  void Clear() { stored_.clear(); }
  void Set(const std::string& key, int32_t value);
  // "[key, value], ..." or "default".
  std::string Describe() const;
  // Each key's value as text, or "default".
  std::vector<std::pair<std::string, std::string>> Attributes(
      const std::vector<std::string>& keys) const;

 private:
  std::vector<std::pair<std::string, int32_t>> stored_;
};

class ModeUnlockRemoteConfigManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t NotSet = -1;
  static constexpr int32_t Unlock = 1;
  static constexpr const char* TrainingKey = "ab_unlock_training";
  static constexpr const char* CarIntroKey = "ab_unlock_car_intro";
  static constexpr const char* CarSeriesKey = "ab_unlock_car_series";
  static constexpr const char* RealtimeKey = "ab_unlock_realtime";
  static constexpr const char* SeasonKey = "ab_unlock_season";
  static constexpr const char* RatingLadderKey = "ab_unlock_rating_ladder";
  static constexpr const char* UndergroundKey = "ab_unlock_underground";
  static constexpr const char* SpecialKey = "ab_unlock_special";
  static constexpr const char* DriversBattleKey = "ab_unlock_drivers_battle";
  static constexpr const char* ClanTournamentKey = "ab_unlock_clan_tournament";
  static constexpr const char* TeamEventsKey = "ab_unlock_team_events";
  static constexpr const char* RumbleKey = "ab_unlock_rumble";
  static constexpr const char* ShortTermKey = "ab_unlock_short_term";
  static constexpr const char* DriftKey = "ab_unlock_drift";
  static const std::vector<std::pair<std::string, std::vector<wire::UnlockableContent>>>&
  ContentsByKey();

  Inject<RemoteConfigManager> remoteConfig{this};

  void PrepareDefaults();
  void ApplyDefault() { values_.Clear(); }
  void ApplyRemote();
  std::optional<int32_t> GetValue(const std::string& key) const { return values_.Get(key); }
  Ptr<Set<wire::UnlockableContent>> GetUnlockContents() const;
  void FillLogin(wire::LoginRequest& request) const;
  void OverrideUnlock(const std::string& key);
  std::vector<std::pair<std::string, std::string>> AnalyticsAttributes() const;

 private:
  RemoteKeyValues values_;
};

class RacePrizeMultiplierRemoteConfigManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t NotSet = -1;
  static constexpr int32_t NoChange = 100;
  static constexpr const char* CareerKey = "ab_race_prize_mult_career";
  static constexpr const char* RatingLadderKey = "ab_race_prize_mult_rating_ladder";
  static constexpr const char* CarSeriesKey = "ab_race_prize_mult_car_series";
  static constexpr const char* EventsKey = "ab_race_prize_mult_events";
  static constexpr const char* RealtimeKey = "ab_race_prize_mult_realtime";
  static constexpr const char* DriftRealtimeKey = "ab_race_prize_mult_drift_realtime";
  static constexpr const char* SeasonKey = "ab_race_prize_mult_season";
  static const std::vector<std::pair<std::string, std::vector<wire::EventType>>>& EventTypesByKey();

  Inject<RemoteConfigManager> remoteConfig{this};

  void PrepareDefaults();
  void ApplyDefault() { values_.Clear(); }
  void ApplyRemote();
  std::optional<int32_t> GetPercent(const std::string& key) const { return values_.Get(key); }
  Ptr<Map<wire::EventType, int32_t>> GetPercentByEventType() const;
  void FillLogin(wire::LoginRequest& request) const;
  void OverrideAll(int32_t percent);
  // The prize of an offline race of `type`.
  int32_t ApplyOffline(wire::EventType type, int32_t funds) const;
  std::vector<std::pair<std::string, std::string>> AnalyticsAttributes() const;

 private:
  RemoteKeyValues values_;
};
