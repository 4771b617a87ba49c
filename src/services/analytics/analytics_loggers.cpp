/*
 * Fans each analytics call out to the registered loggers and turns it into what each backend
 * takes: Firebase parameters, game statistics, log text or install-attribution events. Firebase
 * calls wait on the SDK's initializer. The statistics and attribution loggers keep their own
 * queues instead: the first queued event subscribes Poll to the application's OnUpdate, Poll
 * unsubscribes and empties the queue in order once the backend is ready, and Cancel ends the
 * polling. Attribution data flows the other way, from the service's callback to Firebase user
 * properties and then to the registered handlers.
 */
#include "services/analytics/analytics_loggers.h"

#include <algorithm>
#include <stdexcept>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "platform/services/install_attribution.h"
#include "platform/services/mobile_analytics.h"
#include "services/analytics/firebase_analytics_manager.h"

// ---- The aggregate ----

AggregatedAnalyticsLogger::AggregatedAnalyticsLogger(std::vector<Ptr<IAnalyticsLogger>> loggers) {
  // Goes through RegisterLogger, so a null or repeated entry in the list is left out here too.
  for (auto& logger : loggers) RegisterLogger(logger);
}

void AggregatedAnalyticsLogger::RegisterLogger(const Ptr<IAnalyticsLogger>& logger) {
  if (logger && std::ranges::find(loggers_, logger) == loggers_.end()) loggers_.push_back(logger);
}

// Returns false when the logger wasn't registered. RegisterLogger refuses duplicates, so there is
// at most one entry to remove.
bool AggregatedAnalyticsLogger::UnregisterLogger(const Ptr<IAnalyticsLogger>& logger) {
  return std::erase(loggers_, logger) > 0;
}

void AggregatedAnalyticsLogger::LogEvent(const std::string& name, const nlohmann::json& p) {
  // Walks a copy of the list, as do the other forwarding methods below, so a logger that registers
  // or unregisters one during the call can't invalidate the loop. Such a change counts from the
  // next call on.
  for (auto logger : std::vector(loggers_)) logger->LogEvent(name, p);
}
void AggregatedAnalyticsLogger::LogInAppPurchase(const StoreProduct& product,
                                                 const nlohmann::json& p, bool restore) {
  for (auto logger : std::vector(loggers_)) logger->LogInAppPurchase(product, p, restore);
}
void AggregatedAnalyticsLogger::LogSpendVirtualCurrency(const std::string& currency, double amount,
                                                        const std::string& itemGroup,
                                                        const std::string& itemName,
                                                        const nlohmann::json& balance,
                                                        const nlohmann::json& p) {
  for (auto logger : std::vector(loggers_))
    logger->LogSpendVirtualCurrency(currency, amount, itemGroup, itemName, balance, p);
}
// Each LogAdImpression overload is forwarded to the same overload, so a logger decides for itself
// how to treat an impression without parameters.
void AggregatedAnalyticsLogger::LogAdImpression(const AdImpressionData& impression) {
  for (auto logger : std::vector(loggers_)) logger->LogAdImpression(impression);
}
void AggregatedAnalyticsLogger::LogAdImpression(const AdImpressionData& impression,
                                                const nlohmann::json& p) {
  for (auto logger : std::vector(loggers_)) logger->LogAdImpression(impression, p);
}
void AggregatedAnalyticsLogger::SetUserId(const std::string& id) {
  for (auto logger : std::vector(loggers_)) logger->SetUserId(id);
}
void AggregatedAnalyticsLogger::SetUserProperty(const std::string& name, const std::string& value) {
  for (auto logger : std::vector(loggers_)) logger->SetUserProperty(name, value);
}
void AggregatedAnalyticsLogger::LogGameStatsEvent(const std::string& name,
                                                  const nlohmann::ordered_json& props) {
  for (auto logger : std::vector(loggers_)) logger->LogGameStatsEvent(name, props);
}

