// The session state of the secure transport, which outlives connections: the server's public
// key, the channel secret and the keys derived from it, the session id, the frame sequence and
// the session's times. The client's ClientContext persists every value; its setters are
// virtual for that reason.
//
// Thread use: the main thread sets the session after a login, clears it and asks SessionValid;
// the worker that runs the one request in flight reads the keys and advances the sequence
// (atomically). Nothing else is shared.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace transport {

using Clock = std::chrono::system_clock;
using TimePoint = Clock::time_point;

class Context {
 public:
  Context() = default;
  virtual ~Context() = default;
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The server's RSA public key as a CryptoAPI public-key blob (148 bytes for 1024 bits).
  std::string PublicKey;

  virtual std::optional<TimePoint> TimeSessionCreated() const { return timeSessionCreated_; }
  virtual void SetTimeSessionCreated(std::optional<TimePoint> t) { timeSessionCreated_ = t; }
  virtual std::optional<TimePoint> TimeSessionLastUsed() const { return timeSessionLastUsed_; }
  virtual void SetTimeSessionLastUsed(std::optional<TimePoint> t) { timeSessionLastUsed_ = t; }
  virtual int SessionMaxLifeTimeInSeconds() const { return 1800; }
  virtual int SessionExpirationTimeInSeconds() const { return 1800; }

  // Empty means none. Setting a secret derives both message-authentication keys.
  virtual std::string ChannelSecret() const { return channelSecret_; }
  virtual void SetChannelSecret(std::string secret);

  // Empty means none: that resets the sequence to 0 and forgets both times. A new id stamps
  // both times with now and keeps the sequence.
  virtual std::string SessionId() const { return sessionId_; }
  virtual void SetSessionId(std::string id);

  virtual int32_t SequenceIncrementAndGet() {
    return sessionSequence_.fetch_add(1, std::memory_order_acq_rel) + 1;
  }
  int32_t SessionSequence() const { return sessionSequence_.load(std::memory_order_acquire); }
  void SetSessionSequence(int32_t value) { sessionSequence_.store(value); }

  // Keys of HMAC-MD5: client frames use secret bytes 16..31, server frames bytes 0..15.
  const std::string& ClientMacKey() const { return clientMacKey_; }
  const std::string& ServerMacKey() const { return serverMacKey_; }

  bool ContainsSession() const { return !SessionId().empty() && !ChannelSecret().empty(); }
  void UpdateSessionTime();
  // A session exists, both times are known and neither lifetime has passed (inclusive).
  bool SessionValid() const;
  // Forgets the session id and the secret through the virtual setters.
  void Clear();

  virtual TimePoint Now() const { return Clock::now(); }

 protected:
  // Derives the two keys from a secret held elsewhere (ClientContext's stored one).
  void InitChannelSecret(const std::string& secret);

 private:
  std::optional<TimePoint> timeSessionCreated_;
  std::optional<TimePoint> timeSessionLastUsed_;
  std::string clientMacKey_;
  std::string serverMacKey_;
  std::atomic<int32_t> sessionSequence_{0};
  std::string sessionId_;
  std::string channelSecret_;
};

}  // namespace transport
