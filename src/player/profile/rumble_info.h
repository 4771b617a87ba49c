// The rumble the player entered, kept by the session.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

// The rumble the player entered, as the enter answer described it.
class RumbleInfo : public Object {
 public:
  RumbleInfo(Ptr<wire::Rumble> rumble, const wire::RumbleEnterResponse& response);
  ~RumbleInfo() override;

  Ptr<wire::Rumble> Rumble;
  std::string Token;
  wire::Distance Distance{};
  wire::RaceTrack Track{};
  Ptr<wire::OpponentCar> Car;   // the car the server hands out for the race
  int32_t CompetitionTime = 0;  // seconds
  wire::Surface Surface{};      // asphalt when the answer names none
  Ptr<wire::RumbleQuest> Quest;
  bool IsQuestActive() const;
};
