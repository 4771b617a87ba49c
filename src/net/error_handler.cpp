#include "net/error_handler.h"

#include "net/sign_in_helpers.h"

#include <algorithm>
#include <cctype>
#include <ios>
#include <optional>
#include <system_error>

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/error_reports.h"
#include "core/log.h"
#include "core/settings/player_prefs.h"
#include "engine/ui/ui_text.h"
#include "net/answer_lost.h"
#include "net/client_server_exception.h"
#include "net/error_handler_features.h"
#include "net/failure_text.h"
#include "net/transport/transport_exception.h"
#include "platform/http_client.h"
#include "platform/instance_lock.h"
#include "platform/preference_store.h"
#include "platform/socket.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"

REFLECT(ErrorHandler, Object);
SERVICE(ErrorHandler)
REFLECT(ErrorHandlerFeatures, Object);
SERVICE(ErrorHandlerFeatures)

ErrorHandler::ErrorHandler() = default;
ErrorHandler::~ErrorHandler() {
  if (logObserver_ >= 0) LogSink::RemoveObserver(logObserver_);
}

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool DiskFull(const std::string& text) {
  std::string t = Lower(text);
  return t.find("disk full") != std::string::npos ||
         t.find("no space left on device") != std::string::npos;
}

// A host name that does not resolve (the socket layer's words and the resolver's).
bool UnknownHost(const std::string& text) {
  std::string t = Lower(text);
  return t.find("cannot resolve ") != std::string::npos ||
         t.find("no address for ") != std::string::npos ||
         t.find("name or service not known") != std::string::npos ||
         t.find("unknown host") != std::string::npos;
}

// A connection that the network did not let through: refused by the host, or no way to it.
// The requests waiting for it fail with the same socket failure, and their network alert
// offers the retry; the line itself is not the game's fault.
bool ConnectionFailed(const std::string& text) {
  static constexpr std::string_view kWords[] = {
      "connect: connection refused", "connect: network is unreachable", "connect: no route to host",
      "connect: host is unreachable", "connect timed out"};
  std::string t = Lower(text);
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&](std::string_view w) { return t.find(w) != std::string::npos; });
}

// The message of a user message in a logged line: the text after the exception's class name
// and ": ", where the name stands at the start of the line or after ": " or "::".
std::optional<std::string> UserMessage(const std::string& line) {
  constexpr std::string_view kUser = "UserMessageException: ";
  for (size_t at = line.find(kUser); at != std::string::npos; at = line.find(kUser, at + 1)) {
    if (at == 0 ||
        (at >= 2 && (line.compare(at - 2, 2, ": ") == 0 || line.compare(at - 2, 2, "::") == 0))) {
      std::string rest = line.substr(at + kUser.size());
      // The exception's own message repeats the class name after its qualified one.
      if (rest.starts_with(kUser)) rest.erase(0, kUser.size());
      return rest;
    }
  }
  return std::nullopt;
}

// A line of the request pump about a request that failed: the failure itself goes on to the
// request's failure path, which presents it (for a network failure, the alert with its retry).
// Taking the line for a fault of the game as well would cover that alert.
bool LinkFailureLine(const std::string& line) {
  return line.starts_with("AsyncClient.CompleteOperation: ") ||
         line.starts_with("TransportException: ");
}

// The memory ran out (the allocator's words and the system's).
[[maybe_unused]] bool MemoryExhausted(const std::string& text) {
  std::string t = Lower(text);
  return t.find("bad_alloc") != std::string::npos || t.find("out of memory") != std::string::npos ||
         t.find("cannot allocate memory") != std::string::npos;
}

// The system refused the program a socket or a connection.
bool SocketAccessDenied(const std::string& text) {
  std::string t = Lower(text);
  return (t.find("socket") != std::string::npos || t.find("connect") != std::string::npos) &&
         (t.find("permission denied") != std::string::npos ||
          t.find("operation not permitted") != std::string::npos ||
          t.find("access denied") != std::string::npos);
}

}  // namespace

