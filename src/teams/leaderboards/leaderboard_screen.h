#pragma once
// The general leaderboard: the server's best drag-race times over one distance, narrowed to the
// classes of the player's current car's level (or to a car), with the player's own row kept in
// view below the list. The distance tabs choose the distance; the filter lives for the whole run
// of the game and is not saved.
//
// The list draws only the rows in view: a few row objects are moved and refilled as it scrolls,
// so a board of a thousand entries costs what one screenful does. While a board loads the screen
// holds its own input lock, which goes with the screen. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "net/async_client.h"
#include "player/catalogue/cars.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/Distance.h"
#include "wire/TeamLogo.h"
#include "wire/wire_fwd.h"

class GameEventManager;
class InputLock;
class LeaderboardManager;
class ShortProfileManager;
class SpriteManager;
class TeamLogoApplier;
class TeamsManager;
class TickersManager;
class UiPicture;
class UiScrollRect;
class VipManager;
class UiText;

// The leaderboard's filter for the run of the game.
class LeaderboardFilterData : public Object {
 public:
  const Ptr<List<Ptr<wire::CarClassTier>>>& FilterClasses() const { return filterClasses_; }
  // Also ends following the current car's level.
  void SetFilterClasses(Ptr<List<Ptr<wire::CarClassTier>>> classes);
  std::optional<int32_t> FilterCarId() const { return filterCarId_; }
  void SetFilterCarId(std::optional<int32_t> id);
  // Sets the classes and keeps following the current car's level.
  void SetFilterByCarLevel(Ptr<List<Ptr<wire::CarClassTier>>> classes) {
    filterClasses_ = std::move(classes);
  }
  bool HasFilters() const;

  wire::Distance Distance = wire::Distance::DISTANCE_1;
  bool FilterByCarLevel = true;

 private:
  Ptr<List<Ptr<wire::CarClassTier>>> filterClasses_;
  std::optional<int32_t> filterCarId_;
};

// What the screen holds: the distance shown and what the player can open from it. Set when the
// screen is made; the distance follows the run's filter.
class VMLeaderboardContext : public Object {
 public:
  wire::Distance Distance = wire::Distance::DISTANCE_1_4;
  // Whether the club tournament's standings can be opened: the current car has a club
  // tournament and clubs are open to the player.
  bool RCAvailable = false;
  // Whether teams are open to the player.
  bool TeamLeaderboardAvailable = false;
};

// One row's texts and marks, as an entry and its catalogue car give them.
class ViewDataContextLeaderboardEntry : public Object {
 public:
  std::string Rank, PlayerName, CarName, RaceTime, Country;
  // The picture of the entry's club, or empty when it names none.
  std::string ClanLogoSpriteName;
  // The entry's team logo when it is in a team and the logo has a layer to draw.
  Ptr<wire::TeamLogo> TeamLogo;
  bool InTeam = false;
  bool Odd = false;  // the first, third, fifth place and so on: the row has its background
  bool IsProfileLocked = false;

  void Update(const wire::LeaderboardEntry& entry, const Ptr<Cars::Car>& car);
  // The racer's short profile; a hidden one, or one that does not come back, shows the ticker
  // instead and stays locked.
  void SelectProfile(ShortProfileManager& profiles, TickersManager& tickers);

  static std::string RankText(const wire::LeaderboardEntry& entry);
  static std::string TimeText(const wire::LeaderboardEntry& entry);
  static std::string ClanLogoSprite(const wire::LeaderboardEntry& entry);

 private:
  int64_t playerId_ = 0;
};

// One row: place, team logo (or club logo), country flag, name, car and time.
class VMLeaderboardElement : public Component {
  REFLECTED;

 public:
  // The side of a team logo's square, in layout units.
  static constexpr float TEAM_LOGO_SIZE = 65;

  Inject<::TickersManager> tickerManager{this};
  Inject<::ShortProfileManager> shortProfileManager{this};
  Inject<::SpriteManager> spriteManager{this};
  Inject<::VipManager> vipManager{this};

