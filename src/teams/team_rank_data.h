#pragma once
// The rank a team rating has reached in the league table of the server configuration: league,
// level, thresholds, member limit, passive bonus and the names of its icons. Computed by each
// caller whenever it shows a rank; nothing keeps it.

#include <cstdint>
#include <string>

#include "engine/runtime/object.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/wire_fwd.h"

class Settings;

class TeamRankData {
 public:
  TeamRankData(wire::TeamLeague league, wire::TeamLeagueLevel level,
               Ptr<wire::TeamLeagueLevelConfig> config, int32_t current, int32_t passed,
               int32_t next, int32_t maxMembers);

  // The rank of `teamRating`; without settings or a league table, the first level of the
  // bronze league.
  static TeamRankData GetTeamRank(int32_t teamRating, Settings* settings);

  wire::TeamLeague League;
  wire::TeamLeagueLevel Level;
  Ptr<wire::TeamLeagueLevelConfig> Config;
  std::string Icon;        // in the toolkit's atlas: "Team_Rank_<rank>"
  std::string SpriteIcon;  // in the "Main" atlas: "TeamRank-<rank>"
  int32_t CurrentRankScore;
  int32_t PassedRankScore;
  int32_t NextRankScore;
  std::string RankString;  // "<current>/<next>"
  int32_t MaxMembers;
  int32_t PassiveBonusInPercent;
};
