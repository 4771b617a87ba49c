#pragma once
// The standings of the two weekly leaderboard events: the short-term event's top hundred (with
// the seven places around the player when the player is further down, after a gap row) or the
// league group's top five hundred. Each row shows the place in its prize colour, the team logo,
// the country, the name, the car and the time with its gap to the best. While the player's own
// row is scrolled out of view a copy of it is pinned to the top or the bottom edge. The header
// shows the number of racers, the league and group, and the time until the event turns over,
// when the screen closes.
//
//   auto* board = uiManager->Open<WeeklyEventsLeaderboardController>();
//   board->Init(/*shortTermLeaderboard=*/true);   // before it starts
//
// The screen loads once when it starts; a failed load closes it. Back prepares the event again
// before closing, as the briefing expects. Main thread only.

#include <cstdint>
#include <vector>

#include "core/injector.h"
#include "net/async_client.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/EventType.h"
#include "wire/wire_fwd.h"

class GameEventManager;
class GameEventModel;
class GameLeagueLeaderboardEventModel;
class GameShortTermEventModel;
class LeaderboardManager;
class ShortProfileManager;
class TeamLogoApplier;
class TickersManager;
class UiPicture;
class UiRect;
class UiText;
class UListItem;
class UniversalList;
class VipManager;

class WeeklyEventsLeaderboardEntrySubcontroller : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> backgroundGO, backgroundPlayerGO, backgroundDisqualifyGO, profileIconGO,
      profileIconLockedGO, missGO, vipFrame;
  Ref<UiText> rankLabel, nameLabel, carModelNameLabel, timeLabel;
  Ref<TeamLogoApplier> teamLogoSprite;
  Ref<UiPicture> countrySprite, carClassTierSprite;

  // A null entry makes the gap row between the top and the places around the player.
  void Init(const Ptr<wire::LeaderboardEntry>& entry, int32_t bestTimeMs, uint32_t rankColor,
            bool disqualifyFromLeague, int32_t listIndex);
  const Ptr<wire::LeaderboardEntry>& Entry() const { return entry_; }

  // "[e60000]+0.600[-]  " before the time for a place below the first slower than the best.
  static std::string TimeText(const wire::LeaderboardEntry& entry, int32_t bestTimeMs);

 private:
  Ptr<wire::LeaderboardEntry> entry_;
};

class WeeklyEventsLeaderboardController : public ToolkitScreenController {
  REFLECTED;

 public:
  static constexpr int32_t LEAGUE_LEADERBOARD_SIZE = 500;
  static constexpr int32_t SHORT_TERM_LEADERBOARD_SIZE = 100;

  Inject<::TickersManager> tickersManager{this};
  Inject<::GameEventManager> gameEventManager{this};
  Inject<::LeaderboardManager> leaderboardManager{this};
  Inject<::ShortProfileManager> shortProfileManager{this};

  Ref<SceneObject> loadingGO, infoHeaderGO, playerEntryParent;
  Ref<UniversalList> boardList;
  Ref<UiPicture> prizesIcon;
  Ref<UiText> playersCountLabel, timeLeftLabel, eventNameLabel, eventNameLeagueLabel,
      leagueAndGroupLabel;
  Ref<WeeklyEventsLeaderboardEntrySubcontroller> playerEntrySubcontroller;

  void Init(bool shortTermLeaderboard) { isShortTermLeaderboard_ = shortTermLeaderboard; }
  void OnPrizesPressed();
  void OnBackPressed() override;

  wire::EventType EventType() const;
  Ptr<GameEventModel> Model() const;
  bool Loading() const;
  // The rows in list order, the gap row included.
  std::vector<WeeklyEventsLeaderboardEntrySubcontroller*> Rows() const;
  // Whether the pinned copy of the player's row shows, and whether at the top edge.
  bool PlayerPinned() const;

  // The colour of a place: the first prize whose place reaches it, opaque white without one.
  static uint32_t RankColor(const Ptr<List<Ptr<wire::PlacePrize>>>& prizes, int32_t rank);

  void Update() override;

 protected:
  void OnStart() override;

 private:
  void LoadTop();
  void OnShortTermTop(Ptr<wire::ShortTermLeaderboardResponse> response);
  void OnLeagueTop(Ptr<wire::LeagueLeaderboardResponse> response);
  void FillList();
  // The board's top: the short-term top reply's entries or the league reply's.
  Ptr<List<Ptr<wire::LeaderboardEntry>>> TopEntries() const;
  // A short-term board with the window round the player answered.
  bool HavePlayerEntries() const;
  void AddRow(const Ptr<wire::LeaderboardEntry>& entry);
  // Fills a row's object from its item's entry (none for the gap row).
  void InitRow(UListItem* item);
  bool Disqualified(int32_t rank) const;
  void SetUpInfo();
  void UpdateTimeLeft();
  void UpdatePinnedRow();
  void OnRowClicked(UListItem* item);
  void Fail(Failure failure);

  bool isShortTermLeaderboard_ = false;
  Ptr<GameShortTermEventModel> shortTermEventModel_;
  Ptr<GameLeagueLeaderboardEventModel> leagueEventModel_;
  Ptr<wire::ShortTermLeaderboardResponse> shortTermTopResponse_, shortTermPlayerResponse_;
  Ptr<wire::LeagueLeaderboardResponse> leagueTopResponse_;
  Ptr<wire::LeaderboardEntry> playerLeaderboardEntry_;
  int64_t lastTimerUpdate_ = 0;
  int32_t playerEntryListIndex_ = 0;
  int32_t bestTimeMs_ = 0;
  bool pinnedAtTop_ = false;
  bool closing_ = false;
};
