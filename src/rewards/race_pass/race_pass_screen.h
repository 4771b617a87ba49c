// The race pass screen: the XP view with the current and next tier, the countdown to the
// season's end, the tier skip and the tier track, with a badge of the prizes that wait. Each
// opener calls Init right after opening it:
//
//   if (auto* pass = uiManager->Open<RacePass::RacePassScreen>()) pass->Init();
//
// It refreshes each time it shows again (after a claim's popup, say); the last prize of the
// season claimed opens the ending screen's passed look once that screen exists, and a season
// found over at its end closes it. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "ui/screens/screen_controller.h"

class PlayerManager;
class TimerByServer;
class TutorialsManager;
class UiSlider;
class UiText;

namespace RacePass {

class LevelSeller;
class TierReward;
class TasksHandler;
class TiersRewardsHandler;

// Runs an XP bar up from the progress last shown to the new one, a cycle a tier, on the frames
// of the view it is started on. The view draws what the events tell it.
class RacePassXPAnimation : public Object {
 public:
  static constexpr float AnimationTimePerCycle = 1.3f;  // seconds for a whole bar

  // The running animation: the cycle it is in of the tiers to pass, and the bar's XP.
  struct AnimationData {
    int32_t CurrentCycle = 0;
    int32_t MaxCycles = 0;
    float CurrentXP = 0;
    float TargetXP = 0;
    float MaxTierXP = 0;
  };

  // The bar's XP and its maximum, each frame.
  Event<float, float> AnimatedXPUpdated;
  // A tier was passed: the next cycle has begun.
  Event<> NextCycle;
  // The last cycle is over.
  Event<> Finished;

  bool IsAnimating() const { return isAnimating_; }
  // Whether progress was gained since the values last shown; corrects them after a new season.
  static bool IsAnimationAvailable(Settings* settings);
  // Nothing while an animation runs or while the view is not in the scene.
  void StartAnimation(const RacePassAnimationProgress& progress, Component& view);

 private:
  [[nodiscard]] Routine Animate(AnimationData data);
  bool isAnimating_ = false;
};

// The current tier, the next and the XP bar; progress gained since the player last saw it
// runs up the bar, tier by tier.
class RacePassXP : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  // Set from the template.
  Ref<UiText> _currentTierLabel, _nextTierLabel, _xpLabel;
  Ref<UiSlider> _xpProgressBar;
  Ref<SceneObject> _progressRoot, _racePassEndTitle;

  int32_t LastTierAnimation = 0;
  int32_t LastXPAnimation = 0;

  void Init(const RacePassProgress& progress);
  bool IsAnimating() const { return _animation->IsAnimating(); }

  void OnDestroy() override;

 private:
  // The view draws what its animation tells, from its first Init on.
  void Subscribe();
  void ShowPlain(const RacePassProgress& progress);
  void ShowNextTier(int32_t tier);
  void ShowXP(float current, float max);
  void OnNextCycle();
  void OnAnimationFinished();
  int32_t TierCount() const;
  Ptr<RacePassXPAnimation> _animation = New<RacePassXPAnimation>();
  bool subscribed_ = false;
  // Progress given while an animation ran, shown plainly when it ends.
  std::optional<RacePassProgress> shownAfterAnimation_;
};

// The badge of the prizes that wait to be claimed: up to 9, then "9+".
class RacePassScreenNotifications : public Component {
  REFLECTED;

 public:
  static constexpr int32_t MaxNotificationsVisible = 9;

  Inject<RacePassHelper> racePassHelper{this};

  // Set from the template.
  Ref<TiersRewardsHandler> _tiersRewardsHandler;
  Ref<SceneObject> _rewardsRoot;
  Ref<UiText> _unclaimedRewardsCountLabel;
  Ref<TasksHandler> _tasksHandler;
  Ref<SceneObject> _tasksRoot;
  Ref<UiText> _tasksInProgressCountLabel;

  static std::string CountText(int32_t count);
  void UpdateRewards();
  void UpdateTasks();

  void Start() override;
  void OnDestroy() override;
};

class RacePassScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<RacePassHelper> racePassHelper{this};
  Inject<PlayerManager> playerManager{this};
  Inject<TutorialsManager> tutorialsManager{this};

  // Set from the template.
  Ref<RacePassXP> _xp;
  Ref<LevelSeller> _levelSeller;
  Ref<TiersRewardsHandler> _rewardsHandler;
  Ref<TimerByServer> _racePassTimer;

  bool PremiumUnlocked() const;
  // The free prize view of the first row with a prize to claim; the first-prize tutorial
  // points at it.
  TierReward* FirstAvailableReward() const;

  // Builds the track and fills the screen; called again on a pass already open (the opener
  // found it below the screens over it), it only refreshes.
  void Init();
  void UpdateView();
  // The info button: the season's announcement over this screen.
  void OpenRacePassInfo();

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnClose() override;

 private:
  void OnClaimed();
  // The keys start where the shown section has its first choice: the first prize waiting to be
  // claimed, or the tasks tab while the tasks are shown.
  void ChooseKeyStart();
  void OnSeasonTimerEnded();
  void StartSeasonTimer();
  bool initialized_ = false;
};

}  // namespace RacePass

namespace RacePass {

// The end of a race pass season: "passed" once every prize was claimed, else the season is
// over. A tap on either close button closes it.
//
//   if (auto* end = uiManager->Open<RacePass::EndingRacePassScreen>()) end->Init(true);
class EndingRacePassScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  // Set from the template.
  Ref<SceneObject> _passedContainer, _notPassedContainer;

  void Init(bool isPassed);
  void Close() { CloseScreen(); }

 protected:
  void OnAwake() override;
};

}  // namespace RacePass
