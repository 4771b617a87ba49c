/*
 * Turns the stored session record into live state and back. The constructor opens the sealed id
 * and secret as a pair: if either fails, the live ones stay empty and both sealed texts are kept
 * aside. GetThriftData writes those back as they were, until either setter drops them.
 */
#include "net/client_state.h"

#include "player/credential_seal.h"
#include "wire/ClientStateData.h"

namespace {
constexpr std::string_view kSessionPurpose = "session id";
constexpr std::string_view kSecretPurpose = "channel secret";

std::string Text(const wire::Bytes& b) {
  return std::string(b.begin(), b.end());
}
wire::Bytes Bytes(std::string_view s) {
  return wire::Bytes(s.begin(), s.end());
}

ClientState::TimePoint FromUnix(int32_t seconds) {
  return ClientState::TimePoint(std::chrono::seconds(seconds));
}
// Fractions of a second are dropped: 12.9 s is stored as 12.
int32_t ToUnix(ClientState::TimePoint t) {
  return static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}
}  // namespace

ClientState::ClientState(const Ptr<wire::ClientStateData>& data) {
  // Without a record the defaults stand: no user, sequence 0, no session.
  if (!data) return;
  if (data->HasUserId()) UserId = data->UserId();
  SessionSequence = data->SessionSequence();
  if (data->HasTimeSessionCreated()) TimeSessionCreated = FromUnix(data->TimeSessionCreated());
  if (data->HasTimeSessionLastUsed()) TimeSessionLastUsed = FromUnix(data->TimeSessionLastUsed());
  std::string id = Text(data->SessionId());
  std::string secret = Text(data->ChannelSecret());
  auto openId = CredentialSeal::Open(id, kSessionPurpose);
  auto openSecret = CredentialSeal::Open(secret, kSecretPurpose);
  if (openId && openSecret) {
    sessionId_ = *openId;
    channelSecret_ = *openSecret;
  } else {
    unopenedSessionId_ = id;
    unopenedChannelSecret_ = secret;
  }
}

void ClientState::SetSessionId(std::string id) {
  sessionId_ = std::move(id);
  // Both kept texts go, whichever value is set, even to empty. Otherwise, clearing the live pair
  // later would make GetThriftData write the old sealed pair again.
  unopenedSessionId_.clear();
  unopenedChannelSecret_.clear();
}

void ClientState::SetChannelSecret(std::string secret) {
  channelSecret_ = std::move(secret);
  unopenedSessionId_.clear();
  unopenedChannelSecret_.clear();
}

Ptr<wire::ClientStateData> ClientState::GetThriftData() const {
  auto data = New<wire::ClientStateData>();
  if (UserId) data->SetUserId(*UserId);
  // The kept texts count only while both live values are empty; once one is set, both are sealed
  // anew.
  bool unopened = sessionId_.empty() && channelSecret_.empty() &&
                  !(unopenedSessionId_.empty() && unopenedChannelSecret_.empty());
  std::string id =
      unopened ? unopenedSessionId_ : CredentialSeal::Seal(sessionId_, kSessionPurpose);
  std::string secret =
      unopened ? unopenedChannelSecret_ : CredentialSeal::Seal(channelSecret_, kSecretPurpose);
  if (!id.empty()) data->SetSessionId(Bytes(id));
  data->SetSessionSequence(SessionSequence);
  if (!secret.empty()) data->SetChannelSecret(Bytes(secret));
  if (TimeSessionCreated) data->SetTimeSessionCreated(ToUnix(*TimeSessionCreated));
  if (TimeSessionLastUsed) data->SetTimeSessionLastUsed(ToUnix(*TimeSessionLastUsed));
  return data;
}

ClientState::~ClientState() = default;
