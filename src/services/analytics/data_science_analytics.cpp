/*
 * Builds analytics events and error reports and sends them by two separate routes. Events take the
 * common attributes of the moment and go through Track to the analytics manager; a buffered
 * tracking library is set up in PostConstruct and uploaded by Flush. Errors skip Track: they pass
 * a repeat limit and are posted directly to the proxy. Both uploads wait for the player's consent.
 * Availability is checked first on most routes, because later steps read settings without testing
 * it.
 */
#include "services/analytics/data_science_analytics.h"
#include "core/injector.h"
#include "player/player_cars.h"
#include "services/analytics/tutorial_attributes_source.h"
#include "wire/AppliedPatches.h"
#include "wire/thrift_extensions.h"

#include <sys/utsname.h>
#include <algorithm>

#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/error_reports.h"
#include "core/log.h"
#include "core/settings/language.h"
#include "core/settings/options.h"
#include "core/time/device_clock.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "events/career_manager.h"
#include "firstrun/starter_remote_config.h"
#include "lobby/lobby_requests_manager.h"
#include "net/client_state.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "platform/http_client.h"
#include "platform/thread_pool.h"
#include "platform/window.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/analytics_consent.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/event_tracker.h"
#include "services/mode_remote_config.h"
#include "shop/funds/subscriptions_manager.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "wire/Config.h"
#include "wire/Platform.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/SubscriptionV2.h"
#include "wire/record.h"

// The event's log line is written unless the build turns it off.
#ifndef STV_INCLUDE_LOG
#define STV_INCLUDE_LOG 1
#endif

// --- Attributes ---

EventAttributes& EventAttributes::Add(const std::string& name, int64_t value) {
  // Zero is left out, so a missing number in an event means 0. Callers that need a visible zero
  // pass it as text or use AddValue.
  if (value != 0) json_[name] = value;
  return *this;
}
EventAttributes& EventAttributes::Add(const std::string& name, bool value) {
  // Only true is written; a missing flag reads as false.
  if (value) json_[name] = true;
  return *this;
}
EventAttributes& EventAttributes::Add(const std::string& name, double value) {
  if (value != 0) json_[name] = value;
  return *this;
}
EventAttributes& EventAttributes::Add(const std::string& name, std::optional<std::string> value) {
  // Only an absent value is skipped; an empty text is still written.
  if (value) json_[name] = std::move(*value);
  return *this;
}
EventAttributes& EventAttributes::Add(const std::string& name, EventAttributes nested) {
  json_[name] = std::move(nested.json_);
  return *this;
}

EventAttributes& EventAttributes::AddValue(const std::string& name, nlohmann::ordered_json value) {
  // Stores the value as it is, without the zero and false rules of the Add overloads.
  json_[name] = std::move(value);
  return *this;
}

// --- Names ---

std::string DataScienceAnalytics::HostTag() {
  return Options::HostTag() != "LIVE" ? "_dev" : "";
}
std::string DataScienceAnalytics::TopicName() {
  // Gives "stv_1.3" on the live servers and "stv_1.3_dev" elsewhere.
  return "stv_1.3" + HostTag();
}
std::string DataScienceAnalytics::ErrorTopicPath() {
  // Appended to the proxy's address in PostRequest, so it has to start with a slash.
  return "/topics/stv_1.1_errors" + HostTag();
}

bool DataScienceAnalytics::IsAnalyticsAvaliable() {
  // The settings test also protects the callers that read settings after this returns true.
  if (Options::HostTag() == "OFFLINE" || !settings.get()) return false;
  const auto& config = settings->Config();
  // The server's switch counts only when the configuration carries that field; with no
  // configuration yet, or without the field, analytics stays on.
  if (config && config->GetThriftData() && config->GetThriftData()->HasDsAnalytiscEnabled())
    return config->DsAnalyticsEnabled();
  return true;
}

// --- Repeat limit ---

bool DataScienceAnalytics::IsTimestampSpam(const std::string& name) const {
  auto it = lastEventsTimestamp_.find(name);
  // Only an equal timestamp blocks: a name stored at 100 is refused while the server time is 100
  // and admitted at 101.
  return it != lastEventsTimestamp_.end() && it->second == settings->CurrentServerTimestamp();
}

