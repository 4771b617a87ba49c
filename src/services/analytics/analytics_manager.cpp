/*
 * Passes each analytics report through a consent gate, sends it to the registered loggers one by
 * one, then counts its name in a combo tracker, whose finished combos are logged as events in
 * their turn. Game statistics take a separate path: only mapped events, game progress and explicit
 * statistics events reach that logger. PostConstruct builds the loggers, applies the local
 * settings and loads the saved counts. Remote configuration may later replace the combo rules, the
 * statistics map and the attribution settings. Counting needs the manager to be initialized, which
 * happens only after the saved counts are read. Dispose cancels what still waits.
 */
#include "services/analytics/analytics_manager.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "platform/data_folders.h"
#include "platform/thread_pool.h"
#include "services/analytics/analytics_consent.h"
#include "services/analytics/analytics_loggers.h"
#include "services/analytics/analytics_session.h"
#include "services/analytics/user_ids.h"
#include "services/remote_config_manager.h"

namespace {
// True when the report was held back because the player has not answered the consent question
// yet; `replay` makes it again once the answer allows it.
template <class F>
bool HeldForConsent(AnalyticsManager* self, F replay) {
  // The caller must return when this answers true: the replay makes the whole report again, so
  // carrying on would make it twice.
  if (AnalyticsConsent::Allowed()) {
    AnalyticsConsent::Release();  // what was held goes out first, in its order
    return false;
  }
  // The held call may outlive the manager, so it keeps a weak reference and does nothing when the
  // manager is gone by then.
  Ref<AnalyticsManager> ref(self);
  AnalyticsConsent::RunOrHold([ref, replay] {
    if (AnalyticsManager* manager = ref.get()) replay(*manager);
  });
  return true;
}
}  // namespace

AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::AddLogger(Ptr<IAnalyticsLogger> logger) {
  // A null logger is ignored, but a duplicate is not: a logger added twice gets each call twice.
  // Loggers are called in the order they were added.
  if (logger) loggers_.push_back(std::move(logger));
}

void AnalyticsManager::RemoveLogger(const Ptr<IAnalyticsLogger>& logger) {
  // Removes every entry equal to `logger`, so one call also undoes a double registration; an
  // unknown logger changes nothing.
  std::erase(loggers_, logger);
}