// Builds one object from the first pair and the flat key, value, key, value list in `further`.
// With firstName "level", firstValue 3 and further ["mode", "hard"], the event carries {"level":
// 3, "mode": "hard"}. A key given twice keeps its last value.
void IAnalyticsLoggerExtensions::LogEvent(IAnalyticsLogger& logger, const std::string& name,
                                          const std::string& firstName,
                                          const nlohmann::json& firstValue,
                                          const std::vector<nlohmann::json>& further) {
  // An odd count would leave the last key without a value, and the loop below would read past the
  // end of the vector.
  if (further.size() % 2 != 0) throw std::logic_error("Expected an even parameter count");
  nlohmann::json parameters = nlohmann::json::object();
  parameters[firstName] = firstValue;
  for (size_t i = 0; i < further.size(); i += 2) {
    const auto& key = further[i];
    // A key that isn't a string is used as its JSON text, so the number 7 becomes "7".
    parameters[key.is_string() ? key.get<std::string>() : key.dump()] = further[i + 1];
  }
  logger.LogEvent(name, parameters);
}

// ---- The mobile analytics SDK ----

namespace {

platform::MobileAnalytics& Sdk() {
  return platform::Installed<platform::MobileAnalytics>::Get();
}

// An empty text adds no key, and it also leaves alone a value that the caller's parameters already
// put under that name.
void PutText(FirebaseAnalyticsLogger::Parameters& out, const char* name, const std::string& value) {
  if (!value.empty()) out[name] = value;
}

// The spend event's parameters: the caller's, then the spend itself.
nlohmann::json SpendParameters(const std::string& currency, double amount,
                               const std::string& itemGroup, const std::string& itemName,
                               const nlohmann::json& balance, const nlohmann::json& parameters) {
  // Anything but an object, null included, counts as no parameters. The caller's entries go in
  // first, so the spend's own fields win: an "item_name" among them is overwritten by itemName.
  nlohmann::json p = parameters.is_object() ? parameters : nlohmann::json::object();
  p["currency_name"] = currency;
  p["item_value"] = amount;
  p["item_group"] = itemGroup;
  p["item_name"] = itemName;
  p["balance"] = balance;
  return p;
}

}  // namespace

// Sent as an ordinary event through LogEvent, so a spend gets the same filtering and waiting as
// the derived logger's other events.
void SdkAnalyticsLogger::LogSpendVirtualCurrency(const std::string& currency, double amount,
                                                 const std::string& itemGroup,
                                                 const std::string& itemName,
                                                 const nlohmann::json& balance,
                                                 const nlohmann::json& parameters) {
  LogEvent("spend_virtual_currency",
           SpendParameters(currency, amount, itemGroup, itemName, balance, parameters));
}

// Funnels into the overload with parameters, so a derived logger needs its sending code in that
// one alone.
void SdkAnalyticsLogger::LogAdImpression(const AdImpressionData& impression) {
  LogAdImpression(impression, nlohmann::json::object());
}

template <class F>
void FirebaseAnalyticsLogger::WhenReady(F call) {
  WhenSdkReady(std::move(call));
}

// Runs `call` at once when the SDK is up, and otherwise hands it to the initializer to run later.
// Because that can be long after the caller has returned, the lambdas passed in capture their
// arguments by value; a captured reference would dangle.
template <class F>
void FirebaseAnalyticsLogger::WhenSdkReady(F call) {
  FirebaseInitializer* initializer = &FirebaseInitializer::Instance();
  if (initializer->IsInitialized()) {
    call();
    return;
  }
  // An SDK that reported itself unavailable never becomes ready: nothing would ever send
  // what waited, so nothing waits.
  auto status = initializer->FirebaseDependencyStatus();
  // With no status reported yet this test doesn't hold, and the call goes on to wait.
  if (status && *status != platform::SdkDependencyStatus::Available) return;
  // Watched, not kept: the initializer's own event holds this handler, and one that kept the
  // initializer alive would never be freed when the SDK never reports ready.
  initializer->AddInitializedHandler({initializer, std::move(call)});
}

