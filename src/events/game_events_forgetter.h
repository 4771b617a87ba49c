// A deleted profile's game events are forgotten before the next profile logs in.
#pragma once

#include "firstrun/deleted_profile_events.h"

class GameEventsForgetter : public DeletedProfileEvents {
  REFLECTED;

 public:
  void ForgetEvents() override;
};
