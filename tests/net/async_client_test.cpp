#include "net/async_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <mutex>
#include <regex>
#include <thread>

#include "engine/runtime/log_sink.h"

#include "net/test_server.h"
#include "net/transport/secure_transport.h"
#include "net/transport/socket_stream.h"
#include "net/transport/transport_exception.h"

namespace {

constexpr int32_t kEcho = 255;
constexpr int32_t kOpenSession = 254;

// A request of raw bytes; the test server answers them reversed, followed by "!".
class RawRecord : public Object {
 public:
  explicit RawRecord(std::string b) : bytes(std::move(b)) {}
  std::string bytes;
};

RecordCodec RawCodec(size_t answer) {
  RecordCodec codec;
  codec.encode = [](const Object& r) { return static_cast<const RawRecord&>(r).bytes; };
  codec.decode = [answer](std::string_view payload) {
    if (payload.size() != answer) throw std::runtime_error("unexpected answer");
    return Ptr<Object>(New<RawRecord>(std::string(payload)));
  };
  codec.text = [](const Object& r) {
    return "Raw(" + static_cast<const RawRecord&>(r).bytes + ")";
  };
  codec.requestTypeName = "Raw";
  codec.responseTypeName = "Raw";
  return codec;
}

class TestClient : public AsyncClient {
 public:
  std::shared_ptr<transport::Context> context = std::make_shared<transport::Context>();
  bool online = true;
  // Whether the requests may be sent again once they have left.
  bool repeatable = true;
  int resets = 0;
  // The pump's clock, which only the test moves.
  double now = 1000;

  explicit TestClient(const TestServer& server) {
    Host = "127.0.0.1";
    Port = server.Port();
    context->PublicKey = server.PublicKey();
    SetClock([this] { return now; });
    // No request times out unless a test asks for it, however the clock is moved: the longest
    // pump moves it 5,000 seconds, the time-out is 24 days.
    SetReadTimeoutInMillis(std::numeric_limits<int32_t>::max());
    SetWriteTimeoutInMillis(std::numeric_limits<int32_t>::max());
  }

 protected:
  void ResetTransportState() override {
    ++resets;
    context->Clear();
  }
  std::shared_ptr<TSecureTransport> CreateProtocol(std::unique_ptr<ByteStream> socket) override {
    return std::make_shared<TSecureTransport>(std::move(socket), context, 8192, 0x200000);
  }
  bool InternetReachable() const override { return online; }
  bool MayRepeat(int32_t) const override { return repeatable; }
  // The socket's own waits are real time: long enough that only the pump's clock, which the
  // test moves, times a request out.
  std::unique_ptr<ByteStream> CreateSocket() override {
    return std::make_unique<SocketStream>(Host, static_cast<uint16_t>(Port), 60000, 60000, 60000);
  }
};

// What one request ended with.
struct Outcome {
  bool done = false;
  std::string answer;
  Failure failure;
  std::string Message() const {
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }
};

// Keeps the outcomes alive for the callbacks.
class Recorder : public Object {
 public:
  std::vector<Outcome> outcomes;
  std::vector<std::string> order;

