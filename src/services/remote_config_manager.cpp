/*
 * Answers typed reads of configuration keys from layers asked in order: overrides, then the values
 * of the remote service, then local defaults. A layer that lacks the key or cannot convert its
 * value returns false, and the next one is asked. The remote layer starts through a chain of
 * callbacks and marks itself initialized at its end; the waterfall is initialized once all its
 * layers are, and the manager follows it. Pre-fetch hooks live in one list shared by the process
 * and must be registered before the remote layer reaches them, since each pass works on a copy.
 */
#include "services/remote_config_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <regex>
#include <stdexcept>

#include "core/application_event_dispatcher.h"
#include "core/device/application_utils.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "platform/json.h"
#include "platform/services/remote_config.h"
#include "services/analytics/custom_signals.h"
#include "services/analytics/firebase_analytics_manager.h"

namespace {

// Text of white space only gives an empty string. The casts to unsigned char are needed because
// std::isspace is undefined for negative char values.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string Lower(std::string s) {
  // As in Trim, the cast keeps bytes above 127 from reaching std::tolower as negative numbers.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A whole text as a 64-bit integer: optional sign, surrounding white space.
int64_t ParseInt64(const std::string& text) {
  std::string t = Trim(text);
  const char* b = t.data();
  const char* e = b + t.size();
  // std::from_chars accepts a leading minus but not a plus, so the plus is stepped over here.
  if (b != e && *b == '+') ++b;
  int64_t v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  // Range is tested first so that a well-formed but huge number is reported as too large and not
  // as malformed.
  if (ec == std::errc::result_out_of_range)
    throw std::overflow_error("'" + text + "' is too large for an integer");
  // Stopping before the end means trailing text, as in "12a"; b == e means there were no digits to
  // read.
  if (ec != std::errc() || p != e || b == e)
    throw std::invalid_argument("'" + text + "' is not an integer");
  return v;
}

// The range is checked before the cast, which would otherwise silently change the number. The text
// serves only the message.
int32_t Narrow(int64_t v, const std::string& text) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    throw std::overflow_error("'" + text + "' does not fit in 32 bits");
  return static_cast<int32_t>(v);
}

// A whole text as a number with "." for decimals; group separators "," are allowed.
double ParseDouble(const std::string& text) {
  // Commas are dropped wherever they stand: "1,234.5" is read as 1234.5, and "1,5" as 15.
  // std::from_chars ignores the locale, so the device's language does not alter the result.
  std::string t;
  for (char c : Trim(text))
    if (c != ',') t += c;
  const char* b = t.data();
  const char* e = b + t.size();
  if (b != e && *b == '+') ++b;
  double v = 0;
  auto [p, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || p != e || b == e)
    throw std::invalid_argument("'" + text + "' is not a number");
  return v;
}

}  // namespace

// Conversion errors end here as log entries and are not thrown on to the reader, which sees only a
// false return.
void IRemoteConfigProvider::LogConversion(const std::exception& e) {
  Log::Exception(e);
}

// The result tells whether the key was found, not whether the list has entries: text that gives no
// list still returns true with an empty value.
bool IRemoteConfigProvider::TryGetStringList(const std::string& key,
                                             std::vector<std::string>& value,
                                             const std::string& separators, SplitOptions options) {
  value.clear();
  std::string text;
  if (!TryGetString(key, text)) return false;
  auto list = ListParser::ParseStringList(text, separators, options);
  if (list) value = std::move(*list);
  return true;
}

bool IRemoteConfigProvider::TryGetJson(const std::string& key, nlohmann::json& value) {
  // Set first, so that a missing key or malformed text leaves null and not the caller's old
  // content.
  value = nullptr;
  std::string text;
  if (!TryGetString(key, text)) return false;
  auto json = platform::ParseJson(text);
  if (!json) {
    LogConversion(std::invalid_argument("the value of '" + key + "' is not JSON"));
    return false;
  }
  value = std::move(*json);
  return true;
}

// The reader runs only on a value that parsed, and its verdict is the result. By returning false
// it can reject this layer's value and let the waterfall try the next.
bool IRemoteConfigProvider::TryReadJson(const std::string& key,
                                        const std::function<bool(const nlohmann::json&)>& read) {
  nlohmann::json json;
  return TryGetJson(key, json) && read(json);
}

// For layers with nothing to fetch. Reporting success at once keeps them from failing the combined
// result of the waterfall.
void IRemoteConfigProvider::FetchAndActivate(Callback<bool> done) {
  done.Fire(true);
}

bool IRemoteConfigProviderExtensions::GetBool(IRemoteConfigProvider& provider,
                                              const std::string& key, bool defaultValue) {
  bool value = false;
  // The default is used both for a missing key and for a value that is no boolean.
  return provider.TryGetBool(key, value) ? value : defaultValue;
}

