/*
 * Shows one leaderboard per team event behind a set of tabs, with a header giving the event's
 * state and the player's team's total. Boards arrive through Init or, failing that, from
 * teamsManager; RefreshTeamEventStats stores them, settles the selected board and redraws header,
 * tabs and lines. Tab i belongs to board i of curr_, so the order of the tab objects in the scene
 * must match the order of the boards. Lines enter the list as data and are filled in by
 * OnLineActivated. prev_ keeps the boards of the preceding refresh, from which each line's
 * movement is worked out.
 */
#include "teams/events/team_event_stats_screen.h"

#include <algorithm>
#include <cctype>

#include "cars/car_class_level_extensions.h"
#include "core/extensions/object_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "teams/events/team_event_views.h"
#include "teams/screens/team_info_screen.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_views.h"
#include "teams/team_rank_data.h"
#include "teams/teams_manager.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "wire/CarClassTier.h"
#include "wire/EventType.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamEventInfo.h"
#include "wire/TeamEventLeaderboard.h"
#include "wire/TeamEventLeaderboardEntry.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamLogo.h"

REFLECT(TeamEventStatsTabApplier, Component, FIELD(labelSubtypeBrandWeekend),
        FIELD(labelSubtypeStreetD), FIELD(labelSubtypeStreetC), FIELD(labelSubtypeStreetB),
        FIELD(labelSubtypeStreetB1), FIELD(labelSubtypeStreetAA1), FIELD(labelSubtypeRaceDC),
        FIELD(labelSubtypeRaceBB1), FIELD(labelSubtypeRaceAA1S), FIELD(labelSubtypeRaceS1),
        FIELD(selectionRoot));
REFLECT(TeamEventStatsItemSubcontroller, Component, FIELD(teamPositionLabel),
        FIELD(teamPositionTrendSprite), FIELD(teamLogoApplier), FIELD(teamNameLabel),
        FIELD(teamRankSprite), FIELD(teamPointsLabel), FIELD(userTeamBackgroundRoot),
        FIELD(notUserTeamBackgroundRoot));
REFLECT(TeamEventStatsController, ToolkitScreenController, FIELD(loadingRoot), FIELD(headerRoot),
        FIELD(headerTeamGroupLabel), FIELD(headerTeamEventStatusLabel),
        FIELD(headerTotalTeamPointsLabel), FIELD(teamEventLeaderboardTabs),
        FIELD(teamEventLeaderboardRoot), FIELD(teamEventLeaderboardList));

namespace {

bool HasTeams(const wire::TeamEventLeaderboard* board) {
  return board && board->Teams() && !board->Teams()->empty();
}

// An index outside the list, or no list at all, gives null, so callers may pass a tab index with
// no board behind it. The pointer is borrowed and lasts while the list keeps the board.
const wire::TeamEventLeaderboard* BoardAt(const TeamEventStatsController::Boards& boards,
                                          int32_t index) {
  if (!boards || index < 0 || index >= boards->Count()) return nullptr;
  return (*boards)[static_cast<size_t>(index)].get();
}

// 0 stands for no team. Callers test for it before comparing, as otherwise an entry whose team id
// reads 0 would pass for the player's own.
int64_t OwnTeamId(Settings* settings) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->HasTeam() ? profile->TeamId() : 0;
}

}  // namespace

// --- TeamEventStatsTabApplier ---

void TeamEventStatsTabApplier::HideAll() {
  for (UiText* label :
       {labelSubtypeBrandWeekend.get(), labelSubtypeStreetD.get(), labelSubtypeStreetC.get(),
        labelSubtypeStreetB.get(), labelSubtypeStreetB1.get(), labelSubtypeStreetAA1.get(),
        labelSubtypeRaceDC.get(), labelSubtypeRaceBB1.get(), labelSubtypeRaceAA1S.get(),
        labelSubtypeRaceS1.get()})
    if (label) label->GameObject()->SetActive(false);
  // The selection mark goes too, so a caller that wants it must call SetSelected after Apply, as
  // RefreshViewTeamEventStats does.
  TeamViews::SetActive(selectionRoot.get(), false);
}

std::string TeamEventStatsTabApplier::LocalizeEventName(const std::string& key,
                                                        const std::string& carModelName) {
  return TeamEventIconHandler::SpacedUpper(carModelName.empty() ? Localize(key)
                                                                : Localize(key, carModelName));
}