void ErrorHandler::PostConstruct() {
  eventDispatcher->OnSyncSuccess += {this, &ErrorHandler::OnSyncSuccess};
  eventDispatcher->OnUpdate += {this, &ErrorHandler::ShowServerResyncNoticeWhenIdle};
  eventDispatcher->OnUpdate += {this, &ErrorHandler::TellOfRefusedSaves};
  WatchLog();
}

void ErrorHandler::Dispose() {
  eventDispatcher->OnSyncSuccess -= {this, &ErrorHandler::OnSyncSuccess};
  eventDispatcher->OnUpdate -= {this, &ErrorHandler::ShowServerResyncNoticeWhenIdle};
  eventDispatcher->OnUpdate -= {this, &ErrorHandler::TellOfRefusedSaves};
  eventDispatcher->OnUpdate -= {this, &ErrorHandler::HandleLoggedErrors};
  if (logObserver_ >= 0) LogSink::RemoveObserver(logObserver_);
  logObserver_ = -1;
}

void ErrorHandler::WatchLog() {
  // Services are made on the main thread: the thread that sets the watch up is the one watched.
  mainThread_ = std::this_thread::get_id();
  eventDispatcher->OnUpdate += {this, &ErrorHandler::HandleLoggedErrors};
  logObserver_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
    if (level != LogLevel::Error && level != LogLevel::Exception) return;
    if (std::this_thread::get_id() != mainThread_ || handlingLog_) return;
    std::lock_guard lock(logMutex_);
    loggedErrors_.emplace_back(level, std::string(text));
  });
}

void ErrorHandler::HandleLoggedErrors(float) {
  std::vector<std::pair<LogLevel, std::string>> lines;
  {
    std::lock_guard lock(logMutex_);
    lines.swap(loggedErrors_);
  }
  if (lines.empty()) return;
  Ptr<ErrorHandler> self(this);
  handlingLog_ = true;
  for (const auto& [level, text] : lines) {
    try {
      OnLogError(level, text, {});
    } catch (const std::exception&) {
      // A failing alert must not stop the frame; the failure was logged where it happened.
    }
  }
  handlingLog_ = false;
}

void ErrorHandler::OnLogError(LogLevel level, std::string_view text,
                              const std::string& stackTrace) {
  if (level != LogLevel::Error && level != LogLevel::Exception) return;
  const std::string line(text);
  if (DiskFull(line)) return ShowDiskFull();
  if (line.find("TooManyScreensException") != std::string::npos) return;
  if (UnknownHost(line) || ConnectionFailed(line) || LinkFailureLine(line)) return;
  if (SocketAccessDenied(line)) return (void)Show(Presentation::Kind::Alert, "networkAccessDenied");
  if (auto key = UserMessage(line)) return (void)Show(Presentation::Kind::Alert, *key);
  if (PlatformError(text)) return;
  ClientError(line, stackTrace);
}

void ErrorHandler::ShowDiskFull() {
  auto now = storageAlertClock();
  if (lastStorageAlert_ && now - *lastStorageAlert_ < std::chrono::minutes(1)) return;
  lastStorageAlert_ = now;
  Show(Presentation::Kind::Alert, "errorDiskFull");
}

bool ErrorHandler::IsNetworkError(const Failure& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const TransportException&) {
    return true;
  } catch (const platform::SocketError&) {
    return true;
  } catch (const platform::HttpError&) {
    // A web transfer that found no connection, timed out or broke off.
    return true;
  } catch (const std::system_error& e) {
    std::string t = Lower(e.what());
    return t.find("network") != std::string::npos || t.find("connect") != std::string::npos ||
           t.find("socket") != std::string::npos;
  } catch (...) {
    return false;
  }
}

bool ErrorHandler::IsPrivacyPolicyError(const Failure& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const ClientServerException& e) {
    return e.Error() == wire::ResponseError::PRIVACY_POLICY_NOT_AGREED;
  } catch (...) {
    return false;
  }
}

bool ErrorHandler::PlatformError(std::string_view message) {
  static constexpr std::string_view kNoise[] = {
      "Profiler ran out of samples",           "Multiple plugins with the same name",
      "String too long for TextMeshGenerator", "Screen position out of view frustum",
      "Unable to perform online search",       "Failed to search for packages",
      "No instance found to initialize",
  };
  return std::any_of(std::begin(kNoise), std::end(kNoise),
                     [&](std::string_view n) { return message.starts_with(n); });
}