// --- Boxed values ---

DictionaryRemoteConfigProvider::DictionaryRemoteConfigProvider(bool initialized) {
  // With false the layer stays uninitialized until a derived class says otherwise, which the
  // overrides hold relies on.
  if (initialized) SetIsInitialized(true);
}

// The pointer leads into Values, so it must not be kept across a change of them. Values that are
// absent or not an object count as having no keys.
const nlohmann::json* DictionaryRemoteConfigProvider::Find(const std::string& key) const {
  if (!Values || !Values->is_object()) return nullptr;
  auto it = Values->find(key);
  return it == Values->end() ? nullptr : &*it;
}

bool DictionaryRemoteConfigProvider::TryGetBool(const std::string& key, bool& value) {
  value = false;
  const auto* v = Find(key);
  if (!v) return false;
  try {
    // A stored null counts as present: the read succeeds with false, and the waterfall asks no
    // further layer.
    if (v->is_null()) return true;
    if (v->is_boolean()) {
      value = v->get<bool>();
    } else if (v->is_number()) {
      value = v->get<double>() != 0;
    } else if (v->is_string()) {
      // Case and outer spaces are ignored, so " TRUE " is true. Words such as "yes" or the text
      // "1" fail here, although the remote layer accepts them.
      std::string t = Lower(Trim(v->get<std::string>()));
      if (t != "true" && t != "false")
        throw std::invalid_argument("'" + v->get<std::string>() + "' is not a boolean");
      value = t == "true";
    } else {
      throw std::invalid_argument("the value of '" + key + "' is not a boolean");
    }
    return true;
  } catch (const std::exception& e) {
    LogConversion(e);
    value = false;
    return false;
  }
}

// Converts each JSON kind in its own branch and throws on what does not fit; the catch turns that
// into a logged false with value 0.
bool DictionaryRemoteConfigProvider::TryGetInt(const std::string& key, int32_t& value) {
  value = 0;
  const auto* v = Find(key);
  if (!v) return false;
  try {
    if (v->is_null()) return true;
    if (v->is_boolean()) {
      // The unsigned test must come before the integer one, because nlohmann's is_number_integer
      // is true for unsigned numbers as well and a very large one would turn negative as int64_t.
      value = v->get<bool>() ? 1 : 0;
    } else if (v->is_number_unsigned()) {
      uint64_t u = v->get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        throw std::overflow_error("the value of '" + key + "' does not fit in 32 bits");
      value = static_cast<int32_t>(u);
    } else if (v->is_number_integer()) {
      value = Narrow(v->get<int64_t>(), v->dump());
    } else if (v->is_number_float()) {
      double r = std::nearbyint(v->get<double>());  // halves go to the even neighbour
      // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4. The negated test also
      // catches NaN, for which both comparisons are false; casting it would be undefined.
      if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        throw std::overflow_error("the value of '" + key + "' does not fit in 32 bits");
      value = static_cast<int32_t>(r);
    } else if (v->is_string()) {
      // Parsed in 64 bits first, so "3000000000" is a valid integer that then fails in Narrow.
      value = Narrow(ParseInt64(v->get<std::string>()), v->get<std::string>());
    } else {
      throw std::invalid_argument("the value of '" + key + "' is not an integer");
    }
    return true;
  } catch (const std::exception& e) {
    LogConversion(e);
    value = 0;
    return false;
  }
}

// Takes the same kinds as TryGetInt, with the number read as a double and then narrowed, so digits
// beyond float precision are lost.
bool DictionaryRemoteConfigProvider::TryGetFloat(const std::string& key, float& value) {
  value = 0;
  const auto* v = Find(key);
  if (!v) return false;
  try {
    if (v->is_null()) return true;
    if (v->is_boolean()) {
      value = v->get<bool>() ? 1.f : 0.f;
    } else if (v->is_number()) {
      value = static_cast<float>(v->get<double>());
    } else if (v->is_string()) {
      value = static_cast<float>(ParseDouble(v->get<std::string>()));
    } else {
      throw std::invalid_argument("the value of '" + key + "' is not a number");
    }
    return true;
  } catch (const std::exception& e) {
    LogConversion(e);
    value = 0;
    return false;
  }
}

// Succeeds for every key that is present, since each kind has a text form: a null gives empty
// text, true gives "True", and numbers, arrays and objects give their JSON text.
bool DictionaryRemoteConfigProvider::TryGetString(const std::string& key, std::string& value) {
  value.clear();
  const auto* v = Find(key);
  if (!v) return false;
  if (v->is_null()) return true;
  if (v->is_string()) {
    value = v->get<std::string>();
  } else if (v->is_boolean()) {
    value = v->get<bool>() ? "True" : "False";
  } else {
    value = v->dump();
  }
  return true;
}

