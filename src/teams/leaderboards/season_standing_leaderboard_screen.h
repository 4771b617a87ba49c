#pragma once
// The whole season's standings: every racer's season points with the racer's team or clan,
// in the season's prize blocks, under the season's name and the time left. The current season
// shows first (or the last finished one when none runs); a button switches to the season
// before it and another one back.
//
//   uiManager->Open<SeasonStandingLeaderboardScreen>();   // no arguments
//
// Each season's standings are asked for once while the screen lives (the leaderboard service
// may answer from its session cache); coming back to the screen keeps what it shows. A season
// that cannot be named or loaded closes the screen. Finished seasons show no trends. Main
// thread only.

#include <array>
#include <cstdint>

#include "core/injector.h"
#include "teams/leaderboards/season_leaderboard_list.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class LeaderboardManager;
class SeasonManager;
class TeamLogoController;
class Timer;

// A row with the racer's team (logo and name) or clan, and the season points.
class SeasonStandingLeaderboardEntryController : public SeasonLeaderboardEntryController {
  REFLECTED;

 public:
  Ref<SceneObject> teamLogoRoot, clanLogoRoot;
  Ref<TeamLogoController> teamLogoController;
  Ref<UiPicture> clanLogoImage;
  Ref<UiText> teamOrClanNameText, seasonPointsText;

  void Init(const Ptr<wire::LeaderboardEntry>& entry, bool isPlayerEntry, UiColor backgroundColor,
            const TrendColors& trendColors) override;
};

class SeasonStandingLeaderboardScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  enum class ScreenMode : int32_t { CurrentSeason = 0, PreviousSeason = 1 };

  Inject<::SeasonManager> seasonManager{this};
  Inject<::LeaderboardManager> leaderboardManager{this};
  Ref<UiText> headerNameNumberText, headerNameMonthText, headerNameYearText, headerTimeLeftText;
  Ref<Timer> headerTimeLeftTimer;
  Ref<SceneObject> headerPrefixTimeLeftRoot;
  Ref<SceneObject> previousSeasonButtonRoot, currentSeasonButtonRoot;
  Ref<UiButton> previousSeasonButton, currentSeasonButton;
  Ref<UiText> previousSeasonButtonText, currentSeasonButtonText;
  std::string listFadeInAnimationName = "ListIn", listFadeOutAnimationName = "ListOut";
  Ref<SeasonLeaderboardList> list;

  void OnPreviousSeasonButtonClick();
  void OnCurrentSeasonButtonClick();

  ScreenMode Mode() const { return mode_; }
  // The answer shown in a mode, once loaded.
  const Ptr<wire::SeasonLeaderboardResponse>& Response(ScreenMode mode) const {
    return responses_[static_cast<size_t>(mode)];
  }
  // How many answers the screen has asked for.
  int Requests() const { return requests_; }
  bool Loading() const { return loading_; }

 protected:
  void OnAwake() override;
  void OnShow() override;

 private:
  void SetMode(ScreenMode mode);
  std::optional<int32_t> SeasonIdOf(ScreenMode mode) const;
  void LoadLeaderboard();
  void SetLeaderboard(const Ptr<wire::SeasonLeaderboardResponse>& response);
  void Fill(const Ptr<wire::SeasonLeaderboardResponse>& response, const Ptr<wire::Season>& season,
            bool finished);
  void ClearHeader();
  void InitHeader(const Ptr<wire::Season>& season);
  void InitButtons();
  void PlayListState(const std::string& state, Callback<> done);
  bool SeasonButtonSelected() const;

  ScreenMode mode_ = ScreenMode::CurrentSeason;
  std::array<Ptr<wire::SeasonLeaderboardResponse>, 2> responses_;
  int requests_ = 0;
  bool loading_ = false;
  bool keysOnSeasonButton_ = false;  // a season button was pressed with the keys on it
};
REFLECT_ENUM(SeasonStandingLeaderboardScreen::ScreenMode, CurrentSeason, PreviousSeason);
