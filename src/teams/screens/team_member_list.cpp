/*
 * Turns a team's member groups into scene objects and brings the scroll view back to its top.
 * Build copies the group template for each group, the copy's Apply picks a header and copies the
 * line template for each member, and the line's Init stores its member and redraws. The leader
 * flag, the win threshold and the press callback are handed down this chain unchanged, and a press
 * comes back up through that callback. Layout runs once as soon as the copies exist and again in a
 * routine that outlasts the old groups.
 */
#include "teams/screens/team_member_list.h"

#include <optional>
#include <string>
#include <vector>

#include "cars/car_class_level_extensions.h"
#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "rewards/vip/vip_manager.h"
#include "teams/screens/team_events_screen.h"
#include "teams/screens/team_views.h"
#include "ui/text/localization.h"
#include "wire/CarClassTier.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamEventStage.h"
#include "wire/TeamMember.h"

// `memberInfo` and `pressed` are not listed, because Apply sets them in code after it has copied
// the line.
REFLECT(TeamMembersItemSubcontroller, Component, FIELD(iconLeaderRoot), FIELD(iconMemberRoot),
        FIELD(iconProfileHiddenRoot), FIELD(memberRetiredIconRoot),
        FIELD(memberCarClassLevelSprite), FIELD(memberNameLabel), FIELD(memberWinLossLabel),
        FIELD(memberTeamPointsLabel), FIELD(memberRankSprite), FIELD(vipFrame), METHOD(OnPressed));
REFLECT(TeamMembersGroupApplier, Component, FIELD(headerEventObject), FIELD(headerNotEventObject),
        FIELD(members), FIELD(memberTemplate), FIELD(headerEventApplier),
        FIELD(headerEventGroupIdLabel));

namespace {

// Only a to z are raised and other bytes pass through, so multi-byte UTF-8 letters stay intact.
// "Al b" becomes "AL  B", with two blanks.
std::string UpperWithDoubledBlanks(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ' ') {
      out += "  ";
    } else {
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return out;
}

// Lays the canvas out now and puts the list at its top.
void LayOutAtTop(UiScrollRect& scroll) {
  // The rebuild has to come before the position: a normalized position depends on the content's
  // size, which the added and removed groups have just changed.
  if (UiRect* rect = scroll.GetComponent<UiRect>())
    if (UiCanvas* canvas = rect->Canvas()) canvas->Rebuild();
  scroll.SetNormalizedPosition({0, 0});
}

// The groups destroyed by a rebuild leave the scene only at the end of the frame: once they are
// gone, the layout and the top are set again, and a list that fits its view takes no drags.
Routine SettleAtTop(Ref<UiScrollRect> scroll) {
  co_await EndOfFrame{};
  co_await EndOfFrame{};
  // The view can be destroyed during the two waits, so the reference is tested before it is used
  // again.
  if (!scroll) co_return;
  LayOutAtTop(*scroll);
  if (scroll->vertical) scroll->SetEnabled(scroll->Range().y > 0);
}

// The display face draws "|" as a hairline, grey beside its bold figures; the label face draws
// it as broad as they are, leaning with them.
std::string WithBroadBar(std::string text) {
  // The search includes the blanks, so `bar` is the blank before the bar and `bar + 1` the bar
  // itself. In "3 | 1" the match is at 1 and the character at 2 is replaced; a text without " | "
  // comes back unchanged.
  const size_t bar = text.find(" | ");
  if (bar != std::string::npos) text.replace(bar + 1, 1, "<font=\"label\">|</font>");
  return text;
}

}  // namespace

