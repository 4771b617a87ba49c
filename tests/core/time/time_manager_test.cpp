#include "core/time/time_manager.h"

#include <gtest/gtest.h>
#include <netinet/in.h>

#include <thread>

#include "core/application_event_dispatcher.h"
#include "engine/runtime/runtime.h"
#include "offline/offline_time_manager.h"

using platform::SocketAddress;
using platform::UdpSocket;

namespace {

// How far a late answer may move a clock estimate (half its round trip) on a busy machine;
// the servers below run well more than this ahead, so a corrected clock still reads as such.
constexpr int64_t kLateAnswerMs = 1500;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A server reply to `request`, with the clock `aheadMs` ahead of the device.
std::string Reply(const std::string& request, int64_t aheadMs, uint8_t mode = 4) {
  std::string reply(48, '\0');
  reply[0] = static_cast<char>(0x20 | mode);    // version 4
  reply.replace(24, 8, request.substr(40, 8));  // originate = the client's transmit time
  TimeManager::WriteTimestamp(reply, 32, NowMs() + aheadMs);
  TimeManager::WriteTimestamp(reply, 40, NowMs() + aheadMs);
  return reply;
}

// A time server on loopback that answers each request with the replies `answer` makes.
class Responder {
 public:
  using Answer = std::function<void(UdpSocket&, const UdpSocket::Datagram&)>;
  Responder(int family, Answer answer)
      : socket_(UdpSocket::Bind(
            platform::Resolve(family == AF_INET ? "127.0.0.1" : "::1", 0, SOCK_DGRAM).front())) {
    address_ = socket_.LocalAddress();
    thread_ = std::thread([this, answer] {
      while (!done_) {
        try {
          auto request = socket_.Receive(100, platform::Timeout(50));
          ++requests_;
          answer(socket_, request);
        } catch (const platform::SocketError&) {
        }
      }
    });
  }
  ~Responder() {
    done_ = true;
    thread_.join();
  }
  platform::HostEntry Entry() const {
    std::string text = address_.ToString();
    return platform::HostEntry::Parse(text);
  }
  int Requests() const { return requests_; }

