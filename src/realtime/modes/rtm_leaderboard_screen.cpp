/*
 * Builds the league tables from templates and switches between the personal and the team page. The
 * screen's Init hands each league to its page, the page makes a division block for a place and
 * fills it with member rows, and the row whose id matches the player or the player's team is
 * remembered as the one to scroll to. Scrolling works only on an active page, so the request waits
 * in shouldSnap, and both the page's Init and its OnEnable try to serve it. The tabs later rely on
 * the two league flags that the screen's Init stored.
 */
#include "realtime/modes/rtm_leaderboard_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "wire/Prize.h"
#include "wire/TeamLogo.h"
#include "wire/Variant.h"

#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/reward_views.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_info_screen.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_popups.h"
#include "teams/teams_manager.h"
#include "ui/canvas/snap_list.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/small_widgets.h"
#include "wire/RealtimeLeague.h"
#include "wire/RealtimeLeaguePlace.h"
#include "wire/RealtimeLeagueQualifiedMember.h"
#include "wire/Team.h"
#include "wire/UnlockableContent.h"

REFLECT(RTMLeaderboardScreen::LeagueTypeButton, Component, FIELD(onGO), FIELD(offGO),
        FIELD(selectionGO));
REFLECT(RTMPlayerElement, Component, FIELD(place), FIELD(playerName), FIELD(teamName), FIELD(score),
        FIELD(playerInfoGO), FIELD(teamInfoGO), OPTIONAL(teamLogoController), OPTIONAL(teamIconGO),
        FIELD(driftScoreIcon), FIELD(dragScoreIcon), METHOD(OpenProfile));
REFLECT(RTMDivision, Component, FIELD(divisionName), FIELD(pointsLine), FIELD(playersCount),
        FIELD(driftScoreIcon), FIELD(dragScoreIcon), FIELD(prizeRoot), FIELD(playersRoot),
        FIELD(backGroundColor));
REFLECT(RTMLeaderboardRootElement, Component, FIELD(divisionsRoot), FIELD(playerDivisionTemplate),
        FIELD(divisionTemplate), FIELD(playerElementTemplate), FIELD(snapList),
        FIELD(colorGradient));
REFLECT(RTMLeaderboardScreen, PlanimatedScreen, FIELD(personalLeaderboard), FIELD(teamLeaderboard),
        FIELD(personalLeagueBtn), FIELD(teamLeagueBtn), FIELD(flipPage),
        METHOD(SelectPersonalLeaderboard), METHOD(SelectTeamLeaderboard));

using RtmViews::ServerName;
using RtmViews::SetText;
using RtmViews::Show;