bool DictionaryRemoteConfigProvider::TryGetStringList(const std::string& key,
                                                      std::vector<std::string>& value,
                                                      const std::string& separators, SplitOptions) {
  value.clear();
  const auto* v = Find(key);
  if (!v) return false;
  if (v->is_null()) return true;
  // Text is split with empty entries dropped; the options argument has no effect in this layer.
  if (v->is_string()) {
    auto list = ListParser::ParseStringList(v->get<std::string>(), separators,
                                            SplitOptions::RemoveEmptyEntries);
    if (list) value = std::move(*list);
    return true;
  }
  if (v->is_array()) {
    // The conversion throws when an element is not a string. The value is then cleared and the
    // read fails without a log entry.
    try {
      value = v->get<std::vector<std::string>>();
      return true;
    } catch (const std::exception&) {
      value.clear();
    }
  }
  return false;
}

bool DictionaryRemoteConfigProvider::TryGetJson(const std::string& key, nlohmann::json& value) {
  value = nullptr;
  const auto* v = Find(key);
  if (!v) return false;
  // Text is parsed as JSON, so an object may be stored either directly or in its written form.
  if (v->is_string()) {
    auto json = platform::ParseJson(v->get<std::string>());
    if (!json) {
      LogConversion(std::invalid_argument("the value of '" + key + "' is not JSON"));
      return false;
    }
    value = std::move(*json);
    return true;
  }
  // Null, numbers and booleans fall through to false, unlike in the scalar reads, so the next
  // layer is asked.
  if (v->is_object() || v->is_array()) {
    value = *v;
    return true;
  }
  return false;
}

// --- Remote layer ---

FirebaseRemoteConfigProvider::FirebaseRemoteConfigProvider() {
  Begin();
}

// Start-up waits for the platform services' dependency check; where they are missing the check
// has already ended and the start goes on at once. Then the service, the values it fetched in an
// earlier run made active, the pre-fetch hooks, a fetch of values older than the cache age, and
// their activation. Every end, quitting included, marks the layer initialized, so the manager is
// ready whether the remote values came or not.
void FirebaseRemoteConfigProvider::Begin() {
  // Watched, not kept: a layer dropped before the check ends has nothing left to start.
  FirebaseInitializer::Instance().RunOnChecked({this, [this] { StartService(); }});
}

// True tells the caller to stop. Marking the layer initialized here keeps those who wait for it
// from waiting through the shutdown.
bool FirebaseRemoteConfigProvider::StopWhenQuitting() {
  if (!ApplicationUtils::IsQuitting()) return false;
  SetIsInitialized(true);
  return true;
}

void FirebaseRemoteConfigProvider::StartService() {
  if (StopWhenQuitting()) return;
  // The callbacks hold this reference, so the layer lives until the service has answered.
  Ptr<FirebaseRemoteConfigProvider> self(this);
  platform::Installed<platform::RemoteConfig>::Get().Start([self](bool started) {
    if (!started) {
      // Unavailable here: reads fall through to the other layers, and start-up is over.
      Log::Info("Remote configuration is not available; the local defaults apply.");
      self->SetIsInitialized(true);
      return;
    }
    // Opens FetchAndActivate and SetCustomSignalsAsync. It is set before the hooks run, so a hook
    // that sends custom signals is not turned away.
    self->started_ = true;
    // What it answers does not matter: nothing is read before the first caching below.
    platform::Installed<platform::RemoteConfig>::Get().Activate(
        [](const platform::RemoteConfig::FetchResult&) {});
    // Tested again after each step that may take time, because quitting can begin in between.
    if (self->StopWhenQuitting()) return;
    // The fetch begins only when each hook has answered, failed or run out of time.
    RemoteConfigManager::RunPreFetchHooksAsync([self] { self->FetchAtStart(); });
  });
}

void FirebaseRemoteConfigProvider::FetchAtStart() {
  if (StopWhenQuitting()) return;
  Ptr<FirebaseRemoteConfigProvider> self(this);
  platform::Installed<platform::RemoteConfig>::Get().Fetch(
      RemoteConfigManager::DefaultCacheExpirationTime.count(),
      [self](const platform::RemoteConfig::FetchResult& result) {
        // A failed fetch ends the start without caching, so this layer has no values until a later
        // FetchAndActivate succeeds.
        if (!result.Succeeded()) {
          self->EndStartUp(RemoteConfigInitializationStep::Fetch, result.error, result.errorCode);
          return;
        }
        if (self->StopWhenQuitting()) return;
        platform::Installed<platform::RemoteConfig>::Get().Activate(
            [self](const platform::RemoteConfig::FetchResult& activated) {
              if (self->StopWhenQuitting()) return;
              if (activated.Succeeded()) {
                // Caching comes before EndStartUp, so whoever waits for initialization finds the
                // values in place.
                self->CacheValues();
                self->ListenForUpdates();
              }
              // Reached after success and failure alike; EndStartUp logs only when there is an
              // error text or a code.
              self->EndStartUp(RemoteConfigInitializationStep::Activate, activated.error,
                               activated.errorCode);
            });
      });
}