// Maps a JSON value onto the three types of the variant: whole numbers and booleans to int64 (true
// is 1), fractions to double, the rest to text. Null becomes the text "null", and an array such as
// [1,2] becomes "[1,2]".
std::variant<int64_t, double, std::string> FirebaseAnalyticsLogger::ToFirebaseParameter(
    const nlohmann::json& value) {
  if (value.is_null()) return std::string("null");
  if (value.is_boolean()) return static_cast<int64_t>(value.get<bool>() ? 1 : 0);
  // Has to come before the next test, because is_number_integer is true for unsigned numbers as
  // well.
  if (value.is_number_unsigned()) return static_cast<int64_t>(value.get<uint64_t>());
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) return value.get<double>();
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// Overwrites keys already in `out`. The purchase and ad methods therefore call it first and set
// their fixed fields afterwards, so that a caller's parameter can't replace, say, the real
// "product_id".
void FirebaseAnalyticsLogger::FillFirebaseParameters(Parameters& out,
                                                     const nlohmann::json& parameters) {
  if (!parameters.is_object()) return;
  for (const auto& [key, value] : parameters.items()) out[key] = ToFirebaseParameter(value);
}

// Keeps the one event with this name out of the SDK. LogEvent asks before it queues anything, so a
// refused event doesn't wait either.
bool FirebaseAnalyticsLogger::ShouldLogEvent(const std::string& name) {
  return name != AnalyticsManager::FirebaseIdEventName;
}

void FirebaseAnalyticsLogger::LogEvent(const std::string& name, const nlohmann::json& parameters) {
  if (!ShouldLogEvent(name)) return;
  WhenReady([name, parameters] {
    Parameters sdk;
    FillFirebaseParameters(sdk, parameters);
    Sdk().LogEvent(name, sdk);
  });
}

void FirebaseAnalyticsLogger::LogInAppPurchase(const StoreProduct& product,
                                               const nlohmann::json& parameters, bool) {
  WhenReady([product, parameters] {
    Parameters sdk;
    FillFirebaseParameters(sdk, parameters);
    sdk["product_id"] = product.Id;
    Sdk().LogEvent("iap", sdk);
  });
}

void FirebaseAnalyticsLogger::LogAdImpression(const AdImpressionData& impression,
                                              const nlohmann::json& parameters) {
  WhenReady([impression, parameters] {
    Parameters sdk;
    FillFirebaseParameters(sdk, parameters);
    PutText(sdk, "ad_platform", impression.AdPlatform);
    // The impression's value and currency go out together or not at all, as a currency without an
    // amount says nothing. A revenue of 0 is still sent, since the test is whether the optional
    // holds a number.
    if (impression.Revenue) {
      sdk["currency"] = impression.Currency;
      sdk["value"] = *impression.Revenue;
    }
    PutText(sdk, "ad_format", impression.AdType);
    PutText(sdk, "ad_source", impression.AdNetwork);
    PutText(sdk, "ad_unit_name", impression.AdUnitName);
    if (impression.LifetimeRevenue) sdk["lifetime_revenue"] = *impression.LifetimeRevenue;
    PutText(sdk, "ad_impression_id", impression.ImpressionId);
    PutText(sdk, "country", impression.Country);
    PutText(sdk, "ab_group", impression.AbGroup);
    PutText(sdk, "segment_name", impression.SegmentName);
    PutText(sdk, "placement", impression.Placement);
    PutText(sdk, "ad_unit_id", impression.AdUnitId);
    PutText(sdk, "precision", impression.Precision);
    Sdk().LogEvent("ad_impression", sdk);
  });
}

void FirebaseAnalyticsLogger::SetUserId(const std::string& id) {
  WhenReady([id] { Sdk().SetUserId(id); });
}

void FirebaseAnalyticsLogger::SetUserProperty(const std::string& name, const std::string& value) {
  SetFirebaseUserProperty(name, value);
}

// Needs no logger object, which lets SingularAnalyticsLogger pass attribution values on to
// Firebase without knowing an instance.
void FirebaseAnalyticsLogger::SetFirebaseUserProperty(const std::string& name,
                                                      const std::string& value) {
  WhenSdkReady([name, value] { Sdk().SetUserProperty(name, value); });
}

// ---- Game statistics ----

namespace {
platform::GameStats& Stats() {
  return platform::Installed<platform::GameStats>::Get();
}
}  // namespace

// Copies the parameters into the ordered object that LogGameStatsEvent takes. Their order is that
// of nlohmann::json, which sorts keys by name. Parameters that aren't an object give an event
// without properties.
void PlayGamesStatsLogger::LogEvent(const std::string& name, const nlohmann::json& parameters) {
  nlohmann::ordered_json props = nlohmann::ordered_json::object();
  if (parameters.is_object())
    for (const auto& [key, value] : parameters.items()) props[key] = value;
  LogGameStatsEvent(name, props);
}

