#include "platform/peer_host.h"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Channels by delivery method: reliable ones and sequenced ones keep their order per channel.
constexpr size_t kChannels = 4;
// What this side sends with a disconnect, so that the peer can tell a close from a time-out.
constexpr uint32_t kCloseMarker = 0x53545256;

void InitializeOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() == 0) std::atexit(enet_deinitialize);
  });
}

// The host whose transport this thread works on, and whether this is the host's own thread.
thread_local PeerHost* polling = nullptr;
thread_local bool servicing = false;

PeerAddress FromEnet(const ENetAddress& address) {
  return {ntohl(address.host), address.port};
}

ENetAddress ToEnet(const PeerAddress& address) {
  ENetAddress out{};
  out.host = htonl(address.host);
  out.port = address.port;
  return out;
}

}  // namespace

std::string PeerAddress::ToString() const {
  return std::to_string(host >> 24) + "." + std::to_string((host >> 16) & 0xFF) + "." +
         std::to_string((host >> 8) & 0xFF) + "." + std::to_string(host & 0xFF) + ":" +
         std::to_string(port);
}

std::optional<PeerAddress> PeerAddress::Resolve(const std::string& host, uint16_t port) {
  InitializeOnce();
  ENetAddress address{};
  if (host.empty() || enet_address_set_host(&address, host.c_str()) != 0) return std::nullopt;
  address.port = port;
  return FromEnet(address);
}

PeerAddress PeerAddress::Loopback(uint16_t port) {
  return {0x7F000001u, port};
}

const char* DisconnectReasonName(DisconnectReason reason) {
  switch (reason) {
    case DisconnectReason::StopCalled:
      return "StopCalled";
    case DisconnectReason::SocketReceiveError:
      return "SocketReceiveError";
    case DisconnectReason::ConnectionFailed:
      return "ConnectionFailed";
    case DisconnectReason::Timeout:
      return "Timeout";
    case DisconnectReason::SocketSendError:
      return "SocketSendError";
    case DisconnectReason::RemoteConnectionClose:
      return "RemoteConnectionClose";
    case DisconnectReason::DisconnectPeerCalled:
      return "DisconnectPeerCalled";
  }
  return "Unknown";
}

uint32_t ConnectionKeyFor(const std::string& appId) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : appId) hash = (hash ^ c) * 16777619u;
  return hash;
}

void PeerHost::HostDeleter::operator()(_ENetHost* host) const {
  enet_host_destroy(host);
}

std::unique_ptr<PeerHost> PeerHost::Start(const PeerHostSettings& settings,
                                          PeerHostListener* listener, uint16_t port,
                                          uint32_t bindHost) {
  InitializeOnce();
  ENetAddress address{};
  address.host = bindHost == 0 ? ENET_HOST_ANY : htonl(bindHost);
  address.port = port;
  // Two slots: the peer, and room to refuse a stranger without dropping the peer.
  ENetHost* host = enet_host_create(&address, 2, kChannels, 0, 0);
  if (!host) return nullptr;
  auto out = std::unique_ptr<PeerHost>(new PeerHost());
  out->host_.reset(host);
  out->listener_ = listener;
  out->settings_ = settings;
  host->maximumPacketSize = settings.maximumPacketBytes;
  host->maximumWaitingData = settings.maximumPacketBytes * 64;
  host->intercept = [](ENetHost* h, ENetEvent* e) { return Intercept(h, e); };
  out->service_ = std::thread([self = out.get()] { self->Service(); });
  return out;
}

PeerHost::~PeerHost() {
  stopping_ = true;
  if (service_.joinable()) service_.join();
}

void PeerHost::Service() {
  while (!stopping_) {
    {
      std::lock_guard lock(mutex_);
      if (!closed_) {
        polling = this;
        servicing = true;
        PrimeFreePeers();
        // Without an event to fill the library keeps what arrives for the next `Poll`; a
        // socket error shows there too.
        enet_host_service(host_.get(), nullptr, 0);
        servicing = false;
        polling = nullptr;
      }
    }
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    enet_socket_wait(host_->socket, &condition, kUpdatePeriodMs);
  }
}