void FirebaseRemoteConfigProvider::EndStartUp(RemoteConfigInitializationStep step,
                                              const std::string& error,
                                              std::optional<int32_t> serviceErrorCode) {
  // As an exception, so that crash reporting collects it.
  if (!error.empty() || serviceErrorCode)
    Log::Exception(RemoteConfigInitializationException(step, error, serviceErrorCode));
  // Done even after an error, otherwise the waterfall and the manager would never become ready.
  SetIsInitialized(true);
}

void FirebaseRemoteConfigProvider::ListenForUpdates() {
  Ptr<FirebaseRemoteConfigProvider> self(this);
  platform::Installed<platform::RemoteConfig>::Get().ListenForUpdates(
      [self](std::vector<std::string> keys, std::string error) {
        // Without a handler the notice is dropped; the cached values are not changed by it either
        // way.
        if (!self->OnConfigUpdate) return;
        RemoteConfigUpdate update;
        // An update carries either the changed keys or an error, never both.
        if (error.empty())
          update.UpdatedKeys = std::move(keys);
        else
          update.Error = std::make_exception_ptr(std::runtime_error(error));
        self->OnConfigUpdate(update);
      });
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // No owner to keep: a dispatcher that kept itself alive through its own event would never
  // be freed.
  dispatcher->OnQuit += [] { platform::Installed<platform::RemoteConfig>::Get().StopListening(); };
}

void FirebaseRemoteConfigProvider::SetupConfigActivatedForwarding(ActivatedHandler handler) {
  OnActivated += std::move(handler);
  // Lets the manager see that its forwarding is in place. Hooking it twice would fire the
  // manager's handlers twice for one activation.
  forwardingHooked_ = true;
}

// ---- Pre-fetch hooks ----

namespace {

std::mutex& HooksMutex() {
  // A local static is built on first use, so hooks can be registered during static initialization
  // of other units.
  static std::mutex mutex;
  return mutex;
}
// Callers must hold HooksMutex while they touch the list.
std::vector<RemoteConfigManager::PreFetchHook>& Hooks() {
  static std::vector<RemoteConfigManager::PreFetchHook> hooks;
  return hooks;
}

// One pass of the hooks: which have finished, and whom to tell at the end.
struct HookPass {
  // One flag per hook, by its index in the pass's copy of the list.
  std::vector<bool> finished;
  // Taken out with std::exchange before it is called, so the continuation runs at most once.
  std::function<void()> done;
  // Also true for a pass without hooks.
  bool AllFinished() const {
    return std::all_of(finished.begin(), finished.end(), [](bool f) { return f; });
  }
};

// Looks at the flags once a frame until all are set or the deadline passes. It runs on unscaled
// time, so a game paused with time scale 0 still reaches the deadline. The pass is shared by value
// because the routine outlives the function that started it.
Routine AwaitHooks(std::shared_ptr<HookPass> pass, double deadline) {
  while (!pass->AllFinished() && Time::unscaledTime() < deadline) co_await NextFrame{};
  // After a normal end this loop finds nothing; after a timeout it warns once for each hook still
  // open.
  for (size_t i = 0; i < pass->finished.size(); ++i) {
    if (pass->finished[i]) continue;
    pass->finished[i] = true;  // a late answer is not waited for again
    Log::Warning("[RemoteConfig] Pre-fetch hook timed out; continuing without it.");
  }
  if (auto done = std::exchange(pass->done, nullptr)) done();
}

}  // namespace

// The message joins the parts that exist: step Fetch with the error "no network" and code 7 gives
// "Failed to initialize: step 'Fetch'; no network; Firebase error code: 7".
RemoteConfigInitializationException::RemoteConfigInitializationException(
    RemoteConfigInitializationStep step, const std::string& error,
    std::optional<int32_t> serviceErrorCode)
    : std::runtime_error(Format("Failed to initialize: step '{0}'",
                                [step] {
                                  switch (step) {
                                    case RemoteConfigInitializationStep::FirstActivate:
                                      return "FirstActivate";
                                    case RemoteConfigInitializationStep::Fetch:
                                      return "Fetch";
                                    case RemoteConfigInitializationStep::Activate:
                                      return "Activate";
                                    case RemoteConfigInitializationStep::CacheAllValues:
                                      return "CacheAllValues";
                                  }
                                  return "Unknown";
                                }()) +
                         (error.empty() ? std::string() : "; " + error) +
                         (serviceErrorCode ? Format("; Firebase error code: {0}", *serviceErrorCode)
                                           : std::string())),
      step_(step) {}