void PlayGamesStatsLogger::LogGameStatsEvent(const std::string& name,
                                             const nlohmann::ordered_json& props) {
  // A non-empty queue also sends the event to the back of it: right after sign-in, older events
  // may still be waiting for the next Poll, and a direct send would overtake them.
  if (!Stats().IsAuthenticated() || !queue_.empty()) {
    EnqueueEvent(name, props);
    return;
  }
  Stats().RecordEvent(name, props);
  Stats().RequestEventsUpload();
}

void PlayGamesStatsLogger::EnqueueEvent(const std::string& name, nlohmann::ordered_json props) {
  // Drops the oldest event before adding the new one, so a full queue stays at MaxQueueSize.
  if (queue_.size() >= MaxQueueSize) queue_.pop_front();
  queue_.emplace_back(name, std::move(props));
  // Poll is subscribed by the event that finds the queue empty; later ones rely on that
  // subscription. After Cancel, events are still stored but start no polling.
  if (queue_.size() != 1 || polling_ || cancelled_) return;
  polling_ = true;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnUpdate +=
      {this, &PlayGamesStatsLogger::Poll};
}

// Does nothing on each update until the player is authenticated. Then it unsubscribes, sends the
// queue oldest first and asks for one upload for the whole batch, where the direct path asks after
// each event.
void PlayGamesStatsLogger::Poll(float) {
  if (cancelled_ || !Stats().IsAuthenticated()) return;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnUpdate -=
      {this, &PlayGamesStatsLogger::Poll};
  polling_ = false;
  while (!queue_.empty()) {
    // Moved into locals and popped first, so the event stays valid even if sending it makes this
    // logger change its queue.
    auto [name, props] = std::move(queue_.front());
    queue_.pop_front();
    Stats().RecordEvent(name, props);
  }
  Stats().RequestEventsUpload();
}

// Stops polling for good, as no method here sets `cancelled_` back. Events still queued are not
// sent. A second call finds `polling_` false and returns.
void PlayGamesStatsLogger::Cancel() {
  cancelled_ = true;
  if (!polling_) return;
  polling_ = false;
  // The dispatcher may already have left the injector, as at shutdown; then there is nothing to
  // unsubscribe from, and resolving it is skipped.
  if (DependencyInjector::Has<ApplicationEventDispatcher>())
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnUpdate -=
        {this, &PlayGamesStatsLogger::Poll};
}

// ---- The development logger ----

namespace {

// Shows a string without the quotes and escapes that dump() would add, so "gold" prints as gold.
// Null prints as nothing.
std::string ValueText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return value.dump();
}

// Adds one indented line for each key, such as "  level = 3,". Parameters that aren't an object
// add nothing.
void AppendParameters(std::string& text, const nlohmann::json& parameters) {
  if (!parameters.is_object()) return;
  for (const auto& [key, value] : parameters.items())
    text += Format("  {0} = {1},\n", key, ValueText(value));
}

// An absent value gives an empty text, so the log tells it apart from a real 0.
template <class T>
std::string OptionalText(const std::optional<T>& value) {
  return value ? Format("{0}", *value) : std::string();
}

}  // namespace

// For the name "start" and the parameters {"level": 3} the text has three lines: "Event 'start'
// {", "  level = 3," and "}".
std::string DebugAnalyticsLogger::EventText(const std::string& name,
                                            const nlohmann::json& parameters) {
  std::string text = "Event '" + name + "' {\n";
  AppendParameters(text, parameters);
  return text + "}";
}

// Puts the product's fields first and the caller's parameters after them in the same block. The
// product lines appear even when their values are empty.
std::string DebugAnalyticsLogger::InAppPurchaseText(const StoreProduct& product,
                                                    const nlohmann::json& parameters) {
  std::string text = "InAppPurchase {\n";
  text += "  id = " + product.Id + ",\n";
  text += "  title = " + product.Title + ",\n";
  text += "  price = " + product.PriceText + ",\n";
  text += "  currency = " + product.IsoCurrencyCode + ",\n";
  text += "  transactionId = " + product.TransactionId + ",\n";
  AppendParameters(text, parameters);
  return text + "}";
}

