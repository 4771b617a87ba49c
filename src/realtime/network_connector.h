#pragma once
// The peer link of a real-time race: gets a connection to the opponent of a match through the
// hole-punch master server (punch-through first, the server's relay second) and carries
// packets both ways.
//
// One instance serves the opponent search, the race and its result screens. Everything runs in
// the fixed-step pump on the main thread. Whoever stops the link removes every handler of
// OnConnectedChange. Received packets wait in a bounded queue: when it is full the oldest
// packet sent without reliable delivery goes first, so the start messages, which are sent
// reliably, survive a flood of ticks.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "platform/peer_host.h"
#include "realtime/received_queue.h"

class ApplicationEventDispatcher;
class Settings;
class TimerWithAttempts;

class NetworkConnector : public Object, private platform::PeerHostListener {
  REFLECTED;

 public:
  static constexpr int UPDATE_TIME = 15;           // ms
  static constexpr int PING_INTERVAL = 250;        // ms
  static constexpr int RELIABLE_RESEND_TIME = 45;  // ms
  static constexpr uint16_t MASTER_SERVER_PORT = 49293;
  static constexpr float MAX_CONNECT_TIME = 2.0f;  // s between introduction requests
  // Bounds of the received-packet queue: all packets, and those sent reliably.
  static constexpr size_t MAX_RECEIVED_MESSAGES = 512;
  static constexpr size_t MAX_RELIABLE_MESSAGES = 64;

  NetworkConnector();
  ~NetworkConnector() override;

  Inject<Settings> settings{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

  // True when the peer connection is up; false when none results or it is lost.
  Event<bool> OnConnectedChange;

  // Starts reaching the other player of the match `token`. Ignored while an attempt waits for
  // its introduction; a running link is stopped first.
  void Connect(const std::string& token);
  // Ends everything; safe when not running.
  void Stop();
  // Sends `bytes` to the peer, or queues them until the connection is up; dropped when stopped.
  void Send(std::span<const uint8_t> bytes, platform::SendOptions options);
  // From the countdown on, a silent peer is given up after inGameTimeout.
  void SetIngameTimeout();

  // The oldest received payload, if any.
  bool TryDequeue(std::vector<uint8_t>& out);
  size_t ReceivedCount() const { return received_.Size(); }

  float Ping() const { return ping_; }
  bool Connected() const { return connected_; }
  bool IsTunnelledConnection() const { return tunnelled_; }
  bool IsRunning() const { return running_; }
  const std::string& ConnectionToken() const { return connectionToken_; }
  bool WaitingForIntroduction() const { return waitConnect_; }
  // The local UDP port while running, else 0.
  uint16_t LocalPort() const { return netClient_ ? netClient_->LocalPort() : 0; }

  // The master server's endpoint; by default the deployment's. Tests point it elsewhere.
  void SetMasterServer(std::optional<platform::PeerAddress> address) { masterOverride_ = address; }

  bool enableTunnel = false;
  int maxConnectAttempts = 5;
  int connectionTimeout = 7000;  // ms
  int inGameTimeout = 3000;      // ms

  // One fixed step of the link; the dispatcher's fixed update calls it while running.
  void Pump();

 private:
  struct SendInfo {
    std::vector<uint8_t> data;
    platform::SendOptions options;
  };

  void ApplyConfiguration();
  std::optional<platform::PeerAddress> MasterEndpoint() const;
  void SendIntroductionRequest();
  void OnAttemptsEnd();
  void RetireClient();

  // The peer library's callbacks, delivered from Pump.
  void OnPeerConnected(const platform::PeerAddress& peer) override;
  void OnPeerDisconnected(platform::DisconnectReason reason) override;
  void OnNetworkError(int socketError) override;
  void OnReceive(std::span<const uint8_t> payload, bool reliable) override;
  void OnLatencyUpdate(int milliseconds) override;
  void OnUnconnectedMessage(const platform::PeerAddress& from,
                            std::span<const uint8_t> payload) override;

  std::unique_ptr<platform::PeerHost> netClient_;
  // A client stopped from inside its own poll; freed when the poll returns.
  std::unique_ptr<platform::PeerHost> retired_;
  std::optional<platform::PeerAddress> masterServerEP_;
  std::optional<platform::PeerAddress> masterOverride_;
  Ptr<TimerWithAttempts> connectTimer_;
  std::deque<SendInfo> sendQueue_;
  realtime::ReceivedQueue received_{MAX_RECEIVED_MESSAGES, MAX_RELIABLE_MESSAGES};
  std::string connectionToken_;
  float ping_ = 0;
  bool connected_ = false;
  bool tunnelled_ = false;
  bool running_ = false;
  bool waitConnect_ = false;
  bool polling_ = false;
};
