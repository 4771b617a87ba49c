#pragma once
// One UDP endpoint of the real-time peer link: reliable, sequenced and plain delivery to one
// peer, and unconnected datagrams to and from the master server.
//
// The host services its transport on a thread of its own every `kUpdatePeriodMs`, so that
// acknowledgements, pings and resends go out and time-outs are noticed however seldom the owner
// polls: a game that runs no fixed step for a while (a photo finish holds the picture, a scene
// loads) is not taken for gone by its peer. What arrives waits in the host until `Poll`
// delivers it, on the owner's thread; the owner calls every member from that one thread. A host
// allows one peer; it accepts an incoming connection only from the address it was told to
// expect and only with its own connection key, and refuses everything else. Destroying the
// host closes its socket without telling the peer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

struct _ENetHost;
struct _ENetPeer;

namespace platform {

// An IPv4 address and port, both in host byte order.
struct PeerAddress {
  uint32_t host = 0;
  uint16_t port = 0;

  std::string ToString() const;  // "127.0.0.1:49293"
  bool operator==(const PeerAddress&) const = default;

  // A numeric address or a host name; none when it does not resolve.
  static std::optional<PeerAddress> Resolve(const std::string& host, uint16_t port);
  static PeerAddress Loopback(uint16_t port);
};

enum class SendOptions : uint8_t {
  Unreliable = 0,
  ReliableUnordered = 1,
  Sequenced = 2,
  ReliableOrdered = 3,
};

enum class DisconnectReason : uint8_t {
  StopCalled = 0,
  SocketReceiveError = 1,
  ConnectionFailed = 2,
  Timeout = 3,
  SocketSendError = 4,
  RemoteConnectionClose = 5,
  DisconnectPeerCalled = 6,
};
const char* DisconnectReasonName(DisconnectReason reason);

// What the host reports from `Poll`. Byte spans are valid only during the call.
class PeerHostListener {
 public:
  virtual ~PeerHostListener() = default;
  virtual void OnPeerConnected(const PeerAddress& peer) = 0;
  virtual void OnPeerDisconnected(DisconnectReason reason) = 0;
  virtual void OnNetworkError(int socketError) = 0;
  // `reliable` tells whether the peer sent it with a reliable delivery method.
  virtual void OnReceive(std::span<const uint8_t> payload, bool reliable) = 0;
  virtual void OnLatencyUpdate(int milliseconds) = 0;
  // A datagram that is not part of the peer protocol (master server messages).
  virtual void OnUnconnectedMessage(const PeerAddress& from, std::span<const uint8_t> payload) = 0;
};

struct PeerHostSettings {
  uint32_t connectionKey = 0;
  int disconnectTimeoutMs = 7000;
  int pingIntervalMs = 250;
  // The wait before a reliable message (the handshake's too) is first sent again; each further
  // resend waits twice as long. 0 keeps the transport's own first wait of half a second.
  int reliableResendMs = 0;
  // Larger payloads are refused by the receiving side.
  size_t maximumPacketBytes = 16 * 1024;
};

class PeerHost {
 public:
  // How often the host's own thread services the transport.
  static constexpr uint32_t kUpdatePeriodMs = 15;

  // Binds a UDP socket on `bindHost` (any address when 0) and `port` (any free one when 0).
  // None when the socket cannot be opened. The listener must outlive the host.
  static std::unique_ptr<PeerHost> Start(const PeerHostSettings& settings,
                                         PeerHostListener* listener, uint16_t port = 0,
                                         uint32_t bindHost = 0);
  ~PeerHost();
  PeerHost(const PeerHost&) = delete;
  PeerHost& operator=(const PeerHost&) = delete;

  uint16_t LocalPort() const;

  // Sends one datagram outside the peer protocol.
  void SendUnconnected(const PeerAddress& to, std::span<const uint8_t> payload);
  // Starts connecting to `peer`, which then is the only address accepted.
  void Connect(const PeerAddress& peer);
  // Accepts the one incoming connection from `peer` (the other side connects).
  void Expect(const PeerAddress& peer);
  bool HasPeer() const;
  // Sends to the connected peer; does nothing without one.
  void Send(std::span<const uint8_t> payload, SendOptions options);
  // The disconnect time-out of the current and of later peers.
  void SetDisconnectTimeout(int milliseconds);
  // Closes the connection to the peer at once, telling it so.
  void DisconnectPeer();
  // Flushes what is due and delivers every waiting event to the listener.
  void Poll();
  // Delivers nothing more; a listener that is done with the host calls it from a callback and
  // destroys the host once `Poll` has returned.
  void Close();

 private:
  PeerHost() = default;
  void Configure(_ENetPeer* peer) const;
  // Gives every free slot the configured first resend wait, so that a connection made from it
  // or to it (whose handshake goes out before we hear of it) resends at that pace.
  void PrimeFreePeers() const;
  void HandleConnect(_ENetPeer* peer, uint32_t data);
  void HandleDisconnect(_ENetPeer* peer);
  static int Intercept(_ENetHost* host, void* event);
  // The host's own thread: services the transport and keeps what arrives for `Poll`.
  void Service();

  struct Unconnected {
    PeerAddress from;
    std::vector<uint8_t> bytes;
  };

  struct HostDeleter {
    void operator()(_ENetHost* host) const;
  };
  std::unique_ptr<_ENetHost, HostDeleter> host_;
  // Peers belong to the host.
  _ENetPeer* peer_ = nullptr;      // the connected (or connecting) peer
  _ENetPeer* outgoing_ = nullptr;  // a connection this side started
  std::optional<PeerAddress> expected_;
  // While waiting for the expected peer to connect: when to give it up (the library's clock, ms).
  std::optional<uint32_t> expectUntil_;
  PeerHostListener* listener_ = nullptr;
  PeerHostSettings settings_;
  int lastLatency_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  // Unconnected datagrams that the host's thread received, oldest first.
  std::vector<Unconnected> unconnected_;
  // Held by whichever thread works on the transport; `Poll` holds it while it delivers, so a
  // listener may call the host back.
  mutable std::recursive_mutex mutex_;
  std::atomic<bool> stopping_{false};
  std::thread service_;
};

// The 32-bit connection key that both clients derive from the shared application id.
uint32_t ConnectionKeyFor(const std::string& appId);

}  // namespace platform
