// The server link's persisted session: user id, session id, frame sequence, channel secret and
// the session's times. Settings keeps it and writes it with the settings file; the session id
// and the secret are sealed there.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class ClientState : public Object {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  ClientState() = default;
  explicit ClientState(const Ptr<wire::ClientStateData>& data);
  ~ClientState() override;

  std::optional<int64_t> UserId;
  int32_t SessionSequence = 0;
  std::optional<TimePoint> TimeSessionCreated;
  std::optional<TimePoint> TimeSessionLastUsed;

  // Empty means none.
  const std::string& SessionId() const { return sessionId_; }
  void SetSessionId(std::string id);
  const std::string& ChannelSecret() const { return channelSecret_; }
  void SetChannelSecret(std::string secret);

  Ptr<wire::ClientStateData> GetThriftData() const;

 private:
  std::string sessionId_;
  std::string channelSecret_;
  // Sealed values that could not be opened: no session for this run, but written back
  // unchanged until a new session replaces them.
  std::string unopenedSessionId_;
  std::string unopenedChannelSecret_;
};