std::string DebugAnalyticsLogger::SpendText(const std::string& currency, double amount,
                                            const std::string& itemGroup,
                                            const std::string& itemName,
                                            const nlohmann::json& balance,
                                            const nlohmann::json& parameters) {
  std::string text = "spend_virtual_currency {\n";
  text += "  currency_name = " + currency + ",\n";
  text += Format("  item_value = {0},\n", amount);
  text += "  item_group = " + itemGroup + ",\n";
  text += "  item_name = " + itemName + ",\n";
  // The balance gets a nested block with one line for each entry. An empty balance, or one that
  // isn't an object, is left out rather than shown as empty braces.
  if (balance.is_object() && !balance.empty()) {
    text += "  balance = {\n";
    for (const auto& [key, value] : balance.items())
      text += Format("    {0} = {1},\n", key, ValueText(value));
    text += "  },\n";
  }
  AppendParameters(text, parameters);
  return text + "}";
}

std::string DebugAnalyticsLogger::AdImpressionText(const AdImpressionData& i,
                                                   const nlohmann::json& parameters) {
  std::string text = "AdImpression {\n";
  // This table fixes the order of the lines. Empty values are printed too, unlike in
  // FirebaseAnalyticsLogger, which leaves empty texts out, so a field the ad SDK didn't fill can
  // be spotted in the log.
  const std::pair<const char*, std::string> fields[] = {
      {"AdPlatform", i.AdPlatform},
      {"AdNetwork", i.AdNetwork},
      {"AdType", i.AdType},
      {"ImpressionId", i.ImpressionId},
      {"Country", i.Country},
      {"AbGroup", i.AbGroup},
      {"SegmentName", i.SegmentName},
      {"Placement", i.Placement},
      {"AdUnitName", i.AdUnitName},
      {"AdUnitId", i.AdUnitId},
      {"Precision", i.Precision},
      {"Currency", i.Currency},
      {"Revenue", OptionalText(i.Revenue)},
      {"LifetimeRevenue", OptionalText(i.LifetimeRevenue)},
      {"ConversionValue", OptionalText(i.ConversionValue)},
  };
  for (const auto& [name, value] : fields) text += Format("  {0} = {1},\n", name, value);
  AppendParameters(text, parameters);
  return text + "}";
}

// Writes only in builds with STREVO_DEVELOPMENT on; in others the callers still build the text and
// it is discarded here. The leading :: is needed because inside this class plain Log means this
// method.
void DebugAnalyticsLogger::Log(const std::string& text) {
#if STREVO_DEVELOPMENT
  ::Log::Info("[DebugAnalyticsLogger] " + text);
#else
  (void)text;
#endif
}

void DebugAnalyticsLogger::LogEvent(const std::string& name, const nlohmann::json& parameters) {
  Log(EventText(name, parameters));
}
void DebugAnalyticsLogger::LogInAppPurchase(const StoreProduct& product,
                                            const nlohmann::json& parameters, bool) {
  Log(InAppPurchaseText(product, parameters));
}
void DebugAnalyticsLogger::LogSpendVirtualCurrency(const std::string& currency, double amount,
                                                   const std::string& itemGroup,
                                                   const std::string& itemName,
                                                   const nlohmann::json& balance,
                                                   const nlohmann::json& parameters) {
  Log(SpendText(currency, amount, itemGroup, itemName, balance, parameters));
}
void DebugAnalyticsLogger::LogAdImpression(const AdImpressionData& impression) {
  Log(AdImpressionText(impression, nlohmann::json::object()));
}
void DebugAnalyticsLogger::LogAdImpression(const AdImpressionData& impression,
                                           const nlohmann::json& parameters) {
  Log(AdImpressionText(impression, parameters));
}

// ---- Install attribution ----

namespace {

platform::InstallAttribution& AttributionSdk() {
  return platform::Installed<platform::InstallAttribution>::Get();
}

// Whether the service said it cannot run here; until it answers, events wait.
enum class AttributionSdkState { Unknown, Started, Unavailable };
// Belongs to the file and not to an object, so all SingularAnalyticsLogger instances share it. The
// Start callback writes it; LogEvent and Poll read it to choose between waiting and giving up.
AttributionSdkState attributionSdkState = AttributionSdkState::Unknown;

}  // namespace