void RemoteConfigManager::RegisterPreFetchHook(PreFetchHook hook) {
  // An empty hook could not be called during a pass, so it is not stored.
  if (!hook) return;
  std::lock_guard lock(HooksMutex());
  Hooks().push_back(std::move(hook));
}

void RemoteConfigManager::ClearPreFetchHooksForTests() {
  std::lock_guard lock(HooksMutex());
  Hooks().clear();
}

// Calls the hooks one after another and continues with done at once if all have answered,
// otherwise from a routine that waits for the rest.
void RemoteConfigManager::RunPreFetchHooksAsync(std::function<void()> done) {
  std::vector<PreFetchHook> hooks;
  {
    // The list is copied under the lock and the hooks run outside it, so a hook may register
    // another without a deadlock. The new one waits for the next pass.
    std::lock_guard lock(HooksMutex());
    hooks = Hooks();
  }
  auto pass = std::make_shared<HookPass>();
  // All flags must exist before the first call, because a hook may answer while it is still being
  // called.
  pass->finished.assign(hooks.size(), false);
  pass->done = std::move(done);
  for (size_t i = 0; i < hooks.size(); ++i) {
    try {
      // The answer holds the pass itself, so one that comes after the timeout still writes to live
      // memory.
      hooks[i]([pass, i] { pass->finished[i] = true; });
    } catch (const std::exception& e) {
      Log::Error(Format("[RemoteConfig] Pre-fetch hook failed: {0}", e.what()));
      // A hook that throws counts as finished, so it neither blocks the others nor uses up the
      // timeout.
      pass->finished[i] = true;
    }
  }
  // Skips the routine, and with it any delay, when there are no hooks or none left open.
  if (pass->AllFinished()) {
    if (auto d = std::exchange(pass->done, nullptr)) d();
    return;
  }
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // The deadline is one for the whole pass, not one per hook. If the routine cannot be started,
  // the fetch goes on without the missing answers.
  if (!dispatcher->StartCoroutine(
          AwaitHooks(pass, Time::unscaledTime() + PreFetchHookTimeoutSeconds))) {
    if (auto d = std::exchange(pass->done, nullptr)) d();  // no frames to wait on
  }
}

// Replaces the whole cached map, so keys removed at the service disappear here too, and then tells
// the listeners. They receive the new map, already readable through this layer.
void FirebaseRemoteConfigProvider::CacheValues() {
  RemoteValues = platform::Installed<platform::RemoteConfig>::Get().Values();
  OnActivated.Fire(*RemoteValues);
}

void FirebaseRemoteConfigProvider::FetchAndActivate(Callback<bool> done) {
  // A service that has not started has nothing to fetch, which counts as success.
  if (!started_) {
    done.Fire(true);
    return;
  }
  Ptr<FirebaseRemoteConfigProvider> self(this);
  // The cache age is 0 here, where the start passes DefaultCacheExpirationTime, so fetched values
  // do not count as fresh however recent they are.
  platform::Installed<platform::RemoteConfig>::Get().FetchAndActivate(
      0, [self, done](const platform::RemoteConfig::FetchResult& result) {
        // On failure the values cached earlier stay in use.
        if (result.Succeeded()) self->CacheValues();
        done.Fire(result.Succeeded());
      });
}

Ptr<Task<bool>> FirebaseRemoteConfigProvider::SetCustomSignalsAsync(
    const nlohmann::ordered_json& signals) {
  // Where the service never started there is nobody to pass the signals to; that is no fault.
  if (!started_) return Task<bool>::FromResult(false);
  return CustomSignalsBridge::SetCustomSignalsAsync(CustomSignalsSerializer::Serialize(signals));
}

// The other scalar reads of this layer go through this one, since the service delivers text.
// Before the first caching every key is missing.
bool FirebaseRemoteConfigProvider::TryGetString(const std::string& key, std::string& value) {
  value.clear();
  if (!RemoteValues) return false;
  auto it = RemoteValues->find(key);
  if (it == RemoteValues->end()) return false;
  value = it->second;
  return true;
}

bool FirebaseRemoteConfigProvider::TryGetBool(const std::string& key, bool& value) {
  value = false;
  std::string text;
  if (!TryGetString(key, text)) return false;
  // Static, so the patterns are compiled once and not at each read.
  static const std::regex kTrue("^(1|true|t|yes|y|on)$", std::regex::icase);
  // The empty alternative at the end makes empty text count as false. Text outside both lists,
  // such as "2", fails, so the next layer is asked.
  static const std::regex kFalse("^(0|false|f|no|n|off|)$", std::regex::icase);
  if (std::regex_match(text, kTrue)) {
    value = true;
    return true;
  }
  if (std::regex_match(text, kFalse)) return true;
  LogConversion(std::invalid_argument("'" + text + "' is not a boolean"));
  return false;
}

