// Hand-written members of wire::LeagueLevelRating, inside its class.

// A rating not yet earned: BRONZE, level ONE, both set; the two ratings unset.
static ::Ptr<LeagueLevelRating> Initial();
// The rank icon of a league and level: League_gold_two, and League_black for BLACK alone.
static std::string GetUserRankIconName(::wire::PlayerLeague league,
                                       ::wire::PlayerLeagueLevel level);
std::string IconName() const {
  return GetUserRankIconName(PlayerLeague(), PlayerLeagueLevel());
}
// The rating, and "/" with the next level's rating when that is not 0.
std::string RankString() const;
