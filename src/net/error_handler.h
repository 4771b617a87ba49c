// Turns failures into what the player sees: a localized alert, a ticker or nothing, a retry
// offer for network failures, a return to the lobby when the client's state is out of sync,
// and the welcome screen with a forced full re-sync when another device took the session
// over. It also sorts the errors that reach the platform log. Main thread only; the static
// tests may be called from anywhere.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"

class ApplicationEventDispatcher;
class Settings;
class TypeInfo;

class ErrorHandler : public Object {
  REFLECTED;

 public:
  static constexpr const char* PendingServerResyncProfileKey = "PendingServerResyncProfileId";

  class TooManyScreensException : public std::runtime_error {
   public:
    TooManyScreensException() : std::runtime_error("TooManyScreensException") {}
  };
  class UserMessageException : public std::runtime_error {
   public:
    explicit UserMessageException(const std::string& labelId)
        : std::runtime_error("UserMessageException: " + labelId) {}
  };

  // What Handle chose to show (the alert's message key, or a ticker's, or nothing).
  struct Presentation {
    enum class Kind {
      None,
      Alert,
      Ticker,
      Retry,
      SessionTakeover,
      SynchronizationLost,
      ClientError
    };
    Kind kind = Kind::None;
    std::string key;
    std::string button;
    // Shown on a line of its own below the message (a client error's text in development).
    std::string detail;
  };

  ErrorHandler();
  ~ErrorHandler() override;

  // Presents the failure. `onNetworkError` is the retry of a network failure.
  void Handle(const Failure& failure, Callback<> onNetworkError);

  static bool IsNetworkError(const Failure& failure);
  static bool IsPrivacyPolicyError(const Failure& failure);
  // The platform messages that are treated as noise.
  static bool PlatformError(std::string_view message);

  // The log watch: an error or exception logged on the main thread becomes an alert (a full
  // disk, denied socket access, a message meant for the player) or a client error; unknown
  // hosts, too many screens and platform noise are ignored. Lines arrive from the log's own
  // observer and are handled on the next frame update.
  void OnLogError(LogLevel level, std::string_view text, const std::string& stackTrace);

  // The clock that spaces the storage alerts: a full disk fails every save, and the player
  // is told at most once a minute. Real time; tests put their own clock here.
  std::function<std::chrono::steady_clock::time_point()> storageAlertClock =
      std::chrono::steady_clock::now;

  // The last presentation (what the alert shows once the screen framework exists).
  const Presentation& LastPresentation() const { return last_; }

  Inject<Settings> settings{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

 protected:
  void PostConstruct();
  void Dispose();

 private:
  void ClientServerError(const Failure& failure, int32_t code);
  // The alert with its try again: `key` says whether the server could not be reached or
  // answered with what is no answer.
  void NetworkError(Callback<> retry, std::string key);
  void SessionError();
  // Every data set is asked for anew at the next sync, and the notice waits for that sync.
  void DropLocalCacheForServerResync();
  void ClientError(const std::string& text, const std::string& stackTrace);
  // Shows the error alert (or, `plain`, the message form) when the screens are up; `onClosed`
  // runs when the player closes it. False when there was no alert to show.
  bool Show(Presentation::Kind kind, std::string key, std::string button = "buttonLabelOk",
            Callback<> onClosed = nullptr, std::string detail = {}, bool plain = false);
  // The network alert with its try again is up.
  bool RetryAlertShown() const;
  void ShowDiskFull();
  void OnSyncSuccess();
  void ShowServerResyncNoticeWhenIdle(float dt);
  // Tells the player, once the screens are free, that the game's saves are refused because its
  // data folder was moved or replaced while it ran (`platform::InstanceLock`).
  void TellOfRefusedSaves(float dt);

  // Queues the main thread's error lines for the next frame update (the log calls its observers
  // on the writing thread, under its lock, in the middle of whatever logged).
  void WatchLog();
  void HandleLoggedErrors(float dt);

  Presentation last_;
  int logObserver_ = -1;
  std::thread::id mainThread_;
  std::mutex logMutex_;
  std::vector<std::pair<LogLevel, std::string>> loggedErrors_;
  // Set while the watch handles its lines: what the handling logs is not watched again.
  std::atomic<bool> handlingLog_ = false;
  bool serverResyncCompleted_ = false;
  bool handlingReplacedSession_ = false;
  std::optional<std::chrono::steady_clock::time_point> lastStorageAlert_;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Logging (`src/core/log.h`).
//
// `Log::Info("text")` writes "Type.Method: text" (the caller is taken from the source location),
// chunked at 960 characters. Everything ends in `LogSink` (`engine/runtime/log_sink.h`), which is
// thread-safe and can be observed (the automation runner fails a test on an error). An observer
// runs on the writing thread under the sink's lock: it only queues the line, and the work happens
// on the main thread. The error handler (`net/error_handler.h`) watches the errors and exceptions
// that the main thread logs and, on the next frame update, shows the alert they call for (a full
// disk, denied socket access, a `UserMessageException`) or the client-error alert; what it logs
// while doing so is not watched again. An exception's line names its type as the code writes it
// (`platform::SocketError: ...`, `engine/runtime/type_name.h`). A host that does not resolve,
// refuses the connection or cannot be reached is a network condition, not a client error: the
// requests that waited for it bring the network alert with its retry. So does the pump's own line
// about a request that failed, and a transport failure's: the request's failure path presents it.
// While the network alert is up, a client error is reported but does not replace it, and a second
// failed request adds its retry to the same try again. A test that logs an error on purpose with
// screens up therefore sees the client-error alert on the next frame.