// Shared by the number reads: the parser throws on bad text, and here that becomes a log entry, a
// value of 0 and false.
template <class T, class Parse>
bool FirebaseRemoteConfigProvider::TryGetParsed(const std::string& key, T& value, Parse parse) {
  value = 0;
  std::string text;
  if (!TryGetString(key, text)) return false;
  try {
    value = parse(text);
    return true;
  } catch (const std::exception& e) {
    LogConversion(e);
    value = 0;
    return false;
  }
}

bool FirebaseRemoteConfigProvider::TryGetLong(const std::string& key, int64_t& value) {
  return TryGetParsed(key, value, ParseInt64);
}

bool FirebaseRemoteConfigProvider::TryGetDouble(const std::string& key, double& value) {
  return TryGetParsed(key, value, ParseDouble);
}

// Reads 64 bits first, so "3000000000" parses and is then refused for its size.
bool FirebaseRemoteConfigProvider::TryGetInt(const std::string& key, int32_t& value) {
  value = 0;
  int64_t wide = 0;
  if (!TryGetLong(key, wide)) return false;
  // Beyond 32 bits the value fails to convert, so that the next layer answers.
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    LogConversion(std::overflow_error("'" + std::to_string(wide) + "' does not fit in 32 bits"));
    return false;
  }
  value = static_cast<int32_t>(wide);
  return true;
}

bool FirebaseRemoteConfigProvider::TryGetFloat(const std::string& key, float& value) {
  value = 0;
  double wide = 0;
  if (!TryGetDouble(key, wide)) return false;
  // Narrowing may round the value; no range check is made as in TryGetInt.
  value = static_cast<float>(wide);
  return true;
}

// --- Waterfall ---

WaterfallRemoteConfigProvider::WaterfallRemoteConfigProvider(
    std::vector<Ptr<IRemoteConfigProvider>> layers)
    : layers_(std::move(layers)) {
  // Each layer reports back when it is ready, in whatever order they finish.
  for (auto& layer : layers_)
    IInitializableExtensions::RunOnInitialized(*layer, {this, [this] { CheckInitialized(); }});
  // Needed for an empty list, where no layer would ever report.
  CheckInitialized();
}

// Runs at each layer's report and acts on the last one; the first test keeps the mark from being
// set twice.
void WaterfallRemoteConfigProvider::CheckInitialized() {
  if (IsInitialized()) return;
  for (auto& layer : layers_)
    if (!layer->IsInitialized()) return;
  SetIsInitialized(true);
}

// The order of the layers is their priority. If the overrides lack a key, the remote text "abc"
// fails as an integer and the default is 5, TryGetInt gives 5. The final assignment leaves the
// type's empty value when no layer answers.
#define WATERFALL_READ(Method, Type, Empty)                                         \
  bool WaterfallRemoteConfigProvider::Method(const std::string& key, Type& value) { \
    for (auto& layer : layers_)                                                     \
      if (layer->Method(key, value)) return true;                                   \
    value = Empty;                                                                  \
    return false;                                                                   \
  }
WATERFALL_READ(TryGetBool, bool, false)
WATERFALL_READ(TryGetInt, int32_t, 0)
WATERFALL_READ(TryGetFloat, float, 0.f)
WATERFALL_READ(TryGetString, std::string, std::string())
WATERFALL_READ(TryGetJson, nlohmann::json, nullptr)
#undef WATERFALL_READ

bool WaterfallRemoteConfigProvider::TryReadJson(
    const std::string& key, const std::function<bool(const nlohmann::json&)>& read) {
  // The reader may run more than once, for each layer whose value it rejects, so it should change
  // nothing before it accepts.
  for (auto& layer : layers_)
    if (layer->TryReadJson(key, read)) return true;
  return false;
}

bool WaterfallRemoteConfigProvider::TryGetStringList(const std::string& key,
                                                     std::vector<std::string>& value,
                                                     const std::string& separators,
                                                     SplitOptions options) {
  // A layer that has the key with an empty list still ends the search.
  for (auto& layer : layers_)
    if (layer->TryGetStringList(key, value, separators, options)) return true;
  value.clear();
  return false;
}