void AnalyticsManager::LogEvent(const std::string& name, const nlohmann::json& attributes) {
  // The lambda copies the name and attributes, because the caller's references may be gone by the
  // time the player answers.
  if (HeldForConsent(this,
                     [name, attributes](AnalyticsManager& m) { m.LogEvent(name, attributes); }))
    return;
  auto loggers = loggers_;  // a logger may add or remove loggers
  for (auto& logger : loggers) {
    // The try sits inside the loop so that one logger's exception is logged and the loggers after
    // it still get the event.
    try {
      logger->LogEvent(name, attributes);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  // Counting comes after the loggers, so the event of a combo finished here follows the event that
  // finished it.
  TrackEventCombo(name);
  TrackGameStat(name, attributes);
}

// Forwards an event only when its name is in the map, and under the mapped name: with {"a": "b"},
// LogEvent("a") reaches the statistics logger as "b" with the same parameters, and "c" is not
// sent. Combo events come through here too, because they are made with LogEvent.
void AnalyticsManager::TrackGameStat(const std::string& name, const nlohmann::json& parameters) {
  if (!gameStats_ || !gameStatsEventMap_) return;
  auto it = gameStatsEventMap_->find(name);
  if (it == gameStatsEventMap_->end()) return;
  try {
    gameStats_->LogEvent(it->second, parameters);
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

void AnalyticsManager::SetGameStatsEvents(
    std::optional<std::map<std::string, std::string>> events) {
  // Replaces the whole map rather than merging into it; an empty optional turns the forwarding
  // off.
  gameStatsEventMap_ = std::move(events);
}

namespace {
// The parameters as the hook's handlers leave them; a handler that throws is logged.
nlohmann::json Filled(const Event<nlohmann::json&>& hook, const nlohmann::json& parameters) {
  // Works on a copy, so handlers never change the caller's parameters, and turns null into an
  // empty object so that they have a map to add keys to. If a handler throws, what was written
  // before it stays and the report still goes out.
  nlohmann::json filled = parameters.is_null() ? nlohmann::json::object() : parameters;
  try {
    hook.Fire(filled);
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  return filled;
}
}  // namespace

void AnalyticsManager::LogAdImpression(const AdImpressionData& impression) {
  if (HeldForConsent(this, [impression](AnalyticsManager& m) { m.LogAdImpression(impression); }))
    return;
  // With handlers present the impression needs a parameter map for them to fill, so it is handed
  // to the form with parameters. That form also counts it, hence the return: falling through would
  // log and count the impression twice.
  if (FillAdImpressionEventParameters.HandlerCount() > 0) {
    LogAdImpression(impression, nlohmann::json::object());
    return;
  }
  ForEachLogger([&](IAnalyticsLogger& logger) { logger.LogAdImpression(impression); });
  CountImpression(impression);
}

void AnalyticsManager::LogAdImpression(const AdImpressionData& impression,
                                       const nlohmann::json& parameters) {
  if (HeldForConsent(this, [impression, parameters](AnalyticsManager& m) {
        m.LogAdImpression(impression, parameters);
      }))
    return;
  // Without handlers the parameters go on exactly as given, null included; with handlers the
  // loggers get an object in place of null.
  const nlohmann::json filled = FillAdImpressionEventParameters.HandlerCount() > 0
                                    ? Filled(FillAdImpressionEventParameters, parameters)
                                    : parameters;
  ForEachLogger([&](IAnalyticsLogger& logger) { logger.LogAdImpression(impression, filled); });
  CountImpression(impression);
}

void AnalyticsManager::CountImpression(const AdImpressionData& impression) {
  // The revenue is a total, so it is set rather than added. It is set before the count because
  // TrackEventCombo looks for finished combos right away, and those should see the value that came
  // with this impression.
  if (impression.LifetimeRevenue)
    ComboTracker().SetPropertyValue(EventComboTracker::TrackedProperty::LifetimeRevenue,
                                    *impression.LifetimeRevenue);
  TrackEventCombo(AdImpressionEventName);
}

void AnalyticsManager::LogGameProgress(const nlohmann::ordered_json& progress,
                                       nlohmann::ordered_json* parameters) {
  if (!gameStats_) return;
  nlohmann::ordered_json own = nlohmann::ordered_json::object();
  nlohmann::ordered_json& map = parameters ? *parameters : own;
  // Writes into the caller's map when one is given, replacing any earlier progress entry, and does
  // so even if the report is then held. Without a statistics logger the map is left untouched.
  map[GameProgressPropertyName] = progress;
  // Capturing `map` copies the object it refers to, so a held report keeps the progress of this
  // moment. The replay calls the statistics logger directly because the map is already filled, and
  // checks for it again because SetGameStatsLogger may have removed it meanwhile.
  if (HeldForConsent(this, [map](AnalyticsManager& m) {
        if (m.gameStats_) m.gameStats_->LogGameStatsEvent(GameProgressEventName, map);
      }))
    return;
  try {
    gameStats_->LogGameStatsEvent(GameProgressEventName, map);
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

void AnalyticsManager::LogGameStatsEvent(const std::string& name,
                                         const nlohmann::ordered_json& properties) {
  if (HeldForConsent(
          this, [name, properties](AnalyticsManager& m) { m.LogGameStatsEvent(name, properties); }))
    return;
  // Only the statistics logger: the other loggers, the remote map and the combos never see it.
  if (gameStats_) {
    try {
      gameStats_->LogGameStatsEvent(name, properties);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

template <class F>
void AnalyticsManager::ForEachLogger(F&& call) {
  auto loggers = loggers_;  // a logger may add or remove loggers
  for (auto& logger : loggers) {
    try {
      call(*logger);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

void AnalyticsManager::LogInAppPurchase(const StoreProduct& product,
                                        const nlohmann::json& parameters, bool restore) {
  if (HeldForConsent(this, [product, parameters, restore](AnalyticsManager& m) {
        m.LogInAppPurchase(product, parameters, restore);
      }))
    return;
  const nlohmann::json filled = FillInAppPurchaseEventParameters.HandlerCount() > 0
                                    ? Filled(FillInAppPurchaseEventParameters, parameters)
                                    : parameters;
  // The restore flag is only passed to the loggers: a restored purchase counts towards combos just
  // as a new one does.
  ForEachLogger(
      [&](IAnalyticsLogger& logger) { logger.LogInAppPurchase(product, filled, restore); });
  TrackEventCombo(IapEventName);
}

void AnalyticsManager::LogSpendVirtualCurrency(const std::string& currency, double amount,
                                               const std::string& itemGroup,
                                               const std::string& itemName,
                                               const nlohmann::json& balance,
                                               const nlohmann::json& parameters) {
  // `[=]` copies all the arguments. The body goes through `m` alone; using a member directly would
  // capture `this` as a raw pointer and bypass the weak reference in HeldForConsent.
  if (HeldForConsent(this, [=](AnalyticsManager& m) {
        m.LogSpendVirtualCurrency(currency, amount, itemGroup, itemName, balance, parameters);
      }))
    return;
  ForEachLogger([&](IAnalyticsLogger& logger) {
    logger.LogSpendVirtualCurrency(currency, amount, itemGroup, itemName, balance, parameters);
  });
  TrackEventCombo(VirtualCurrencySpentEventName);
}

void AnalyticsManager::SetUserId(const std::string& id) {
  // While the report is held, the id is not stored either: `userId_` and UserIds change only when
  // the replay runs.
  if (HeldForConsent(this, [id](AnalyticsManager& m) { m.SetUserId(id); })) return;
  userId_ = id;
  UserIds::SetUserId(id);
  ForEachLogger([&](IAnalyticsLogger& logger) { logger.SetUserId(id); });
}

void AnalyticsManager::SetGameStatsLogger(Ptr<PlayGamesStatsLogger> logger) {
  // The old logger's waiting dispatch is ended before it is replaced. Events still queued in it
  // are not moved to the new one. Null is accepted and leaves the manager without game statistics.
  if (gameStats_) gameStats_->Cancel();
  gameStats_ = std::move(logger);
}

// The order matters: InitializeWithSettings configures the attribution logger, so that logger must
// exist by then, or the settings for it would be skipped. The statistics logger is deliberately
// absent from `loggers_`, since otherwise every event would reach it, mapped or not. Without
// settings the combo counts are read synchronously.
void AnalyticsManager::PostConstruct() {
  AddLogger(New<FirebaseAnalyticsLogger>());
  attributionLogger_ = New<SingularAnalyticsLogger>();
  AddLogger(attributionLogger_);
  gameStats_ = New<PlayGamesStatsLogger>();
  Ptr<AnalyticsSettings> settings = AnalyticsSettings::Load();
  if (settings) InitializeWithSettings(settings->Singular());
  AnalyticsSession::RegisterPreFetchHook();
  InitializeComboTracker(settings && settings->InitializeAsynchronously);
}

namespace {
// Returns a reference to the static pointer so that the same function serves for reading and
// setting it. Null stands for the shared pool; a pool set here is not owned and must outlast the
// loads started on it.
platform::ThreadPool*& ComboLoadPool() {
  static platform::ThreadPool* pool = nullptr;
  return pool;
}
}  // namespace

void AnalyticsManager::SetComboLoadPool(platform::ThreadPool* pool) {
  ComboLoadPool() = pool;
}

void AnalyticsManager::InitializeComboTracker(bool asynchronously) {
  const std::string path = DefaultEventComboSaveFilePath();
  // The synchronous way reads the file during construction, so the manager is initialized as soon
  // as PostConstruct ends.
  if (!asynchronously) {
    comboTracker_ = New<EventComboTracker>(path, true);
    SetIsInitialized(true);
    return;
  }
  // The tracker is there, empty, from the start; nothing can count into it (and so save over
  // the file) before the manager is initialized, which waits for the file to be read.
  comboTracker_ = New<EventComboTracker>();
  comboTracker_->SaveFilePath = path;
  platform::ThreadPool& pool = ComboLoadPool() ? *ComboLoadPool() : platform::ThreadPool::Shared();
  // False when the manager was disposed before the read began.
  auto load = comboTracker_->LoadAsync(cancelOnDispose_.GetToken(), pool);
  // With a main loop the wait is left to a routine and this call returns at once, with the manager
  // not yet initialized.
  if (Runtime* runtime = Runtime::Current()) {
    runtime->Routines().Start(FinishComboLoad(load), this);
    return;
  }
  // No main loop to come back to (a tool): there is no frame to spare, so wait here.
  while (!load->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  try {
    // After a cancelled or failed load the manager stays uninitialized, so work queued with
    // RunOnInitialized does not run and nothing is counted over the saved file.
    if (load->Result() && !disposed_) SetIsInitialized(true);
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

// Takes the task by value so that the coroutine holds it across its waits. `disposed_` is looked
// at only after the wait, because Dispose may run while the file is being read.
Routine AnalyticsManager::FinishComboLoad(Ptr<Task<bool>> load) {
  co_await WaitUntil{[load] { return load->IsDone(); }};
  try {
    if (!load->Result() || disposed_) co_return;
  } catch (const std::exception& e) {
    Log::Exception(e);  // the pool went away before the read ran
    co_return;
  }
  SetIsInitialized(true);
}

void AnalyticsManager::InitializeWithRemoteConfigAsync(const Ptr<RemoteConfigManager>& remote) {
  if (!remote) throw std::invalid_argument("remoteConfigManager");
  // The exchange makes the subscription happen once however often this is called, so the A/B test
  // groups come from the first remote manager given. The setup below runs for every call.
  if (!std::exchange(abTestAttributionSubscribed_, true)) {
    abTestRemote_ = remote.get();
    remote->AddOnConfigActivated({this, &AnalyticsManager::HandleConfigActivatedForAbTests});
  }
  // A weak reference: the handler waits in the remote manager's own list.
  Ref<RemoteConfigManager> weak(remote.get());
  IInitializableExtensions::RunOnInitialized(*remote, {this, [this, weak] {
                                                         RemoteConfigManager* rc = weak.get();
                                                         if (!rc || disposed_) return;
                                                         ApplyRemoteSetup(*rc);
                                                       }});
}

void AnalyticsManager::ApplyRemoteSetup(RemoteConfigManager& remote) {
  EventComboTracker::Combos rules;
  // Without remote rules nothing has to wait, so the logger settings apply at once. With rules,
  // SetComboRules needs the tracker, which is available only after this manager is initialized.
  if (!remote.TryGetObject(EventComboRulesKey, rules)) {
    ApplyRemoteLoggerSettings(remote);
    return;
  }
  // The rules wait for the counts; the other keys wait with them.
  Ref<RemoteConfigManager> weak(&remote);
  IInitializableExtensions::RunOnInitialized(*this, {this, [this, weak, rules = std::move(rules)] {
                                                       if (disposed_) return;
                                                       SetComboRules(rules);
                                                       if (RemoteConfigManager* rc = weak.get())
                                                         ApplyRemoteLoggerSettings(*rc);
                                                     }});
}

std::string AnalyticsManager::DefaultEventComboSaveFilePath() {
  try {
    return (platform::CurrentFolders().data / DefaultEventComboRulesFileName).string();
  } catch (const std::logic_error&) {
    return {};  // no data folder chosen (a tool or a test): nothing is saved
  }
}

EventComboTracker& AnalyticsManager::ComboTracker() {
  // Reports and rule changes reach the tracker through this check, which keeps them from touching
  // counts that are still being loaded. InitializeComboTracker and Dispose use `comboTracker_`
  // directly, because they must work before that point.
  IInitializableExtensions::ThrowIfNotInitialized(*this, "AnalyticsManager");
  return *comboTracker_;
}

int32_t AnalyticsManager::GetEventCount(const std::string& name) {
  // Whole counts; the clamp only keeps a doctored file from an undefined conversion.
  const double count = ComboTracker().GetCount(name);
  // A stored count of 3000000000, for example, comes back as 2147483647.
  return static_cast<int32_t>(std::clamp(count, double(INT32_MIN), double(INT32_MAX)));
}

void AnalyticsManager::HandleConfigActivatedForAbTests(
    const std::map<std::string, std::string>& values) {
  // One activation is enough, so the handler takes itself off the list, using the same object and
  // method pair it was added with.
  if (RemoteConfigManager* remote = abTestRemote_.get())
    remote->RemoveOnConfigActivated({this, &AnalyticsManager::HandleConfigActivatedForAbTests});
  // The flag is set before the groups are looked at, so a first activation without any groups also
  // settles the matter and later ones send nothing.
  if (std::exchange(abTestAttributionSent_, true)) return;
  nlohmann::ordered_json groups = AbTestAttribution::ExtractParameters(&values);
  if (!groups.empty()) LogEvent(ABTestAttributionEventName, nlohmann::json(groups));
}

void AnalyticsManager::SetComboRules(EventComboTracker::Combos rules) {
  // New rules do not log anything by themselves: finished combos are looked for only when the next
  // event is counted.
  ComboTracker().KnownCombos = std::move(rules);
}

void AnalyticsManager::TrackEventCombo(const std::string& name) {
  ComboTracker().IncrementCount(name);
  LogFinishedCombos();
}

void AnalyticsManager::LogFinishedCombos() {
  // Since a combo is logged through LogEvent, its own name is counted and may finish another
  // combo. If "a" finishes combo "b" and "b" completes "c", the log of "c" happens nested inside
  // this loop, so ForEachFinishedCombo is entered again before it returns.
  ComboTracker().ForEachFinishedCombo(
      [this](const std::string& combo) { LogEvent(combo, nlohmann::json::object()); });
}

// Does its work once; further calls return at once. The flag is set first, so that continuations
// which wake later see it and stop. The token is cancelled before the drain so that a load which
// has not begun is called off rather than waited for, and the drain is given two seconds so that
// shutdown is not held up without limit.
void AnalyticsManager::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  cancelOnDispose_.Cancel();
  if (gameStats_) gameStats_->Cancel();
  if (attributionLogger_) attributionLogger_->Cancel();
  if (comboTracker_) comboTracker_->Drain(std::chrono::seconds(2));
  if (RemoteConfigManager* remote = abTestRemote_.get())
    remote->RemoveOnConfigActivated({this, &AnalyticsManager::HandleConfigActivatedForAbTests});
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
  // A property is not an event, so it goes to the loggers without being counted for combos.
  if (HeldForConsent(this, [name, value](AnalyticsManager& m) { m.SetUserProperty(name, value); }))
    return;
  auto loggers = loggers_;
  for (auto& logger : loggers) {
    try {
      logger->SetUserProperty(name, value);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

namespace {
// An empty function means that no loader was set, and Load then reads the resource. The static
// lives inside the function so that it is built at first use, whatever the order in which other
// statics are initialized.
std::function<Ptr<AnalyticsSettings>()>& SettingsLoader() {
  static std::function<Ptr<AnalyticsSettings>()> loader;
  return loader;
}
}  // namespace

SingularSettings AnalyticsSettings::Singular() const {
  // The values are positional and must keep the order in which SingularSettings takes them;
  // swapping two flags of the same type would still compile.
  return {IgnoreSubscriptionIapEvents, SetAttributionDataAsFirebaseCustomSignal,
          FetchRemoteConfigAfterSettingAttributionSignals};
}

Ptr<AnalyticsSettings> AnalyticsSettings::Load() {
  // A loader that was set replaces the resource entirely, and what it throws reaches the caller.
  // Only a failed resource load is logged and turned into null, so callers must be ready for null.
  if (SettingsLoader()) return SettingsLoader()();
  try {
    return Resources::Load<AnalyticsSettings>(ResourceName);
  } catch (const std::exception& e) {
    Log::Exception(e);
    return nullptr;
  }
}

void AnalyticsSettings::SetLoader(std::function<Ptr<AnalyticsSettings>()> loader) {
  SettingsLoader() = std::move(loader);
}

void AnalyticsManager::RuntimeInitialize() {
  Ptr<AnalyticsSettings> settings = AnalyticsSettings::Load();
  auto manager = DependencyInjector::Resolve<AnalyticsManager>();
  // Missing settings count as permission to initialize on load. A failure in the remote setup is
  // logged and does not keep the instance id below from being sent.
  if (!settings || settings->InitializeOnLoad) {
    try {
      manager->InitializeWithRemoteConfigAsync(DependencyInjector::Resolve<RemoteConfigManager>());
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
  // The SDK's instance id goes out once a run, through every logger, once events can be
  // counted.
  AnalyticsManager* self = manager.get();
  // LogEvent counts the event, which needs an initialized manager, so the request waits for that.
  // The id arrives later still, so the inner callback holds a weak reference instead of `self`.
  IInitializableExtensions::RunOnInitialized(
      *manager,
      {self, [self] {
         UserIds::SendFirebaseIdAsync({[ref = Ref<AnalyticsManager>(self)](
                                           const std::string& name, const nlohmann::json& p) {
           if (AnalyticsManager* m = ref.get()) m->LogEvent(name, p);
         }});
       }});
}

REFLECT(AnalyticsSettings, Object, FIELD(InitializeOnLoad), FIELD(InitializeAsynchronously),
        FIELD(IgnoreSubscriptionIapEvents), FIELD(SetAttributionDataAsFirebaseCustomSignal),
        FIELD(FetchRemoteConfigAfterSettingAttributionSignals));

void from_json(const nlohmann::json& json, SingularSettings& settings) {
  if (!json.is_object()) throw std::invalid_argument("the attribution settings are not an object");
  // A key that is absent keeps the value the target already has: {"IgnoreSubscriptionIapEvents":
  // true} changes that one flag and leaves the other two. A value of the wrong type makes `value`
  // throw.
  settings.IgnoreSubscriptionIapEvents =
      json.value("IgnoreSubscriptionIapEvents", settings.IgnoreSubscriptionIapEvents);
  settings.SetAttributionDataAsFirebaseCustomSignal =
      json.value("SetAttributionDataAsFirebaseCustomSignal",
                 settings.SetAttributionDataAsFirebaseCustomSignal);
  settings.FetchRemoteConfigAfterSettingAttributionSignals =
      json.value("FetchRemoteConfigAfterSettingAttributionSignals",
                 settings.FetchRemoteConfigAfterSettingAttributionSignals);
}

void AnalyticsManager::ApplyRemoteLoggerSettings(RemoteConfigManager& remote) {
  // Starts from the type's defaults, not from the settings in force, so a flag the remote record
  // leaves out does not keep the value applied from the local settings.
  SingularSettings settings;
  if (remote.TryGetObject(SingularAnalyticsSettingsKey, settings)) InitializeWithSettings(settings);
  // No local default: without the key no event goes to the game statistics.
  std::map<std::string, std::string> gameStatsEvents;
  if (remote.TryGetObject(GameStatsEventsKey, gameStatsEvents))
    SetGameStatsEvents(std::move(gameStatsEvents));
}

void AnalyticsManager::InitializeWithSettings(const SingularSettings& settings) {
  if (attributionLogger_)
    attributionLogger_->IgnoreSubscriptionIapEvents = settings.IgnoreSubscriptionIapEvents;
  // Set before the forwarding is switched on, because switching it on may forward an attribution
  // at once, and that work reads this flag to decide whether to fetch.
  fetchRemoteConfigAfterSettingAttributionSignals_ =
      settings.FetchRemoteConfigAfterSettingAttributionSignals;
  SetAttributionAsRemoteConfigCustomSignal(settings.SetAttributionDataAsFirebaseCustomSignal);
}

void AnalyticsManager::SetAttributionAsRemoteConfigCustomSignal(bool enabled) {
  // Asking for the present state does nothing, which keeps a second handler from being added.
  // Without an attribution logger the flag stays as it was, so a later call can still switch the
  // forwarding on.
  if (enabled == attributionToRemoteConfigEnabled_ || !attributionLogger_) return;
  attributionToRemoteConfigEnabled_ = enabled;
  if (!enabled) {
    // The exchange clears the stored number along with the removal; 0 means that no handler is
    // registered.
    RemoveSingularAttributionReceivedHandler(std::exchange(attributionForwarding_, 0));
    return;
  }
  // Runs at once when the attribution came already, and with every later one.
  Ref<AnalyticsManager> self(this);
  attributionForwarding_ = AddSingularAttributionReceivedHandler(
      [self](const std::map<std::string, std::string>& attribution) {
        if (AnalyticsManager* manager = self.get())
          manager->ForwardAttributionToRemoteConfig(attribution);
      });
}

const std::map<std::string, std::string>& AnalyticsManager::EmptyStringDictionary() {
  // A static object, because SingularAttribution returns a reference and a local map would be gone
  // by the time the caller read it.
  static const std::map<std::string, std::string> empty;
  return empty;
}

const std::map<std::string, std::string>& AnalyticsManager::SingularAttribution() const {
  return attributionLogger_ ? attributionLogger_->Attribution() : EmptyStringDictionary();
}

bool AnalyticsManager::SingularAttributionReceived() const {
  return attributionLogger_ && attributionLogger_->AttributionReceived();
}

int32_t AnalyticsManager::AddSingularAttributionReceivedHandler(
    std::function<void(const std::map<std::string, std::string>&)> handler) {
  // 0 tells the caller that nothing was added, either for want of a logger or because the handler
  // is empty.
  if (!attributionLogger_ || !handler) return 0;
  return attributionLogger_->AddAttributionReceivedHandler(std::move(handler));
}

void AnalyticsManager::RemoveSingularAttributionReceivedHandler(int32_t id) {
  if (attributionLogger_) attributionLogger_->RemoveAttributionReceivedHandler(id);
}

// The map is taken by value because the routine goes on after ForwardAttributionToRemoteConfig has
// returned. The fetch comes only after the signals were set, so that it is made with them in
// place.
Routine AnalyticsManager::SetAttributionSignalsAndFetchAsync(nlohmann::ordered_json signalMap) {
  auto signals =
      DependencyInjector::Resolve<RemoteConfigManager>()->SetCustomSignalsAsync(signalMap);
  co_await WaitUntil{[signals] { return signals->IsDone(); }};
  try {
    signals->Result();
  } catch (const std::exception& e) {
    Log::Exception(e);  // no fetch for signals that did not go
    co_return;
  }
  // The settings as they are now: a remote record may have changed them while the signals went.
  if (disposed_ || !fetchRemoteConfigAfterSettingAttributionSignals_) co_return;
  auto remote = DependencyInjector::Resolve<RemoteConfigManager>();
  // The outcome of the fetch is ignored here; the empty handler is only there to receive it.
  remote->FetchAndActivate(Callback<bool>::Handler(remote, [](bool) {}));
}

void AnalyticsManager::ForwardAttributionToRemoteConfig(
    const std::map<std::string, std::string>& attribution) {
  // An empty attribution sets no signals and so causes no fetch either.
  if (attribution.empty()) return;
  nlohmann::ordered_json signals = nlohmann::ordered_json::object();
  for (const auto& [name, value] : attribution) signals[name] = value;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->StartCoroutine(
      SetAttributionSignalsAndFetchAsync(std::move(signals)));
}

REFLECT(AnalyticsManager, Object);
SERVICE(AnalyticsManager)