bool ErrorHandler::Show(Presentation::Kind kind, std::string key, std::string button,
                        Callback<> onClosed, std::string detail, bool plain) {
  last_ = {kind, std::move(key), std::move(button), std::move(detail)};
  Log::Warning("Presented " + last_.key);
  if (kind == Presentation::Kind::Ticker) {
    DependencyInjector::Resolve<ErrorHandlerFeatures>()->ShowTicker(last_.key);
    return true;
  }
  auto ui = DependencyInjector::Resolve<UIManager>();
  Alert* alert = ui->IsInitialized() ? ui->GetAlert() : nullptr;
  if (!alert) return false;
  if (plain) {
    alert->Message(last_.key, last_.button);
    // What became of a request must still be read once the flow it ended has moved on to
    // another scene (a car bought leaves the dealer for the garage).
    alert->CloseOnLoad = false;
  } else {
    alert->Error(last_.key, last_.button);
  }
  // The key is localized alone; the detail is the failure's own text and is shown as it is.
  if (!last_.detail.empty() && alert->message)
    alert->message->SetText(alert->message->Text() + "\n" + last_.detail);
  if (onClosed) alert->OnClosed += {Keep{this}, [onClosed] { onClosed.Fire(); }};
  return true;
}

bool ErrorHandler::RetryAlertShown() const {
  if (last_.kind != Presentation::Kind::Retry) return false;
  auto ui = DependencyInjector::Resolve<UIManager>();
  Alert* alert = ui->IsInitialized() ? ui->GetAlert() : nullptr;
  return alert && alert->Shown();
}

void ErrorHandler::Handle(const Failure& failure, Callback<> onNetworkError) {
  if (!failure) return;
  std::string text = FailureText(failure);
  Log::Warning(text);
  try {
    std::rethrow_exception(failure);
  } catch (const TransportException& e) {
    if (e.GetSession() == TransportException::Session::InvalidatedByConcurrentAccess) {
      SessionError();
      return;
    }
  } catch (...) {
  }
  // A forced scene load is already taking the player away from whatever failed.
  if (DependencyInjector::Resolve<UIManager>()->ForcedSceneLoadPending()) return;
  try {
    std::rethrow_exception(failure);
  } catch (const ClientServerException& e) {
    ClientServerError(failure, static_cast<int32_t>(e.Error()));
    return;
  } catch (...) {
  }
  try {
    std::rethrow_exception(failure);
  } catch (const AnswerLost& e) {
    // Not sent again, so no try again: the player is told what became of it.
    const bool applied = e.GetOutcome() == AnswerLost::Outcome::Applied;
    return (void)Show(Presentation::Kind::Alert, e.MessageKey(), "buttonLabelOk", nullptr, {},
                      applied);
  } catch (...) {
  }
  if (IsNetworkError(failure)) {
    const auto* link = FailureAs<TransportException>(failure);
    if (link && link->AnswerUnreadable()) {
      // The server answered, but not with an answer: its fault, counted as a fault is, and
      // told as the server's error; trying again is still the way on.
      ErrorReports::Report(text, {});
      NetworkError(std::move(onNetworkError), "TECHNICAL_ERROR");
      return;
    }
    NetworkError(std::move(onNetworkError), "networkError");
    return;
  }
  if (DiskFull(text)) return ShowDiskFull();
  if (text == "TooManyScreensException") return;
  constexpr std::string_view kUser = "UserMessageException: ";
  if (text.starts_with(kUser))
    return (void)Show(Presentation::Kind::Alert, text.substr(kUser.size()));
  try {
    std::rethrow_exception(failure);
  } catch (const FacebookException&) {
    return (void)Show(Presentation::Kind::Alert, "facebookLoginFailed");
  } catch (const GoogleLoginException&) {
    return (void)Show(Presentation::Kind::Alert, "Google Play Games login failed.");
  } catch (...) {
  }
  ClientError(text, {});
}