void DataScienceAnalytics::SaveEventTimestamp(const std::string& name, int64_t timestamp) {
  lastEventsTimestamp_[name] = timestamp;
}

bool DataScienceAnalytics::IsEventTrackingAvailable(const std::string& name) {
  // The order matters: IsTimestampSpam may read settings, which the availability check has shown
  // to be present.
  return IsAnalyticsAvaliable() && !IsTimestampSpam(name);
}

// --- Common attributes ---

std::string DataScienceAnalytics::ConvertSessionIdToHexString(const std::string& bytes) {
  // The cache compares all bytes of the id, although only the first ten reach the text.
  if (hasCachedSessionId_ && bytes == cachedSessionId_) return cachedSessionIdHex_;
  static const char* kDigits = "0123456789abcdef";
  std::string hex;
  for (size_t i = 0; i < std::min<size_t>(bytes.size(), 10); ++i) {
    // The cast to unsigned keeps bytes from 0x80 up from becoming negative indexes. Each byte
    // gives two digits, high half first: 0x0f, 0xa3 becomes "0fa3", and the result has at most 20
    // digits.
    auto b = static_cast<unsigned char>(bytes[i]);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  cachedSessionId_ = bytes;
  cachedSessionIdHex_ = hex;
  hasCachedSessionId_ = true;
  return hex;
}

std::optional<std::string> DataScienceAnalytics::SessionIdHex() {
  const auto& state = settings->ClientState();
  // Without a session the result is empty, and Add then leaves the attribute out.
  if (!state || state->SessionId().empty()) return std::nullopt;
  return ConvertSessionIdToHexString(state->SessionId());
}

namespace {

// The device's local date and time by the game's clock, which runs virtually in headless runs.
std::string DeviceTime() {
  std::time_t now = static_cast<std::time_t>(DeviceUtcMs() / 1000);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // The layout of %x and %X follows the C locale in force, so this text is for reading rather than
  // parsing.
  std::strftime(text, sizeof text, "%x %X", &local);
  return text;
}

// The screens, once something has made them; analytics does not bring the UI up by itself.
Ptr<UIManager> Screens() {
  return DependencyInjector::Has<UIManager>() ? DependencyInjector::Resolve<UIManager>() : nullptr;
}

std::optional<std::string> ActiveScreenName(UIManager* ui) {
  if (!ui) return std::nullopt;
  ScreenController* screen = ui->ActiveScreen();
  if (!screen || !screen->GameObject()) return std::nullopt;
  return screen->GameObject()->Name();
}

}  // namespace

// This has a side effect: with a profile and cross-session data, each call uses up one event
// index. Call it once per event that is really sent, or the indexes will show gaps.
EventAttributes DataScienceAnalytics::CreateAttributesWithCommonData() {
  EventAttributes a;
  // Numbers turned into text escape the rule that drops zeros, so a balance of 0 is still sent as
  // "0".
  a.Add("server_timestamp", std::to_string(settings->CurrentServerTimestamp()));
  a.Add("server", Options::Host());
  a.Add("device_time", DeviceTime());
  // A later source overwrites an earlier one that uses the same key, so the order of these loops
  // decides which value is kept.
  for (const auto& [key, value] :
       DependencyInjector::Resolve<TutorialAttributesSource>()->TutorialAttributes())
    a.Add(key, value);
  for (const auto& [key, value] :
       DependencyInjector::Resolve<StarterCarRemoteConfigManager>()->AnalyticsAttributes())
    a.Add(key, value);
  for (const auto& [key, value] :
       DependencyInjector::Resolve<StartFundsRemoteConfigManager>()->AnalyticsAttributes())
    a.Add(key, value);
  for (const auto& [key, value] :
       DependencyInjector::Resolve<RacePrizeMultiplierRemoteConfigManager>()->AnalyticsAttributes())
    a.Add(key, value);
  for (const auto& [key, value] :
       DependencyInjector::Resolve<ModeUnlockRemoteConfigManager>()->AnalyticsAttributes())
    a.Add(key, value);
  // Before a profile is loaded, events go out without the player's data but keep the rest.
  if (const auto& profile = settings->Profile()) {
    a.Add("user_id", std::to_string(profile->Id()));
    auto career = DependencyInjector::Resolve<CareerManager>();
    a.Add("player_career_stage", std::to_string(career->CurrentStage()));
    a.Add("player_career_race", std::to_string(career->CurrentRace()));
    a.Add("funds", std::to_string(profile->Funds()));
    a.Add("premium_funds", std::to_string(profile->PremiumFunds()));
    a.Add("subscription_profile_info", GetSubscriptionProfileInfoField());
    if (const Ptr<CrossSessionData>& cross = profile->CrossSessionData) {
      int32_t index = cross->CurrentEventIndex();
      a.Add("event_index", index);  // a first event (0) carries none
      // Advanced here rather than when the event is sent: starting at 0, three calls carry no
      // index, then 1, then 2.
      cross->SetCurrentEventIndex(index + 1);
    }
    if (profile->PlayerCars)
      if (Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar()) a.Add("car_id", car->CarId());
    if (ThriftExtensions::HasPatches(profile->Patches().get()))
      a.Add("applied_patches", profile->PatchesString());
    if (profile->IsAppsFlyerIdSetted()) a.Add("install_appsflyer_id", profile->AppsFlyerId());
    a.Add("race_count", profile->RaceCount());  // none while it is 0
  }
  a.Add("session_id", SessionIdHex());
  auto ui = Screens();
  a.Add("active_screen", ActiveScreenName(ui.get()));
  a.Add("active_scene", ui ? std::optional(ui->CurrentSceneName()) : std::nullopt);
  return a;
}

// --- Sending ---

// The session id lets anyone who reads the log act as this session; the advertising and
// install ids follow the person across apps. The log shows them masked; the events carry them.
namespace {
// Names are matched exactly, so a new identifying attribute has to be added here to be masked in
// the log.
bool IsPrivateAttribute(const std::string& name) {
  return name == "session_id" || name == "ad_id" || name == "install_appsflyer_id" ||
         name == "UDID";
}
}  // namespace

void DataScienceAnalytics::AddParameters(Dictionary& target, const Dictionary& source,
                                         bool overwrite) {
  // Adding a key to a value that is neither an object nor null would throw, so other kinds end
  // here.
  if (!target.is_object() || !source.is_object()) return;
  // Target {a:1} and source {a:2, b:3} give {a:1, b:3} without overwrite and {a:2, b:3} with it.
  for (const auto& [key, value] : source.items())
    if (overwrite || !target.contains(key)) target[key] = value;
}

std::string DataScienceAnalytics::GetSubscriptionProfileInfoField() const {
  auto investment =
      DependencyInjector::Resolve<SubscriptionsManager>()->GetActiveInvestmentSubscriptionV2();
  return investment ? std::string(wire::EnumName(investment->Type())) + " active"
                    : std::string("no active subscriptions");
}

std::string DataScienceAnalytics::TrackableEventLine(const std::string& name,
                                                     const EventAttributes& attributes) {
  std::string line = "STV Track event id: " + name + " | Attributes: ";
  for (const auto& [key, value] : attributes.Json().items()) {
    std::string text;
    // Tested before the value's kind, so a private value is never turned into text. A nested
    // object prints as an empty text, while numbers and arrays print as JSON.
    if (IsPrivateAttribute(key))
      text = "***";
    else if (value.is_string())
      text = value.get<std::string>();
    else if (!value.is_object())
      text = value.dump();
    line += key + ", " + text + "; ";
  }
  return line;
}

void DataScienceAnalytics::PrintTrackableEvent(const std::string& name,
                                               const EventAttributes& attributes) {
  Log::Info(TrackableEventLine(name, attributes));
}

void DataScienceAnalytics::Track(const std::string& name, const EventAttributes& attributes) {
  // A standard exception from logging or from the manager becomes an error report instead of
  // reaching the game code. That report does not go through Track, so a failure here cannot call
  // itself again. Track checks neither availability nor the repeat limit; its callers do that.
  try {
    if constexpr (STV_INCLUDE_LOG != 0) PrintTrackableEvent(name, attributes);
    // The conversion to the unordered JSON type sorts the keys by name, so the insertion order is
    // seen only in the log line.
    analyticsManager->LogEvent(name, nlohmann::json(attributes.Json()));
  } catch (const std::exception& e) {
    LogError(std::string("DSPluginError: ") + e.what(),
             "Error while writing log to eventLog, StackTrace: ");
  }
}

// --- The event-tracking library ---

EventAttributes DataScienceAnalytics::ContextAttributes() {
  auto tools = DependencyInjector::Resolve<SystemTools>();
  EventAttributes a;
  a.Add("UDID", CommonTools::DeviceId());
  a.Add("version_name", tools->GetVersionName());
  a.Add("build_code", std::to_string(tools->GetVersionCode()));
  a.Add("platform", std::string(wire::EnumName(static_cast<wire::Platform>(tools->GetPlatform()))));
  struct utsname system{};
  // If the call fails, both the system and the model are left out.
  if (::uname(&system) == 0) {
    a.Add("operating_system", std::string(system.sysname) + " " + system.release);
    a.Add("device_model", std::string(system.machine));
  }
  a.Add("screen_resolution",
        Format("{0} x {1} @ 60Hz", platform::Screen::Width(), platform::Screen::Height()));
  a.Add("device_language", std::string(LanguageName(Options::DeviceLanguage())));
  a.Add("ad_id", tools->GetAdvertisingId());
  return a;
}

DataScienceAnalytics::DataScienceAnalytics() {
  // The ad events' builders send through this service and take its common attributes.
  auto track = [this](const std::string& name, const EventAttributes& attributes) {
    Track(name, attributes);
  };
  // A function rather than a ready set, so every use gets the values of its own moment and its own
  // event index.
  auto common = [this] { return CreateAttributesWithCommonData(); };
  adsAnalytics_.Init(track, common);
  adsQuestsAnalytics_.Init(track, common);
}

void DataScienceAnalytics::PostConstruct() {
  // Returning here leaves uploadInstalled_ false and the events unsubscribed, so Flush does
  // nothing for this instance even if analytics becomes available later.
  if (!IsAnalyticsAvaliable()) return;
  std::filesystem::path buffer;
  try {
    buffer = platform::CurrentFolders().data / "events.log";
  } catch (const std::logic_error&) {
    return;  // no data folder chosen (a test without one): nothing is buffered
  }
  Log::Info("Initialize EventTracker, eventsBuffer: " + buffer.string());
  // The member shares the buffer with the library so that AwaitFlush can ask it for the number of
  // dropped events.
  eventsBuffer_ = std::make_shared<EventTracker::JsonFileBuffer>(buffer);
  auto& initializer = EventTracker::Initializer()
                          .InstallContext(ContextAttributes().Json())
                          .InstallBuffer(eventsBuffer_);
  // Without a proxy in the deployment nothing is sent anywhere, and nothing is flushed.
  const auto& deployment = platform::CurrentDeployment();
  uploadInstalled_ = deployment && deployment->analytics;
  if (uploadInstalled_) {
    const auto& proxy = *deployment->analytics;
    initializer.InstallRemote(std::make_shared<EventTracker::ConfluentRestRemote>(
        EventTracker::ConfluentRestRemoteOptions(
            TopicName(), platform::BasicAuthorization(proxy.user, proxy.password), proxy.url)));
  } else {
    initializer.InstallRemote(nullptr);
  }
  initializer.Init();
  // Comes after Init and after uploadInstalled_ is set, since Flush returns at once while that
  // flag is false.
  FlushEvents();
  // Each subscription made here needs its counterpart in Dispose.
  DependencyInjector::Resolve<LobbyRequestsManager>()->OnLobbySync +=
      {this, &DataScienceAnalytics::FlushEvents};
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnSuspend +=
      {this, &DataScienceAnalytics::FlushEvents};
  // The ad and ad-quest events are built by the catalogue's own operations, over Track and
  // the common attributes like every other event.
}

void DataScienceAnalytics::Dispose() {
  // While the injector is cleared nothing is resolved any more, and nothing fires either.
  if (DependencyInjector::Has<LobbyRequestsManager>())
    DependencyInjector::Resolve<LobbyRequestsManager>()->OnLobbySync -=
        {this, &DataScienceAnalytics::FlushEvents};
  // Checked separately, as one of the two services may be gone while the other remains.
  if (DependencyInjector::Has<ApplicationEventDispatcher>())
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnSuspend -=
        {this, &DataScienceAnalytics::FlushEvents};
}

void DataScienceAnalytics::FlushEvents() {
  if (IsAnalyticsAvaliable()) Flush();
}

void DataScienceAnalytics::Flush() {
  if (!uploadInstalled_) return;
  // Until the player has answered the consent question nothing is uploaded.
  if (!AnalyticsConsent::Allowed()) {
    // The held function may run after this service is gone, so it keeps a Ref and tests it instead
    // of using this directly.
    Ref<DataScienceAnalytics> self(this);
    AnalyticsConsent::RunOrHold([self] {
      if (DataScienceAnalytics* s = self.get()) s->Flush();
    });
    return;
  }
  // The upload starts now, when the argument is evaluated; the coroutine only watches for its end.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->StartCoroutine(
      AwaitFlush(EventTracker::Flush()));
}

