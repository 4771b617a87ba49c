// An in-memory cache whose entries expire after a lifetime in seconds of wall-clock time (so
// they age while the game is suspended). Held as Ptr<Cache<K, V>>; main thread only.
//
// Reads that return a value sweep expired entries first. A lifetime below 1 stands for the
// cache's default; a default below 1 keeps such entries until removed. A periodic sweep can be
// hooked onto the dispatcher's frame updates.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/application_event_dispatcher.h"
#include "core/time/device_clock.h"
#include "engine/runtime/object.h"

template <class K, class V>
class Cache : public Object {
 public:
  explicit Cache(int defaultExpireInSeconds) : defaultExpireInSeconds_(defaultExpireInSeconds) {}
  ~Cache() override { Unhook(); }

  // Sweeps every `intervalSeconds` of frame time gathered on `dispatcher`'s updates; moves
  // the sweep when called again.
  void ScheduleRemovalOfExpiredEntries(ApplicationEventDispatcher* dispatcher,
                                       float intervalSeconds) {
    Unhook();
    dispatcher_ = dispatcher;
    cleanupTime_ = 0;
    cleanupTimeMax_ = intervalSeconds;
    if (dispatcher) dispatcher->OnUpdate += {this, &Cache::OnUpdate};
  }

  bool ContainsKey(const K& key) const {
    auto it = inner_.find(key);
    return it != inner_.end() && !it->second.Expired();
  }

  // The value, or the type's default when the key has no valid entry.
  V Get(const K& key) {
    V value{};
    TryGetValue(key, value);
    return value;
  }

  bool TryGetValue(const K& key, V& value) {
    ClearExpiredEntries();
    auto it = inner_.find(key);
    if (it == inner_.end()) {
      value = V{};
      return false;
    }
    value = it->second.value;
    return true;
  }

  // The cached value, or the loader's result (absent ones too), stored under the key.
  V Load(const K& key, const std::function<V()>& loader, int expireInSeconds) {
    V value{};
    if (TryGetValue(key, value)) return value;
    value = loader();
    Store(key, value, expireInSeconds);
    return value;
  }

  void Put(const K& key, V value, int expireInSeconds) {
    ClearExpiredEntries();
    Store(key, std::move(value), expireInSeconds);
  }

  bool Remove(const K& key) {
    ClearExpiredEntries();
    return inner_.erase(key) > 0;
  }

  void ClearExpiredEntries() {
    if (inner_.empty()) return;
    std::vector<K> expired;
    for (const auto& [key, entry] : inner_) {
      if (entry.Expired()) expired.push_back(key);
    }
    for (const auto& key : expired) inner_.erase(key);
  }

  void Clear() { inner_.clear(); }
  size_t Count() const { return inner_.size(); }

 private:
  struct CacheEntry {
    int64_t timeMs;
    V value;
    int expireInSeconds;
    // Exactly as old as its lifetime is still valid.
    bool Expired() const {
      return expireInSeconds >= 1 && DeviceUtcMs() - timeMs > int64_t{expireInSeconds} * 1000;
    }
  };

  void Store(const K& key, V value, int expireInSeconds) {
    if (expireInSeconds < 1) expireInSeconds = defaultExpireInSeconds_;
    inner_.insert_or_assign(key, CacheEntry{DeviceUtcMs(), std::move(value), expireInSeconds});
  }

  void OnUpdate(float deltaTime) {
    cleanupTime_ += deltaTime;
    if (cleanupTime_ > cleanupTimeMax_) {
      cleanupTime_ = 0;
      ClearExpiredEntries();
    }
  }

  void Unhook() {
    if (auto* dispatcher = dispatcher_.get()) dispatcher->OnUpdate -= {this, &Cache::OnUpdate};
    dispatcher_ = nullptr;
  }

  int defaultExpireInSeconds_;
  std::unordered_map<K, CacheEntry> inner_;
  Ref<ApplicationEventDispatcher> dispatcher_;
  float cleanupTime_ = 0;
  float cleanupTimeMax_ = 0;
};