namespace TeamMemberList {

std::string GetWinLossText(const wire::TeamEventMemberFullInfo& member) {
  // A retired member gets dashes even when wins and losses are recorded, the same as one outside
  // an event group.
  if (!member.IsMemberOfTeamEventGroup() || member.IsRetired()) return "-- | --";
  return Format("{0} | {1}", member.Win(), member.Loss());
}

std::string GetTeamPointsText(const wire::TeamEventMemberFullInfo& member) {
  // The bonus lives on the team member record, which can be missing; it then counts as 0. The
  // points before the slash depend on the event group alone.
  const int32_t bonus = member.Member() ? member.Member()->BonusPoints() : 0;
  if (member.IsMemberOfTeamEventGroup()) return Format("{0} / {1}", member.Points(), bonus);
  return Format("-- / {0}", bonus);
}

UiColor GetWinLossTextColor(const wire::TeamEventMemberFullInfo& member, int32_t winsThreshold) {
  // The wins are tested first, so they win over the losses. With a threshold of 7, 7 wins are
  // green whatever the losses, while 6 wins with 4 losses are red, as 4 is more than 10 - 7 = 3.
  if (member.Win() >= winsThreshold) return UiColor(0x00FF00FF);
  if (member.Loss() > 10 - winsThreshold) return UiColor(0xFF0000FF);
  return UiColor(0xFFFFFFFF);
}

void Build(SceneObject* groupTemplate, SceneObject* content, UiScrollRect* scroll,
           const Ptr<List<Ptr<wire::TeamEventFullInfo>>>& groups, bool userIsTeamLeader,
           int32_t winsThreshold, Callback<Ptr<wire::TeamEventMemberFullInfo>> onPressed) {
  if (!groupTemplate || !content) return;
  // The template is only a pattern: it stays hidden, and each copy is switched on by itself below.
  // It must survive the clearing that follows, because the loop copies it.
  groupTemplate->SetActive(false);
  TransformExtensions::DestroyEachChild(content, groupTemplate);
  if (scroll) scroll->SetNormalizedPosition({0, 0});
  // Without a group list the old groups are still cleared, so the view ends up empty and does not
  // keep the last team's members.
  if (!groups) return;
  for (const Ptr<wire::TeamEventFullInfo>& group : *groups) {
    // The last group of the list comes first, as the team screen has always shown them.
    Ptr<SceneObject> copy = Instantiate(*groupTemplate, content);
    copy->SetName("Group-" + std::to_string(group->GroupId()));
    // Each copy goes to the front and pushes the earlier ones down: groups A, B, C end up as C, B,
    // A.
    copy->SetSiblingIndex(0);
    copy->SetActive(true);
    if (auto* applier = copy->GetComponent<TeamMembersGroupApplier>())
      applier->Apply(group, userIsTeamLeader, winsThreshold, onPressed);
  }
  if (!scroll) return;
  LayOutAtTop(*scroll);
  scroll->StartRoutine(SettleAtTop(Ref<UiScrollRect>(scroll)));
}

}  // namespace TeamMemberList

void TeamMembersGroupApplier::Apply(const Ptr<wire::TeamEventFullInfo>& group,
                                    bool userIsTeamLeader, int32_t winsThreshold,
                                    Callback<Ptr<wire::TeamEventMemberFullInfo>> onPressed) {
  SceneObject* list = members.get();
  // A second Apply on the same object starts from an empty list, so lines do not pile up.
  if (list) {
    TransformExtensions::DestroyEachChild(list, memberTemplate.get());
  }
  memberTemplate->SetActive(false);
  const bool eventGroup = group->IsEventGroup();
  TeamViews::SetActive(headerEventObject.get(), eventGroup);
  TeamViews::SetActive(headerNotEventObject.get(), !eventGroup);
  if (eventGroup) {
    const Ptr<wire::TeamEventRestrictions>& r = group->Restrictions();
    std::vector<Ptr<wire::CarClassTier>> classes;
    if (r->CarClassTiers()) classes.assign(r->CarClassTiers()->begin(), r->CarClassTiers()->end());
    // The stage stays empty when the group has none, so the icon can tell a missing stage from the
    // enum's first value.
    std::optional<wire::TeamEventStage> stage;
    if (group->HasTeamEventStage()) stage = group->TeamEventStage();
    if (TeamEventIconApplier* icon = headerEventApplier.get())
      icon->Apply(r->CarModel(), classes, stage);
    const bool numbered = group->HasGroupId();
    // The number label is switched as a whole object, so a group without an id shows no leftover
    // text from the template.
    TeamViews::SetActive(headerEventGroupIdLabel ? headerEventGroupIdLabel->GameObject() : nullptr,
                         numbered);
    if (numbered)
      TeamViews::SetText(headerEventGroupIdLabel.get(),
                         Format(Localize("labelTeamGroup"), group->GroupId()));
  }
  if (!list || !memberTemplate || !group->Members()) return;
  int index = 0;
  for (const Ptr<wire::TeamEventMemberFullInfo>& member : *group->Members()) {
    Ptr<SceneObject> line = Instantiate(*memberTemplate, list);
    // Names count from 10, so for up to 90 lines (10 to 99) they have two digits and sort the same
    // as text and as numbers.
    line->SetName(std::to_string(index + 10));
    line->SetActive(true);
    ++index;
    if (auto* item = line->GetComponent<TeamMembersItemSubcontroller>()) {
      // The callback is set on the copy before Init gives it a member, so a line that has a member
      // to report also has its receiver.
      item->pressed = onPressed;
      item->Init(member, userIsTeamLeader, winsThreshold);
    }
  }
}