uint16_t PeerHost::LocalPort() const {
  std::lock_guard lock(mutex_);
  ENetAddress bound{};
  if (enet_socket_get_address(host_->socket, &bound) != 0) return 0;
  return bound.port;
}

int PeerHost::Intercept(_ENetHost* host, void*) {
  PeerHost* self = polling;
  if (!self || self->host_.get() != host) return 0;
  const PeerAddress from = FromEnet(host->receivedAddress);
  // Peer protocol datagrams come from the peer's address; everything else is a message of the
  // master server (or noise, which its reader drops).
  if (self->peer_ && from == FromEnet(self->peer_->address)) return 0;
  if (self->expected_ && from == *self->expected_) return 0;
  const std::span<const uint8_t> bytes{host->receivedData, host->receivedDataLength};
  if (servicing) {
    self->unconnected_.push_back({from, {bytes.begin(), bytes.end()}});
  } else {
    self->listener_->OnUnconnectedMessage(from, bytes);
  }
  return 1;
}

void PeerHost::SendUnconnected(const PeerAddress& to, std::span<const uint8_t> payload) {
  std::lock_guard lock(mutex_);
  ENetAddress address = ToEnet(to);
  ENetBuffer buffer{};
  buffer.data = const_cast<uint8_t*>(payload.data());
  buffer.dataLength = payload.size();
  if (enet_socket_send(host_->socket, &address, &buffer, 1) < 0) listener_->OnNetworkError(errno);
}

void PeerHost::Configure(_ENetPeer* peer) const {
  const auto timeout = static_cast<enet_uint32>(std::max(settings_.disconnectTimeoutMs, 1));
  // The link is given up only when a reliable message has gone unanswered for the whole time-out,
  // however short the resend waits are, as the time-out is the one the game sets.
  enet_peer_timeout(peer, 0, timeout, timeout);
  enet_peer_ping_interval(peer, static_cast<enet_uint32>(settings_.pingIntervalMs));
}

void PeerHost::PrimeFreePeers() const {
  if (settings_.reliableResendMs <= 0) return;
  // The transport starts a slot's round-trip estimate at half a second whenever it frees it, and
  // waits that long plus four deviations before the first resend.
  for (size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer& slot = host_->peers[i];
    if (slot.state != ENET_PEER_STATE_DISCONNECTED) continue;
    slot.roundTripTime = static_cast<enet_uint32>(settings_.reliableResendMs);
    slot.roundTripTimeVariance = 0;
  }
}

void PeerHost::Connect(const PeerAddress& peer) {
  std::lock_guard lock(mutex_);
  if (peer_) return;
  expected_ = peer;
  PrimeFreePeers();
  ENetAddress address = ToEnet(peer);
  outgoing_ = enet_host_connect(host_.get(), &address, kChannels, settings_.connectionKey);
  if (!outgoing_) {
    listener_->OnPeerDisconnected(DisconnectReason::ConnectionFailed);
    return;
  }
  Configure(outgoing_);
  peer_ = outgoing_;
}

void PeerHost::Expect(const PeerAddress& peer) {
  std::lock_guard lock(mutex_);
  if (peer_) return;
  expected_ = peer;
  // The other side's connect attempt gives up after the disconnect time-out; so does this wait,
  // or a peer that never connects would leave this side waiting for good.
  expectUntil_ =
      enet_time_get() + static_cast<enet_uint32>(std::max(settings_.disconnectTimeoutMs, 1));
  // Opens this side's way through a NAT towards the peer, who connects.
  static constexpr uint8_t kPunch[] = {0};
  SendUnconnected(peer, kPunch);
}

bool PeerHost::HasPeer() const {
  std::lock_guard lock(mutex_);
  return connected_;
}

