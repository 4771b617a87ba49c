#pragma once
// The members of a team in their team-event groups: each group is a copy of the group template
// with its header (the event's icon and name and the group number, or the plain header of members
// in no event) and one line per member with the leader or member icon, the name, wins and losses,
// class level, league rank and points. The last group of the list comes first on the screen.
//
//   TeamMemberList::Build(groupTemplate, content, scroll, team->GetMembersGroups(), isLeader,
//                         threshold, {this, &TeamInfoController::OnMembersItemPressed});
//
// The list starts at its top, and scrolls only when its groups are taller than the view. Lines
// are "<group>/Members/<index + 10>"; a press on one reaches `onPressed` with its member through
// the line's `on_click`. Main thread only.

#include <cstdint>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class TeamEventIconApplier;
class UiPicture;
class UiScrollRect;
class UiText;
struct UiColor;

// One member line.
class TeamMembersItemSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> iconLeaderRoot, iconMemberRoot, iconProfileHiddenRoot, memberRetiredIconRoot,
      memberCarClassLevelSprite, vipFrame;
  Ref<UiText> memberNameLabel, memberWinLossLabel, memberTeamPointsLabel;
  Ref<UiPicture> memberRankSprite;

  Ptr<wire::TeamEventMemberFullInfo> memberInfo;
  // Called with `memberInfo` when the line is pressed.
  Callback<Ptr<wire::TeamEventMemberFullInfo>> pressed;

  const Ptr<wire::TeamEventMemberFullInfo>& MemberInfo() const { return memberInfo; }
  // Shows the member: stores it, then refreshes the line.
  void Init(const Ptr<wire::TeamEventMemberFullInfo>& member, bool userIsTeamLeader,
            int32_t winsThreshold);
  void RefreshView(bool userIsTeamLeader, int32_t winsThreshold);
  void OnPressed();
};

// One group: its headers and the template of its lines.
class TeamMembersGroupApplier : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> headerEventObject, headerNotEventObject, members, memberTemplate;
  // The event's icon and name for its car model, classes and day.
  Ref<TeamEventIconApplier> headerEventApplier;
  Ref<UiText> headerEventGroupIdLabel;

  void Apply(const Ptr<wire::TeamEventFullInfo>& group, bool userIsTeamLeader,
             int32_t winsThreshold, Callback<Ptr<wire::TeamEventMemberFullInfo>> onPressed);
};

namespace TeamMemberList {

// Replaces the groups under `content` by copies of `groupTemplate`, one per group, and brings
// `scroll` (whose content holds them) back to the top, once now and again when the groups it
// replaced have left, two frame ends later.
void Build(SceneObject* groupTemplate, SceneObject* content, UiScrollRect* scroll,
           const Ptr<List<Ptr<wire::TeamEventFullInfo>>>& groups, bool userIsTeamLeader,
           int32_t winsThreshold, Callback<Ptr<wire::TeamEventMemberFullInfo>> onPressed);

// "-- | --", or wins and losses; and "-- / bonus points" or "points / bonus points".
std::string GetWinLossText(const wire::TeamEventMemberFullInfo& member);
std::string GetTeamPointsText(const wire::TeamEventMemberFullInfo& member);
// Green once the wins reach the threshold; else red when the losses exceed 10 less the
// threshold; else white.
UiColor GetWinLossTextColor(const wire::TeamEventMemberFullInfo& member, int32_t winsThreshold);

}  // namespace TeamMemberList
