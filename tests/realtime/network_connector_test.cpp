// The peer link between two real endpoints on loopback, introduced by a master server stand-in
// that can also relay (and then lose, delay and repeat) their packets.
#include "realtime/network_connector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "master_server_stub.h"
#include "platform/deployment.h"
#include "player/config.h"
#include "player/settings.h"
#include "realtime/master_messages.h"
#include "wire/Config.h"
#include "wire/RealtimeConnectionConfig.h"

using platform::SendOptions;

namespace {

class PeerLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    settings = New<Settings>();
    DependencyInjector::ReplaceComponent<Settings>(settings);
    platform::Deployment deployment;
    deployment.realtimeAppId = "strevolinkk";
    platform::SetCurrentDeployment(deployment);
    a = Make();
    b = Make();
  }
  void TearDown() override {
    a->Stop();
    b->Stop();
    platform::SetCurrentDeployment(std::nullopt);
    DependencyInjector::ClearCache();
  }

  Ptr<NetworkConnector> Make() {
    auto c = New<NetworkConnector>();
    c->SetMasterServer(master.Address());
    return c;
  }

  // Fixed steps of both links and the stand-in, with a little real time for the packets.
  template <class F>
  bool Run(F done, int steps = 3000) {
    for (int i = 0; i < steps && !done(); ++i) Step();
    return done();
  }
  void Step(bool sleep = true) {
    master.Pump();
    a->Pump();
    b->Pump();
    if (sleep) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }

  // Both connect under `token`, and run until `done` (both connected when none is given).
  void ConnectBoth(const std::string& token = "match-1",
                   const std::function<bool()>& done = nullptr) {
    a->OnConnectedChange += {a.get(), [this](bool up) { aEvents.push_back(up); }};
    b->OnConnectedChange += {b.get(), [this](bool up) { bEvents.push_back(up); }};
    a->Connect(token);
    b->Connect(token);
    ASSERT_TRUE(Run(done ? done : [&] { return a->Connected() && b->Connected(); }));
  }

  // The server configuration's time-outs (ms) and whether the relay may be tried.
  void UseTimeouts(int connection, int inGame, bool tunnel) {
    auto rtc = New<wire::RealtimeConnectionConfig>();
    rtc->SetConnectionTimeoutInMillis(connection);
    rtc->SetIngameConnectionTimeoutInMillis(inGame);
    rtc->SetConnectAttempts(2);
    rtc->SetEnableTunnel(tunnel);
    auto config = New<wire::Config>();
    config->SetRealtimeConnectionConfig(rtc);
    settings->Config()->Update(config);
  }

  // Both through the relay: the master server leaves the punch-through unanswered.
  void ConnectThroughTheRelay(const std::string& token = "match-1") {
    master.silent = true;
    ConnectBoth(token, [&] { return a->IsTunnelledConnection() && b->IsTunnelledConnection(); });
    master.silent = false;
    ASSERT_TRUE(Run([&] { return a->Connected() && b->Connected(); }));
  }

  static std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes) { return bytes; }

  Runtime runtime;
  MasterServerStub master;
  Ptr<Settings> settings;
  Ptr<NetworkConnector> a, b;
  std::vector<bool> aEvents, bEvents;
};

TEST_F(PeerLinkTest, PunchThroughConnectsBothAndCarriesPacketsBothWays) {
  ConnectBoth();
  EXPECT_EQ(aEvents, std::vector<bool>{true});
  EXPECT_EQ(bEvents, std::vector<bool>{true});
  EXPECT_FALSE(a->IsTunnelledConnection());
  a->Send(Bytes({1, 2, 3}), SendOptions::ReliableOrdered);
  b->Send(Bytes({9}), SendOptions::Sequenced);
  std::vector<uint8_t> got;
  ASSERT_TRUE(Run([&] { return b->ReceivedCount() == 1 && a->ReceivedCount() == 1; }));
  ASSERT_TRUE(b->TryDequeue(got));
  EXPECT_EQ(got, Bytes({1, 2, 3}));
  ASSERT_TRUE(a->TryDequeue(got));
  EXPECT_EQ(got, Bytes({9}));
  EXPECT_GT(a->Ping(), 0.0f);  // the library's latency, in seconds
}