void ErrorHandler::ClientServerError(const Failure& failure, int32_t code) {
  using E = wire::ResponseError;
  switch (static_cast<E>(code)) {
    case E::UPDATE_PROFILE_FACEBOOK_ID_IN_USE:
    case E::UPDATE_PROFILE_GOOGLE_ID_IN_USE:
    case E::UPDATE_PROFILE_GAME_CENTER_PLAYER_ID_IN_USE:
    case E::UPDATE_PROFILE_APPLE_ID_IN_USE:
      return;
    case E::UNSUPPORTED_CLIENT_VERSION:
      return (void)Show(
          Presentation::Kind::Alert, "UNSUPPORTED_CLIENT_VERSION", "buttonLabelUpdate",
          {{Keep{this}, [] { DependencyInjector::Resolve<SystemTools>()->OpenAppInStore(); }}});
    case E::SYNCHRONIZATION_LOST:
    case E::CAR_ENGINE_BLOWN:
      return (void)Show(Presentation::Kind::SynchronizationLost,
                        ClientServerException::ErrorName(static_cast<E>(code)), "buttonLabelOk",
                        {{Keep{this}, [this] {
                            eventDispatcher->FireSynchronizationLost();
                            DependencyInjector::Resolve<UIManager>()->LoadScene(SceneName::Lobby);
                          }}});
    case E::MARKET_ITEM_SOLD:
      return (void)Show(Presentation::Kind::Ticker, "labelItemBeenSold", "");
    case E::TEAM_IS_FULL:
      return (void)Show(Presentation::Kind::Ticker, "labelTeamMemberLimit", "");
    case E::TEAM_NOT_FOUND:
    case E::RACE_TIMEOUT:
      Log::Warning(FailureText(failure));
      return;
    case E::TECHNICAL_SERVER_MAINTENANCE:
      return (void)Show(Presentation::Kind::Alert, "labelTechnicalServerMaintenance");
    case E::TECHNICAL_SERVER_FAILURE:
      return (void)Show(Presentation::Kind::Alert, "labelTechnicalServerFailure");
    default:
      break;
  }
  if (wire::EnumName(static_cast<E>(code)).empty()) {
    // A code this game does not know (a newer server's): the server's generic error, with the
    // code beside it for the player to quote.
    if (!Show(Presentation::Kind::Alert, "TECHNICAL_ERROR")) return;
    Alert* alert = DependencyInjector::Resolve<UIManager>()->GetAlert();
    if (alert && alert->message)
      alert->message->SetText(alert->message->Text() + " (" + std::to_string(code) + ")");
    return;
  }
  Show(Presentation::Kind::Alert, ClientServerException::ErrorName(static_cast<E>(code)));
}

void ErrorHandler::NetworkError(Callback<> retry, std::string key) {
  auto ui = DependencyInjector::Resolve<UIManager>();
  Loading* loading = ui->IsInitialized() ? ui->GetLoading() : nullptr;
  bool overlayShown = loading && loading->Shown();
  Callback<> onClosed = retry;
  if (overlayShown && retry) {
    // The retry runs under the overlay again, as the request it repeats did.
    onClosed = {{Keep{this}, [ui, retry] {
                   Loading* l = ui->IsInitialized() ? ui->GetLoading() : nullptr;
                   if (!l) return retry.Fire();
                   l->ShowDefault(retry);
                 }}};
  }
  if (RetryAlertShown()) {
    // Another request failed while the alert is up (a whole queue fails at once when the server
    // cannot be reached): its try again repeats every one of them, not only the last.
    if (onClosed) ui->GetAlert()->OnClosed += {Keep{this}, [onClosed] { onClosed.Fire(); }};
  } else {
    Show(Presentation::Kind::Retry, std::move(key), "tryAgainBtn", std::move(onClosed));
  }
  // The alert must not wait under the overlay.
  if (loading) loading->Hide();
  ui->HideSvLoadingLogo();
}

