// The tiles of the career's two lists, shared with the car series: a stage tile (a stage's
// picture, number, progress and state) and a race tile (one race: number, opponent, rewards,
// bet, the boss portrait, and on the race that is due the button that races, changes the car
// or goes to the dealer). Each tile has a companion that owns its animation states; the
// screens drive those companions. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_geometry.h"
#include "wire/wire_fwd.h"

class OpponentView;
class CarInfoView;
class CareerManager;
class CrewManager;
class EventRestrictions;
class Planimator;
class RewardsManager;
class Settings;
class UIManager;
class UIPlaySound;
class UiButton;
class UiPicture;
class UiRect;
class UiText;

// Animation states of a stage tile: "Normal", "Locked", "Completed" and "StageReward".
class CareerStageTileSkeleton : public Component {
  REFLECTED;

 public:
  Ref<UiButton> Button;
  Ref<Planimator> statePlanimator;
  // Raised when the header tile has left its rewards state, unless a stage end asked.
  Event<> OnBackToStageList;
  std::string stateBeforeRewards;

  // Puts the state at its end without playing it.
  void SampleState(const std::string& state);
  void SampleRewards();
  void ShowRewards(Callback<> done);
  void HideRewards(Callback<> done, bool stageEnd);
  void PlayCompleted(Callback<> done);
  // Samples the other skeleton's state at its start, when it has one.
  void CloneState(const CareerStageTileSkeleton& other);
  std::string CurrentStateName() const;

 private:
  // The tile's resting look for a state: the theme's locked look while "Locked".
  void ApplyLook(const std::string& state);
};

// One stage of the career.
class CareerStageTile : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};

  Ref<UiPicture> background;
  Ref<UiText> stageNumber;
  Ref<UiButton> button;
  Ref<UiText> progress;
  Ref<SceneObject> progressRoot;
  Ref<UiText> title;
  Ref<SceneObject> cashReward;
  Ref<UiText> cashRewardText;
  Ref<OpponentView> prizeCar;  // the car a stage pays, when it pays one
  // The classes the stage's end licenses: the row and one class badge to copy per class.
  Ref<SceneObject> licenseRewardTitleGO, licenseIconTemplate;

  // Fires for the current and later stages only.
  Event<CareerStageTile*> OnClicked;

  void Init(int32_t stageIndex);
  // Shows what finishing the stage pays; null hides it.
  void InitRewards(const Ptr<wire::CareerStageInfo>& stage, int32_t stageIndex);
  int32_t StageIndex() const { return stageIndex_; }
  CareerStageTileSkeleton* TileSkeleton() const;
  // The tile's rectangle in canvas units.
  ui::Rect Rect() const;

  // Texts of a stage's progress: currentRace of races, as a whole percent.
  static std::string ProgressText(int32_t currentRace, int32_t raceCount);

  void OnTap();

 private:
  void InitLicenseReward(int32_t stageIndex);
  void FitPictureAboveRewards();
  int32_t stageIndex_ = 0;
};

// Animation states of a race tile: "Normal", "Highlighted" and "RaceComplete".
class CareerRaceTileSkeleton : public Component {
  REFLECTED;

 public:
  Ref<Planimator> planimator;

  void SampleDisbled();
  void SampleHighlighted();
  void SampleComplete();
  void PlayComplete(Callback<> done);
  void PlayHighlighted(Callback<> done = {});
  ui::Rect Rect() const;

  // What a race list animates when it opens: the race just won and the race now due.
  class AnimationControls : public Object {
   public:
    Ref<CareerRaceTileSkeleton> PrevSelected;
    Ref<CareerRaceTileSkeleton> NextSelected;
    bool NoAnimation() const { return NextSelected && !PrevSelected; }
    bool RaceCompleteAnimation() const { return NextSelected && PrevSelected; }
    bool StageCompleteAnimation() const { return PrevSelected && !NextSelected; }
  };
};

// One career race.
class CareerRaceTile : public Component {
  REFLECTED;

 public:
  static constexpr const char* DefaultRaceTextLocalizationKey = "buttonLabelRace";
  static constexpr int MAX_NUMBER_OF_REWARDS = 4;
  // The stage whose boss has no portrait of its own, and every stage after the table.
  static std::string BossCharacterId(int32_t stageIndex);

  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<CareerManager> careerManager{this};
  Inject<RewardsManager> rewardsManager{this};

  Ref<UiButton> button;
  Ref<UiText> raceNumLabel, opponentRankLabel, opponentNameLabel, betCost, raceStateText;
  Ref<UiPicture> bossImage, carImg, opponentClassIcon;
  Ref<SceneObject> background, activeBackground, inactiveBackground;
  Ref<SceneObject> rewardsParent, boostersParent, carsParent, raceStateRoot;
  Ref<SceneObject> betRoot, lockIcon;
  Ref<UiText> carsText;
  Ref<CarInfoView> carInfoView;  // optional: the car the stage pays, on its last race
  Ref<UIPlaySound> audioClip;    // optional: played as the race is loaded

  void Init(const Ptr<wire::CareerStageInfo>& stage, int32_t stageIndex,
            const Ptr<wire::CareerRaceInfo>& race, int32_t raceIndex, int32_t currentRaceIndex);
  CareerRaceTileSkeleton* TileSkeleton() const;
  bool IsDue() const { return raceIndex_ == currentRaceIndex_; }
  const Ptr<EventRestrictions>& Restrictions() const { return eventRestrictions_; }
  // The status line and markers, from the restrictions of the due race.
  void RefreshStatus();
  // Funds a race shows: the part above the stage's own award, or the whole award.
  static int32_t ShownFunds(const Ptr<wire::Prize>& raceAward, const Ptr<wire::Prize>& stageAward);

  void OnEnable() override;

  void OnTap();

 private:
  void CheckRestrictions();
  void FillOpponent(int32_t stageIndex, int32_t raceIndex);
  void FillRewards(const Ptr<wire::CareerStageInfo>& stage);
  void CheckCar();
  void CheckEngine();
  void RunRace();
  void OpenCarChoice();
  void AfterCarChoice();
  void OpenCarDealer();
  bool CurrentCarApplies() const;

  Ptr<wire::CareerRaceInfo> race_;
  Ptr<EventRestrictions> eventRestrictions_;
  int32_t raceIndex_ = 0;
  int32_t currentRaceIndex_ = 0;
  bool isBetRace_ = false;
};
