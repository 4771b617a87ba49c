/*
 * Takes one peer link from the introduction request to the exchange of packets. Connect opens the
 * peer host, arms the attempt timer and hooks Pump to the fixed update; Pump then drives the
 * timer, flushes queued sends and polls the host, whose callbacks move the state on. running_
 * spans Connect to Stop, waitConnect_ lasts until an introduction is accepted, and connected_
 * holds while a peer is up. Received payloads wait in received_ until TryDequeue takes them.
 */
#include "realtime/network_connector.h"

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "core/time/time_manager.h"
#include "engine/runtime/runtime.h"
#include "platform/deployment.h"
#include "player/config.h"
#include "player/settings.h"
#include "realtime/master_messages.h"
#include "wire/Config.h"
#include "wire/RealtimeConnectionConfig.h"

using platform::DisconnectReason;
using platform::PeerAddress;
using platform::SendOptions;

REFLECT(NetworkConnector, Object, FIELD(enableTunnel), FIELD(maxConnectAttempts),
        FIELD(connectionTimeout), FIELD(inGameTimeout));
SERVICE(NetworkConnector)

NetworkConnector::NetworkConnector() = default;
NetworkConnector::~NetworkConnector() = default;

// If any level of the settings is absent, the four fields keep what they had: the defaults, or the
// values of an earlier record.
void NetworkConnector::ApplyConfiguration() {
  if (!settings) return;
  const auto& config = settings->Config();
  if (!config || !config->GetThriftData()) return;
  const auto& rtc = config->GetThriftData()->RealtimeConnectionConfig();
  if (!rtc) return;
  // Taken as they stand: a field the record leaves unset reads 0.
  connectionTimeout = rtc->ConnectionTimeoutInMillis();
  inGameTimeout = rtc->IngameConnectionTimeoutInMillis();
  maxConnectAttempts = rtc->ConnectAttempts();
  enableTunnel = rtc->EnableTunnel();
}

std::optional<PeerAddress> NetworkConnector::MasterEndpoint() const {
  if (masterOverride_) return masterOverride_;
  const auto& deployment = platform::CurrentDeployment();
  if (!deployment || !deployment->realtimeMaster) return std::nullopt;
  const auto& entry = *deployment->realtimeMaster;
  return PeerAddress::Resolve(entry.host, entry.port.value_or(MASTER_SERVER_PORT));
}

void NetworkConnector::Connect(const std::string& token) {
  if (waitConnect_) return;
  // Stop also clears OnConnectedChange, so handlers added to a running link do not carry over to
  // the new attempt.
  if (running_) Stop();
  masterServerEP_ = MasterEndpoint();
  connectionToken_ = token;
  // Must come before the host and the timer are set up: both take their limits from the fields it
  // fills.
  ApplyConfiguration();

  platform::PeerHostSettings hostSettings;
  const auto& deployment = platform::CurrentDeployment();
  hostSettings.connectionKey =
      platform::ConnectionKeyFor(deployment ? deployment->realtimeAppId : std::string());
  hostSettings.disconnectTimeoutMs = connectionTimeout;
  hostSettings.pingIntervalMs = PING_INTERVAL;
  hostSettings.reliableResendMs = RELIABLE_RESEND_TIME;
  if (masterServerEP_) netClient_ = platform::PeerHost::Start(hostSettings, this);
  if (!netClient_) {
    Log::Error(masterServerEP_ ? "StartNetworkError" : "StartNetworkError: no master server");
    // running_ is still false here, so a later Stop does nothing. Handlers hear of the failure
    // before Connect returns.
    masterServerEP_.reset();
    connectionToken_.clear();
    OnConnectedChange.Fire(false);
    return;
  }

  tunnelled_ = false;
  waitConnect_ = true;
  connectTimer_ = New<TimerWithAttempts>(MAX_CONNECT_TIME, maxConnectAttempts);
  connectTimer_->OnTimerFired += {this, &NetworkConnector::SendIntroductionRequest};
  connectTimer_->OnTimerAttemptsEnd += {this, &NetworkConnector::OnAttemptsEnd};
  eventDispatcher->OnFixedUpdate += {this, &NetworkConnector::Pump};
  running_ = true;
}

void NetworkConnector::SendIntroductionRequest() {
  if (!netClient_ || !masterServerEP_) return;
  if (tunnelled_) {
    Log::Info("TunnelRequest. Token: " + connectionToken_);
    netClient_->SendUnconnected(*masterServerEP_,
                                realtime::master::WriteTunnelRequest(connectionToken_));
  } else {
    Log::Info("NatIntroRequest. Token: " + connectionToken_);
    netClient_->SendUnconnected(*masterServerEP_,
                                realtime::master::WriteIntroductionRequest(connectionToken_));
  }
}