// Asks the service to start and records its answer. Once an answer is in, later calls do nothing.
// The callback captures nothing, so the answer can arrive without any logger being alive.
void SingularAnalyticsLogger::StartSdk() {
  if (attributionSdkState != AttributionSdkState::Unknown) return;
  AttributionSdk().Start([](bool started) {
    attributionSdkState = started ? AttributionSdkState::Started : AttributionSdkState::Unavailable;
    if (!started) Log::Info("The install-attribution service is not available here.");
  });
}

// The recorded answer outlives any one logger, so a test that needs StartSdk to act again has to
// set it back. Queues of existing loggers are not touched.
void SingularAnalyticsLogger::ResetSdkStateForTests() {
  attributionSdkState = AttributionSdkState::Unknown;
}

SingularAttributionToFirebaseHandler::SingularAttributionToFirebaseHandler(
    PropertyHandler setUserProperty, std::function<void()> onComplete)
    : setUserProperty_(std::move(setUserProperty)), onComplete_(std::move(onComplete)) {
  // Checked once here, because the callback below calls it without a test. onComplete may be empty
  // and is tested before use.
  if (!setUserProperty_) throw std::invalid_argument("setUserProperty");
}

// Passes each entry on as text under Prefix plus its key, then calls onComplete_. Null and empty
// values are skipped, and a number such as 5 goes out as "5". A null attribution ends at once
// without completion, while an empty object still completes.
void SingularAttributionToFirebaseHandler::OnSingularDeviceAttributionCallback(
    const nlohmann::ordered_json& attribution) {
  if (attribution.is_null()) return;
  // A failure partway is logged and returns before onComplete_, so this delivery isn't announced
  // as complete. Properties set before the failure stay set.
  try {
    if (!attribution.is_object()) throw std::invalid_argument("the attribution is not a map");
    for (const auto& [key, value] : attribution.items()) {
      const std::string text = value.is_null()     ? std::string()
                               : value.is_string() ? value.get<std::string>()
                                                   : value.dump();
      if (!text.empty()) setUserProperty_(Prefix + key, text);
    }
  } catch (const std::exception& e) {
    Log::Exception(e);
    return;
  }
  if (onComplete_) onComplete_();
}

// Wires up the attribution path: each value goes to Firebase as a user property and is kept in
// `attribution_` under the same prefixed name, and OnAttributionReceived runs after the last one.
SingularAnalyticsLogger::SingularAnalyticsLogger()
    : attributionHandler_(
          [this](const std::string& name, const std::string& text) {
            FirebaseAnalyticsLogger::SetFirebaseUserProperty(name, text);
            attribution_[name] = text;
          },
          [this] { OnAttributionReceived(); }) {
  // The callback outlasts this constructor, so it reaches the logger through a Ref and does
  // nothing when that gives null.
  Ref<SingularAnalyticsLogger> self(this);
  AttributionSdk().SetDeviceAttributionCallback([self](const nlohmann::ordered_json& attribution) {
    if (SingularAnalyticsLogger* logger = self.get()) logger->OnDeviceAttribution(attribution);
  });
}

void SingularAnalyticsLogger::OnDeviceAttribution(const nlohmann::ordered_json& attribution) {
  attributionHandler_.OnSingularDeviceAttributionCallback(attribution);
}

