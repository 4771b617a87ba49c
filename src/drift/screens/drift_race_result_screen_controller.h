#pragma once

#include "engine/runtime/routine.h"

// The result of a drift race: the player's panel (name, team, car, score and a new record or
// the engine's fault) and, in a two-car race, the opponent's beside it, then the buttons that
// lead on. Continue closes the screen and runs the race's after-race step.

#include <functional>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/screen_controller.h"
#include "wire/EventType.h"

class Planimator;
class Race;
class RaceRewardsScreenController;
class FullPlayerStatistics;
class FullStatistics;
class Settings;
class ShortProfileManager;
class Texture2D;
class TickersManager;
class UiPicture;
class UiText;

// One racer's panel.
class DriftRaceResultPlayerInfo : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Ref<UiText> score, carName, teamName, playerName, failTime, newRecord, engineProblem;
  Ref<SceneObject> lockedProfile, timeContainer;
  // The car's rank and its class badge (a `ui/kit/class_badge`), the racer's flag, portrait and
  // VIP frame; a layout may leave any of them out.
  Ref<UiText> carRank;
  Ref<SceneObject> carClass, vipFrame;
  Ref<UiPicture> country, avatar;
  // A live race's league points, counted from before the race to after it.
  Ref<SceneObject> leagueRoot;  // optional
  Ref<UiText> leagueRating;     // optional
  float rankCountDuration = 2;  // s

  void Init(wire::EventType eventType, const FullStatistics& stats);
  // Only for the player's statistics with an active league.
  void ShowLeagueRating(const FullStatistics& stats);
  void HideIncorrectData();
  void SetScoreImproved(float difference);
  void SetEngineProblem(const std::string& text);
  void SetScoreDeltaWithOpponent(float difference);
  // A loaded portrait; none keeps the placeholder.
  void SetAvatar(const Ptr<Texture2D>& picture);

 private:
  void ShowCar(const FullStatistics& stats);
  void ShowCountry(const FullStatistics& stats);
  [[nodiscard]] Routine LeagueRatingAfterASecond(Ref<FullStatistics> stats);
};

class DriftRaceResultMain : public Component {
  REFLECTED;

 public:
  Ref<DriftRaceResultPlayerInfo> playerResultInfo, opponentResultInfo;
  Ref<SceneObject> winAnimation, looseAnimation, likeBtn;
  Ref<UiText> likeCnt;  // optional: the opponent car's likes once the player liked it
  // Optional: the win badge's two captions, for a race run alone (the time is up) and for one
  // won against a rival; the one that fits the race shows.
  Ref<SceneObject> winAloneLabel, winAgainstRivalLabel;

  void Init(const FullPlayerStatistics& player, const FullStatistics* opponent,
            wire::EventType eventType);
  // The like button shows for an opponent who is another player; a press likes the opponent's
  // car once, showing its likes, and a refused like hides the button.
  void SetLikeButton();
  void OnLikePressed();
  // Each loaded portrait goes to its panel; either may be missing.
  void SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent);
  // A new record and its difference to the old one.
  static bool CheckNewRecord(const FullPlayerStatistics& stats, float& difference);
  bool Won() const { return won_; }

 private:
  // The player of the outcome's badge, when its template gives it the stamp.
  Planimator* Badge() const;
  [[nodiscard]] Routine StampBadge();
  // The player's panel sits beside the opponent's where the template puts it, and alone in the
  // middle of the screen.
  void PlacePlayerPanel(bool alone);

  std::optional<float> pairedPanelX_;  // the template's place of the player's panel
  bool won_ = false;
  bool liked_ = false;
  int64_t opponentId_ = 0, opponentCarId_ = 0;
};

class DriftRaceResultScreenController : public ScreenController {
  REFLECTED;

 public:
  Inject<TickersManager> tickersManager{this};
  Inject<ShortProfileManager> shortProfileManager{this};

  Ref<DriftRaceResultMain> resultMain;
  Ref<SceneObject> continueBtn, restartBtn, tuningBtn, loadLobbyBtn, replayBtn,
      replayUnavaliableBtn;

  // `rewardsScreen` (may be none) is the hidden rewards screen that continuing opens; without
  // one, continuing runs the race's after-race step.
  void Init(Race* race, FullPlayerStatistics* playerStats, const FullStatistics* opponentStats,
            wire::EventType eventType, RaceRewardsScreenController* rewardsScreen = nullptr);
  // The racers' portraits as they arrive; either may be missing.
  void SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent);
  void OnContinue();
  void EnableRestartBtn(std::function<void()> action);
  // The restart button: the action that `EnableRestartBtn` gave, after the screen closes.
  void Restart();
  void EnableTuningBtn();
  void EnableLoadLobbyBtn();
  void LoadLobby();
  // The last real-time race again, watched.
  void OnShowReplay();
  void OnReplayUnavaliable();
  // A racer's short profile, or a ticker when the profile is hidden.
  void OnPlayerProfileBtn();
  void OnOpponentProfileBtn();

  void OnBackPressed() override { OnContinue(); }

 protected:
  void OnAwake() override;
  void GamepadNavigationShown() override;

 private:
  void CloseThen(std::function<void()> then);
  void OpenRewardsScreen();
  void ShowProfile(const FullStatistics* stats);

  Ref<Race> race_;
  Ref<FullPlayerStatistics> playerStats_;
  Ref<FullStatistics> opponentStats_;
  Ref<RaceRewardsScreenController> rewardsScreen_;
  wire::EventType eventType_ = wire::EventType::TRAINING;
  std::function<void()> onRestart_;
  bool closing_ = false;
};
