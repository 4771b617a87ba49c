/*
 * Sets and ages the session: the times change through the virtual setters, so a subclass that
 * stores them sees it, and emptying the id or the secret also drops the times or the keys that
 * depend on it.
 */
#include "net/transport/context.h"

#include <cmath>

namespace transport {

void Context::InitChannelSecret(const std::string& secret) {
  if (secret.size() < 32) {
    serverMacKey_.clear();
    clientMacKey_.clear();
    return;
  }
  serverMacKey_ = secret.substr(0, 16);
  clientMacKey_ = secret.substr(16, 16);
}

void Context::SetChannelSecret(std::string secret) {
  // Derives the keys first, because the move below empties `secret`.
  InitChannelSecret(secret);
  channelSecret_ = std::move(secret);
}

void Context::SetSessionId(std::string id) {
  sessionId_ = std::move(id);
  if (sessionId_.empty()) {
    sessionSequence_.store(0);
    SetTimeSessionCreated(std::nullopt);
    SetTimeSessionLastUsed(std::nullopt);
  } else {
    TimePoint now = Now();
    SetTimeSessionCreated(now);
    SetTimeSessionLastUsed(now);
  }
}

void Context::UpdateSessionTime() {
  if (ContainsSession()) SetTimeSessionLastUsed(Now());
}

bool Context::SessionValid() const {
  if (!ContainsSession()) return false;
  auto created = TimeSessionCreated();
  auto used = TimeSessionLastUsed();
  if (!created || !used) return false;
  TimePoint now = Now();
  auto seconds = [&](TimePoint t) {
    // The absolute value covers a clock that was set back: with a limit of 1800, a stamp 2000
    // seconds ahead is as expired as one 2000 seconds old.
    return std::fabs(std::chrono::duration<double>(now - t).count());
  };
  return seconds(*created) <= SessionMaxLifeTimeInSeconds() &&
         seconds(*used) <= SessionExpirationTimeInSeconds();
}

void Context::Clear() {
  SetSessionId({});
  SetChannelSecret({});
}

}  // namespace transport