 private:
  UdpSocket socket_;
  SocketAddress address_;
  std::atomic<bool> done_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace

TEST(NtpPacket, RequestAndTimestampsFollowTheWireLayout) {
  int64_t ms = 1700000000123;
  std::string request = TimeManager::CreateTimeRequest(ms, 7);
  ASSERT_EQ(request.size(), 48u);
  EXPECT_EQ(static_cast<uint8_t>(request[0]), 0x1B);
  EXPECT_EQ(TimeManager::Read32(request, 40), 1700000000u + 2208988800u);
  EXPECT_EQ(static_cast<uint8_t>(request[47]), 7);
  for (int i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << i;
  // The fraction's lowest byte is random, so the round trip is within a millisecond.
  EXPECT_NEAR(TimeManager::ReadTimestamp(request, 40), ms, 1);
  EXPECT_EQ(TimeManager::ReadTimestamp(std::string(48, '\0'), 24), 0);
}

TEST(NtpPacket, OffsetIsHalfTheTwoDifferences) {
  std::string reply(48, '\0');
  reply[0] = 0x24;
  int64_t t1 = 1700000000000;
  TimeManager::WriteTimestamp(reply, 24, t1);
  TimeManager::WriteTimestamp(reply, 32, t1 + 500);
  TimeManager::WriteTimestamp(reply, 40, t1 + 500);
  NtpTime sample = TimeManager::ReadTimeResponse(reply, t1);
  EXPECT_NEAR(sample.networkTimeMs, t1 + 500, 1);

  EXPECT_TRUE(TimeManager::IsServerReply(reply));
  std::string client = reply;
  client[0] = 0x23;
  EXPECT_FALSE(TimeManager::IsServerReply(client));
  std::string unset = reply;
  std::fill(unset.begin() + 32, unset.begin() + 40, '\0');
  EXPECT_FALSE(TimeManager::IsServerReply(unset));
  EXPECT_FALSE(TimeManager::IsServerReply(reply.substr(0, 47)));
  EXPECT_FALSE(TimeManager::IsServerReply(reply + "x"));
}

TEST(NtpExchange, TakesTheServersTimeInBothFamilies) {
  for (int family : {AF_INET, AF_INET6}) {
    Responder server(family, [](UdpSocket& socket, const UdpSocket::Datagram& request) {
      socket.SendTo(request.from, Reply(request.bytes, 5000));
    });
    NtpTime sample = TimeManager::Exchange(server.Entry(), TimeManager::kExchangeTimeoutMs);
    EXPECT_NEAR(sample.NowMs() - NowMs(), 5000, kLateAnswerMs);
  }
}

TEST(NtpExchange, IgnoresStrangersAndMalformedReplies) {
  UdpSocket stranger(AF_INET);
  Responder server(AF_INET, [&](UdpSocket& socket, const UdpSocket::Datagram& request) {
    stranger.SendTo(request.from, Reply(request.bytes, 9000000));   // another address
    socket.SendTo(request.from, Reply(request.bytes, 9000000, 3));  // a client packet
    socket.SendTo(request.from, std::string(48, '\0'));             // no timestamps
    socket.SendTo(request.from, Reply(request.bytes, 9000000) + "extra");
    socket.SendTo(request.from, Reply(request.bytes, 5000));
  });
  NtpTime sample = TimeManager::Exchange(server.Entry(), TimeManager::kExchangeTimeoutMs);
  EXPECT_NEAR(sample.NowMs() - NowMs(), 5000, kLateAnswerMs);
}

TEST(NtpExchange, OnlyBadRepliesTimeOut) {
  Responder server(AF_INET, [](UdpSocket& socket, const UdpSocket::Datagram& request) {
    std::string noTimes(48, '\0');
    noTimes[0] = 0x24;
    socket.SendTo(request.from, noTimes);
  });
  EXPECT_THROW(TimeManager::Exchange(server.Entry(), 300), platform::SocketError);
}

class TimeManagerTest : public testing::Test {
 protected:
  void TearDown() override {
    DependencyInjector::ClearCache();
    platform::SetCurrentDeployment(std::nullopt);
  }
  void UseServer(const platform::HostEntry& entry) {
    platform::Deployment deployment;
    deployment.timeServers.push_back(entry);
    platform::SetCurrentDeployment(deployment);
  }
  // Runs frames until the pending attempt has been taken, or the time is up.
  void FramesUntilSettled(TimeManager& time, int maxMs) {
    for (int waited = 0; time.AttemptPending() && waited < maxMs; waited += 10) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      runtime.Frame(0.01);
    }
  }
  Runtime runtime;
};

TEST_F(TimeManagerTest, FirstFrameStartsAnAttemptAndTheSampleCorrectsTheClock) {
  Responder server(AF_INET, [](UdpSocket& socket, const UdpSocket::Datagram& request) {
    socket.SendTo(request.from, Reply(request.bytes, 3000));
  });
  UseServer(server.Entry());
  auto time = DependencyInjector::Resolve<TimeManager>();
  EXPECT_NEAR(time->TimeMs(), NowMs(), kLateAnswerMs);  // the device's clock before a sample
  runtime.Frame(0.01);
  EXPECT_TRUE(time->AttemptPending());
  FramesUntilSettled(*time, TimeManager::kExchangeTimeoutMs / 2);
  ASSERT_TRUE(time->Sample());
  EXPECT_NEAR(time->TimeMs() - NowMs(), 3000, kLateAnswerMs);

  time->SyncTime();  // the sample is fresh: nothing is asked
  EXPECT_FALSE(time->AttemptPending());
  EXPECT_EQ(server.Requests(), 1);
}

TEST_F(TimeManagerTest, SilentServerIsRetriedWithOneAttemptPendingUntilQuit) {
  Responder server(AF_INET, [](UdpSocket&, const UdpSocket::Datagram&) {});
  UseServer(server.Entry());
  auto time = DependencyInjector::Resolve<TimeManager>();
  time->OnUpdate(0);
  ASSERT_TRUE(time->AttemptPending());
  time->OnUpdate(100);
  time->SyncTime();
  EXPECT_TRUE(time->AttemptPending());
  auto* dispatcher = time->appEventDispatcher.get();
  dispatcher->Behaviour()->OnApplicationQuit();
  // Settled well inside the exchange's own time-out: the quit cut the wait short.
  FramesUntilSettled(*time, TimeManager::kExchangeTimeoutMs / 2);
  EXPECT_FALSE(time->AttemptPending());
  EXPECT_FALSE(time->Sample());
}

TEST_F(TimeManagerTest, WithoutATimeServerNothingIsAsked) {
  auto time = DependencyInjector::Resolve<TimeManager>();
  runtime.Frame(0.01);
  FramesUntilSettled(*time, 1000);
  EXPECT_FALSE(time->Sample());
  EXPECT_NEAR(time->TimeMs(), NowMs(), kLateAnswerMs);
}

// Under the virtual clock of a headless run the game's time moves with its frames, whatever
// the machine's speed: a sample is anchored to the device clock, not to the machine's.
TEST_F(TimeManagerTest, UnderTheVirtualClockTheSampledTimeMovesWithTheFrames) {
  constexpr int64_t kStart = 1767225600000;  // 2026-01-01, far from the machine's clock
  runtime.SetVirtualClock(true, kStart);
  Responder server(AF_INET, [](UdpSocket& socket, const UdpSocket::Datagram& request) {
    socket.SendTo(request.from, Reply(request.bytes, 3000));
  });
  UseServer(server.Entry());
  auto time = DependencyInjector::Resolve<TimeManager>();
  time->SyncTime();
  FramesUntilSettled(*time, TimeManager::kExchangeTimeoutMs / 2);
  ASSERT_TRUE(time->Sample());
  EXPECT_NEAR(time->TimeMs() - NowMs(), 3000, kLateAnswerMs);  // the server's time, taken
  const int64_t before = time->TimeMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < 60; ++i) runtime.Frame();
  EXPECT_NEAR(time->TimeMs() - before, 1000, 1);
}

TEST_F(TimeManagerTest, OfflineTheTimeIsTheDeviceClockAtOnceAndFollowsTheFrames) {
  constexpr int64_t kStart = 1767225600000;
  runtime.SetVirtualClock(true, kStart);
  DependencyInjector::ReplaceComponent<TimeManager>(New<OfflineTimeManager>());
  auto time = DependencyInjector::Resolve<TimeManager>();
  time->SyncTime();
  EXPECT_FALSE(time->AttemptPending());  // answered on this thread, no worker
  ASSERT_TRUE(time->Sample());
  EXPECT_EQ(time->TimeMs(), Time::NowUnixMs());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int i = 0; i < 120; ++i) runtime.Frame();
  EXPECT_NEAR(time->TimeMs(), kStart + 2000, 1);
  EXPECT_EQ(time->TimeMs(), Time::NowUnixMs());
}

TEST(TimerWithAttempts, FiresOnScheduleAndEndsOnce) {
  static int fired, ended;
  fired = ended = 0;
  auto timer = New<TimerWithAttempts>(2.0f, 3);
  timer->OnTimerFired += [] { ++fired; };
  timer->OnTimerAttemptsEnd += [] { ++ended; };
  timer->Update(0.1f);
  EXPECT_EQ(fired, 1);
  timer->Update(2.4f);  // overshoots by 0.5: the next wait is 1.5
  EXPECT_EQ(fired, 2);
  timer->Update(1.4f);
  EXPECT_EQ(fired, 2);
  timer->Update(0.1f);
  EXPECT_EQ(fired, 3);
  timer->Update(2.0f);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(timer->AttemptsEnded());
  timer->Update(10.0f);
  EXPECT_EQ(fired + ended, 4);

  auto none = New<TimerWithAttempts>(1.0f, 0);
  none->OnTimerFired += [] { ++fired; };
  none->OnTimerAttemptsEnd += [] { ++ended; };
  none->Update(0.1f);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(ended, 2);
}