namespace {

// Packs the colour as 0xRRGGBBAA, so opaque red (1, 0, 0, 1) becomes 0xFF0000FF.
uint32_t ToColor(glm::vec4 c) {
  const auto byte = [](float v) {
    // Clamping comes first because a channel above 1 would spill into its neighbour's bits and a
    // negative float has no defined conversion to unsigned. Adding 0.5 rounds to nearest: 0.5
    // gives 127.5, then 128.
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

// A copy of the template inside the container, named after the template and the container's
// child count once it has been added.
Ptr<SceneObject> CreateFrom(const std::string& path, SceneObject* container) {
  // An empty path, a failed load and a null container all end in the same log line and a null
  // result, which callers take as "leave this block out".
  Ptr<Template> made = path.empty() ? nullptr : Resources::LoadTemplate(path);
  if (!made || !container) {
    Log::Error("there is no league template " + path);
    return nullptr;
  }
  Ptr<SceneObject> copy = made->Instantiate(container);
  if (copy) {
    // Only the part after the last slash is kept: "a/b/Row" as the first child of its container is
    // named "Row-1". A path without a slash is used whole.
    const size_t slash = path.find_last_of('/');
    copy->SetName((slash == std::string::npos ? path : path.substr(slash + 1)) + "-" +
                  std::to_string(container->ChildCount()));
  }
  return copy;
}

}  // namespace

// --- tabs ---

void RTMLeaderboardScreen::LeagueTypeButton::ON() {
  RtmViews::Show(onGO, true);
  RtmViews::Show(selectionGO, true);
  RtmViews::Show(offGO, false);
}

void RTMLeaderboardScreen::LeagueTypeButton::OFF() {
  RtmViews::Show(onGO, false);
  RtmViews::Show(selectionGO, false);
  RtmViews::Show(offGO, true);
}

// The tab stores no flag of its own; its state is read back from onGO, so a tab without that
// object always reads as off.
bool RTMLeaderboardScreen::LeagueTypeButton::IsOn() const {
  return onGO && onGO->ActiveSelf();
}

// --- a member ---

void RTMPlayerElement::Init(const Ptr<wire::RealtimeLeagueQualifiedMember>& member, bool team,
                            bool drift) {
  DependencyInjector::InjectObject(*this);
  isTeam = team;
  memberId = member ? member->Id() : 0;
  // A row made up by the page for the player has no rank set, so its place label is emptied and
  // hidden instead of showing a number nobody assigned. A rank of 4 reads "#4".
  const bool ranked = member && member->HasRank();
  SetText(place, ranked ? "#" + std::to_string(member->Rank()) : std::string());
  if (UiText* label = place.get()) label->GameObject()->SetActive(ranked);
  Show(teamInfoGO, team);
  Show(playerInfoGO, !team);
  const std::string name = member ? member->Name() : std::string();
  if (team) {
    // Goes back to the generic icon first, so a refilled row does not keep the previous team's
    // logo while the new one loads.
    ShowTeamLogo(nullptr);
    if (teamsManager->HaveLoadedTeamLogo(memberId)) {
      ShowTeamLogo(teamsManager->GetTeamLogo(memberId));
    } else {
      // The team is loaded once; its logo shows when it comes, unless the row was filled again.
      const int64_t id = memberId;
      teamsManager->GetTeam(id, {{this, [this, id](Ptr<wire::Team>) {
                                    // A row that asked for team 7 and was then filled with team 9
                                    // ignores the answer for 7. The isTeam test covers a refill
                                    // with a player whose id happens to be 7 too.
                                    if (isTeam && memberId == id)
                                      ShowTeamLogo(teamsManager->GetTeamLogo(id));
                                  }}});
    }
    SetText(teamName, name);
  } else {
    SetText(playerName, name);
  }
  SetText(score, std::to_string(member ? member->Score() : 0));
  Show(driftScoreIcon, drift);
  Show(dragScoreIcon, !drift);
}

// The logo and the generic icon exclude each other, and a null picture brings the icon back. In a
// layout without a logo controller the icon is left as the template set it.
void RTMPlayerElement::ShowTeamLogo(const Ptr<wire::TeamLogo>& picture) {
  TeamLogoController* logo = teamLogoController.get();
  if (!logo) return;
  logo->GameObject()->SetActive(static_cast<bool>(picture));
  Show(teamIconGO, !picture);
  if (picture) logo->Init(picture);
}

// memberId is a team's id or a player's id depending on isTeam, so the two must be changed
// together, as Init does.
void RTMPlayerElement::OpenProfile() {
  if (isTeam) {
    if (auto* info = uiManager->Open<TeamInfoController>()) info->Init(memberId);
    return;
  }
  // The service calls back only when it got no profile to show.
  shortProfileManager->ShowProfileScreen(
      memberId, {{this, [this] { tickersManager->ShowMessage("labelTickerProfileHidden"); }}});
}

// --- a division ---

void RTMDivision::Init(const Ptr<wire::RealtimeLeaguePlace>& place, uint32_t color, bool drift,
                       bool playerDivision) {
  DependencyInjector::InjectObject(*this);
  // A null place still gives a complete header: an empty name, zero members and "0+" as the
  // threshold.
  SetText(divisionName, place ? ServerName(place->LocalizedName()) : std::string());
  SetText(playersCount, std::to_string(place ? place->Members() : 0));
  SetText(pointsLine, std::to_string(place ? place->Score() : 0) + "+");
  if (place && place->Prize() && prizeRoot && rewardsManager) {
    PrizeExtention::ExtractPrizeConfig config;
    config.DefaultShouldGroup = true;
    // The player's own division gets the big reward views and the others the mini ones. Both calls
    // return the spawned views, and only their number is used here.
    const size_t views =
        playerDivision
            ? rewardsManager
                  ->SpawnRewards<BigRewardController>(place->Prize(), prizeRoot.get(), &config)
                  .size()
            : rewardsManager
                  ->SpawnRewards<MiniRewardController>(place->Prize(), prizeRoot.get(), &config)
                  .size();
    // The limit reports and does not trim: with six views all six stay on the block and a warning
    // is logged, plus an error in builds without NDEBUG.
    if (views > MAX_PRIZES_COUNT) {
      const std::string text =
          "too many prizes, it should be max " + std::to_string(MAX_PRIZES_COUNT);
      Log::Warning(text);
#ifndef NDEBUG
      Log::Error(text);
#endif
    }
  }
  if (UiPlate* plate = backGroundColor.get()) plate->SetColor(color);
  Show(driftScoreIcon, drift);
  Show(dragScoreIcon, !drift);
}

// --- a league's page ---

void RTMLeaderboardRootElement::Init(const Ptr<wire::RealtimeLeague>& league, bool team,
                                     bool drift) {
  DependencyInjector::InjectObject(*this);
  // Returns before anything is cleared, so a page given no league keeps its content and asks for
  // no scroll.
  if (!league) return;
  isDrift = drift;
  // Forgotten before the old rows are destroyed, since it may point at one of them.
  currentPlayer = nullptr;
  if (SceneObject* root = divisionsRoot.get()) {
    // The list is copied, so destroying children cannot disturb the loop that walks them.
    const std::vector<Ptr<SceneObject>> children = root->Children();
    for (const Ptr<SceneObject>& child : children) Destroy(child.get());
  }
  const auto& places = league->Places();
  numberOfGroups = places ? places->Count() : 0;
  const Ptr<::Profile>& profile = settings->Profile();
  // Blocks are added from the highest index to the lowest: four places are built as 3, 2, 1, 0,
  // which puts the highest index first on the page.
  for (int index = numberOfGroups - 1; index >= 0; --index) {
    const Ptr<wire::RealtimeLeaguePlace>& place = (*places)[index];
    // Without the HasPlace test, a league in which the player has no place could match index 0
    // through an unset value.
    const bool own = league->HasPlace() && league->Place() == index;
    RTMDivision* division = AddDivision(place, index, own);
    if (!division) continue;
    if (place && place->QualifiedPlayers()) {
      for (const auto& member : *place->QualifiedPlayers()) AddEntry(*division, member, team);
    } else if (own && league->HasScore()) {
      // Reached only when the player's division comes without a member list; a list that is
      // present, even an empty one, is shown as it is. The made-up row carries the player's or
      // team's own id, so AddEntry recognises it as the one to centre.
      auto self = New<wire::RealtimeLeagueQualifiedMember>();
      if (profile) {
        self->SetName(team ? (profile->Session ? profile->Session->TeamName() : std::string())
                           : profile->Thrift()->Username());
        self->SetId(team ? profile->TeamId() : profile->Id());
      }
      self->SetScore(league->Score());
      AddEntry(*division, self, team);
    }
  }
  // Set only after all rows exist, because currentPlayer is known only then. On an inactive page
  // the call below does nothing and the flag stays for OnEnable.
  shouldSnap = true;
  SnapToPlayer();
}

RTMDivision* RTMLeaderboardRootElement::AddDivision(const Ptr<wire::RealtimeLeaguePlace>& place,
                                                    int index, bool own) {
  Ptr<SceneObject> block =
      CreateFrom(own ? playerDivisionTemplate : divisionTemplate, divisionsRoot.get());
  auto* division = block ? block->GetComponent<RTMDivision>() : nullptr;
  if (!division) return nullptr;
  // The colour depends on the index within numberOfGroups, so Init has to set that count before it
  // adds the first division.
  const glm::vec4 color = colorGradient->GetColor(index, numberOfGroups);
  division->Init(place, ToColor(color), isDrift, own);
  return division;
}

void RTMLeaderboardRootElement::AddEntry(RTMDivision& division,
                                         const Ptr<wire::RealtimeLeagueQualifiedMember>& member,
                                         bool team) {
  Ptr<SceneObject> entry = CreateFrom(playerElementTemplate, division.PlayersRoot());
  auto* element = entry ? entry->GetComponent<RTMPlayerElement>() : nullptr;
  if (!element || !member) return;
  const Ptr<::Profile>& profile = settings->Profile();
  // Team rows carry team ids and player rows carry player ids, so the id to compare with is chosen
  // by the kind of page.
  const int64_t own = profile ? (team ? profile->TeamId() : profile->Id()) : 0;
  element->Init(member, team, isDrift);
  if (member->Id() == own) currentPlayer = element;
}

void RTMLeaderboardRootElement::OnEnable() {
  SnapToPlayer();
}

void RTMLeaderboardRootElement::SnapToPlayer() {
  // Leaves the request pending while the page is hidden. Once it has been served, enabling the
  // page again does not scroll, so the list stays where the player left it.
  if (!shouldSnap || !GameObject() || !GameObject()->ActiveInHierarchy()) return;
  SnapList* list = snapList.get();
  if (!list) return;
  list->Align(false);
  RTMPlayerElement* own = currentPlayer.get();
  // The player's own row is centred, wherever it sits in its division's block.
  UiRect* rect = own && own->GameObject() ? own->GameObject()->GetComponent<UiRect>() : nullptr;
  if (rect) {
    list->SnapCenter(rect, SnapList::SelectType::SnapImmediate);
  } else {
    // With no own row in this league, the list rests at its minimum bound.
    list->SnapToMinBound(0, SnapList::SelectType::SnapImmediate);
  }
  shouldSnap = false;
}

// --- the screen ---

void RTMLeaderboardScreen::Init(const Ptr<wire::RealtimeLeague>& personal,
                                const Ptr<wire::RealtimeLeague>& team, bool drift) {
  hasPersonalLeague = static_cast<bool>(personal);
  hasTeamLeague = static_cast<bool>(team);
  if (RTMLeaderboardRootElement* page = personalLeaderboard.get())
    page->Init(personal, false, drift);
  if (RTMLeaderboardRootElement* page = teamLeaderboard.get()) page->Init(team, true, drift);
  FlipPage* pages = flipPage.get();
  if (pages) pages->Init(0);
  // The team page opens first only when the team league is the sole one; with both leagues, or
  // with neither, the personal page does.
  if (hasPersonalLeague || !hasTeamLeague) {
    personalLeagueBtn->ON();
    teamLeagueBtn->OFF();
  } else {
    if (pages) pages->GoToPageImmediate(1);
    personalLeagueBtn->OFF();
    teamLeagueBtn->ON();
  }
}

void RTMLeaderboardScreen::SelectPersonalLeaderboard() {
  FlipPage* pages = flipPage.get();
  // Presses during a page turn are dropped, so the tab looks and the visible page cannot get out
  // of step.
  if (!pages || pages->Animating) return;
  if (!hasPersonalLeague) {
    tickersManager->ShowMessage("INVALID_EVENT_STATE");
    return;
  }
  pages->GoToPage(0);
  personalLeagueBtn->ON();
  teamLeagueBtn->OFF();
}

// The checks go from the most basic condition to the last: teams unlocked, membership not awaiting
// approval, in a team, team league present. The first that fails decides the response, and a
// missing profile counts as locked.
void RTMLeaderboardScreen::SelectTeamLeaderboard() {
  FlipPage* pages = flipPage.get();
  if (!pages || pages->Animating) return;
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<::Settings>()->Profile();
  if (!profile ||
      !Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(wire::UnlockableContent::TEAM)) {
    tickersManager->ShowMessage("labelUnlockTeamRTM");
    return;
  }
  if (profile->IsTeamCandidate()) {
    tickersManager->ShowMessage("labelWaitForTeamApprove");
    return;
  }
  if (profile->IsInTeam()) {
    if (!hasTeamLeague) {
      tickersManager->ShowMessage("INVALID_EVENT_STATE");
      return;
    }
    personalLeagueBtn->OFF();
    teamLeagueBtn->ON();
    pages->GoToPage(1);
    return;
  }
  // No team yet: this screen goes, and the invitation to find one comes.
  UIManager* ui = uiManager.get();
  // Added before CloseScreen so that it is in place when the screen closes. It captures the UI
  // manager and not this screen, which is on its way out by then.
  OnClosed += {ui, [ui] { ui->Open<JoinTeamPopupController>(); }};
  CloseScreen();
}

namespace RtmViews {

void Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

void SetText(const Ref<UiText>& label, std::string text) {
  if (UiText* l = label.get()) l->SetText(std::move(text));
}

std::string ServerName(const Ptr<wire::Variant>& name) {
  return name ? LocalizationExtensions::ParseServerLocalization(name) : std::string();
}

}  // namespace RtmViews
