#pragma once
// The user-consent prompt for personalised ads and analytics.
//
// The request always calls back, once. The desktop has no consent service and answers
// `Unavailable` at once; the game then treats consent as not given.

#include <functional>

#include "platform/services/installed.h"

namespace platform {

enum class ConsentAnswer { Given, Refused, NotRequired, Unavailable };

class Consent {
 public:
  virtual ~Consent() = default;
  virtual void Request(std::function<void(ConsentAnswer)> done) = 0;
};

template <>
std::unique_ptr<Consent> MakeDesktopService<Consent>();

}  // namespace platform