// Shows the one label that fits the event's restrictions, or none. A car model takes precedence
// over classes, and of several class tiers the first decides. Hiding the labels first matters
// because a tab is applied again on later refreshes and may then stand for another event.
void TeamEventStatsTabApplier::Apply(const Ptr<wire::TeamEventRestrictions>& restrictions,
                                     Settings* settings) {
  HideAll();
  if (!restrictions) return;
  auto show = [](UiText* label, const std::string& text) {
    if (!label) return;
    label->GameObject()->SetActive(true);
    label->SetText(text);
  };
  if (restrictions->HasCarModel()) {
    Ptr<Cars::Car> car =
        settings && settings->Cars() ? settings->Cars()->Item(restrictions->CarModel()) : nullptr;
    show(labelSubtypeBrandWeekend.get(),
         LocalizeEventName("TEAM_BRANDWEEKEND", car ? car->ModelName() : ""));
    return;
  }
  const auto& classes = restrictions->CarClassTiers();
  if (!classes || classes->empty()) return;
  const Ptr<wire::CarClassTier>& first = *classes->begin();
  if (!first) return;
  struct Kind {
    wire::CarClassLevel level;
    Ref<UiText> TeamEventStatsTabApplier::* label;
    const char* key;
  };
  // Pointers to members let one static table serve all tabs; this->*kind.label picks the label of
  // this instance. A level missing from the table leaves the labels hidden.
  static const Kind kinds[] = {
      {wire::CarClassLevel::D, &TeamEventStatsTabApplier::labelSubtypeStreetD,
       "labelTeamEventHotHatch"},
      {wire::CarClassLevel::C, &TeamEventStatsTabApplier::labelSubtypeStreetC,
       "labelTeamEventTurfWars"},
      {wire::CarClassLevel::B, &TeamEventStatsTabApplier::labelSubtypeStreetB,
       "labelTeamEventTrackDay"},
      {wire::CarClassLevel::B1, &TeamEventStatsTabApplier::labelSubtypeStreetB1,
       "labelTeamEventBigBlock"},
      {wire::CarClassLevel::A_A1, &TeamEventStatsTabApplier::labelSubtypeStreetAA1,
       "labelTeamEventBurnout"},
      {wire::CarClassLevel::D_C, &TeamEventStatsTabApplier::labelSubtypeRaceDC,
       "labelTeamEventOutlaws"},
      {wire::CarClassLevel::B_B1, &TeamEventStatsTabApplier::labelSubtypeRaceBB1,
       "labelTeamEventUnlimited"},
      {wire::CarClassLevel::A_A1_S, &TeamEventStatsTabApplier::labelSubtypeRaceAA1S,
       "labelTeamEventElite"},
      {wire::CarClassLevel::S1, &TeamEventStatsTabApplier::labelSubtypeRaceS1,
       "labelTeamEventDiamond"},
  };
  const wire::CarClassLevel level = CarClassLevelExtensions::ToCarClassLevel(*first);
  for (const Kind& kind : kinds)
    if (kind.level == level) show((this->*kind.label).get(), LocalizeEventName(kind.key, ""));
}

bool TeamEventStatsTabApplier::Selected() const {
  return selectionRoot && selectionRoot->ActiveSelf();
}

void TeamEventStatsTabApplier::SetSelected(bool selected) {
  TeamViews::SetActive(selectionRoot.get(), selected);
}

// Finds the label by its active state instead of a stored choice. Apply turns on at most one, so
// the order of the search does not matter after it; null means that no label fitted.
UiText* TeamEventStatsTabApplier::Shown() const {
  for (UiText* label :
       {labelSubtypeBrandWeekend.get(), labelSubtypeStreetD.get(), labelSubtypeStreetC.get(),
        labelSubtypeStreetB.get(), labelSubtypeStreetB1.get(), labelSubtypeStreetAA1.get(),
        labelSubtypeRaceDC.get(), labelSubtypeRaceBB1.get(), labelSubtypeRaceAA1S.get(),
        labelSubtypeRaceS1.get()})
    if (label && label->GameObject()->ActiveSelf()) return label;
  return nullptr;
}

// --- TeamEventStatsItemSubcontroller ---

