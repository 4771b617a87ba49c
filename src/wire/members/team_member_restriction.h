// Hand-written members of wire::TeamMemberRestriction, inside its class.

static constexpr int32_t MIN_CAR_POINTS = 0;
static constexpr int32_t MAX_CAR_POINTS = 1000;
// The 13 player ranks in ascending order; the black league has its first level only.
static const std::pair<::wire::PlayerLeague, ::wire::PlayerLeagueLevel> userRanks[13];

// Both the minimum league and level are present. Setting it sets or clears both flags and
// leaves the values.
bool HasUserRank() const {
  return HasMinPlayerLeague() && HasMinPlayerLeagueLevel();
}
void SetHasUserRank(bool has);
// The index in userRanks of the stored league and level, -1 when none matches.
int32_t UserRank() const;
// Stores the league and level of an index from 0 to 12; other indices change nothing.
void SetUserRank(int32_t index);