TEST_F(PeerLinkTest, PacketsSentBeforeTheConnectionArriveAfterItInOrder) {
  a->Connect("match-1");
  a->Send(Bytes({1}), SendOptions::ReliableOrdered);
  a->Send(Bytes({2}), SendOptions::ReliableOrdered);
  a->Send(Bytes({3}), SendOptions::ReliableOrdered);
  b->Connect("match-1");
  ASSERT_TRUE(Run([&] { return b->ReceivedCount() == 3; }));
  for (uint8_t i = 1; i <= 3; ++i) {
    std::vector<uint8_t> got;
    ASSERT_TRUE(b->TryDequeue(got));
    EXPECT_EQ(got, Bytes({i}));
  }
}

TEST_F(PeerLinkTest, ConnectWhileWaitingChangesNothingAndStopDropsEverything) {
  master.silent = true;
  a->Connect("match-1");
  EXPECT_TRUE(a->IsRunning());
  a->Connect("match-2");
  EXPECT_EQ(a->ConnectionToken(), "match-1");
  a->Stop();
  EXPECT_FALSE(a->IsRunning());
  a->Send(Bytes({1}), SendOptions::ReliableOrdered);  // dropped without a client
  a->Stop();                                          // safe twice
}

TEST_F(PeerLinkTest, RemoteStopRaisesFalseOnceAndClearsHandlers) {
  ConnectBoth();
  a->Stop();
  ASSERT_TRUE(Run([&] { return !b->IsRunning(); }));
  EXPECT_EQ(bEvents, (std::vector<bool>{true, false}));
  EXPECT_EQ(b->OnConnectedChange.HandlerCount(), 0u);
  EXPECT_EQ(b->ReceivedCount(), 0u);
  EXPECT_EQ(aEvents, std::vector<bool>{true});  // the side that stopped hears nothing
}