void TeamEventStatsItemSubcontroller::Init(const Ptr<wire::TeamEventLeaderboardEntry>& item,
                                           Settings* settings, int32_t teamPosition,
                                           int32_t teamPositionTrend) {
  item_ = item;
  trend_ = teamPositionTrend;
  TeamViews::SetText(teamPositionLabel.get(), std::to_string(teamPosition));
  if (UiPicture* trend = teamPositionTrendSprite.get()) {
    // A trend of 0 hides the arrow; above 0 means the team climbed.
    trend->GameObject()->SetActive(teamPositionTrend != 0);
    if (teamPositionTrend != 0)
      TeamViews::ShowMainSprite(trend, teamPositionTrend > 0 ? "Icon-Arrow-Up" : "Icon-Arrow-Down");
  }
  const Ptr<wire::ShortTeam>& team = item ? item->Team() : nullptr;
  if (TeamLogoApplier* logo = teamLogoApplier.get())
    logo->ApplyOrDefault(team ? team->Logo() : nullptr);
  TeamViews::SetPlainText(teamNameLabel.get(), team ? team->Name() : "",
                          wire::Team::MAX_NAME_LENGTH);
  // A team without a rating is looked up with the lowest int32 value instead of 0, which could be
  // a real rating.
  const TeamRankData rank =
      TeamRankData::GetTeamRank(team && team->HasRating() ? team->Rating() : INT32_MIN, settings);
  TeamViews::ShowMainSprite(teamRankSprite.get(), rank.SpriteIcon);
  TeamViews::SetText(teamPointsLabel.get(), std::to_string(item ? item->Points() : 0));
  const int64_t own = OwnTeamId(settings);
  const bool isOwn = team && own != 0 && team->Id() == own;
  TeamViews::SetActive(userTeamBackgroundRoot.get(), isOwn);
  TeamViews::SetActive(notUserTeamBackgroundRoot.get(), !isOwn);
}

// --- TeamEventStatsController ---

void TeamEventStatsController::Init(const Boards& teamEventStats) {
  // Giving both lists the same boards makes the first comparison come out as no movement. Call
  // this before OnStart, which asks the server when curr_ is still null.
  prev_ = teamEventStats;
  curr_ = teamEventStats;
}

void TeamEventStatsController::OnAwake() {
  selectedIndex_ = 0;
  teamEventLeaderboardList->OnItemClick +=
      {this, &TeamEventStatsController::OnTeamEventLeaderboardListItemClicked};
  tabRoots_.clear();
  if (SceneObject* tabs = teamEventLeaderboardTabs.get())
    for (const Ptr<SceneObject>& child : tabs->Children()) {
      Ref<SceneObject> root(child.get());
      tabRoots_.push_back(root);
      // The press carries which tab it was, which `on_click` cannot.
      UIExtensions::ListenClick(
          *child, {this, [this, root] { OnTabTeamEventLeaderboardPressed(root.get()); }});
    }
}

void TeamEventStatsController::OnStart() {
  if (curr_) {
    RefreshTeamEventStats(curr_);
    return;
  }
  // An empty list instead of null, since the view code dereferences curr_. The first load is then
  // compared with no boards, so its lines have no arrows.
  curr_ = New<List<Ptr<wire::TeamEventLeaderboard>>>();
  LoadTeamEventStats();
}

void TeamEventStatsController::LoadTeamEventStats() {
  SetLoading(true);
  teamsManager->CheckTeamTournamentLeaderboard(
      {{this, [this](Boards boards) { OnLoadTeamEventStatsSuccess(boards); }}},
      {{this, &TeamEventStatsController::OnLoadTeamEventStatsFailure}});
}

void TeamEventStatsController::OnLoadTeamEventStatsSuccess(const Boards& teamEventStats) {
  SetLoading(false);
  RefreshTeamEventStats(teamEventStats);
}

void TeamEventStatsController::OnLoadTeamEventStatsFailure() {
  CloseScreen();
}

void TeamEventStatsController::SetLoading(bool isLoading) {
  loading_ = isLoading;
  TeamViews::SetActive(loadingRoot.get(), isLoading);
  TeamViews::SetActive(headerRoot.get(), !isLoading);
  TeamViews::SetActive(teamEventLeaderboardRoot.get(), !isLoading);
}

// Keeps the chosen tab while its board still has teams; otherwise takes the first board that has
// some, or 0. With boards 0 and 1 empty and 2 filled, selection 0 moves to 2.
// RefreshViewTeamEventStats may then override this with the board of the current event.
void TeamEventStatsController::RefreshTeamEventStats(const Boards& teamEventStats) {
  // prev_ must be taken before curr_ is replaced, or the new boards would be compared with
  // themselves. When OnStart finds preset boards the argument is curr_ itself, and both do end up
  // as the same list.
  prev_ = curr_;
  curr_ = teamEventStats ? teamEventStats : New<List<Ptr<wire::TeamEventLeaderboard>>>();
  if (!HasTeams(BoardAt(curr_, selectedIndex_))) {
    selectedIndex_ = 0;
    for (int32_t i = 0; i < curr_->Count(); ++i)
      if (HasTeams(BoardAt(curr_, i))) {
        selectedIndex_ = i;
        break;
      }
  }
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<GameEvent> event = car ? car->FindEventByType(wire::EventType::TEAM_TOURNAMENT) : nullptr;
  RefreshViewTeamEventStats(event.get());
}