Routine DataScienceAnalytics::AwaitFlush(std::shared_future<void> flush) {
  // A wait of zero seconds only asks whether the result is ready, so the frame is never blocked.
  co_await WaitUntil{
      [flush] { return flush.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
  try {
    // The upload has finished by now, so this does not wait; it rethrows the exception the upload
    // ended with, if there was one.
    flush.get();
  } catch (const std::exception& e) {
    // The last argument stops a loop: with true, a failing proxy would make each failed flush
    // start the next one.
    ReportError(std::string("DSPluginError: ") + e.what(),
                "Error while pushing logs to DS: ", false);
  }
  // While the proxy fails the buffer keeps only its newest records; say how many went.
  if (const uint64_t dropped = eventsBuffer_ ? eventsBuffer_->TakeDropped() : 0) {
    // The count is part of the message, so reports with different counts are different errors to
    // the repeat limit.
    ReportError("DSPluginError: the events buffer was full, " + std::to_string(dropped) +
                    " oldest events dropped",
                "Error while pushing logs to DS: ", false);
  }
}

// --- Error reports ---

double DataScienceAnalytics::RealTime() const {
  return Time::unscaledTime();
}

// Takes its own short set of attributes instead of the common ones, so an error report uses up no
// event index. Settings must be present, which ReportError has checked before it calls this.
nlohmann::ordered_json DataScienceAnalytics::BuildErrorRecord(const ErrorLog& log) {
  nlohmann::ordered_json r;
  r["error_message"] = log.message;
  // The flag is written as text and only from the second report on; a first report has no such
  // key.
  if (log.IsRepeating()) r["repeating_error"] = "true";
  if (!log.stackTrace.empty()) r["stack_trace"] = log.stackTrace;
  r["UDID"] = CommonTools::DeviceId();
  r["timestamp"] = std::to_string(settings->CurrentServerTimestamp());
  if (const auto& profile = settings->Profile()) r["user_id"] = std::to_string(profile->Id());
  // An absent session leaves the key out rather than writing null.
  if (auto session = SessionIdHex()) r["session_id"] = *session;
  r["server"] = Options::Host();
  auto tools = DependencyInjector::Resolve<SystemTools>();
  r["version_name"] = tools->GetVersionName();
  r["build_code"] = std::to_string(tools->GetVersionCode());
  r["platform"] = std::string(wire::EnumName(static_cast<wire::Platform>(tools->GetPlatform())));
  auto ui = Screens();
  if (ui) r["active_scene"] = ui->CurrentSceneName();
  if (auto screen = ActiveScreenName(ui.get())) r["active_screen"] = *screen;
  return r;
}

void DataScienceAnalytics::LogError(const std::string& message, const std::string& stackTrace) {
  ReportError(message, stackTrace, true);
}

namespace {

// The errors that the network and screen layers report reach this service.
[[maybe_unused]] const bool kReceivesErrorReports = [] {
  // Runs while static objects are initialised; the constant exists only to make that happen.
  // SetReceiver therefore has to work before main starts.
  ErrorReports::SetReceiver(
      [](const std::string& text, const std::string& stackTrace, bool startService) {
        // With startService false, an error is dropped rather than creating the service just to
        // report it.
        if (!startService && !DependencyInjector::Has<DataScienceAnalytics>()) return;
        DependencyInjector::Resolve<DataScienceAnalytics>()->LogError(text, stackTrace);
      });
  return true;
}();

}  // namespace

void DataScienceAnalytics::ReportError(const std::string& message, const std::string& stackTrace,
                                       bool flush) {
  // Written before every check, so the log also shows errors that are not posted.
  Log::Warning("Send Error to DS: " + message);
  if (!IsAnalyticsAvaliable()) return;
  const double now = RealTime();
  // Forgets errors last seen a full ERRORLOG_LIFETIME ago or longer; one seen exactly 1.0 second
  // ago is already removed.
  std::erase_if(receivedErrorsCache_,
                [&](const ErrorLog& l) { return !(now - l.lastReceivedTime < ERRORLOG_LIFETIME); });
  ErrorLog current{message, stackTrace, now, 1};
  // Both texts must match: the same message with another stack trace is counted separately.
  auto it = std::find_if(
      receivedErrorsCache_.begin(), receivedErrorsCache_.end(),
      [&](const ErrorLog& l) { return l.message == message && l.stackTrace == stackTrace; });
  if (it != receivedErrorsCache_.end()) {
    it->IncreaseCounter();
    // The time is renewed even for a report that is then suppressed, so a steady error stays
    // blocked until it pauses for a full lifetime.
    it->UpdateErrorReceivedTime(now);
    // With the limit at 5, reports one to four of a fast repeating error are posted; the fifth
    // raises the counter to 5 and stops here, as do those after it.
    if (it->IsSpamming()) return;
    // Copies the raised counter, from which BuildErrorRecord sets its repeating flag.
    current = *it;
  } else {
    receivedErrorsCache_.push_back(current);
  }
  if (flush) FlushEvents();
  PostRequest(BuildErrorRecord(current));
}

void DataScienceAnalytics::PostRequest(const nlohmann::ordered_json& record) {
  const auto& deployment = platform::CurrentDeployment();
  if (!deployment || !deployment->analytics) return;  // nowhere to send it
  platform::HttpRequest request;
  request.method = "POST";
  request.url = deployment->analytics->url + ErrorTopicPath();
  request.headers = {
      {"Content-Type", "application/vnd.kafka.json.v2+json"},
      {"Accept", "application/vnd.kafka.v2+json, application/vnd.kafka+json, application/json"},
      {"Authorization",
       platform::BasicAuthorization(deployment->analytics->user, deployment->analytics->password)}};
  // Wraps the record as the proxy's JSON format requires: one list, with one entry whose "value"
  // is the record.
  request.body = "{\"records\":[{\"value\":" + record.dump() + "}]}";
  // An error report waits for the player's consent like every other report.
  if (!AnalyticsConsent::Allowed()) {
    // Captures the request by value and not the service, so a held report can still be sent after
    // the service is gone.
    AnalyticsConsent::RunOrHold([request] {
      platform::ThreadPool::Shared().Submit([request] {
        try {
          platform::SendHttp(request);
        } catch (const std::exception&) {
        }
      });
    });
    return;
  }
  // Fire and forget: the outcome of an error report is not looked at.
  platform::ThreadPool::Shared().Submit([request] {
    try {
      platform::SendHttp(request);
    } catch (const std::exception&) {
    }
  });
}

// This source has its registration here too; CreateAttributesWithCommonData resolves it for every
// event.
REFLECT(TutorialAttributesSource, Object);
SERVICE(TutorialAttributesSource)
REFLECT(DataScienceAnalytics, Object);
SERVICE(DataScienceAnalytics)
