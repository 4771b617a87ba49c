#pragma once

// Starting the career race from outside the career screen: the current career race, the
// early career that the configuration may force instead of the lobby, and the career's
// progress by stage and race (both zero-based).

#include <cstdint>

class CareerManager;
class Profile;
class Settings;

namespace RacesHelper {

// Loads the profile's current career race (the reaction start when its opponent asks for it)
// and remembers the career as the last played event type. False when there is no due race.
bool LoadCareerRace(const Profile& profile);
// With the configuration's SkipCareerLobby on and the third career race not yet completed:
// runs the career's before-race step, then loads the current career race, and returns true.
// Otherwise does nothing and returns false.
bool TryLoadCareerRaceForcibly(Settings& settings, CareerManager& careerManager);
// True when the stage is before the current one, or it is the current stage and the race is
// before the current race.
bool IsCareerRaceCompleted(const Profile& profile, int32_t stage, int32_t race);
bool IsSecondCareerRaceCompleted(const Profile& profile);
bool IsThirdCareerRaceCompleted(const Profile& profile);

}  // namespace RacesHelper
