// The error handler's log watch: errors logged on the main thread become the alert their text
// asks for on the next frame, and the rest of the log, other threads and what the handling
// itself logs are left alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <ios>
#include <string>
#include <thread>

#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_text.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "net/sign_in_helpers.h"
#include "net/transport/transport_exception.h"
#include "platform/data_folders.h"
#include "platform/http_client.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"

namespace {

using Kind = ErrorHandler::Presentation::Kind;

class ErrorHandlerLogWatchTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    handler_ = DependencyInjector::Resolve<ErrorHandler>();
  }
  // A presentation no log line gives, so that an ignored line is seen to leave it.
  void Mark() { handler_->OnLogError(LogLevel::Error, "UserMessageException: marker", {}); }
  const ErrorHandler::Presentation& Shown() const { return handler_->LastPresentation(); }
  Ptr<ErrorHandler> handler_;
};

TEST_F(ErrorHandlerLogWatchTest, EachKindOfLoggedErrorGetsItsAnswer) {
  struct Case {
    LogLevel level;
    std::string text;
    Kind kind;  // None: the line is ignored
    std::string key;
  };
  const Case cases[] = {
      {LogLevel::Error, "write: No space left on device", Kind::Alert, "errorDiskFull"},
      {LogLevel::Error, "connect: Permission denied (socket)", Kind::Alert, "networkAccessDenied"},
      {LogLevel::Error, "UserMessageException: labelNoFunds", Kind::Alert, "labelNoFunds"},
      {LogLevel::Exception,
       "N12ErrorHandler20UserMessageExceptionE: UserMessageException: labelNoGold", Kind::Alert,
       "labelNoGold"},
      {LogLevel::Exception, "ErrorHandler::UserMessageException: UserMessageException: labelNoCash",
       Kind::Alert, "labelNoCash"},
      {LogLevel::Error, "a TooManyScreensException was raised", Kind::None, ""},
      {LogLevel::Error, "cannot resolve game.example: Name or service not known", Kind::None, ""},
      // A server that is down or out of reach: the requests' own network alert answers it.
      {LogLevel::Exception, "platform::SocketError: connect: Connection refused", Kind::None, ""},
      {LogLevel::Exception, "platform::SocketError: connect: Network is unreachable", Kind::None,
       ""},
      {LogLevel::Exception, "platform::SocketError: connect: No route to host", Kind::None, ""},
      {LogLevel::Exception, "platform::SocketError: connect timed out", Kind::None, ""},
      // The pump's report of a request that failed: the request's own failure path answers it.
      {LogLevel::Error, "AsyncClient.CompleteOperation: LOGIN :: Signature verification failed.",
       Kind::None, ""},
      {LogLevel::Exception, "TransportException: DNS resolve timed out", Kind::None, ""},
      // Refused words outside a connection are still the game's own fault.
      {LogLevel::Error, "the garage's door: Connection refused by its owner", Kind::ClientError,
       "technicalErrorClient"},
      {LogLevel::Error, "Screen position out of view frustum (at 3, 4)", Kind::None, ""},
      {LogLevel::Warning, "UserMessageException: labelNoFunds", Kind::None, ""},
      {LogLevel::Info, "write: No space left on device", Kind::None, ""},
      {LogLevel::Error, "the garage could not be made", Kind::ClientError, "technicalErrorClient"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Mark();
    handler_->OnLogError(c.level, c.text, {});
    if (c.kind == Kind::None) {
      EXPECT_EQ(Shown().key, "marker");
    } else {
      EXPECT_EQ(Shown().kind, c.kind);
      EXPECT_EQ(Shown().key, c.key);
    }
  }
#if STREVO_DEVELOPMENT
  // A development build shows a client error's text as its own line below the localized
  // message, not as part of the key.
  EXPECT_EQ(Shown().detail, "the garage could not be made");
#else
  // A release build shows the localized message alone.
  EXPECT_EQ(Shown().detail, "");
#endif
}

// Failures handed to the handler: a server error by its code, a network failure with its retry,
// and the other kinds by their type or text.
TEST_F(ErrorHandlerLogWatchTest, EachFailureHandedOverGetsItsAnswer) {
  using E = wire::ResponseError;
  auto server = [](int code) {
    return std::make_exception_ptr(ClientServerException(static_cast<E>(code)));
  };
  auto io = [](const char* text) { return std::make_exception_ptr(std::ios_base::failure(text)); };
  struct Case {
    const char* name;
    Failure failure;
    Kind kind;  // None: nothing is shown
    std::string key;
    std::string button = "buttonLabelOk";
  };
  const Case cases[] = {
      {"a linked account in use", server(5), Kind::None, ""},
      {"an old client", server(16), Kind::Alert, "UNSUPPORTED_CLIENT_VERSION", "buttonLabelUpdate"},
      {"synchronization lost", server(17), Kind::SynchronizationLost, "SYNCHRONIZATION_LOST"},
      {"a blown engine", server(24), Kind::SynchronizationLost, "CAR_ENGINE_BLOWN"},
      {"an item sold", server(25), Kind::Ticker, "labelItemBeenSold", ""},
      {"a full team", server(31), Kind::Ticker, "labelTeamMemberLimit", ""},
      {"no such team", server(32), Kind::None, ""},
      {"maintenance", server(34), Kind::Alert, "labelTechnicalServerMaintenance"},
      {"a server failure", server(35), Kind::Alert, "labelTechnicalServerFailure"},
      {"the privacy policy outside a login", server(45), Kind::Alert, "PRIVACY_POLICY_NOT_AGREED"},
      {"a code without a name", server(987), Kind::Alert, "TECHNICAL_ERROR"},
      {"a web transfer that failed",
       std::make_exception_ptr(platform::HttpError("GET https://x.example/: timed out")),
       Kind::Retry, "networkError", "tryAgainBtn"},
      {"a reset connection", io("Connection RESET by peer"), Kind::Retry, "networkError",
       "tryAgainBtn"},
      {"a full disk", io("write: No space left on device"), Kind::Alert, "errorDiskFull"},
      {"a Facebook sign-in", std::make_exception_ptr(FacebookException("cancelled")), Kind::Alert,
       "facebookLoginFailed"},
      {"a Google sign-in", std::make_exception_ptr(GoogleLoginException()), Kind::Alert,
       "Google Play Games login failed."},
      {"too many screens", std::make_exception_ptr(ErrorHandler::TooManyScreensException()),
       Kind::None, ""},
      {"a message for the player",
       std::make_exception_ptr(ErrorHandler::UserMessageException("labelNoFunds")), Kind::Alert,
       "labelNoFunds"},
      {"anything else", std::make_exception_ptr(std::runtime_error("the garage broke")),
       Kind::ClientError, "technicalErrorClient"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mark();
    handler_->Handle(c.failure, nullptr);
    if (c.kind == Kind::None) {
      EXPECT_EQ(Shown().key, "marker");
    } else {
      EXPECT_EQ(Shown().kind, c.kind);
      EXPECT_EQ(Shown().key, c.key);
      EXPECT_EQ(Shown().button, c.button);
    }
  }
}

// A full disk fails every save of the preferences: the player is told again only after a
// minute of real time, whatever else was shown meanwhile.
TEST_F(ErrorHandlerLogWatchTest, FullDiskIsToldAtMostOnceAMinute) {
  auto now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
  handler_->storageAlertClock = [&now] { return now; };
  auto diskFull = [&] {
    Mark();
    handler_->OnLogError(LogLevel::Error, "write prefs.json: No space left on device", {});
    return Shown().key == "errorDiskFull";
  };
  EXPECT_TRUE(diskFull());
  now += std::chrono::seconds(59);
  EXPECT_FALSE(diskFull());
  now += std::chrono::seconds(1);
  EXPECT_TRUE(diskFull());
  EXPECT_FALSE(diskFull());
}

TEST_F(ErrorHandlerLogWatchTest, TheMainThreadsErrorsAreHandledOnTheNextFrameOthersNot) {
  Mark();
  std::thread worker([] { Log::Error("UserMessageException: fromWorker"); });
  worker.join();
  Log::Error("UserMessageException: fromMain");
  // Nothing is shown from inside the logging call.
  EXPECT_EQ(Shown().key, "marker");
  ASSERT_TRUE(Until([&] { return Shown().key != "marker"; }));
  EXPECT_EQ(Shown().key, "fromMain");
  Frames(3);
  EXPECT_EQ(Shown().key, "fromMain");
}

TEST_F(ErrorHandlerLogWatchTest, AFaultReportedWhileTheNetworkAlertIsUpLeavesItsTryAgain) {
  Ui();
  int retries = 0;
  auto owner = New<Object>();
  handler_->Handle(std::make_exception_ptr(TransportException(TransportException::Kind::Unknown,
                                                              "Signature verification failed.")),
                   {{Keep{owner}, [&] { ++retries; }}});
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  handler_->OnLogError(LogLevel::Error, "the garage could not be made", {});
  Frames(3);
  EXPECT_EQ(Shown().kind, Kind::Retry);
  EXPECT_EQ(alert->message->Text(), Localize("networkError"));
  alert->Positive();
  ASSERT_TRUE(Until([&] { return retries == 1; }));
  // With the alert gone, a fault of the game is shown again.
  handler_->OnLogError(LogLevel::Error, "the garage could not be made", {});
  EXPECT_EQ(Shown().kind, Kind::ClientError);
}

TEST_F(ErrorHandlerLogWatchTest, ADisposedHandlerWatchesNoMore) {
  Mark();
  DependencyInjector::ClearCache();
  Log::Error("UserMessageException: afterDispose");
  Frames(3);
  EXPECT_EQ(Shown().key, "marker");
}

// Without screens (a takeover reported while the game starts) there is no alert to close, so
// nothing would end the handling: a later takeover must still be answered.
TEST(ErrorHandlerWithoutScreensTest, ATakeoverIsHandledAgainWhenNoAlertCouldShowTheFirst) {
  char pattern[] = "/tmp/strevo-handler-XXXXXX";
  std::filesystem::path folder = mkdtemp(pattern);
  platform::SetCurrentFolders({folder, folder / "cache"});
  DependencyInjector::ClearCache();
  {
    Runtime runtime;
    auto handler = DependencyInjector::Resolve<ErrorHandler>();
    auto takeover =
        std::make_exception_ptr(TransportException::SessionInvalidatedByConcurrentAccess());
    handler->Handle(takeover, nullptr);
    EXPECT_EQ(handler->LastPresentation().kind, Kind::SessionTakeover);
    handler->OnLogError(LogLevel::Error, "UserMessageException: marker", {});
    handler->Handle(takeover, nullptr);
    EXPECT_EQ(handler->LastPresentation().kind, Kind::SessionTakeover);
    DependencyInjector::ClearCache();
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