  Ref<UiText> rank, playerName, carName, raceTime;
  Ref<TeamLogoApplier> teamLogo;
  Ref<UiPicture> clanLogo, country;
  Ref<SceneObject> profileAvaliable, profileLocked, background, vipFrame;

  void Init(const Ptr<wire::LeaderboardEntry>& entry, const Ptr<Cars::Car>& car);
  void OnClicked();
  const Ptr<wire::LeaderboardEntry>& Entry() const { return entry_; }
  const ViewDataContextLeaderboardEntry& Context() const { return *context_; }

 private:
  void ShowProfileIcons();

  Ptr<wire::LeaderboardEntry> entry_;
  Ptr<ViewDataContextLeaderboardEntry> context_ = New<ViewDataContextLeaderboardEntry>();
};

class VMLeaderboard : public ToolkitScreenController {
  REFLECTED;

 public:
  static constexpr float ROW_HEIGHT = 92;
  // Room above the first row and below the last, where the chosen row's focus ring shows.
  static constexpr float LIST_PAD = 14;

  Inject<::TeamsManager> teamsManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::LeaderboardManager> leaderboardManager{this};
  Inject<::GameEventManager> gameEventManager{this};

  Ref<SceneObject> playerEntryGO, rowTemplate, listContent, emptyLabel, buttonTeamEventStandings;
  Ref<UiScrollRect> listScroll;
  // The distance tabs in the order 1/8, 1/4, 1/2 and 1 mile.
  Ref<SceneObject> tab18, tab14, tab12, tab1;

  static LeaderboardFilterData& FilterData();
  VMLeaderboardContext& Context() { return *context_; }

  bool TopPanelCustomButtonHightlighted() const override;
  void Refresh();
  void OnControlCarsFilterReceived();
  void OnTeamLeadboardClicked();
  void OnTeamEventStandingClicked();
  // The club tournament's standings, or an alert when they cannot be opened.
  void OnRcStandingClicked();
  void On_1_Clicked() { OnSelectDistance(wire::Distance::DISTANCE_1); }
  void On_1_2_Clicked() { OnSelectDistance(wire::Distance::DISTANCE_1_2); }
  void On_1_4_Clicked() { OnSelectDistance(wire::Distance::DISTANCE_1_4); }
  void On_1_8_Clicked() { OnSelectDistance(wire::Distance::DISTANCE_1_8); }
  void OnSelectDistance(wire::Distance distance);
  void OnBackPressed() override { CloseScreen(); }

  int EntryCount() const { return static_cast<int>(entries_.size()); }
  // The row objects in use, top to bottom, and the entry index of the first.
  const std::vector<Ref<SceneObject>>& RowObjects() const { return rows_; }
  int FirstShownIndex() const { return first_; }
  bool Loading() const { return inputLock_ != nullptr; }
  bool TeamEventStandingsEnabled() const { return teamEventStandingsEnabled_; }
  void Update() override;
  // The list as a reply would give it (tests, benchmarks).
  void OnLoaded(Ptr<wire::LeaderboardResponse> response);

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void ComputeLevelFilter();
  void SetTeamEventStandingsEnabled(bool enabled);
  // Enabled while some team event board has teams; tells whether it is.
  bool UpdateStandingsButton(const Ptr<List<Ptr<wire::TeamEventLeaderboard>>>& boards);
  void ShowRows(bool force);
  float ListHeight() const;  // the content's: the rows and the pad round them
  void FollowKeys();
  void OnLoadFailed();
  void MarkTabs();
  void ReleaseLock();

  std::vector<Ptr<wire::LeaderboardEntry>> entries_;
  std::vector<Ref<SceneObject>> rows_;
  int first_ = -1;
  int followed_ = -1;  // the entry whose row the keys were last brought to
  Ptr<VMLeaderboardContext> context_ = New<VMLeaderboardContext>();
  Ptr<InputLock> inputLock_;
  // The last load answered; a board that failed or is still loading is not an empty one.
  bool loaded_ = false;
  bool teamEventStandingsEnabled_ = false;
};
