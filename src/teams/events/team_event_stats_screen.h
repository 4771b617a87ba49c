#pragma once
// The team tournament's standings: one tab per team event that has teams, the teams of the
// chosen event's group with their place, the change since the last showing, logo, name, rank
// and points, and a header with the tournament's state, the group and the player's team's
// points over all events. A team's line opens its card.
//
//   auto* stats = uiManager->Open<TeamEventStatsController>();
//   stats->Init(boards);          // before it starts; without it the screen loads them itself
//
// Lines are "Content/Element-0000" on under `teamEventLeaderboardList`. A failed load closes the
// screen. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class GameEvent;
class TeamLogoApplier;
class TeamsManager;
class UiPicture;
class UiText;
class UListItem;
class UniversalList;

// One tab: the name of its event's kind (a class level or a brand weekend) and its mark.
class TeamEventStatsTabApplier : public Component {
  REFLECTED;

 public:
  Ref<UiText> labelSubtypeBrandWeekend, labelSubtypeStreetD, labelSubtypeStreetC,
      labelSubtypeStreetB, labelSubtypeStreetB1, labelSubtypeStreetAA1, labelSubtypeRaceDC,
      labelSubtypeRaceBB1, labelSubtypeRaceAA1S, labelSubtypeRaceS1;
  Ref<SceneObject> selectionRoot;

  void Apply(const Ptr<wire::TeamEventRestrictions>& restrictions, Settings* settings);
  void HideAll();
  // The key's text (with the car's model name when there is one), upper case, blanks doubled.
  static std::string LocalizeEventName(const std::string& key, const std::string& carModelName);
  bool Selected() const;
  void SetSelected(bool selected);
  // The label shown; null for none.
  UiText* Shown() const;
};

// One team's line.
class TeamEventStatsItemSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<UiText> teamPositionLabel, teamNameLabel, teamPointsLabel;
  Ref<UiPicture> teamPositionTrendSprite, teamRankSprite;
  Ref<TeamLogoApplier> teamLogoApplier;
  Ref<SceneObject> userTeamBackgroundRoot, notUserTeamBackgroundRoot;

  void Init(const Ptr<wire::TeamEventLeaderboardEntry>& item, Settings* settings,
            int32_t teamPosition, int32_t teamPositionTrend);
  const Ptr<wire::TeamEventLeaderboardEntry>& Item() const { return item_; }
  int32_t Trend() const { return trend_; }

 private:
  Ptr<wire::TeamEventLeaderboardEntry> item_;
  int32_t trend_ = 0;
};

class TeamEventStatsController : public ToolkitScreenController {
  REFLECTED;

 public:
  using Boards = Ptr<List<Ptr<wire::TeamEventLeaderboard>>>;

  Inject<::TeamsManager> teamsManager{this};

  Ref<SceneObject> loadingRoot, headerRoot, teamEventLeaderboardRoot;
  Ref<UniversalList> teamEventLeaderboardList;
  Ref<UiText> headerTeamGroupLabel, headerTeamEventStatusLabel, headerTotalTeamPointsLabel;
  // The tabs' parent: each child is a tab root with a TeamEventStatsTabApplier.
  Ref<SceneObject> teamEventLeaderboardTabs;

  void Init(const Boards& teamEventStats);
  void RefreshTeamEventStats(const Boards& teamEventStats);
  void SelectTeamEventLeaderboard(int32_t selectedIndex);
  void OnTabTeamEventLeaderboardPressed(SceneObject* tabRoot);

  int32_t SelectedIndex() const { return selectedIndex_; }
  // The lines that have objects, in list order.
  std::vector<TeamEventStatsItemSubcontroller*> Lines() const;
  const std::vector<Ref<SceneObject>>& TabRoots() const { return tabRoots_; }
  bool Loading() const { return loading_; }

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void LoadTeamEventStats();
  void OnLoadTeamEventStatsSuccess(const Boards& teamEventStats);
  void OnLoadTeamEventStatsFailure();
  void SetLoading(bool isLoading);
  void RefreshViewTeamEventStats(const GameEvent* gameEvent);
  void RefreshViewTeamEventLeaderboard();
  // A line of the leaderboard: that team's info screen.
  void OnTeamEventLeaderboardListItemClicked(UListItem* item);
  // Fills a line's object each time the pooled list switches it on.
  void OnLineActivated(UListItem* item);
  TeamEventStatsTabApplier* Applier(size_t index) const;

  Boards prev_, curr_;
  int32_t selectedIndex_ = 0;
  bool loading_ = false;
  std::vector<Ref<SceneObject>> tabRoots_;
};
