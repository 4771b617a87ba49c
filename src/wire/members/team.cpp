/*
 * Derives counts, groups, boosters, description checks and rank icons from a team's records, and
 * holds the rank table and role tests of the related member records. Absent lists count as empty.
 * Listing the groups also writes a mark on the members it passes, and
 * TeamEventMemberFullInfo::IsRetired reads that mark, so the listing has to run first. Ranks are
 * indices into one table that both directions of the conversion share.
 */
#include "wire/Team.h"

#include <algorithm>
#include <cstring>

#include "wire/LeagueLevelRating.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/ShortTeam.h"
#include "wire/TeamBonus.h"
#include "wire/TeamBonusType.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamMember.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"
#include "wire/text_categories.h"

namespace wire {

namespace {

// Shared by Team and ShortTeam. A null restriction is handled here, but the callers dereference
// the team itself, so that must not be null.
std::string RestrictionIcon(const Ptr<TeamMemberRestriction>& r) {
  if (!r || !r->HasMinPlayerLeague() || !r->HasMinPlayerLeagueLevel()) return "";
  return LeagueLevelRating::GetUserRankIconName(r->MinPlayerLeague(), r->MinPlayerLeagueLevel());
}

}  // namespace

int32_t Team::JoinPetitionsCount() const {
  return HasJoinPetitions() && JoinPetitions() ? JoinPetitions()->Count() : 0;
}

int32_t Team::GetMembersCount() const {
  if (!EventMembers()) return 0;
  int32_t count = 0;
  // Only list sizes are summed, so a null entry inside a member list still counts.
  for (const Ptr<TeamEventFullInfo>& group : *EventMembers()) {
    if (group && group->Members()) count += group->Members()->Count();
  }
  return count;
}

Ptr<List<Ptr<TeamEventFullInfo>>> Team::GetMembersGroups() const {
  auto groups = New<List<Ptr<TeamEventFullInfo>>>();
  if (!EventMembers()) return groups;
  for (const Ptr<TeamEventFullInfo>& group : *EventMembers()) {
    if (!group || !group->Members() || group->Members()->empty()) continue;
    for (const Ptr<TeamEventMemberFullInfo>& member : *group->Members()) {
      // The mark goes on the shared member object; without it IsRetired stays false for a member
      // who has no result.
      if (member) member->SetIsMemberOfTeamEventGroup(group->IsEventGroup());
    }
    groups->Add(group);
  }
  return groups;
}

Ptr<Map<TeamBonusType, Ptr<TeamBonus>>> Team::GetBoosters() const {
  auto boosters = New<Map<TeamBonusType, Ptr<TeamBonus>>>();
  if (!Bonuses()) return boosters;
  for (const Ptr<TeamBonus>& bonus : *Bonuses()) {
    if (bonus && bonus->Type() != TeamBonus::NOT_BOOSTER_BONUS_TYPE) {
      boosters->Set(bonus->Type(), bonus);
    }
  }
  return boosters;
}

std::string Team::TrimTeamDescription(const std::string& text) {
  // Works on whole code points, so a character is tested and dropped as one unit.
  std::u32string chars = text_categories::Decode(text);
  size_t begin = 0, end = chars.size();
  while (begin < end && text_categories::IsWhiteSpace(chars[begin])) ++begin;
  while (end > begin && text_categories::IsWhiteSpace(chars[end - 1])) --end;
  std::u32string kept;
  // Trimming is already done at this point: "Go " followed by an emoji keeps its trailing space
  // once the emoji is dropped.
  for (size_t i = begin; i < end; ++i) {
    char32_t c = chars[i];
    if (c > 0xFFFF || c == 0x20E3 || text_categories::IsOther(c)) continue;
    kept += c;
  }
  return text_categories::Encode(kept);
}

bool Team::ValidateTeamDescription(const std::string& text, std::string& key) {
  // A character above U+FFFF counts as two here, so 100 such characters already reach the upper
  // limit.
  int32_t length = text_categories::Utf16Length(text);
  if (!text.empty() && length >= MIN_DESCRIPTION_LENGTH && length <= MAX_DESCRIPTION_LENGTH) {
    // Clearing the key keeps a reused string from carrying the message of an earlier failure.
    key.clear();
    return true;
  }
  key = "labelTeamDescrLimit";
  return false;
}

std::string Team::GetUserRankIconName(const Ptr<Team>& team) {
  return RestrictionIcon(team->MemberRestriction());
}

std::string ShortTeam::GetUserRankIconName(const Ptr<ShortTeam>& team) {
  return RestrictionIcon(team->MemberRestriction());
}

// A row's position is the rank number that UserRank returns and SetUserRank takes: 0 is BRONZE
// ONE, 4 is SILVER TWO, 12 is BLACK ONE. Moving a row changes the meaning of every index after it,
// and the bounds written out in those two functions must follow the table's size.
const std::pair<PlayerLeague, PlayerLeagueLevel> TeamMemberRestriction::userRanks[13] = {
    {PlayerLeague::BRONZE, PlayerLeagueLevel::ONE},
    {PlayerLeague::BRONZE, PlayerLeagueLevel::TWO},
    {PlayerLeague::BRONZE, PlayerLeagueLevel::THREE},
    {PlayerLeague::SILVER, PlayerLeagueLevel::ONE},
    {PlayerLeague::SILVER, PlayerLeagueLevel::TWO},
    {PlayerLeague::SILVER, PlayerLeagueLevel::THREE},
    {PlayerLeague::GOLD, PlayerLeagueLevel::ONE},
    {PlayerLeague::GOLD, PlayerLeagueLevel::TWO},
    {PlayerLeague::GOLD, PlayerLeagueLevel::THREE},
    {PlayerLeague::DIAMOND, PlayerLeagueLevel::ONE},
    {PlayerLeague::DIAMOND, PlayerLeagueLevel::TWO},
    {PlayerLeague::DIAMOND, PlayerLeagueLevel::THREE},
    {PlayerLeague::BLACK, PlayerLeagueLevel::ONE},
};

void TeamMemberRestriction::SetHasUserRank(bool has) {
  // The flags of minPlayerLeague and minPlayerLeagueLevel, in declaration order.
  wire_isset_[2] = has;
  wire_isset_[3] = has;
}

// Looks at the stored values and not at their flags; HasUserRank tells whether they are present.
int32_t TeamMemberRestriction::UserRank() const {
  for (int32_t i = 0; i < 13; ++i) {
    if (userRanks[i].first == MinPlayerLeague() && userRanks[i].second == MinPlayerLeagueLevel()) {
      return i;
    }
  }
  return -1;
}

void TeamMemberRestriction::SetUserRank(int32_t index) {
  if (index < 0 || index > 12) return;
  SetMinPlayerLeague(userRanks[index].first);
  SetMinPlayerLeagueLevel(userRanks[index].second);
}

// Without a Member this and the two tests below are all false, so such an entry has no role.
bool TeamEventMemberFullInfo::IsTeamCandidate() const {
  return Member() && Member()->TeamPosition() == TeamPosition::CANDIDATE;
}

bool TeamEventMemberFullInfo::IsTeamMember() const {
  return Member() && Member()->TeamPosition() == TeamPosition::MEMBER;
}

bool TeamEventMemberFullInfo::IsTeamLeader() const {
  return Member() && Member()->TeamPosition() == TeamPosition::LEADER;
}

std::string TeamEventMemberFullInfo::GetUserRankIconName(const Ptr<TeamEventMemberFullInfo>& info) {
  // The member may be missing, but info itself is dereferenced and must not be null.
  Ptr<LeagueLevelRating> rating = info->Member() ? info->Member()->LeagueLevelRating() : nullptr;
  if (!rating) rating = LeagueLevelRating::Initial();
  return rating->IconName();
}

}  // namespace wire