void TeamMembersItemSubcontroller::Init(const Ptr<wire::TeamEventMemberFullInfo>& member,
                                        bool userIsTeamLeader, int32_t winsThreshold) {
  memberInfo = member;
  RefreshView(userIsTeamLeader, winsThreshold);
}

void TeamMembersItemSubcontroller::OnPressed() {
  // A line that was never given a member ignores presses.
  if (memberInfo) pressed.Fire(memberInfo);
}

void TeamMembersItemSubcontroller::RefreshView(bool userIsTeamLeader, int32_t winsThreshold) {
  if (!memberInfo) return;
  const wire::TeamEventMemberFullInfo& info = *memberInfo;
  const Ptr<wire::TeamMember>& member = info.Member();
  TeamViews::SetActive(iconLeaderRoot.get(), info.IsTeamLeader());
  TeamViews::SetActive(iconMemberRoot.get(), !info.IsTeamLeader());
  // A team leader sees through a hidden profile: for that viewer the hidden icon stays off and the
  // VIP frame may show. For others the flag on the member decides.
  const bool hidden = member && member->HiddenProfile() && !userIsTeamLeader;
  TeamViews::SetActive(iconProfileHiddenRoot.get(), hidden);
  // The VIP frame shows only on a member whose profile is not hidden from the viewer.
  Ptr<VipManager> vip = DependencyInjector::Resolve<VipManager>();
  TeamViews::SetActive(vipFrame.get(), !hidden && vip && vip->IsVipConfigActive() && member &&
                                           member->VipAvatarFrameActive());
  TeamViews::SetPlainText(memberNameLabel.get(),
                          UpperWithDoubledBlanks(member ? member->Username() : std::string()), 60);
  const bool retired = info.IsRetired();
  TeamViews::SetActive(memberRetiredIconRoot.get(), retired);
  // The label is hidden for a retired member, though its text and colour are still set below.
  TeamViews::SetActive(memberWinLossLabel ? memberWinLossLabel->GameObject() : nullptr, !retired);
  if (UiText* label = memberWinLossLabel.get()) {
    label->SetText(WithBroadBar(TeamMemberList::GetWinLossText(info)));
    label->SetColor(TeamMemberList::GetWinLossTextColor(info, winsThreshold));
  }
  // A missing member record falls back to class D here and to an empty name above, so the line
  // still draws.
  TeamViews::ShowClassLevel(memberCarClassLevelSprite.get(),
                            member ? member->Level() : wire::CarClassLevel::D);
  TeamViews::ShowMainSprite(memberRankSprite.get(),
                            wire::TeamEventMemberFullInfo::GetUserRankIconName(memberInfo));
  TeamViews::SetText(memberTeamPointsLabel.get(), TeamMemberList::GetTeamPointsText(info));
}
