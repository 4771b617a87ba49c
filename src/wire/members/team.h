// Hand-written members of wire::Team, inside its class: the parts that need only the team
// record. Lengths count UTF-16 code units.

static constexpr int32_t MIN_NAME_LENGTH = 3;
static constexpr int32_t MAX_NAME_LENGTH = 30;
static constexpr int32_t MIN_DESCRIPTION_LENGTH = 3;
static constexpr int32_t MAX_DESCRIPTION_LENGTH = 200;

// The number of join petitions, 0 without the field.
int32_t JoinPetitionsCount() const;
// Members over every group that has a member list.
int32_t GetMembersCount() const;
// The groups that have members, in order; each member first learns whether its group is an
// event group. The team's own objects, changed in place.
::Ptr<::List<::Ptr<::wire::TeamEventFullInfo>>> GetMembersGroups() const;
// The team's boosters by type (a later one of a type wins), the non-booster type left out.
::Ptr<::Map<::wire::TeamBonusType, ::Ptr<::wire::TeamBonus>>> GetBoosters() const;
// Trims white space at both ends, then drops every control, format, private-use, unassigned
// or non-BMP character and the combining keycap U+20E3 (white space uncovered stays).
static std::string TrimTeamDescription(const std::string& text);
// From 3 to 200 characters; otherwise false with the key of the text that says so.
static bool ValidateTeamDescription(const std::string& text, std::string& key);
// The rank icon of the member restriction's league and level; empty without both.
static std::string GetUserRankIconName(const ::Ptr<Team>& team);