void WaterfallRemoteConfigProvider::FetchAndActivate(Callback<bool> done) {
  // Shared by the answers of all layers, which may come at once or much later.
  struct Pending {
    size_t left;
    bool ok = true;
  };
  // The count is complete before the first layer is asked, so a layer that answers at once cannot
  // end the wait early.
  auto pending = std::make_shared<Pending>(Pending{layers_.size()});
  if (layers_.empty()) {
    done.Fire(true);
    return;
  }
  for (auto& layer : layers_)
    layer->FetchAndActivate(Callback<bool>::Handler(this, [pending, done](bool ok) {
      // One failure makes the whole result false, but the other layers are still waited for: with
      // answers true, false, true, done fires once, with false.
      pending->ok = pending->ok && ok;
      if (--pending->left == 0) done.Fire(pending->ok);
    }));
}

// --- Manager ---

RemoteConfigManager::RemoteConfigManager()
    : RemoteConfigManager(
          New<WaterfallRemoteConfigProvider>(std::vector<Ptr<IRemoteConfigProvider>>{
              New<OverrideRemoteConfigProvider>(), New<FirebaseRemoteConfigProvider>(),
              New<DictionaryRemoteConfigProvider>()})) {}

// Takes ready-made layers; the manager becomes initialized together with them.
RemoteConfigManager::RemoteConfigManager(Ptr<WaterfallRemoteConfigProvider> providers)
    : Providers(std::move(providers)) {
  IInitializableExtensions::RunOnInitialized(*Providers,
                                             {this, [this] { SetIsInitialized(true); }});
}

void RemoteConfigManager::PostConstruct() {}

// Searches from the lowest priority upwards. The overrides layer is a dictionary as well and must
// be excluded, or defaults could be written where they would beat the remote values. Null when
// there is no such layer.
Ptr<DictionaryRemoteConfigProvider> RemoteConfigManager::Defaults() const {
  const auto& layers = Providers->RegisteredProviders();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    auto* d = dynamic_cast<DictionaryRemoteConfigProvider*>(it->get());
    if (d && !dynamic_cast<OverrideRemoteConfigProvider*>(d))
      return Ptr<DictionaryRemoteConfigProvider>(d);
  }
  return nullptr;
}

const std::optional<nlohmann::json>& RemoteConfigManager::DefaultValues() const {
  // The function returns a reference, so the empty answer needs an object that outlives the call.
  static const std::optional<nlohmann::json> kNone;
  auto d = Defaults();
  return d ? d->Values : kNone;
}

void RemoteConfigManager::SetDefaultValues(std::optional<nlohmann::json> values) {
  // Replaces all defaults, those added by others included; AddDefaultValues merges instead.
  if (auto d = Defaults()) d->Values = std::move(values);
}

// Merges key by key, so several callers can add their own: {a: 1} with {a: 2, b: 3} becomes {a: 2,
// b: 3}. Without a defaults layer the values are dropped.
void RemoteConfigManager::AddDefaultValues(const nlohmann::json& values) {
  auto d = Defaults();
  if (!d) return;
  if (!d->Values || !d->Values->is_object()) d->Values = nlohmann::json::object();
  for (auto& [k, v] : values.items()) (*d->Values)[k] = v;
}

bool RemoteConfigManager::TryGetBool(const std::string& key, bool& value) {
  return Providers->TryGetBool(key, value);
}
bool RemoteConfigManager::TryGetInt(const std::string& key, int32_t& value) {
  return Providers->TryGetInt(key, value);
}
bool RemoteConfigManager::TryGetFloat(const std::string& key, float& value) {
  return Providers->TryGetFloat(key, value);
}
bool RemoteConfigManager::TryGetString(const std::string& key, std::string& value) {
  return Providers->TryGetString(key, value);
}
bool RemoteConfigManager::TryGetStringList(const std::string& key, std::vector<std::string>& value,
                                           const std::string& separators, SplitOptions options) {
  return Providers->TryGetStringList(key, value, separators, options);
}
bool RemoteConfigManager::TryGetJson(const std::string& key, nlohmann::json& value) {
  return Providers->TryGetJson(key, value);
}
bool RemoteConfigManager::TryReadJson(const std::string& key,
                                      const std::function<bool(const nlohmann::json&)>& read) {
  return Providers->TryReadJson(key, read);
}
void RemoteConfigManager::FetchAndActivate(Callback<bool> done) {
  Providers->FetchAndActivate(std::move(done));
}

// Only the first remote layer gets the signals; without one the task is already finished with
// false.
Ptr<Task<bool>> RemoteConfigManager::SetCustomSignalsAsync(const nlohmann::ordered_json& signals) {
  for (auto& layer : Providers->RegisteredProviders())
    if (auto* cloud = dynamic_cast<FirebaseRemoteConfigProvider*>(layer.get()))
      return cloud->SetCustomSignalsAsync(signals);
  return Task<bool>::FromResult(false);
}

