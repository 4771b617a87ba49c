#pragma once
// The push-messaging service: the device's push token, and the messages pushed to it.
//
// The desktop has no push service: it has no token, so the token events never fire, and
// deleting or requesting a token fails at once.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/installed.h"

namespace platform {

class PushMessaging {
 public:
  virtual ~PushMessaging() = default;
  // Whether the service and what it needs are there.
  virtual bool Available() = 0;
  // Registers for a token by itself at start.
  virtual void SetAutoInitEnabled(bool enabled) = 0;
  // Raised with each new token, and for each message; replaced by a later assignment.
  std::function<void(const std::string& token)> tokenReceived;
  std::function<void()> messageReceived;
  // `done` is called once: true when the token was deleted.
  virtual void DeleteToken(std::function<void(bool)> done) = 0;
  // `done` is called once, with the new token or none on failure.
  virtual void RequestToken(std::function<void(std::optional<std::string>)> done) = 0;
};

template <>
std::unique_ptr<PushMessaging> MakeDesktopService<PushMessaging>();

}  // namespace platform