void TeamEventStatsController::RefreshViewTeamEventStats(const GameEvent* gameEvent) {
  // The state, and the board of the event the current car is in.
  if (gameEvent) {
    auto* event = const_cast<GameEvent*>(gameEvent);
    const Ptr<wire::TeamEventInfo> info = event->TeamEventInfo();
    const int32_t next = info ? info->NextDayStartTime() : 0;
    const std::string left =
        DateUtils::GetTimeLeft(next, static_cast<int32_t>(settings->CurrentServerTimestamp()),
                               DateUtils::TimeFormat::DHMS);
    std::string status = Localize("labelTeamEventInProgress");
    // Replaces the five characters of %time: "Next in %time" becomes "Next in " and the time left.
    // A translation without the marker is shown as it is.
    if (size_t at = status.find("%time"); at != std::string::npos) status.replace(at, 5, left);
    TeamViews::SetText(headerTeamEventStatusLabel.get(), status);
    const Ptr<wire::TeamEventRestrictions> restrictions = event->TeamEventRestrictions();
    // The first board with restrictions equal to the event's takes over the selection; without a
    // match the earlier choice stands. This must come before the group label and the tabs below,
    // which read selectedIndex_.
    for (int32_t i = 0; restrictions && i < curr_->Count(); ++i) {
      const wire::TeamEventLeaderboard* board = BoardAt(curr_, i);
      if (board && board->Restrictions() && board->Restrictions()->Equals(*restrictions)) {
        selectedIndex_ = i;
        break;
      }
    }
  } else {
    TeamViews::SetText(headerTeamEventStatusLabel.get(), Localize("labelTeamEventOver"));
  }
  const wire::TeamEventLeaderboard* selected = BoardAt(curr_, selectedIndex_);
  TeamViews::SetText(headerTeamGroupLabel.get(),
                     Localize("labelTeamGroup", selected ? selected->GroupId() : 0));
  // The player's team's points over every event.
  const int64_t own = OwnTeamId(settings.get());
  // Sums over all boards: 120 points in one event, 80 in another and no entry in a third show as
  // 200. Without a team, own is 0 and so is the total.
  int64_t total = 0;
  for (const Ptr<wire::TeamEventLeaderboard>& board : *curr_) {
    if (!board || !board->Teams()) continue;
    for (const Ptr<wire::TeamEventLeaderboardEntry>& line : *board->Teams())
      if (line && line->Team() && own != 0 && line->Team()->Id() == own) total += line->Points();
  }
  TeamViews::SetText(headerTotalTeamPointsLabel.get(), std::to_string(total));
  // A tab whose board is missing or has no teams is hidden, not removed, so the others keep their
  // index: with board 1 empty, tabs 0 and 2 still open boards 0 and 2.
  for (size_t i = 0; i < tabRoots_.size(); ++i) {
    const wire::TeamEventLeaderboard* board = BoardAt(curr_, static_cast<int32_t>(i));
    const bool shown = HasTeams(board);
    TeamViews::SetActive(tabRoots_[i].get(), shown);
    if (!shown) continue;
    if (TeamEventStatsTabApplier* tab = Applier(i)) {
      tab->Apply(board->Restrictions(), settings.get());
      tab->SetSelected(static_cast<int32_t>(i) == selectedIndex_);
    }
  }
  RefreshViewTeamEventLeaderboard();
}

TeamEventStatsTabApplier* TeamEventStatsController::Applier(size_t index) const {
  SceneObject* root = index < tabRoots_.size() ? tabRoots_[index].get() : nullptr;
  return root ? root->GetComponent<TeamEventStatsTabApplier>() : nullptr;
}

// What a line shows besides its entry: its place and how it moved since the last refresh.
class TeamEventStatsLineData : public Object {
 public:
  Ptr<wire::TeamEventLeaderboardEntry> entry;
  // position counts from 1 for display; trend is in places, positive for a climb.
  int32_t position = 0, trend = 0;
};

