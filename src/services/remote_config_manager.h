#pragma once
// Remotely configured values, read by key through three layers: local overrides, the values
// fetched from the remote-configuration service, and the defaults the game registers at start.
// The first layer that has a key and can convert it answers; a layer that cannot convert its
// value logs why and lets the next one answer.
//
// Reads are made on the main thread. Where the service is unavailable (the desktop) the remote
// layer never has a value, so every read is answered by the defaults.

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/a_initializable.h"
#include "core/data/list_parser.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/task.h"

// One value layer. Every failed read leaves the out value empty.
class IRemoteConfigProvider : public AInitializable {
 public:
  virtual bool TryGetBool(const std::string& key, bool& value) = 0;
  virtual bool TryGetInt(const std::string& key, int32_t& value) = 0;
  virtual bool TryGetFloat(const std::string& key, float& value) = 0;
  virtual bool TryGetString(const std::string& key, std::string& value) = 0;
  virtual bool TryGetStringList(const std::string& key, std::vector<std::string>& value,
                                const std::string& separators = {},
                                SplitOptions options = SplitOptions::RemoveEmptyEntries);
  // The value as JSON, for the caller to read into its own record.
  virtual bool TryGetJson(const std::string& key, nlohmann::json& value);
  // Hands the value as JSON to `read`; found only when `read` accepts it. A layered provider
  // asks its next layer when one layer's JSON is refused.
  virtual bool TryReadJson(const std::string& key,
                           const std::function<bool(const nlohmann::json&)>& read);
  // Ends when the layer has fetched and activated its values; true on success.
  virtual void FetchAndActivate(Callback<bool> done);

  // Reads `key` as JSON into T (through nlohmann's from_json); T's empty value when not found.
  // JSON of the wrong shape is a conversion failure: the next layer answers.
  template <class T>
  bool TryGetObject(const std::string& key, T& value) {
    value = T{};
    return TryReadJson(key, [&value](const nlohmann::json& json) {
      try {
        value = json.get<T>();
        return true;
      } catch (const std::exception& e) {
        LogConversion(e);
        value = T{};
        return false;
      }
    });
  }

 protected:
  static void LogConversion(const std::exception& e);
};

namespace IRemoteConfigProviderExtensions {
bool GetBool(IRemoteConfigProvider& provider, const std::string& key, bool defaultValue);
template <class T>
T GetObject(IRemoteConfigProvider& provider, const std::string& key, T defaultValue) {
  T value;
  return provider.TryGetObject(key, value) ? value : defaultValue;
}
}  // namespace IRemoteConfigProviderExtensions

// Boxed values by key: booleans, numbers, texts, lists of texts, maps; null is a key present
// with no value.
class DictionaryRemoteConfigProvider : public IRemoteConfigProvider {
  REFLECTED;

 public:
  explicit DictionaryRemoteConfigProvider(bool initialized = true);
  std::optional<nlohmann::json> Values;

  bool TryGetBool(const std::string& key, bool& value) override;
  bool TryGetInt(const std::string& key, int32_t& value) override;
  bool TryGetFloat(const std::string& key, float& value) override;
  bool TryGetString(const std::string& key, std::string& value) override;
  bool TryGetStringList(const std::string& key, std::vector<std::string>& value,
                        const std::string& separators, SplitOptions options) override;
  bool TryGetJson(const std::string& key, nlohmann::json& value) override;

 private:
  const nlohmann::json* Find(const std::string& key) const;
};

// The project's settings of remote configuration (asset "RemoteConfigSettings").
class RemoteConfigSettings : public Object {
  REFLECTED;

 public:
  bool InitializeOnLoad = true;
};

enum class OverridesHoldState { None = 0, Held = 1, Released = 2, TimedOut = 3 };

// Values set on this device above everything else. Nothing in the game fills it. Made with a
// hold time-out it starts not initialized, which keeps the manager from reporting ready, until
// it is released or the time-out (real seconds) passes.
class OverrideRemoteConfigProvider : public DictionaryRemoteConfigProvider {
  REFLECTED;