// With the defaults, five attempts two seconds apart go to punch-through. If the tunnel is
// enabled, Reset starts a second round with tunnel requests; when that ends too, the link gives
// up.
void NetworkConnector::OnAttemptsEnd() {
  if (!enableTunnel || tunnelled_) {
    Log::Info("NAT attempts end. Stopping");
    waitConnect_ = false;
    // Fired before Stop, which clears the handlers; the other way round nobody would hear of it.
    // The same order holds in OnPeerDisconnected. A handler may call Stop itself, as the second
    // call returns early.
    OnConnectedChange.Fire(false);
    Stop();
    return;
  }
  Log::Info("NAT attempts end. Try tunnel");
  connectTimer_->Reset();
  tunnelled_ = true;
}

void NetworkConnector::OnUnconnectedMessage(const PeerAddress& from,
                                            std::span<const uint8_t> payload) {
  // Only the master server introduces; anything else from outside is dropped.
  if (!masterServerEP_ || from != *masterServerEP_) return;
  auto introduction = realtime::master::ReadIntroduction(payload);
  if (!introduction || !waitConnect_) return;
  // A wrong token leaves waitConnect_ set, so the timer goes on asking.
  if (introduction->token != connectionToken_) {
    Log::Error(Format("Wrong token: {0} != {1}", connectionToken_, introduction->token));
    return;
  }
  Log::Info("Nat introduction success to " + introduction->peer.ToString() +
            " token is: " + introduction->token + ", tunnel: " + (tunnelled_ ? "True" : "False"));
  if (introduction->initiator) {
    netClient_->Connect(introduction->peer);
  } else {
    netClient_->Expect(introduction->peer);
  }
  // Ends the requests, since Pump updates the timer only while this is set. The peer itself is not
  // up until OnPeerConnected.
  waitConnect_ = false;
}

void NetworkConnector::OnPeerConnected(const PeerAddress&) {
  Log::Info("StatusChange - Connected");
  waitConnect_ = false;
  connected_ = true;
  OnConnectedChange.Fire(true);
}

void NetworkConnector::OnPeerDisconnected(DisconnectReason reason) {
  Log::Info(std::string("StatusChange - Disconnected, Reason: ") +
            platform::DisconnectReasonName(reason));
  connected_ = false;
  OnConnectedChange.Fire(false);
  Stop();
}

void NetworkConnector::OnNetworkError(int socketError) {
  Log::Warning("Network error: " + std::to_string(socketError));
}

void NetworkConnector::OnReceive(std::span<const uint8_t> payload, bool reliable) {
  received_.Push(payload, reliable);
}

bool NetworkConnector::TryDequeue(std::vector<uint8_t>& out) {
  return received_.TryPop(out);
}

void NetworkConnector::OnLatencyUpdate(int milliseconds) {
  // Kept in seconds: 85 ms reads 0.085.
  ping_ = milliseconds / 1000.0f;
}

void NetworkConnector::Pump() {
  if (!running_) return;
  if (waitConnect_ && connectTimer_) {
    connectTimer_->Update(static_cast<float>(Runtime::kFixedDeltaTime));
    // The timer's update can run OnAttemptsEnd, which may have stopped the link.
    if (!running_) return;
  }
  while (netClient_ && netClient_->HasPeer() && !sendQueue_.empty()) {
    SendInfo info = std::move(sendQueue_.front());
    sendQueue_.pop_front();
    netClient_->Send(info.data, info.options);
  }
  if (!netClient_) return;
  polling_ = true;
  netClient_->Poll();
  polling_ = false;
  retired_.reset();
}

void NetworkConnector::Send(std::span<const uint8_t> bytes, SendOptions options) {
  if (!netClient_) return;
  if (netClient_->HasPeer()) {
    netClient_->Send(bytes, options);
  } else {
    // Copied, because the span is the caller's and its buffer may be refilled before the peer is
    // up.
    sendQueue_.push_back({{bytes.begin(), bytes.end()}, options});
  }
}

void NetworkConnector::SetIngameTimeout() {
  if (netClient_) netClient_->SetDisconnectTimeout(inGameTimeout);
}

void NetworkConnector::RetireClient() {
  if (!netClient_) return;
  netClient_->DisconnectPeer();
  netClient_->Close();
  // Poll is still running on this object when a callback stops the link, so destroying it here
  // would pull it from under its own call.
  if (polling_) {
    retired_ = std::move(netClient_);
  } else {
    netClient_.reset();
  }
}

void NetworkConnector::Stop() {
  Log::Info(std::string("IsRunning: ") + (running_ ? "True" : "False"));
  if (!running_) return;
  sendQueue_.clear();
  if (eventDispatcher) eventDispatcher->OnFixedUpdate -= {this, &NetworkConnector::Pump};
  RetireClient();
  // tunnelled_, ping_ and connectionToken_ are left alone, so they can still be read after the
  // link has ended.
  connectTimer_ = nullptr;
  running_ = false;
  waitConnect_ = false;
  connected_ = false;
  received_.Clear();
  OnConnectedChange.Clear();
}
