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