 public:
  OverrideRemoteConfigProvider();
  // Throws std::out_of_range for a time-out that is not positive or beyond 2^31-1 ms.
  explicit OverrideRemoteConfigProvider(std::optional<double> holdTimeoutSeconds);

  OverridesHoldState HoldState() const;
  double HeldDuration() const;
  // Ends a hold with `finalState`; false (and nothing changed) when nothing is held.
  bool Release(OverridesHoldState finalState);

 private:
  Routine TimeOut(double seconds);
  mutable std::mutex mutex_;
  OverridesHoldState state_ = OverridesHoldState::None;
  std::chrono::steady_clock::time_point heldSince_{};
  double heldFor_ = 0;
};

// Where the remote layer's start-up failed.
enum class RemoteConfigInitializationStep {
  FirstActivate = 0,
  Fetch = 1,
  Activate = 2,
  CacheAllValues = 3
};

// One real-time update of the server's values: the keys it changed, or why it failed.
struct RemoteConfigUpdate {
  std::vector<std::string> UpdatedKeys;  // empty when none were given
  std::exception_ptr Error;
};

// The values fetched from the remote-configuration service, as texts. Reports nothing until its
// start-up fetch has activated and cached them.
class FirebaseRemoteConfigProvider : public IRemoteConfigProvider {
  REFLECTED;

 public:
  using ActivatedHandler = Callback<const std::map<std::string, std::string>&>::Handler;
  FirebaseRemoteConfigProvider();

  // The values of the last activation; none before the first.
  std::optional<std::map<std::string, std::string>> RemoteValues;

  bool TryGetBool(const std::string& key, bool& value) override;
  bool TryGetInt(const std::string& key, int32_t& value) override;
  bool TryGetFloat(const std::string& key, float& value) override;
  bool TryGetString(const std::string& key, std::string& value) override;
  bool TryGetLong(const std::string& key, int64_t& value);
  bool TryGetDouble(const std::string& key, double& value);
  // Fetches from the server, whatever the age of the cached values, and activates them; at once
  // true when the service has not started.
  void FetchAndActivate(Callback<bool> done) override;
  // Passes the signals to the service. Where the service is not available the signals are not
  // set, and the task answers false without asking it.
  Ptr<Task<bool>> SetCustomSignalsAsync(const nlohmann::ordered_json& signals);

  // Fires with every key and its text after each activation.
  Event<const std::map<std::string, std::string>&> OnActivated;
  // Called with each real-time update; nothing in the game sets it.
  std::function<void(const RemoteConfigUpdate&)> OnConfigUpdate;
  bool ConfigActivatedForwardingHooked() const { return forwardingHooked_; }
  // Subscribes the manager's forwarding of activations (once).
  void SetupConfigActivatedForwarding(ActivatedHandler handler);

 private:
  void Begin();
  void StartService();
  // True, with the layer marked initialized, once the application has begun to quit.
  bool StopWhenQuitting();
  void FetchAtStart();
  // Logs a failed step; the layer is initialized either way.
  void EndStartUp(RemoteConfigInitializationStep step, const std::string& error,
                  std::optional<int32_t> serviceErrorCode);
  void CacheValues();
  void ListenForUpdates();
  // Reads the text of `key` through `parse`; a failure is logged and reads as absent.
  template <class T, class Parse>
  bool TryGetParsed(const std::string& key, T& value, Parse parse);
  bool started_ = false;
  bool forwardingHooked_ = false;
};

// The layers asked in order.
class WaterfallRemoteConfigProvider : public IRemoteConfigProvider {
  REFLECTED;

 public:
  explicit WaterfallRemoteConfigProvider(std::vector<Ptr<IRemoteConfigProvider>> layers = {});
  const std::vector<Ptr<IRemoteConfigProvider>>& RegisteredProviders() const { return layers_; }

  bool TryGetBool(const std::string& key, bool& value) override;
  bool TryGetInt(const std::string& key, int32_t& value) override;
  bool TryGetFloat(const std::string& key, float& value) override;
  bool TryGetString(const std::string& key, std::string& value) override;
  bool TryGetStringList(const std::string& key, std::vector<std::string>& value,
                        const std::string& separators, SplitOptions options) override;
  bool TryGetJson(const std::string& key, nlohmann::json& value) override;
  bool TryReadJson(const std::string& key,
                   const std::function<bool(const nlohmann::json&)>& read) override;
  void FetchAndActivate(Callback<bool> done) override;

