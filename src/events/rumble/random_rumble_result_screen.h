// The rumble's standings after its race, inside the race scene: every racer's place, name,
// time and emoticon (and each place's prize once the rumble is completed), the competition's
// countdown, emoticon buttons, the quest bar, and two ways on: enter the same rumble again for
// its fee, or go back to the lobby. Until the rumble is completed the screen asks for its
// status every three seconds; a completed rumble shows the prizes and runs the quest.
//
// Lifetime: made hidden by the rumble race as it sets up and disposed of with the race scene;
// the race calls `Init` with the status answer and opens it. A lock taken for an animation is
// the screen's own and goes with it.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/injector.h"
#include "ui/screens/screen_controller.h"
#include "ui/sprites/smile_type.h"
#include "wire/wire_fwd.h"

class AvatarLoader;
class DragRace;
class PriceManager;
class RadialTimer;
class RewardsManager;
class RumbleEventManager;
class RumbleQuestProgressBarController;
class Settings;
class ShortProfileManager;
class SpriteManager;
class TickersManager;
class UIManager;
class UiPicture;
class UiRect;
class UiText;

// One racer's row of the standings.
class RumblePlayerResultElement : public Component {
  REFLECTED;

 public:
  static constexpr float REWARD_ANIMATION_DELAY = 0.5f;
  // The time the server gives a racer who did not finish.
  static constexpr int32_t kDidNotFinishMillis = 2147483646;

  Inject<SpriteManager> spriteManager{this};
  Inject<AvatarLoader> avatarLoader{this};
  Inject<TickersManager> tickersManager{this};
  Inject<RumbleEventManager> rumbleEventManager{this};
  Inject<RewardsManager> rewardsManager{this};
  Inject<ShortProfileManager> shortProfileManager{this};
  // Set from the template.
  Ref<UiText> playerName, raceTime, playerPlace;
  Ref<SceneObject> vipFrame, prizeRoot, currentPlayerGO, smileRoot;
  Ref<UiPicture> countryLogo, avatar, smile;

  void Init(const Ptr<wire::RumbleLeaderboardEntry>& entry, bool isPlayer, bool showPrizes,
            bool shouldOptimize, int32_t index);
  void SetSmile(SmileType type, bool showDelay);
  void OnClick();

  // "---" for no time, the did-not-finish text, else seconds with three decimals.
  static std::string TimeText(int32_t millis);
  const Ptr<wire::RumbleLeaderboardEntry>& Entry() const { return entry_; }
  bool PrizeShown() const;

 private:
  void FillStatic(const wire::LeaderboardEntry& entry, bool shouldOptimize);
  void ShowPrize(int32_t index);
  static void FitPrizeTiles(SceneObject& root);
  [[nodiscard]] Routine RevealPrize(float delay);
  [[nodiscard]] Routine PopSmile(float delay);

  Ptr<wire::RumbleLeaderboardEntry> entry_;
  bool allowShowProfile_ = false;
};

class RandomRumbleResultScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr int32_t TimeBetweenGroups = 86400;
  static constexpr float REFRESH_STATUS_INTERVAL = 3.0f;
  static constexpr const char* kRowTemplate = "events/rumble/Element-RumblePlayerResult";
  static constexpr const char* kShowMenu = "ShowMenu";  // the clip the menu comes in with

  Inject<RumbleEventManager> rumbleManager{this};
  Inject<PriceManager> priceManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<UIManager> uiManager{this};
  Inject<::Settings> settings{this};
  // Set from the template.
  Ref<SceneObject> leaderboardRoot, restartButton, menu;
  // The countdown's block while the rumble runs, and the hint that takes the quest's place once
  // it is over.
  Ref<SceneObject> timerRoot, raceAgainHint;
  Ref<UiText> raceAgainHintText;
  Ref<UiRect> viewport;
  Ref<RadialTimer> radialTimer;
  Ref<RumblePlayerResultElement> playerTopElement, playerBottomElement;
  Ref<UiText> continueRumblePrice;
  Ref<RumbleQuestProgressBarController> questProgressBar;

  void Init(const Ptr<wire::RumbleStatusResponse>& response, DragRace* race);
  void SendSmile(const std::string& name);
  void ContinueToRumble();
  void LeaveToLobby(const std::string& tickerKey);
  void LeaveToLobbyPressed() { LeaveToLobby(""); }
  // Emoticon buttons.
  void SendSmileFun() { SendSmile("Fun"); }
  void SendSmileTired() { SendSmile("Tired"); }
  void SendSmileMockery() { SendSmile("Mockery"); }
  void SendSmileAngry() { SendSmile("Angry"); }
  void SendSmileSad() { SendSmile("Sad"); }

  // The group of a rumble lives a day from its start.
  static bool IsGroupEnded(const wire::Rumble* rumble, int64_t now);
  const std::vector<Ref<RumblePlayerResultElement>>& Rows() const { return rows_; }
  bool Polling() const { return allowStatusUpdate_; }
  bool Completed() const { return completed_; }
  SmileType CurrentSmile() const { return currentSmileType_; }

  void Update() override;
  void LateUpdate() override;

 protected:
  void OnShow() override;
  void OnClose() override;
  void OnBackPressed() override {}

 private:
  [[nodiscard]] Routine StatusRoutine();
  [[nodiscard]] Routine StandingsRoutine(Ptr<wire::RumbleLeaderboard> leaderboard, bool rewards);
  void SendStatus();
  bool OnStatusFailed(std::exception_ptr failure);
  void OnStatus(const Ptr<wire::RumbleStatusResponse>& status);
  void UpdateResults(const Ptr<wire::RumbleStatusResponse>& status, bool showRewards);
  void RumbleCompleted(const Ptr<wire::RumbleStatusResponse>& status);
  void HandleQuest();
  void ClaimQuestPrize();
  void ShowMenu();
  void RebuildRows(size_t count);
  void UpdatePinnedCopies();
  void CutListAtPinnedCopies(bool topShown, bool bottomShown);
  // Scrolls the standings so that the row chosen by keys and its neighbours are in view.
  void FollowSelection();
  void OnEntered(const Ptr<wire::RumbleEnterResponse>& response);
  [[nodiscard]] Routine EnterAgain(Ptr<wire::RumbleEnterResponse> response);
  [[nodiscard]] Routine MenuAfterTheBar();
  // How long the quest bar stands at its new progress before the menu takes its place, seconds.
  static constexpr float kQuestProgressHold = 1.0f;
  void Lock();
  void Unlock();
  int64_t Now() const;

  Ref<DragRace> dragEnv_;
  Ptr<wire::RumbleStatusResponse> initial_, completedStatus_;
  std::vector<Ref<RumblePlayerResultElement>> rows_;
  Ref<RumblePlayerResultElement> playerElement_;
  Ref<SceneObject> followed_;
  bool allowStatusUpdate_ = true;
  bool updateInProgress_ = false;
  bool completed_ = false;
  bool leaving_ = false;
  bool locked_ = false;
  bool initialPending_ = false;  // Init's answer waits for the first show
  float smilePressedTime_ = -1000;
  SmileType currentSmileType_ = SmileType::None;
};