// Missing or unreadable settings do not stop the start; the manager is then created when something
// else resolves it.
void RemoteConfigManager::RuntimeInitialize() {
  Ptr<RemoteConfigSettings> settings;
  try {
    settings = Resources::Load<RemoteConfigSettings>("RemoteConfigSettings");
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  // Resolved for the effect alone: building the manager is what begins the remote layer's start.
  if (settings && settings->InitializeOnLoad) DependencyInjector::Resolve<RemoteConfigManager>();
}

// The first call connects the remote layer to Raise, later ones only add to the manager's own
// list. The handler is kept even where there is no remote layer, but then nothing fires it.
void RemoteConfigManager::AddOnConfigActivated(
    Callback<const std::map<std::string, std::string>&>::Handler handler) {
  for (auto& layer : Providers->RegisteredProviders()) {
    if (auto* cloud = dynamic_cast<FirebaseRemoteConfigProvider*>(layer.get())) {
      if (!cloud->ConfigActivatedForwardingHooked())
        cloud->SetupConfigActivatedForwarding({this, &RemoteConfigManager::Raise});
      break;
    }
  }
  onConfigActivated_ += std::move(handler);
}

void RemoteConfigManager::RemoveOnConfigActivated(
    const Callback<const std::map<std::string, std::string>&>::Handler& handler) {
  // The link from the remote layer to Raise stays in place, ready for handlers added later.
  onConfigActivated_ -= handler;
}

void RemoteConfigManager::Raise(const std::map<std::string, std::string>& values) {
  onConfigActivated_.Fire(values);
}

REFLECT(DictionaryRemoteConfigProvider, Object);
REFLECT(RemoteConfigSettings, Object, FIELD(InitializeOnLoad));
REFLECT(OverrideRemoteConfigProvider, DictionaryRemoteConfigProvider);

// Without a hold the layer is initialized at once and delays nobody.
OverrideRemoteConfigProvider::OverrideRemoteConfigProvider()
    : OverrideRemoteConfigProvider(std::nullopt) {}

// With a timeout the layer starts uninitialized and so holds back the waterfall and the manager
// until Release or the timeout. A timeout of 5 is 5000 ms.
OverrideRemoteConfigProvider::OverrideRemoteConfigProvider(std::optional<double> holdTimeoutSeconds)
    : DictionaryRemoteConfigProvider(!holdTimeoutSeconds) {
  Values = nlohmann::json::object();
  if (!holdTimeoutSeconds) return;
  const double ms = *holdTimeoutSeconds * 1000.0;
  // Written as a negation so that NaN is refused along with zero and negative numbers.
  if (!(ms > 0) || ms > 2147483647.0)
    throw std::out_of_range(
        "holdTimeout: The hold timeout must be positive and at most int.MaxValue milliseconds.");
  // State and start time must be set before the routine runs, because Release acts only on a held
  // layer.
  state_ = OverridesHoldState::Held;
  heldSince_ = std::chrono::steady_clock::now();
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  dispatcher->StartCoroutine(TimeOut(*holdTimeoutSeconds));
}

OverridesHoldState OverrideRemoteConfigProvider::HoldState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

// Still counting while held; afterwards it returns the length that Release recorded.
double OverrideRemoteConfigProvider::HeldDuration() const {
  std::lock_guard lock(mutex_);
  if (state_ != OverridesHoldState::Held) return heldFor_;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - heldSince_).count();
}

// The first call decides the final state. Later ones, including a timeout after a normal release,
// change nothing and return false.
bool OverrideRemoteConfigProvider::Release(OverridesHoldState finalState) {
  {
    std::lock_guard lock(mutex_);
    if (state_ != OverridesHoldState::Held) return false;
    heldFor_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - heldSince_).count();
    state_ = finalState;
  }
  // Done outside the lock, because the handlers it runs may ask for HoldState or HeldDuration,
  // which take the same mutex.
  SetIsInitialized(true);
  return true;
}

Routine OverrideRemoteConfigProvider::TimeOut(double seconds) {
  Ptr<OverrideRemoteConfigProvider> self(this);  // the hold outlives nothing it needs
  // Waits in real time, so a paused game does not prolong the hold.
  co_await RealSeconds{seconds};
  // False when the hold was released in time, and then no warning is written.
  if (self->Release(OverridesHoldState::TimedOut))
    Log::Warning(
        Format("[RemoteConfig] Overrides hold timed out after {0:0.##} s (held for {1:0.00} s); "
               "initializing without remote_config_ready.",
               seconds, self->HeldDuration()));
}
REFLECT(FirebaseRemoteConfigProvider, Object);
REFLECT(WaterfallRemoteConfigProvider, Object);
REFLECT(RemoteConfigManager, Object);
SERVICE(RemoteConfigManager)