// Rebuilds the lines of the selected board from scratch. For each entry it looks for the same team
// id in the board at the same index of prev_ and subtracts: formerly at index 4, now at 1, gives 3
// and an up arrow. A team not found there keeps trend 0 and so has no arrow.
void TeamEventStatsController::RefreshViewTeamEventLeaderboard() {
  UniversalList& list = *teamEventLeaderboardList;
  list.Clear();
  const wire::TeamEventLeaderboard* board = BoardAt(curr_, selectedIndex_);
  const wire::TeamEventLeaderboard* before = BoardAt(prev_, selectedIndex_);
  if (HasTeams(board)) {
    int32_t index = 0;
    for (const Ptr<wire::TeamEventLeaderboardEntry>& item : *board->Teams()) {
      if (!item) continue;
      int32_t trend = 0;
      if (before && before->Teams() && item->Team()) {
        int32_t j = 0;
        for (const Ptr<wire::TeamEventLeaderboardEntry>& old : *before->Teams()) {
          if (old && old->Team() && old->Team()->Id() == item->Team()->Id()) {
            trend = j - index;
            break;
          }
          ++j;
        }
      }
      auto data = New<TeamEventStatsLineData>();
      data->entry = item;
      data->position = index + 1;
      data->trend = trend;
      list.AddElement(false, data, {{this, &TeamEventStatsController::OnLineActivated}});
      ++index;
    }
  }
  list.ForceAlign();
}

// Fills the line's view from the data that RefreshViewTeamEventLeaderboard stored with it. The
// cast gives null for an item with other data, which is then ignored.
void TeamEventStatsController::OnLineActivated(UListItem* item) {
  auto* data = dynamic_cast<TeamEventStatsLineData*>(item->CustomData.get());
  SceneObject* object = item->GameObject();
  if (!data || !object) return;
  if (auto* row = object->GetComponent<TeamEventStatsItemSubcontroller>())
    row->Init(data->entry, settings.get(), data->position, data->trend);
  // The tabs sit far to the left of the wide lines: down from a tab goes to the first line,
  // and up from it to the chosen tab.
  if (item->Index != 0) return;
  for (const Ref<SceneObject>& tab : tabRoots_)
    if (auto* s = tab ? tab->GetComponent<UiSelectable>() : nullptr) s->nav_down = object;
  // Aims at the tab selected at this moment. A change of tab rebuilds the list, and the new first
  // line then gets the new target.
  if (auto* s = object->GetComponent<UiSelectable>())
    if (static_cast<size_t>(selectedIndex_) < tabRoots_.size())
      s->nav_up = tabRoots_[static_cast<size_t>(selectedIndex_)];
}

void TeamEventStatsController::SelectTeamEventLeaderboard(int32_t selectedIndex) {
  if (TeamEventStatsTabApplier* tab = Applier(static_cast<size_t>(std::max(selectedIndex_, 0))))
    tab->SetSelected(false);
  const int32_t last = static_cast<int32_t>(tabRoots_.size()) - 1;
  // The upper bound is held at 0 or more because std::clamp needs one that is not below the lower
  // bound. With five tabs a request for 9 gives 4; with no tabs the result is 0.
  selectedIndex_ = std::clamp(selectedIndex, 0, std::max(last, 0));
  if (TeamEventStatsTabApplier* tab = Applier(static_cast<size_t>(selectedIndex_)))
    tab->SetSelected(true);
  // Must follow the assignment, since the rebuild reads selectedIndex_ for the board, the trends
  // and the way up from the first line.
  RefreshViewTeamEventLeaderboard();
}

void TeamEventStatsController::OnTabTeamEventLeaderboardPressed(SceneObject* tabRoot) {
  for (size_t i = 0; i < tabRoots_.size(); ++i)
    if (tabRoots_[i].get() == tabRoot) {
      SelectTeamEventLeaderboard(static_cast<int32_t>(i));
      return;
    }
}

// Items without a scene object are left out, so a position in the result need not be a place on
// the board. An element is null when the object lacks the component.
std::vector<TeamEventStatsItemSubcontroller*> TeamEventStatsController::Lines() const {
  std::vector<TeamEventStatsItemSubcontroller*> lines;
  UniversalList* list = teamEventLeaderboardList.get();
  for (int i = 0; list && i < list->Count(); ++i)
    if (SceneObject* line = list->Item(i)->GameObject())
      lines.push_back(line->GetComponent<TeamEventStatsItemSubcontroller>());
  return lines;
}

void TeamEventStatsController::OnTeamEventLeaderboardListItemClicked(UListItem* item) {
  auto* data = item ? dynamic_cast<TeamEventStatsLineData*>(item->CustomData.get()) : nullptr;
  // An entry without a team has nothing to open, so the click is ignored. Init follows Open, since
  // the screen must exist before it can be given the team id.
  if (!data || !data->entry || !data->entry->Team()) return;
  if (auto* info = uiManager->Open<TeamInfoController>()) info->Init(data->entry->Team()->Id());
}