void SingularAnalyticsLogger::OnAttributionReceived() {
  // Set before the handlers run: if one of them registers another, AddAttributionReceivedHandler
  // calls the new one at once, and the loop, which walks a copy, doesn't call it a second time.
  attributionReceived_ = true;
  for (const auto& [id, handler] : std::vector(attributionHandlers_)) {
    // Each handler has its own try, so one that throws a standard exception doesn't keep the rest
    // from hearing.
    try {
      handler(attribution_);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

// Returns an id for RemoveAttributionReceivedHandler, or 0 for an empty handler, which isn't
// stored. A handler added after the attribution came in is called right here with the kept data,
// so registering late loses nothing.
int32_t SingularAnalyticsLogger::AddAttributionReceivedHandler(AttributionHandler handler) {
  if (!handler) return 0;
  const int32_t id = ++lastHandlerId_;
  // Copied, not moved, because the parameter is still called below. Calling the parameter and not
  // the stored entry also lets a handler remove itself while it runs.
  attributionHandlers_.emplace_back(id, handler);
  if (!attributionReceived_) return id;
  try {
    handler(attribution_);
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  return id;
}

void SingularAnalyticsLogger::RemoveAttributionReceivedHandler(int32_t id) {
  std::erase_if(attributionHandlers_, [id](const auto& entry) { return entry.first == id; });
}

void SingularAnalyticsLogger::LogEvent(const std::string& name, const nlohmann::json& parameters) {
  // Sends directly only when nothing waits, so a new event can't overtake queued ones.
  if (AttributionSdk().IsInitialized() && queue_.empty()) {
    AttributionSdk().LogEvent(name, parameters);
    return;
  }
  if (attributionSdkState == AttributionSdkState::Unavailable) return;
  // A run that never starts the service (offline mode) keeps only the newest events.
  if (attributionSdkState == AttributionSdkState::Unknown && queue_.size() >= MaxQueuedBeforeStart)
    queue_.pop_front();
  // The limit above holds only while the state is Unknown; after a successful start, events add up
  // until Poll sends them.
  queue_.emplace_back(name, parameters);
  if (queue_.size() != 1 || polling_ || cancelled_) return;
  polling_ = true;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnUpdate +=
      {this, &SingularAnalyticsLogger::Poll};
}

void SingularAnalyticsLogger::Cancel() {
  cancelled_ = true;
  // Clears the flag and learns in one step whether Poll was subscribed, so a repeated Cancel
  // doesn't unsubscribe again.
  if (!std::exchange(polling_, false)) return;
  if (DependencyInjector::Has<ApplicationEventDispatcher>())
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnUpdate -=
        {this, &SingularAnalyticsLogger::Poll};
}

// Waits for one of two outcomes: the service is initialized and the queue is sent oldest first, or
// it is unavailable and the queue is thrown away. Either way it unsubscribes before touching the
// queue.
void SingularAnalyticsLogger::Poll(float) {
  const bool unavailable = attributionSdkState == AttributionSdkState::Unavailable;
  if (!unavailable && !AttributionSdk().IsInitialized()) return;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnUpdate -=
      {this, &SingularAnalyticsLogger::Poll};
  polling_ = false;
  if (unavailable) {
    queue_.clear();  // nobody will ever take them
    return;
  }
  while (!queue_.empty()) {
    auto [name, parameters] = std::move(queue_.front());
    queue_.pop_front();
    AttributionSdk().LogEvent(name, parameters);
  }
}

void SingularAnalyticsLogger::LogInAppPurchase(const StoreProduct& product,
                                               const nlohmann::json& parameters, bool restore) {
  // With IgnoreSubscriptionIapEvents off, subscriptions are reported like other purchases.
  if (IgnoreSubscriptionIapEvents && product.IsSubscription) return;
  AttributionSdk().LogPurchase(product.Id, product.PriceText, product.IsoCurrencyCode, parameters,
                               restore);
}

void SingularAnalyticsLogger::LogAdImpression(const AdImpressionData& impression,
                                              const nlohmann::json& parameters) {
  platform::AttributionAdRevenue revenue;
  revenue.adPlatform = impression.AdPlatform;
  // An impression without currency and revenue is still reported, as 0 in USD, whereas
  // FirebaseAnalyticsLogger sets neither field when there is no revenue.
  revenue.currency = impression.Currency.empty() ? "USD" : impression.Currency;
  revenue.revenue = impression.Revenue.value_or(0);
  DictionaryExtensions::UnionWith(revenue.parameters, parameters);
  revenue.impressionId = impression.ImpressionId;
  revenue.adType = impression.AdType;
  revenue.placementName = impression.Placement;
  revenue.networkName = impression.AdNetwork;
  revenue.adUnitName = impression.AdUnitName;
  revenue.adUnitId = impression.AdUnitId;
  revenue.precision = impression.Precision;
  AttributionSdk().LogAdRevenue(revenue);
}

void SingularAnalyticsLogger::SetUserId(const std::string& id) {
  AttributionSdk().SetCustomUserId(id);
}

void SingularAnalyticsLogger::SetUserProperty(const std::string& name, const std::string& value) {
  AttributionSdk().SetGlobalProperty(name, value);
}
