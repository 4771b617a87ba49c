#pragma once
// The group leaderboard of the running stage of the drag or the drift season, inside the
// league tournament screen: the player's qualification group or league group, and, one press
// away, a group of the league above or below. Rows that move up or down a league at the
// stage's end carry that league's colour; a button for each neighbouring league tells the
// ranks that move there and draws a line to them. Each row shows whether it climbed or fell
// since the player last looked at the same view (remembered per profile for one stage).
//
//   page->Failure += {this, [this] { ...back to the stage tiles... }};
//   page->Init(/*isDrift=*/false);
//
// Each view is asked for once per Init and shown again from memory; Failure fires when the
// track has neither league nor qualification, a view has no league to show, or a request
// fails, and the page then shows nothing. Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "teams/leaderboards/season_leaderboard_list.h"
#include "wire/SeasonLeague.h"
#include "wire/wire_fwd.h"

class CanvasInputModule;
class LeaderboardManager;
class Planimator;
class SeasonManager;
class SeasonStageHeaderController;

// A row with the racer's car and result, and the mark of the league it moves to.
class SeasonStageLeaderboardEntryController : public SeasonLeaderboardEntryController {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Ref<UiText> carBrandText, carModelText, resultText;
  Ref<SceneObject> leagueDownRoot, leagueUpRoot;
  Ref<UiGraphic> leagueDownImage, leagueUpImage;

  void Init(const Ptr<wire::LeaderboardEntry>& entry, bool isPlayerEntry, UiColor backgroundColor,
            const TrendColors& trendColors) override;
  // A mark shows exactly when its colour is given.
  void SetLeagueColor(std::optional<UiColor> downColor, std::optional<UiColor> upColor);
  bool LeagueDownHighlighted() const;
  bool LeagueUpHighlighted() const;
};

// The button of a neighbouring league: its badge and name, the ranks that move there, and a
// line from the button to those rows.
class SeasonStageLeaderboardLeagueController : public Component {
  REFLECTED;

 public:
  Inject<::SeasonManager> seasonManager{this};
  Inject<::SpriteManager> spriteManager{this};
  Ref<SceneObject> buttonRoot;
  Ref<UiButton> button;
  Ref<UiText> buttonText;
  Ref<UiPicture> iconImage;
  Ref<UiGraphic> iconBackgroundImage;
  Ref<SceneObject> rangeRanksRoot;
  Ref<UiGraphic> rangeRanksImage;
  Ref<UiText> rangeRanksText;
  Ref<SceneObject> lineRoot, topLineRoot, bottomLineRoot;

  void Awake() override;
  void Init(std::optional<wire::SeasonLeague> leagueOrQualification,
            const std::optional<std::string>& rangeRanksName, Callback<> click,
            SeasonStageHeaderController* header);
  void Clear();
  // The line runs from the button to the middle of the rows' part that is in view; no rows,
  // no line.
  void UpdateLine(SeasonLeaderboardList* list, SeasonLeaderboardEntryController* top,
                  SeasonLeaderboardEntryController* bottom);
  bool Offered() const;
  bool Clickable() const;
  // The button's press.
  void OnLeagueButtonPressed();

 private:
  Callback<> click_;
};

class SeasonStageLeaderboardPage : public Component {
  REFLECTED;

 public:
  enum class PageState : int32_t {
    Qualification = 0,
    PlayerLeague = 1,
    LeagueUp = 2,
    LeagueDown = 3
  };

  Inject<::Settings> settings{this};
  Inject<::SeasonManager> seasonManager{this};
  Inject<::LeaderboardManager> leaderboardManager{this};
  // The host screen's header, shared with its stage tiles; the host sets it.
  Ref<SeasonStageHeaderController> headerController;
  std::string fadeInAnimationName = "ListIn", fadeOutAnimationName = "ListOut";
  Ref<Planimator> planimator;  // optional
  Ref<SeasonLeaderboardList> list;
  Ref<SeasonStageLeaderboardLeagueController> previousLeagueController, nextLeagueController;

  Event<> Failure;

  void Awake() override;
  void Init(bool isDrift);
  void OnPreviousLeagueButtonClick();
  void OnNextLeagueButtonClick();

  PageState State() const { return state_; }
  std::optional<wire::SeasonLeague> CurrentLeagueOrQualification() const { return current_; }
  const Ptr<wire::LeaderboardEntry>& PlayerEntry() const { return playerEntry_; }
  const Ptr<wire::SeasonGroup>& PlayerGroup() const { return playerGroup_; }
  std::vector<SeasonStageLeaderboardEntryController*> Rows() const;
  // How many views were asked for since the page was made.
  int Requests() const { return requests_; }

  // The trends of a view's entries against the user ids of the last visit, in rank order.
  static void ApplyTrends(const std::vector<int64_t>& lastUserIds,
                          const Ptr<List<Ptr<wire::LeaderboardEntry>>>& entries);
  // "41-50", "50", or none, from the drop rank (0-based) and the group's size.
  static std::optional<std::string> DownRangeText(std::optional<int32_t> downRank,
                                                  const Ptr<wire::SeasonLeagueConfig>& config);
  // "1-5", "1", or none, from the rise rank (0-based) and the group's size.
  static std::optional<std::string> UpRangeText(std::optional<int32_t> upRank,
                                                const Ptr<wire::SeasonLeagueConfig>& config);

 private:
  void SetState(PageState state);
  std::optional<wire::SeasonLeague> GetCurrentLeagueOrQualification() const;
  void LoadLeaderboard();
  void OnGetLeaderboardSuccess(PageState state, const Ptr<wire::SeasonLeaderboardResponse>& r);
  void SetLeaderboard(const Ptr<wire::SeasonLeaderboardResponse>& response);
  void InitLeaderboard(const Ptr<wire::SeasonLeaderboardResponse>& response);
  // The leagues below and above the group on view, and which of them the page offers.
  struct Neighbours {
    std::optional<wire::SeasonLeague> previous, next;
    bool previousOffered = false, nextOffered = false;
    std::optional<int32_t> downRank, upRank;
  };
  // The rows with their zone marks, and the player's pinned copies.
  void InitList(const Ptr<wire::SeasonLeaderboardResponse>& response, const Neighbours& n);
  // The buttons to the league below and the one above.
  void InitLeagues(const Neighbours& n);
  static CanvasInputModule* Input();
  SceneObject* LeagueButton(bool next) const;
  void NoteKeysOn(bool next);
  void KeepKeysOnAShownLeagueButton();
  void InitHeader();
  void UpdateLeaderboard();
  std::vector<int64_t> LoadUserIds(PageState state) const;
  void SaveUserIds(PageState state, const Ptr<List<Ptr<wire::LeaderboardEntry>>>& entries);
  void Fail();

  bool isDrift_ = false;
  PageState state_ = PageState::Qualification;
  std::optional<wire::SeasonLeague> playerLeague_, current_;
  std::array<Ptr<wire::SeasonLeaderboardResponse>, 4> responses_;
  std::vector<Ref<SeasonStageLeaderboardEntryController>> rowRefs_;
  Ref<SeasonStageLeaderboardEntryController> topPlayerRow_, bottomPlayerRow_;
  Ptr<wire::LeaderboardEntry> playerEntry_;
  Ptr<wire::SeasonGroup> playerGroup_;
  int requests_ = 0;
  uint64_t generation_ = 0;
  bool keysOnLeagueButton_ = false;  // the last league button was pressed by the keys
};
