/*
 * Turns a team rating into a rank ready to show. GetTeamRank looks the rating up in the configured
 * league table and passes what it finds to the constructor, which derives the texts and the bonus
 * from it. Both icon names share the suffix built by RankName.
 */
#include "teams/team_rank_data.h"

#include "player/config.h"
#include "player/settings.h"
#include "ui/text/localization_extensions.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/schema.h"

namespace {

// A league without a known name shows as its number: an unnamed value 9 at level 2 gives "9-2".
// The suffix is left out for BLACK and for levels outside 1 to 3.
std::string RankName(wire::TeamLeague league, wire::TeamLeagueLevel level) {
  const auto value = static_cast<int32_t>(league);
  std::string_view known = wire::Describe(league).NameOf(value);
  std::string name =
      known.empty() ? std::to_string(value) : LocalizationExtensions::ToTitleCase(known);
  const auto step = static_cast<int32_t>(level);
  if (league != wire::TeamLeague::BLACK && step >= 1 && step <= 3)
    name += "-" + std::to_string(step);
  return name;
}

}  // namespace

TeamRankData::TeamRankData(wire::TeamLeague league, wire::TeamLeagueLevel level,
                           Ptr<wire::TeamLeagueLevelConfig> config, int32_t current, int32_t passed,
                           int32_t next, int32_t maxMembers)
    : League(league),
      Level(level),
      Config(std::move(config)),
      CurrentRankScore(current),
      PassedRankScore(passed),
      NextRankScore(next),
      MaxMembers(maxMembers) {
  RankString = std::to_string(current) + "/" + std::to_string(next);
  PassiveBonusInPercent = Config ? Config->PassiveBonusInPercent() : 0;
  const std::string rank = RankName(league, level);
  Icon = "Team_Rank_" + rank;
  SpriteIcon = "TeamRank-" + rank;
}

TeamRankData TeamRankData::GetTeamRank(int32_t teamRating, Settings* settings) {
  auto league = wire::TeamLeague::BRONZE;
  auto level = wire::TeamLeagueLevel::ONE;
  Ptr<wire::TeamLeagueLevelConfig> config;
  int32_t passed = 0, next = 0, maxMembers = 0;
  ::Config* wrapper = settings ? settings->Config().get() : nullptr;
  // Without a table the values above stand, so thresholds and member limit stay 0.
  if (const auto* table = wrapper ? wrapper->TeamLeagues() : nullptr) {
    passed = table->GetPassedRating(teamRating);
    next = table->GetNextRating(teamRating);
    league = table->GetLeague(teamRating);
    level = table->GetLeagueLevel(teamRating);
    config = table->GetLeagueLevelConfig(teamRating);
    // The limit is looked up by the league and level just found, so it comes after them.
    maxMembers = wrapper->GetTeamMaxMembers(league, level);
  }
  return {league, level, std::move(config), teamRating, passed, next, maxMembers};
}