 private:
  void CheckInitialized();
  std::vector<Ptr<IRemoteConfigProvider>> layers_;
};

// "Failed to initialize: step 'Fetch'", with the service's own error after it and then its
// numeric code, where the service gave one.
class RemoteConfigInitializationException : public std::runtime_error {
 public:
  RemoteConfigInitializationException(RemoteConfigInitializationStep step, const std::string& error,
                                      std::optional<int32_t> serviceErrorCode = std::nullopt);
  RemoteConfigInitializationStep Step() const { return step_; }

 private:
  RemoteConfigInitializationStep step_;
};

// The one place the game reads remote values. A service; initialized once the remote layer has
// finished its start-up, whether it succeeded or not.
class RemoteConfigManager : public IRemoteConfigProvider {
  REFLECTED;

 public:
  // Values fetched less than this ago are used again at start-up without asking the server.
  static constexpr std::chrono::seconds DefaultCacheExpirationTime{12 * 60 * 60};
  static constexpr double PreFetchHookTimeoutSeconds = 3.0;

  // Work another service does before the remote layer's first fetch (its custom signals, say):
  // the hook calls `done` when it is finished. Hooks are run once, together, each given at most
  // three seconds of real time; a hook that throws or is late does not hold the fetch up.
  // Any thread may register; hooks are never removed.
  using PreFetchHook = std::function<void(std::function<void()> done)>;
  static void RegisterPreFetchHook(PreFetchHook hook);
  // Runs the registered hooks; `done` once every hook finished, failed or timed out.
  static void RunPreFetchHooksAsync(std::function<void()> done);
  // Forgets the registered hooks (tests).
  static void ClearPreFetchHooksForTests();

  RemoteConfigManager();
  // Builds the manager over given layers (tests).
  explicit RemoteConfigManager(Ptr<WaterfallRemoteConfigProvider> providers);

  Ptr<WaterfallRemoteConfigProvider> Providers;

  // The defaults layer's map; none until a caller sets one.
  const std::optional<nlohmann::json>& DefaultValues() const;
  void SetDefaultValues(std::optional<nlohmann::json> values);
  // Adds `values` (an object) to the defaults, keeping other keys.
  void AddDefaultValues(const nlohmann::json& values);

  bool TryGetBool(const std::string& key, bool& value) override;
  bool TryGetInt(const std::string& key, int32_t& value) override;
  bool TryGetFloat(const std::string& key, float& value) override;
  bool TryGetString(const std::string& key, std::string& value) override;
  bool TryGetStringList(const std::string& key, std::vector<std::string>& value,
                        const std::string& separators = {},
                        SplitOptions options = SplitOptions::RemoveEmptyEntries) override;
  bool TryGetJson(const std::string& key, nlohmann::json& value) override;
  bool TryReadJson(const std::string& key,
                   const std::function<bool(const nlohmann::json&)>& read) override;
  void FetchAndActivate(Callback<bool> done) override;
  // Passes custom signals to the remote layer (see FirebaseRemoteConfigProvider); false at once
  // without one.
  Ptr<Task<bool>> SetCustomSignalsAsync(const nlohmann::ordered_json& signals);
  // After the first scene: makes the manager when the settings asset "RemoteConfigSettings"
  // asks for it; otherwise it is made on first use.
  static void RuntimeInitialize();

  // Handlers of every remote key and its text after each later activation.
  void AddOnConfigActivated(Callback<const std::map<std::string, std::string>&>::Handler handler);
  void RemoveOnConfigActivated(
      const Callback<const std::map<std::string, std::string>&>::Handler& handler);

 protected:
  void PostConstruct();

 private:
  Ptr<DictionaryRemoteConfigProvider> Defaults() const;
  Event<const std::map<std::string, std::string>&> onConfigActivated_;
  void Raise(const std::map<std::string, std::string>& values);
};
