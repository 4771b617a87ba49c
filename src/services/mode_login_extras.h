// The modes' remote configuration on every login: the race prize multipliers and the mode
// unlocks (`mode_remote_config.h`).
#pragma once

#include "net/login_request_extras.h"

class ModeLoginExtras : public LoginRequestExtras {
  REFLECTED;

 public:
  void Fill(wire::LoginRequest& request) override;
};
