// Hand-written members of wire::TeamEventMemberFullInfo, inside its class.

// The member's team position (an unset one reads as CANDIDATE).
bool IsTeamCandidate() const;
bool IsTeamMember() const;
bool IsTeamLeader() const;
// In an event group but without any result: shown as retired.
bool IsRetired() const {
  return isMemberOfTeamEventGroup_ && !HasWin() && !HasLoss();
}
// Set by Team::GetMembersGroups. Not a wire field: never read, written, compared or printed.
bool IsMemberOfTeamEventGroup() const {
  return isMemberOfTeamEventGroup_;
}
void SetIsMemberOfTeamEventGroup(bool v) {
  isMemberOfTeamEventGroup_ = v;
}
// The icon of the member's rating, or of the initial rating when it has none.
static std::string GetUserRankIconName(const ::Ptr<TeamEventMemberFullInfo>& info);

private:
bool isMemberOfTeamEventGroup_ = false;

public:
