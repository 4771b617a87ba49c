#pragma once

// The league tables of one real-time mode (drag or drift): the personal league on one page and
// the team league on another, switched by two tabs. Each page lists the league's divisions from
// the top one down, with their names, member counts, score thresholds, prizes and qualified
// members, and centres the player's own entry (or the player's team's). Pressing an entry opens
// the player's short profile or the team's card.
//
//   auto* board = uiManager->Open<RTMLeaderboardScreen>();
//   board->Init(personalLeague, teamLeague, /*isDrift=*/true);   // either league may be null
//
// A page is filled once per opening; a page that was hidden while it was filled centres its
// entry when it is first shown. Main thread only.

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class FlipPage;
class RewardsManager;
class Settings;
class SceneObject;
class ShortProfileManager;
class SnapList;
class ColorGradient;
class TeamLogoController;
class TeamsManager;
class TickersManager;
class UiPicture;
class UiPlate;
class UiText;

// The small steps the real-time screens share: an object shown or hidden and a text set when the
// template has them, and the server's localized name of a league or division.
namespace RtmViews {
void Show(const Ref<SceneObject>& object, bool shown);
void SetText(const Ref<UiText>& label, std::string text);
std::string ServerName(const Ptr<wire::Variant>& name);
}  // namespace RtmViews

// One member of a division: a player or a team, with its rank and score.
class RTMPlayerElement : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<ShortProfileManager> shortProfileManager{this};
  Inject<TeamsManager> teamsManager{this};

  Ref<UiText> place, playerName, teamName, score;
  Ref<SceneObject> playerInfoGO, teamInfoGO;
  // The team's own logo, drawn over the generic team icon's place once the team is loaded; the
  // icon shows while there is none. Either may be left out of a layout.
  Ref<TeamLogoController> teamLogoController;
  Ref<SceneObject> teamIconGO;
  Ref<SceneObject> driftScoreIcon, dragScoreIcon;
  int64_t memberId = 0;
  bool isTeam = false;

  void Init(const Ptr<wire::RealtimeLeagueQualifiedMember>& member, bool team, bool drift);
  // A team's card, or the player's short profile ("labelTickerProfileHidden" when it is hidden).
  void OpenProfile();

 private:
  void ShowTeamLogo(const Ptr<wire::TeamLogo>& picture);
};

// One division: its name, member count, threshold, prizes and members.
class RTMDivision : public Component {
  REFLECTED;

 public:
  static constexpr int MAX_PRIZES_COUNT = 5;

  Inject<RewardsManager> rewardsManager{this};

  Ref<UiText> divisionName, pointsLine, playersCount;
  Ref<SceneObject> driftScoreIcon, dragScoreIcon;
  Ref<SceneObject> prizeRoot, playersRoot;
  Ref<UiPlate> backGroundColor;

  SceneObject* PlayersRoot() const { return playersRoot.get(); }
  void Init(const Ptr<wire::RealtimeLeaguePlace>& place, uint32_t color, bool drift,
            bool playerDivision);
};

// One league's page of divisions.
class RTMLeaderboardRootElement : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  Ref<SceneObject> divisionsRoot;
  // Resource paths of the division blocks (the player's own and the others) and of an entry.
  std::string playerDivisionTemplate, divisionTemplate, playerElementTemplate;
  Ref<SnapList> snapList;
  Ref<ColorGradient> colorGradient;
  Ref<RTMPlayerElement> currentPlayer;
  bool isDrift = false;
  int numberOfGroups = 0;
  bool shouldSnap = false;

  void Init(const Ptr<wire::RealtimeLeague>& league, bool team, bool drift);
  void SnapToPlayer();
  void OnEnable() override;

 private:
  RTMDivision* AddDivision(const Ptr<wire::RealtimeLeaguePlace>& place, int index, bool own);
  void AddEntry(RTMDivision& division, const Ptr<wire::RealtimeLeagueQualifiedMember>& member,
                bool team);
};

class RTMLeaderboardScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // A league tab: its "on" and "off" looks and the selection mark.
  class LeagueTypeButton : public Component {
    REFLECTED;

   public:
    Ref<SceneObject> onGO, offGO, selectionGO;
    void ON();
    void OFF();
    bool IsOn() const;
  };

  Inject<TickersManager> tickersManager{this};

  Ref<RTMLeaderboardRootElement> personalLeaderboard, teamLeaderboard;
  Ref<LeagueTypeButton> personalLeagueBtn, teamLeagueBtn;
  Ref<FlipPage> flipPage;
  bool hasPersonalLeague = false;
  bool hasTeamLeague = false;

  void Init(const Ptr<wire::RealtimeLeague>& personal, const Ptr<wire::RealtimeLeague>& team,
            bool drift);
  void SelectPersonalLeaderboard();
  void SelectTeamLeaderboard();
};