TEST_F(PeerLinkTest, ASilentPeerTimesOutWithTheConfiguredTimeout) {
  UseTimeouts(300, 300, /*tunnel=*/true);
  ConnectThroughTheRelay();
  // The relay stops passing anything on: b has gone silent for a, which alone is pumped.
  for (int i = 0; i < 4000 && a->IsRunning(); ++i) {
    a->Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(a->IsRunning());
  EXPECT_EQ(aEvents, (std::vector<bool>{true, false}));
}

// The link answers its peer by itself: a side whose game runs no fixed step for a while (a
// photo finish holds the picture at a standstill, a scene loads) is not taken for gone by the
// other, and what came meanwhile is delivered once it steps again.
TEST_F(PeerLinkTest, ASideWhoseGameStopsSteppingIsNotTakenForGone) {
  UseTimeouts(1000, 1000, /*tunnel=*/false);
  ConnectBoth();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
  for (uint8_t i = 0; std::chrono::steady_clock::now() < until; ++i) {
    // Only a's game steps, and asks b for acknowledgements all the while.
    a->Send(Bytes({i}), SendOptions::ReliableOrdered);
    master.Pump();
    a->Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(a->Connected());
  ASSERT_TRUE(Run([&] { return b->ReceivedCount() > 0; }));
  EXPECT_TRUE(b->Connected());
  EXPECT_EQ(aEvents, std::vector<bool>{true});
  EXPECT_EQ(bEvents, std::vector<bool>{true});
  std::vector<uint8_t> first;
  ASSERT_TRUE(b->TryDequeue(first));
  EXPECT_EQ(first, Bytes({0}));
}

// Steps of 0.02 s: requests at 0, 2, 4, 6, 8 s, the end 2 s after the last.
struct AttemptCase {
  bool tunnel;
  int introductionRequests;
  int tunnelRequests;
  int stepsToFail;
};

class PeerLinkAttemptsTest : public PeerLinkTest,
                             public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(PeerLinkAttemptsTest, UnansweredAttemptsEndWithFalse) {
  const AttemptCase c = GetParam();
  auto rtc = New<wire::RealtimeConnectionConfig>();
  rtc->SetConnectionTimeoutInMillis(7000);
  rtc->SetIngameConnectionTimeoutInMillis(3000);
  rtc->SetConnectAttempts(5);
  rtc->SetEnableTunnel(c.tunnel);
  auto config = New<wire::Config>();
  config->SetRealtimeConnectionConfig(rtc);
  settings->Config()->Update(config);
  master.silent = true;
  a->OnConnectedChange += {a.get(), [this](bool up) { aEvents.push_back(up); }};
  a->Connect("lonely");
  int steps = 0;
  while (a->IsRunning() && steps < 5000) {
    a->Pump();
    master.Pump();
    ++steps;
  }
  // The last requests may still be on their way: wait for them as long as it takes.
  for (int i = 0; i < 20000 && master.introductionRequests + master.tunnelRequests <
                                   c.introductionRequests + c.tunnelRequests;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    master.Pump();
  }
  EXPECT_EQ(master.introductionRequests, c.introductionRequests);
  EXPECT_EQ(master.tunnelRequests, c.tunnelRequests);
  EXPECT_NEAR(steps, c.stepsToFail, 2);
  EXPECT_EQ(aEvents, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Modes, PeerLinkAttemptsTest,
                         ::testing::Values(AttemptCase{false, 5, 0, 500},
                                           AttemptCase{true, 5, 5, 1000}),
                         [](const ::testing::TestParamInfo<AttemptCase>& info) {
                           return std::string(info.param.tunnel ? "WithTunnel"
                                                                : "PunchThroughOnly");
                         });

TEST_F(PeerLinkTest, AnIntroductionForAnotherTokenIsIgnored) {
  master.answerToken = "someone-else";
  a->Connect("match-1");
  b->Connect("match-1");
  Run([] { return false; }, 200);
  EXPECT_TRUE(a->IsRunning());
  EXPECT_FALSE(a->Connected());
  EXPECT_FALSE(b->Connected());
}

TEST_F(PeerLinkTest, WithoutAMasterServerTheStartFails) {
  a->SetMasterServer(std::nullopt);
  a->OnConnectedChange += {a.get(), [this](bool up) { aEvents.push_back(up); }};
  a->Connect("match-1");
  EXPECT_FALSE(a->IsRunning());
  EXPECT_EQ(a->ConnectionToken(), "");
  EXPECT_EQ(aEvents, std::vector<bool>{false});
}

// Punch-through is refused by the stand-in's silence; the relay then carries the race, losing,
// delaying and repeating packets on the way.
TEST_F(PeerLinkTest, TheTunnelSurvivesLostLateAndRepeatedPackets) {
  UseTimeouts(7000, 3000, /*tunnel=*/true);
  ConnectThroughTheRelay();

  // The faults fall on the datagrams that carry the sequenced packet i, by i: never on what the
  // links send by the clock, so the outcome is the same however fast the machine runs.
  constexpr uint8_t kMark[] = {0xC7, 0x5E};
  master.faultMark.assign(std::begin(kMark), std::end(kMark));
  master.dropEvery = 5;
  master.repeatEvery = 3;
  master.delayEvery = 7;
  master.delayPumps = 20;
  constexpr int kReliable = 40, kSequenced = 200;
  for (int i = 0; i < kSequenced; ++i) {
    if (i < kReliable) a->Send(Bytes({0, static_cast<uint8_t>(i)}), SendOptions::ReliableOrdered);
    a->Send(Bytes({1, kMark[0], kMark[1], static_cast<uint8_t>(i)}), SendOptions::Sequenced);
    Step();
  }
  std::vector<int> reliable, sequenced;
  Run([&] {
    std::vector<uint8_t> got;
    while (b->TryDequeue(got)) {
      if (got[0] == 0) {
        reliable.push_back(got[1]);
      } else {
        sequenced.push_back(got[3]);
      }
    }
    return static_cast<int>(reliable.size()) == kReliable;
  });
  ASSERT_EQ(static_cast<int>(reliable.size()), kReliable);
  for (int i = 0; i < kReliable; ++i) EXPECT_EQ(reliable[i], i);
  // Sequenced delivery: a lost one never comes, a repeated one comes once, and one that reaches
  // b after a newer one is dropped; so what comes is each packet the relay sent on that was newer
  // than all it had sent on before. How many the sending link itself leaves out (it throttles
  // sequenced packets by the round trip it measures, which a loaded machine stretches) is no part
  // of it: those never reach the relay.
  std::vector<int> expected;
  for (int n : master.forwarded) {
    if (expected.empty() || n > expected.back()) expected.push_back(n);
  }
  EXPECT_EQ(sequenced, expected);
  // Each fault was met: a lost packet, a repeated one, and a late one that was refused.
  EXPECT_GT(master.dropped, 0);
  const auto& sent = master.forwarded;
  EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](int n) {
    return std::count(sent.begin(), sent.end(), n) > 1;
  })) << "no packet was repeated";
  EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](int n) {
    return n % 7 == 0 && std::find(expected.begin(), expected.end(), n) == expected.end();
  })) << "no late packet was refused";
  for (int n : master.passedAtOnce) EXPECT_TRUE(n % 5 != 0 && n % 7 != 0) << n;
}

