// Hand-written members of wire::ShortTeam, inside its class.

// The rank icon of the member restriction's league and level; empty without both.
static std::string GetUserRankIconName(const ::Ptr<ShortTeam>& team);