void PeerHost::Send(std::span<const uint8_t> payload, SendOptions options) {
  std::lock_guard lock(mutex_);
  if (!connected_ || !peer_) return;
  enet_uint32 flags = 0;
  switch (options) {
    case SendOptions::Unreliable:
      flags = ENET_PACKET_FLAG_UNSEQUENCED;
      break;
    case SendOptions::Sequenced:
      flags = 0;
      break;
    case SendOptions::ReliableUnordered:
    case SendOptions::ReliableOrdered:
      flags = ENET_PACKET_FLAG_RELIABLE;
      break;
  }
  ENetPacket* packet = enet_packet_create(payload.data(), payload.size(), flags);
  if (!packet) return;
  if (enet_peer_send(peer_, static_cast<enet_uint8>(options), packet) != 0) {
    enet_packet_destroy(packet);
  }
}

void PeerHost::SetDisconnectTimeout(int milliseconds) {
  std::lock_guard lock(mutex_);
  settings_.disconnectTimeoutMs = milliseconds;
  if (peer_) Configure(peer_);
}

void PeerHost::DisconnectPeer() {
  std::lock_guard lock(mutex_);
  if (!peer_) return;
  enet_peer_disconnect_now(peer_, kCloseMarker);
  peer_ = nullptr;
  outgoing_ = nullptr;
  connected_ = false;
}

void PeerHost::HandleConnect(_ENetPeer* peer, uint32_t data) {
  const PeerAddress from = FromEnet(peer->address);
  const bool ours = peer == outgoing_;
  // An incoming connection must come from the introduced address, carry our key and find no
  // other peer here.
  if (!ours && (peer_ || !expected_ || from != *expected_ || data != settings_.connectionKey)) {
    enet_peer_disconnect_now(peer, kCloseMarker);
    return;
  }
  if (!ours) {
    Configure(peer);
    peer_ = peer;
  }
  expectUntil_.reset();
  connected_ = true;
  listener_->OnPeerConnected(from);
}

void PeerHost::HandleDisconnect(_ENetPeer* peer) {
  if (peer != peer_) return;  // a refused stranger
  const bool wasConnected = connected_;
  peer_ = nullptr;
  outgoing_ = nullptr;
  connected_ = false;
  listener_->OnPeerDisconnected(!wasConnected ? DisconnectReason::ConnectionFailed
                                              : DisconnectReason::Timeout);
}

void PeerHost::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
}

void PeerHost::Poll() {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  // What the host's thread received comes first, as it came first.
  std::vector<Unconnected> waiting;
  waiting.swap(unconnected_);
  for (const Unconnected& message : waiting) {
    listener_->OnUnconnectedMessage(message.from, message.bytes);
    if (closed_) return;
  }
  PeerHost* previous = polling;
  polling = this;
  ENetEvent event;
  for (;;) {
    PrimeFreePeers();
    const int result = enet_host_service(host_.get(), &event, 0);
    if (result < 0) {
      listener_->OnNetworkError(errno);
      break;
    }
    if (result == 0) break;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        HandleConnect(event.peer, event.data);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (event.peer == peer_ && connected_ && event.data == kCloseMarker) {
          peer_ = nullptr;
          outgoing_ = nullptr;
          connected_ = false;
          listener_->OnPeerDisconnected(DisconnectReason::RemoteConnectionClose);
        } else {
          HandleDisconnect(event.peer);
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        if (event.peer == peer_ && connected_) {
          const bool reliable = (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
          listener_->OnReceive({event.packet->data, event.packet->dataLength}, reliable);
        }
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    if (closed_) break;
  }
  polling = previous;
  if (!closed_ && expectUntil_ && !peer_ &&
      static_cast<int32_t>(enet_time_get() - *expectUntil_) >= 0) {
    expectUntil_.reset();
    expected_.reset();
    listener_->OnPeerDisconnected(DisconnectReason::ConnectionFailed);
    return;
  }
  if (!closed_ && peer_ && connected_ && static_cast<int>(peer_->roundTripTime) != lastLatency_) {
    lastLatency_ = static_cast<int>(peer_->roundTripTime);
    listener_->OnLatencyUpdate(lastLatency_);
  }
}

}  // namespace platform