TEST_F(PeerLinkTest, TheReceiveQueueIsBoundedAndKeepsTheReliableStartMessages) {
  ConnectBoth();
  a->Send(Bytes({0xAA}), SendOptions::ReliableOrdered);
  constexpr int kFlood = 2000;
  for (int i = 0; i < kFlood; ++i) {
    a->Send(Bytes({1, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}),
            SendOptions::Unreliable);
    if (i % 50 == 0) Step();
  }
  Run([] { return false; }, 200);
  EXPECT_LE(b->ReceivedCount(), NetworkConnector::MAX_RECEIVED_MESSAGES);
  std::vector<uint8_t> got;
  ASSERT_TRUE(b->TryDequeue(got));
  EXPECT_EQ(got, Bytes({0xAA}));
  // What is left is the newest of the flood.
  int last = -1;
  while (b->TryDequeue(got)) last = got[1] | got[2] << 8;
  EXPECT_GT(last, kFlood - 100);
}

TEST_F(PeerLinkTest, StrangersAreRefused) {
  struct Quiet : platform::PeerHostListener {
    bool connected = false;
    void OnPeerConnected(const platform::PeerAddress&) override { connected = true; }
    void OnPeerDisconnected(platform::DisconnectReason) override {}
    void OnNetworkError(int) override {}
    void OnReceive(std::span<const uint8_t>, bool) override {}
    void OnLatencyUpdate(int) override {}
    void OnUnconnectedMessage(const platform::PeerAddress&, std::span<const uint8_t>) override {}
  } quiet;
  platform::PeerHostSettings hs;
  hs.connectionKey = platform::ConnectionKeyFor("strevolinkk");
  auto stranger = platform::PeerHost::Start(hs, &quiet);
  ASSERT_TRUE(stranger);

  master.silent = true;
  a->Connect("match-1");
  Step();
  // An introduction that does not come from the master server is dropped.
  const auto aAddress = platform::PeerAddress::Loopback(a->LocalPort());
  stranger->SendUnconnected(
      aAddress, realtime::master::WriteIntroduction(
                    {platform::PeerAddress::Loopback(stranger->LocalPort()), true, "match-1"}));
  Run([] { return false; }, 50);
  EXPECT_TRUE(a->WaitingForIntroduction());

  master.silent = false;
  b->Connect("match-1");
  ASSERT_TRUE(Run([&] { return a->Connected() && b->Connected(); }));
  // Nobody else gets in once the peer is there, key or no key.
  stranger->Connect(aAddress);
  Run(
      [&] {
        stranger->Poll();
        return quiet.connected;
      },
      300);
  EXPECT_FALSE(quiet.connected);
  EXPECT_TRUE(a->Connected());
  EXPECT_TRUE(b->Connected());
}

// A rival that the master server introduced but that never connects: the side waiting for it
// gives up after its connection time-out and says so, as the side that connects would.
TEST_F(PeerLinkTest, ARivalWhoNeverConnectsEndsTheWaitWithFalse) {
  auto rtc = New<wire::RealtimeConnectionConfig>();
  rtc->SetConnectionTimeoutInMillis(300);
  rtc->SetIngameConnectionTimeoutInMillis(300);
  rtc->SetConnectAttempts(5);
  auto config = New<wire::Config>();
  config->SetRealtimeConnectionConfig(rtc);
  settings->Config()->Update(config);
  struct Absent : platform::PeerHostListener {
    void OnPeerConnected(const platform::PeerAddress&) override {}
    void OnPeerDisconnected(platform::DisconnectReason) override {}
    void OnNetworkError(int) override {}
    void OnReceive(std::span<const uint8_t>, bool) override {}
    void OnLatencyUpdate(int) override {}
    void OnUnconnectedMessage(const platform::PeerAddress&, std::span<const uint8_t>) override {}
  } absent;
  platform::PeerHostSettings hs;
  hs.connectionKey = platform::ConnectionKeyFor("strevolinkk");
  auto rival = platform::PeerHost::Start(hs, &absent);
  ASSERT_TRUE(rival);
  // The rival asks first, so it is the one told to connect; it never does.
  rival->SendUnconnected(master.Address(), realtime::master::WriteIntroductionRequest("match-1"));
  master.Pump();
  b->OnConnectedChange += {b.get(), [this](bool up) { bEvents.push_back(up); }};
  b->Connect("match-1");
  ASSERT_TRUE(Run([&] { return !b->WaitingForIntroduction(); }));
  for (int i = 0; i < 4000 && b->IsRunning(); ++i) {
    master.Pump();
    b->Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(b->IsRunning());
  EXPECT_EQ(bEvents, std::vector<bool>{false});
}

}  // namespace
