/*
 * Takes what it needs from the enter answer once, at construction, and keeps no reference to the
 * response itself; whether a quest is active is then read from the presence of the quest object
 * alone, not from any state inside it.
 */
#include "player/profile/rumble_info.h"

#include <utility>

#include "wire/OpponentCar.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleQuest.h"
#include "wire/Surface.h"

RumbleInfo::RumbleInfo(Ptr<wire::Rumble> rumble, const wire::RumbleEnterResponse& response)
    : Rumble(std::move(rumble)),
      Token(response.Token()),
      Distance(response.Distance()),
      Track(response.RaceTrack()),
      Car(response.Car()),
      CompetitionTime(response.CompetitionTimeInSeconds()),
      Surface(response.HasSurface() ? response.Surface() : wire::Surface::ASPHALT),
      Quest(response.Quest()) {}

RumbleInfo::~RumbleInfo() = default;

bool RumbleInfo::IsQuestActive() const {
  return static_cast<bool>(Quest);
}