  void Send(AsyncClient& client, const std::string& bytes,
            AsyncClient::EnqueuePriority priority = AsyncClient::EnqueuePriority::Normal,
            int32_t op = kEcho) {
    size_t index = outcomes.size();
    outcomes.emplace_back();
    client.Enqueue(op, New<RawRecord>(bytes), RawCodec(op == kOpenSession ? 16 : bytes.size() + 1),
                   {{this,
                     [this, index, bytes](Ptr<Object> r) {
                       outcomes[index].done = true;
                       if (r) outcomes[index].answer = Cast<RawRecord>(r)->bytes;
                       order.push_back(bytes);
                     }}},
                   {{this,
                     [this, index](Failure f) {
                       outcomes[index].done = true;
                       outcomes[index].failure = f;
                     }}},
                   priority);
  }
  bool AllDone() const {
    for (auto& o : outcomes)
      if (!o.done) return false;
    return true;
  }
};

// Runs frames, each moving the pump's clock by `dt` seconds (none by default), until `until`
// holds (or a generous bound passes).
template <class F>
void Pump(TestClient& client, F until, double dt = 0) {
  for (int i = 0; i < 20000 && !until(); ++i) {
    client.now += dt;
    client.Update(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

TEST(AsyncClientTest, RunsHighPriorityFirstInEnqueueOrder) {
  TestServer server;
  TestClient client(server);
  auto rec = New<Recorder>();
  rec->Send(client, "n1");
  rec->Send(client, "hA", AsyncClient::EnqueuePriority::High);
  rec->Send(client, "hB", AsyncClient::EnqueuePriority::High);
  rec->Send(client, "dropped", static_cast<AsyncClient::EnqueuePriority>(7));
  rec->outcomes.pop_back();  // an unknown priority never runs and never calls back
  rec->Send(client, "n2");
  // A high-priority request of a later frame passes everything still waiting, the
  // high-priority requests moved in earlier frames included.
  Pump(client, [&] { return rec->order.size() == 1; });
  rec->Send(client, "hC", AsyncClient::EnqueuePriority::High);
  Pump(client, [&] { return rec->AllDone(); });
  EXPECT_EQ(rec->order, (std::vector<std::string>{"hA", "hC", "hB", "n1", "n2"}));
  EXPECT_EQ(rec->outcomes[0].answer, "1n!");
  EXPECT_EQ(server.Control("stats")["requests"].size(), 5u);
}

TEST(AsyncClientTest, NothingHappensWithoutAnEndpoint) {
  TestServer server;
  TestClient client(server);
  client.Port = 0;
  auto rec = New<Recorder>();
  rec->Send(client, "x");
  for (int i = 0; i < 50; ++i) {
    client.now += 1;
    client.Update(1);
  }
  EXPECT_FALSE(rec->outcomes[0].done);
  EXPECT_TRUE(client.ContainsEnqueuedOperation(kEcho));
}

TEST(AsyncClientTest, BrokenConnectionIsRetriedFourTimesThenFails) {
  TestServer server;
  server.Control("fault drop_before_response 5");
  TestClient client(server);
  auto rec = New<Recorder>();
  rec->Send(client, "x");
  Pump(client, [&] { return rec->AllDone(); }, 0.25f);
  EXPECT_EQ(rec->outcomes[0].Message(), "Cannot read, Remote side has closed");
  EXPECT_EQ(server.Control("stats")["requests"].size(), 5u);
}

TEST(AsyncClientTest, ConnectionDroppedAtEachStageIsRetried) {
  for (const char* fault :
       {"drop_on_handshake", "drop_after_nonce", "drop_before_response", "drop_mid_response"}) {
    TestServer server;
    server.Control(std::string("fault ") + fault);
    TestClient client(server);
    auto rec = New<Recorder>();
    rec->Send(client, "abc");
    Pump(client, [&] { return rec->AllDone(); }, 0.25f);
    EXPECT_EQ(rec->outcomes[0].answer, "cba!") << fault << ": " << rec->outcomes[0].Message();
    EXPECT_EQ(server.Control("stats")["bad_sequence"], 0) << fault;
  }
}

TEST(AsyncClientTest, ARequestThatMayNotBeRepeatedIsRetriedOnlyWhileItHasNotLeft) {
  enum class Left { No, Yes, EitherWay };
  struct Case {
    const char* fault;
    Left left;
  };
  // A drop right after the nonce races the request's frame: when the close arrives first the
  // frame's write fails and nothing left; when the frame was written first the client cannot
  // know that the server never read it, and must take it for sent. Which comes first is the
  // machine's timing, so either outcome is right, but never a second copy.
  for (Case c : {Case{"drop_on_handshake", Left::No}, Case{"drop_after_nonce", Left::EitherWay},
                 Case{"drop_before_response", Left::Yes}, Case{"drop_mid_response", Left::Yes}}) {
    SCOPED_TRACE(c.fault);
    TestServer server;
    server.Control(std::string("fault ") + c.fault);
    TestClient client(server);
    client.repeatable = false;
    auto rec = New<Recorder>();
    rec->Send(client, "x");
    Pump(client, [&] { return rec->AllDone(); }, 0.25f);
    ASSERT_TRUE(rec->outcomes[0].done);
    const size_t seen = server.Control("stats")["requests"].size();
    const bool sent = static_cast<bool>(rec->outcomes[0].failure);
    if (c.left != Left::EitherWay) EXPECT_EQ(sent, c.left == Left::Yes);
    if (sent) {
      // Its answer is lost: the caller learns that it may have gone out, and nothing is sent
      // again. Only a drop after the nonce can have kept it from the server.
      EXPECT_THROW(std::rethrow_exception(rec->outcomes[0].failure), SentWithoutAnswer);
      EXPECT_EQ(seen, c.left == Left::EitherWay ? 0u : 1u);
    } else {
      // Retried because nothing had left: the server saw the one copy that was answered.
      EXPECT_EQ(rec->outcomes[0].answer, "x!");
      EXPECT_EQ(seen, 1u);
    }
  }
}

// A handshake that runs out of time sent nothing: the request that waited for it is not taken
// for one that may have been applied (which would tell the player a purchase may have gone
// through when it never left).
TEST(AsyncClientTest, ARequestWhoseHandshakeRanOutOfTimeHasNotLeft) {
  TestServer server;
  server.Control("fault silent_on_handshake");
  TestClient client(server);
  client.repeatable = false;
  client.SetReadTimeoutInMillis(1000);
  client.SetWriteTimeoutInMillis(1000);
  auto rec = New<Recorder>();
  rec->Send(client, "x");
  // The handshake reaches the server before the clock starts to move.
  Pump(client, [&] { return server.Control("stats")["handshakes"] == 1; });
  Pump(client, [&] { return rec->AllDone(); }, 0.1);
  ASSERT_TRUE(rec->outcomes[0].failure);
  EXPECT_EQ(rec->outcomes[0].Message().rfind("Operation (255:1) timed out", 0), 0u)
      << rec->outcomes[0].Message();
  bool takenAsSent = false;
  try {
    std::rethrow_exception(rec->outcomes[0].failure);
  } catch (const SentWithoutAnswer&) {
    takenAsSent = true;
  } catch (...) {
  }
  EXPECT_FALSE(takenAsSent);
  EXPECT_EQ(server.Control("stats")["requests"].size(), 0u);
}

TEST(AsyncClientTest, TimeOutFailsAloneAndTheNextAttemptKeepsItsSession) {
  TestServer server;
  TestClient client(server);
  client.SetReadTimeoutInMillis(1000);
  client.SetWriteTimeoutInMillis(1000);
  auto rec = New<Recorder>();
  rec->Send(client, "s", AsyncClient::EnqueuePriority::Normal, kOpenSession);
  Pump(client, [&] { return rec->AllDone(); });
  client.context->SetSessionId(rec->outcomes[0].answer);

  server.Control("fault silent");
  rec->Send(client, "late");
  rec->Send(client, "next");
  // The silent attempt reaches the server before its time starts to run out.
  Pump(client, [&] { return server.Control("stats")["requests"].size() == 2; }, 0);
  // The clock moves until the silent attempt has run out of time, then stands still: however
  // busy the machine, the next attempt cannot time out too.
  Pump(client, [&] { return rec->outcomes[1].done; }, 0.1);
  Pump(client, [&] { return rec->AllDone(); }, 0);
  EXPECT_EQ(rec->outcomes[1].Message().rfind("Operation (255:2) timed out after 1", 0), 0u)
      << rec->outcomes[1].Message();
  EXPECT_NE(rec->outcomes[1].Message().find("[timeout 1]"), std::string::npos);
  EXPECT_EQ(rec->outcomes[2].answer, "txen!");
  auto stats = server.Control("stats");
  EXPECT_EQ(stats["resumes"], 1);
  EXPECT_EQ(stats["bad_sequence"], 0);
}

// The answer's log line gives the time its attempt took on the pump's clock: here at least the
// quarter second of the one frame between sending and reading.
TEST(AsyncClientTest, TheAnswersLineGivesTheTimeItsAttemptTook) {
  TestServer server;
  TestClient client(server);
  auto rec = New<Recorder>();
  std::mutex mutex;
  std::string answerLine;
  int observer = LogSink::AddObserver([&](LogLevel, std::string_view line) {
    std::lock_guard lock(mutex);
    if (line.find("ms] 1:Raw(") != std::string_view::npos) answerLine = line;
  });
  rec->Send(client, "abc");
  Pump(client, [&] { return rec->AllDone(); }, 0.25);
  LogSink::RemoveObserver(observer);
  std::smatch ms;
  ASSERT_TRUE(std::regex_search(answerLine, ms, std::regex(R"(\[(\d+) ms\] 1:Raw\()")))
      << answerLine;
  EXPECT_GE(std::stoi(ms[1]), 250) << answerLine;
}

TEST(AsyncClientTest, RetryDelaysRunOnThePumpsClockNotOnFrames) {
  TestServer server;
  server.Control("fault drop_before_response");
  TestClient client(server);
  auto rec = New<Recorder>();
  std::atomic<bool> retrying = false;
  std::string retryLine;
  int observer = LogSink::AddObserver([&](LogLevel, std::string_view line) {
    if (line.find("BROKEN PIPE") == std::string_view::npos || retrying) return;
    retryLine = line;
    retrying = true;
  });
  rec->Send(client, "abc");
  Pump(client, [&] { return retrying.load(); }, 0);
  LogSink::RemoveObserver(observer);
  // The line dates the retry by the local clock.
  EXPECT_TRUE(std::regex_search(
      retryLine,
      std::regex(R"(Date: \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} - BROKEN PIPE on 255:1, retrying)")))
      << retryLine;
  // However many frames pass, the retry waits for its second on the clock.
  for (int i = 0; i < 300; ++i) client.Update(1);
  EXPECT_FALSE(rec->outcomes[0].done);
  EXPECT_EQ(server.Control("stats")["requests"].size(), 1u);
  client.now += 1;
  Pump(client, [&] { return rec->AllDone(); }, 0);
  EXPECT_EQ(rec->outcomes[0].answer, "cba!") << rec->outcomes[0].Message();
}

TEST(AsyncClientTest, RefusedConnectionIsReopenedWhileOnlineOnly) {
  int port;
  {
    TestServer gone;
    port = gone.Port();
  }
  for (bool online : {true, false}) {
    TestServer server;
    TestClient client(server);
    client.Port = port;
    client.online = online;
    auto rec = New<Recorder>();
    rec->Send(client, "a");
    rec->Send(client, "b");
    Pump(client, [&] { return rec->AllDone(); });
    EXPECT_TRUE(rec->outcomes[0].failure) << online;
    EXPECT_TRUE(rec->outcomes[1].failure) << online;
    EXPECT_EQ(client.resets, 1);
  }
}

TEST(AsyncClientTest, SessionTakenOverAbortsEveryQueuedRequest) {
  TestServer server;
  TestClient client(server);
  auto rec = New<Recorder>();
  std::string user(8, '\0');
  user[7] = 9;
  rec->Send(client, user, AsyncClient::EnqueuePriority::Normal, kOpenSession);
  Pump(client, [&] { return rec->AllDone(); });
  client.context->SetSessionId(rec->outcomes[0].answer);

  TestClient other(server);
  auto otherRec = New<Recorder>();
  otherRec->Send(other, user, AsyncClient::EnqueuePriority::Normal, kOpenSession);
  Pump(other, [&] { return otherRec->AllDone(); });

  client.SetKeepAliveInSeconds(0);  // the next request opens a new connection and resumes
  rec->Send(client, "first");
  Pump(client, [&] { return rec->outcomes[1].done; });
  rec->Send(client, "same frame");
  Pump(client, [&] { return rec->AllDone(); });
  EXPECT_TRUE(client.SessionReplaced());
  EXPECT_EQ(rec->outcomes[1].Message(), "Session invalidated by concurrent access.");
  EXPECT_EQ(rec->outcomes[2].Message(), "Session invalidated by concurrent access.");
  EXPECT_FALSE(client.context->ContainsSession());
}

TEST(AsyncClientTest, CallbackFailuresAndMissingFailureCallbacks) {
  TestServer server;
  TestClient client(server);
  auto rec = New<Recorder>();
  std::string seen;
  client.Enqueue(kEcho, New<RawRecord>("x"), RawCodec(2),
                 {{rec.get(), [](Ptr<Object>) { throw std::runtime_error("handler broke"); }}},
                 {{rec.get(),
                   [&seen](Failure f) {
                     try {
                       std::rethrow_exception(f);
                     } catch (const std::exception& e) {
                       seen = e.what();
                     }
                   }}},
                 AsyncClient::EnqueuePriority::Normal);
  Pump(client, [&] { return !seen.empty(); });
  // Without a failure callback the success callback hears of the failure with no response.
  bool calledWithNothing = false;
  client.SetReadTimeoutInMillis(500);
  client.SetWriteTimeoutInMillis(500);
  server.Control("fault silent");
  client.Enqueue(kEcho, New<RawRecord>("y"), RawCodec(2),
                 {{rec.get(), [&](Ptr<Object> r) { calledWithNothing = !r; }}}, nullptr,
                 AsyncClient::EnqueuePriority::Normal);
  Pump(client, [&] { return !seen.empty() && calledWithNothing; }, 0.1f);
  EXPECT_EQ(seen, "handler broke");
  EXPECT_TRUE(calledWithNothing);
}

namespace {

// A connection whose connect waits until it is cancelled, as one to a server that never
// answers does.
class StallingStream : public ByteStream {
 public:
  explicit StallingStream(std::shared_ptr<std::atomic<bool>> connecting)
      : connecting_(std::move(connecting)) {}
  void Open() override {
    connecting_->store(true);
    while (!cancelled_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    throw TransportException(TransportException::Kind::NotOpen, "Cancelled");
  }
  bool IsOpen() const override { return false; }
  void Close() override {}
  void ReadExact(char*, size_t) override {
    throw TransportException(TransportException::Kind::NotOpen, "Not open");
  }
  void Write(std::string_view) override {
    throw TransportException(TransportException::Kind::NotOpen, "Not open");
  }
  void Cancel() override { cancelled_ = true; }

 private:
  std::shared_ptr<std::atomic<bool>> connecting_;
  std::atomic<bool> cancelled_{false};
};

class StallingClient : public AsyncClient {
 public:
  std::shared_ptr<std::atomic<bool>> connecting = std::make_shared<std::atomic<bool>>(false);

  StallingClient() {
    Host = "127.0.0.1";
    Port = 9;
  }

 protected:
  void ResetTransportState() override {}
  std::shared_ptr<TSecureTransport> CreateProtocol(std::unique_ptr<ByteStream> socket) override {
    return std::make_shared<TSecureTransport>(
        std::move(socket), std::make_shared<transport::Context>(), 8192, 0x200000);
  }
  std::unique_ptr<ByteStream> CreateSocket() override {
    return std::make_unique<StallingStream>(connecting);
  }
};

}  // namespace

TEST(AsyncClientTest, AClientLetGoWhileItsConnectionOpensIsFreed) {
  // As at quit: the game cancels the client and lets it go while its connect still waits, and
  // nobody pumps it again. Nothing may keep it, or it leaks at exit.
  for (bool cancelFirst : {true, false}) {
    Ptr<StallingClient> client = New<StallingClient>();
    Ref<AsyncClient> watch = client.get();
    auto connecting = client->connecting;
    auto rec = New<Recorder>();
    rec->Send(*client, "x");
    for (int i = 0; i < 20000 && !*connecting; ++i) {
      client->Update(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(*connecting);
    if (cancelFirst) client->Cancel();
    client = nullptr;
    for (int i = 0; i < 5000 && watch; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(watch) << (cancelFirst ? "cancelled first" : "let go at once");
    EXPECT_FALSE(rec->outcomes[0].done) << "no callback runs once the client is gone";
  }
}
