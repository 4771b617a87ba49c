#pragma once
// The rules of the team records that need the player's state or the configuration, which the
// records themselves cannot see: where the player stands towards a team, the rank icon of a
// team's rating, and the boosters a team may run.
//
//   if (Team::CheckUserIsGuest(*team, *profile)) ShowJoinButtons();
//
// The team's `id` is compared as stored. Main thread only.

#include <string>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/TeamBonusType.h"
#include "wire/wire_fwd.h"

class Profile;
class Settings;

namespace Team {

// A petition to this team is open.
bool CheckUserIsTeamCandidate(const wire::Team& team, const ::Profile& profile);
// A petition to another team is open.
bool CheckUserIsOtherTeamCandidate(const wire::Team& team, const ::Profile& profile);
// A member or the leader of this team.
bool CheckUserIsTeamMember(const wire::Team& team, const ::Profile& profile);
bool CheckUserIsOtherTeamMember(const wire::Team& team, const ::Profile& profile);
bool CheckUserIsTeamLeader(const wire::Team& team, const ::Profile& profile);
bool CheckUserIsOtherTeamLeader(const wire::Team& team, const ::Profile& profile);
// No membership and no open petition at all.
bool CheckUserIsFreeGuest(const wire::Team& team, const ::Profile& profile);
// Anyone who is not a member or the leader of this team.
bool CheckUserIsGuest(const wire::Team& team, const ::Profile& profile);

// The toolkit icon of the rank of the team's rating (of the lowest rating when it has none).
std::string GetTeamRankIconName(const wire::Team& team, Settings* settings);

// One booster per type in type order, the non-booster type left out: the team's own, or a
// placeholder with the cheapest entry point of the configured variants (lowest required
// rating, then lowest price). Each is marked Locked while the team's rating is below what it
// needs; the team's own boosters are marked in place.
Ptr<List<Ptr<wire::TeamBonus>>> GetBoostersAllTypes(const wire::Team& team, Settings* settings);

}  // namespace Team

namespace ShortTeam {

std::string GetTeamRankIconName(const wire::ShortTeam& team, Settings* settings);

}  // namespace ShortTeam

namespace TeamBonus {

// The active configured variants of a booster type, in configuration order. The table is
// built on the first call of the run and kept: later configuration changes do not reach it.
// Empty for the non-booster type.
Ptr<List<Ptr<wire::TeamBonus>>> GetDefaultBoosterVariants(wire::TeamBonusType type,
                                                          Settings* settings);
// Forgets the table (tests that change the configuration).
void ResetDefaultBoosterVariantsForTests();

}  // namespace TeamBonus
