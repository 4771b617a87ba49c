/*
 * Answers questions about a team by combining its record with the player's profile or the
 * configuration. The membership checks pair a status flag of the profile with a comparison of team
 * ids, and the broader checks are built from the narrower ones. The icon names come from
 * TeamRankData. The booster list fills its gaps from the variant table in TeamBonus, a
 * process-wide table that is built once from the configuration and shared by later calls.
 */
#include "teams/team_rules.h"

#include <climits>
#include <map>

#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "teams/team_rank_data.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamBonus.h"
#include "wire/TeamConfig.h"

namespace Team {

namespace {

// The profile's status flags do not say which team they refer to; this comparison ties them to
// one.
bool Same(const wire::Team& team, const ::Profile& profile) {
  return profile.TeamId() == team.Id();
}

}  // namespace

bool CheckUserIsTeamCandidate(const wire::Team& team, const ::Profile& profile) {
  return profile.IsTeamCandidate() && Same(team, profile);
}

bool CheckUserIsOtherTeamCandidate(const wire::Team& team, const ::Profile& profile) {
  return profile.IsTeamCandidate() && !Same(team, profile);
}

bool CheckUserIsTeamMember(const wire::Team& team, const ::Profile& profile) {
  return profile.IsInTeam() && Same(team, profile);
}

bool CheckUserIsOtherTeamMember(const wire::Team& team, const ::Profile& profile) {
  return profile.IsInTeam() && !Same(team, profile);
}

bool CheckUserIsTeamLeader(const wire::Team& team, const ::Profile& profile) {
  return CheckUserIsTeamMember(team, profile) && profile.IsTeamLeader();
}

bool CheckUserIsOtherTeamLeader(const wire::Team& team, const ::Profile& profile) {
  return CheckUserIsOtherTeamMember(team, profile) && profile.IsTeamLeader();
}

bool CheckUserIsFreeGuest(const wire::Team&, const ::Profile& profile) {
  return !profile.HasTeam();
}

bool CheckUserIsGuest(const wire::Team& team, const ::Profile& profile) {
  return CheckUserIsFreeGuest(team, profile) || CheckUserIsTeamCandidate(team, profile) ||
         CheckUserIsOtherTeamCandidate(team, profile) || CheckUserIsOtherTeamMember(team, profile);
}

// INT_MIN cannot exceed any real rating, so a team without one falls to the bottom of the table,
// while a stored rating of 0 is looked up as 0.
std::string GetTeamRankIconName(const wire::Team& team, Settings* settings) {
  return TeamRankData::GetTeamRank(team.HasRating() ? team.Rating() : INT_MIN, settings).Icon;
}

Ptr<List<Ptr<wire::TeamBonus>>> GetBoostersAllTypes(const wire::Team& team, Settings* settings) {
  auto all = New<List<Ptr<wire::TeamBonus>>>();
  Ptr<Map<wire::TeamBonusType, Ptr<wire::TeamBonus>>> own = team.GetBoosters();
  const int32_t rating = team.Rating();
  for (auto type : {wire::TeamBonusType::BLUEPRINT_DROP,
                    wire::TeamBonusType::ADDITIONAL_CONSUMABLE_SPONSORED_EVENT,
                    wire::TeamBonusType::CREW_COOLDOWN,
                    wire::TeamBonusType::CREW_PROMOTER_COOLDOWN_IN_MINUTES}) {
    Ptr<wire::TeamBonus> booster;
    if (Ptr<wire::TeamBonus>* found = own->Find(type)) booster = *found;
    if (!booster) {
      booster = New<wire::TeamBonus>();
      booster->SetType(type);
      booster->SetActive(false);
      // Starting from the maximum lets a configured variant replace both values. With no variants
      // they stay at INT_MAX, and the booster is locked for every rating below that.
      booster->SetRequiredRating(INT_MAX);
      booster->SetBonusPointsPrice(INT_MAX);
      for (const Ptr<wire::TeamBonus>& variant :
           *TeamBonus::GetDefaultBoosterVariants(type, settings)) {
        const bool lower = variant->RequiredRating() < booster->RequiredRating();
        const bool cheaper = variant->RequiredRating() == booster->RequiredRating() &&
                             variant->BonusPointsPrice() < booster->BonusPointsPrice();
        // Rating and price are taken together, so they describe one real variant. Variants of
        // (500, 30), (300, 80) and (300, 50) leave first 500/30, then 300/80, then 300/50.
        if (lower || cheaper) {
          booster->SetRequiredRating(variant->RequiredRating());
          booster->SetBonusPointsPrice(variant->BonusPointsPrice());
        }
      }
    }
    // A rating equal to the required one unlocks the booster: 300 against 300 is open, 299 is
    // locked.
    booster->SetLocked(rating < booster->RequiredRating());
    all->Add(booster);
  }
  return all;
}

}  // namespace Team

namespace ShortTeam {

std::string GetTeamRankIconName(const wire::ShortTeam& team, Settings* settings) {
  return TeamRankData::GetTeamRank(team.HasRating() ? team.Rating() : INT_MIN, settings).Icon;
}

}  // namespace ShortTeam

namespace TeamBonus {

namespace {

std::map<wire::TeamBonusType, Ptr<List<Ptr<wire::TeamBonus>>>>& Variants() {
  static std::map<wire::TeamBonusType, Ptr<List<Ptr<wire::TeamBonus>>>> variants;
  return variants;
}

}  // namespace

Ptr<List<Ptr<wire::TeamBonus>>> GetDefaultBoosterVariants(wire::TeamBonusType type,
                                                          Settings* settings) {
  auto& variants = Variants();
  // The four lists are entered even when there is no configuration, so the map is no longer empty
  // after the first call. That call should therefore come after the configuration has loaded.
  if (variants.empty()) {
    for (auto t : {wire::TeamBonusType::BLUEPRINT_DROP,
                   wire::TeamBonusType::ADDITIONAL_CONSUMABLE_SPONSORED_EVENT,
                   wire::TeamBonusType::CREW_COOLDOWN,
                   wire::TeamBonusType::CREW_PROMOTER_COOLDOWN_IN_MINUTES}) {
      variants[t] = New<List<Ptr<wire::TeamBonus>>>();
    }
    Ptr<wire::TeamConfig> team =
        settings && settings->Config() ? settings->Config()->TeamConfig() : nullptr;
    if (team && team->Bonuses()) {
      for (const Ptr<wire::TeamBonus>& bonus : *team->Bonuses()) {
        if (!bonus || !bonus->Active() || bonus->Type() == wire::TeamBonus::NOT_BOOSTER_BONUS_TYPE)
          continue;
        auto it = variants.find(bonus->Type());
        // Bonuses of a type without a list here are left out.
        if (it != variants.end()) it->second->Add(bonus);
      }
    }
  }
  auto it = variants.find(type);
  // A known type returns the table's own list, not a copy, so callers must only read it.
  return it != variants.end() ? it->second : New<List<Ptr<wire::TeamBonus>>>();
}

void ResetDefaultBoosterVariantsForTests() {
  Variants().clear();
}

}  // namespace TeamBonus