void ErrorHandler::SessionError() {
  if (handlingReplacedSession_) return;
  handlingReplacedSession_ = true;
  DropLocalCacheForServerResync();
  Callback<> closed{{this, [this] { handlingReplacedSession_ = false; }}};
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (!ui->IsInitialized()) {
    DependencyInjector::Resolve<ErrorHandlerFeatures>()->InvalidateSession(false);
    // Without screens there is no alert whose closing would end the handling: it ends here,
    // or every later takeover (and the re-sync notice) would wait for ever.
    if (!Show(Presentation::Kind::SessionTakeover, "clientSessionInvalidated", "buttonLabelOk",
              closed))
      handlingReplacedSession_ = false;
    return;
  }
  ui->ForceLoadScene(
      SceneName::Garage, DependencyInjector::Resolve<ErrorHandlerFeatures>()->WelcomeScreen(),
      {{this,
        [this, closed] {
          Show(Presentation::Kind::SessionTakeover, "clientSessionInvalidated", "buttonLabelOk",
               closed);
        }}},
      {{this,
        [] { DependencyInjector::Resolve<ErrorHandlerFeatures>()->InvalidateSession(true); }}});
}

void ErrorHandler::DropLocalCacheForServerResync() {
  auto profile = settings->Profile();
  if (!profile) return;
  settings->RequestReSync();
  settings->Persist();
  PlayerPrefs::Store().SetString(PendingServerResyncProfileKey, std::to_string(profile->Id()));
  PlayerPrefs::Save();
  serverResyncCompleted_ = false;
}

void ErrorHandler::ClientError(const std::string& text, const std::string& stackTrace) {
  ErrorReports::Report(text, stackTrace);
  // A forced scene load is already taking the player away from whatever failed.
  if (DependencyInjector::Resolve<UIManager>()->ForcedSceneLoadPending()) return;
#if !STREVO_DEVELOPMENT
  if (MemoryExhausted(text)) return;
#endif
  // The network alert's try again is the player's only way on: a fault reported meanwhile is
  // counted, but does not take that button away.
  if (RetryAlertShown()) return;
#if STREVO_DEVELOPMENT
  Show(Presentation::Kind::ClientError, "technicalErrorClient", "buttonLabelOk", nullptr, text);
#else
  Show(Presentation::Kind::ClientError, "technicalErrorClient");
#endif
}

void ErrorHandler::OnSyncSuccess() {
  auto profile = settings->Profile();
  if (profile && PlayerPrefs::Store().GetString(PendingServerResyncProfileKey) ==
                     std::to_string(profile->Id()))
    serverResyncCompleted_ = true;
}

void ErrorHandler::TellOfRefusedSaves(float) {
  // The saves are written in the background and refused there; the player hears of it here,
  // without covering an alert that is up (the network alert's try again above all). Nothing
  // else is looked up until there is something to tell: the frame's work stays nil, and a game
  // without screens (the services alone) is not given a UI by this.
  if (!platform::InstanceLock::HasUntoldRefusedSave()) return;
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (!ui->IsInitialized() || ui->ForcedSceneLoadPending()) return;
  if (Alert* alert = ui->GetAlert(); !alert || alert->Shown()) return;
  if (platform::InstanceLock::TakeRefusedSave())
    Show(Presentation::Kind::Alert, "errorDataFolderReplaced");
}

void ErrorHandler::ShowServerResyncNoticeWhenIdle(float) {
  if (!serverResyncCompleted_ || handlingReplacedSession_) return;
  auto profile = settings->Profile();
  if (!profile || PlayerPrefs::Store().GetString(PendingServerResyncProfileKey) !=
                      std::to_string(profile->Id()))
    return;
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (!ui->IsInitialized() || ui->IsLoadingShown() || ui->WaitingForSceneLoad()) return;
  if (Alert* alert = ui->GetAlert(); !alert || alert->Shown()) return;
  const TypeInfo* lobby = DependencyInjector::Resolve<ErrorHandlerFeatures>()->LobbyScreen();
  if (!lobby || !ui->DoesScreenExist(*lobby)) return;
  serverResyncCompleted_ = false;
  PlayerPrefs::Store().DeleteKey(PendingServerResyncProfileKey);
  PlayerPrefs::Save();
  Show(Presentation::Kind::Alert, "labelProgressSyncedFromServer", "buttonLabelOk", nullptr, {},
       /*plain=*/true);
}
