// The career: a ladder of stages, each a row of races that ends in a boss race. The screen
// shows the stage list; tapping a stage folds it away, parks the stage's tile as a header and
// opens that stage's race list with its warning footer. After a career race it opens at the
// race list of the stage just raced and animates the result: the race won turns completed
// and the next one lights up, or the finished stage folds back into the stage list.
//
// The layout and its animation chains live in CareerScreenSkeleton, which the car-series
// screen reuses with its own differences. Every chain holds an input lock while it runs and
// lets it go at its end. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "career/career_tiles.h"
#include "engine/runtime/routine.h"
#include "ui/screens/screen_controller.h"

class AutoAlphaCanvas;
class InputLock;
class UiScrollRect;

class CareerScreenSkeleton : public Component {
  REFLECTED;

 public:
  static constexpr int32_t StageForStartingCareerTutorial = 3;
  static constexpr int32_t FirstCareerStageIndex = 0;
  static constexpr int32_t FirstCareerRaceNumber = 1;

  using AnimationControls = CareerRaceTileSkeleton::AnimationControls;

  Inject<UIManager> uiManager{this};

  Ref<AutoAlphaCanvas> screenShowAnimation, contentShowAnimation;
  Ref<UiScrollRect> StageList, RaceList;
  Ref<Planimator> stageListPlanimator, raceListPlanimator;
  // Where the header tile parks while its race list is open.
  Ref<UiRect> StagePlaceholderTargetPos;
  Ref<SceneObject> FooterRoot;
  // An inactive object the car series copies between groups of five races.
  Ref<SceneObject> RaceTileSeparator;
  Ref<UiText> RaceHeaderTxt;
  float wholeScreenMoveTime = 0.5f;  // seconds for a move across the whole stage list
  // The pauses of the stage-end chain, seconds.
  struct StageEndParams {
    float DelayBeforeRaceComplete = 0.3f;
    float DelayBeforeListHide = 0.2f;
    float DelayBeforeStageEnd = 0.3f;
    static bool ParseData(const DataNode& node, StageEndParams& out, ParseContext& ctx);
  };
  StageEndParams stageEndAnimation;

  Event<> OnStageCompleteAnimated;
  Event<> HidingRaceListStarted;

  void SampleHide();
  void AnimateShow(Func<Ptr<AnimationControls>()> contentLoader, Callback<> done);
  void AnimateHide(Callback<> done);
  void FoldStageList(CareerStageTileSkeleton* header, CareerStageTileSkeleton* tapped,
                     Callback<> fill);
  void OpenRaceList(Ptr<AnimationControls> controls, Callback<> finished);
  void StartFromRaceList(CareerStageTileSkeleton* header, CareerStageTileSkeleton* tapped);
  void HideRaceList(Callback<> stageEnd);
  // The back key: hides an open race list, or runs the registered override.
  bool OverrideBackButton();
  void RegisterBackButtonAction(Callback<> action);
  void ClearBackButtonAction();
  // Runs the registered back action alone, even with a race list open; false without one.
  bool RunBackButtonAction();
  bool IsRacesListOpened() const { return isRacesListOpened_; }
  SceneObject* Header() const { return raceListHeader_ ? raceListHeader_->GameObject() : nullptr; }

  // Scrolling a list so that an item sits in its centre or at its start.
  void SnapToCenter(UiScrollRect* list, SceneObject* item, bool animated, Callback<> done = {});
  void SnapToMinBound(UiScrollRect* list, SceneObject* item, bool animated);
  void SnapContentToMin(UiScrollRect* list);
  // Lays the list's content out now: its width follows its items.
  void Align(UiScrollRect* list);
  static SceneObject* ContentRoot(UiScrollRect* list);
  void ClearList(UiScrollRect* list);

  void Awake() override;
  void Start() override;
  void Update() override;
  // A screen closed or unloaded in the middle of a chain lets the chain's lock go with it.
  void OnDestroy() override;

 protected:
  // An input lock for one of the chains, released at the chain's end or with the skeleton.
  Ptr<InputLock> LockForChain();
  // Keeps a back press that came while only the chains held the input, and hands it to the
  // screen once they let go.
  void KeepBackPress();
  // What the two screens do differently.
  virtual void PlayRaceTilesAnimation(Ptr<AnimationControls> controls, Ptr<InputLock> lock);
  virtual void StartTutorial();
  // The state the won race plays after a race.
  virtual const char* RaceWonState() const { return "RaceComplete"; }

  void PlaceRaceTiles(const Ptr<AnimationControls>& controls);
  void SetUpAnimatedTile(CareerStageTileSkeleton* header, CareerStageTileSkeleton* tapped);
  void HideHeaderRewards(Callback<> done, bool stageEnd);
  void StageEnd();
  void FinishStageEnd();
  void SetListsInteractive(bool on);
  float MoveTime() const;
  void StartHeaderMove(bool out, Callback<> done);

  [[nodiscard]] Routine ShowRoutine(Func<Ptr<AnimationControls>()> loader, Callback<> done);
  [[nodiscard]] Routine FoldRoutine(Callback<> fill, bool withHeader);
  [[nodiscard]] Routine OpenRaceListRoutine(Ptr<AnimationControls> controls, Callback<> finished);
  [[nodiscard]] Routine HideRaceListRoutine(Callback<> stageEnd);
  [[nodiscard]] Routine Delay(float seconds, Callback<> action);

  Callback<> backButtonOverride_;
  Ref<CareerStageTileSkeleton> originalTile_;
  Ref<CareerStageTileSkeleton> raceListHeader_;
  bool contentLoaded_ = false;
  bool isRacesListOpened_ = false;

  struct Snap {
    Ref<UiScrollRect> list;
    float target = 0;
    Callback<> done;
  };
  std::vector<Snap> snaps_;
  void StopSnaps(UiScrollRect* list);
  struct Move {
    bool active = false;
    glm::vec2 from{0}, to{0};
    float time = 0, elapsed = 0;
    Callback<> done;
  } move_;
  Ref<SceneObject> lastFocus_;
  std::vector<Ptr<InputLock>> chainLocks_;
  // The frame of a back press that waits for the chains, -1 when none; the frame the screen
  // last handled one.
  int64_t pendingBackFrame_ = -1;
  int64_t handledBackFrame_ = -1;
};

class CareerScreen : public ScreenController {
  REFLECTED;

 public:
  Ref<CareerScreenSkeleton> screenSkeleton;
  // Part of the layout: the last race of the open stage.
  Ref<CareerRaceTile> bossRaceTile;
  bool showingRacesAnimationEnded = false;
  Event<> ShowingRacesAnimationEnded;

  // The next show opens at the race list of the stage last raced.
  void OpenRaceList(Callback<> overrideBackButton);
  void OpenRaceListAfterRace(Callback<> overrideBackButton);

  Ptr<wire::Career> Career() const;
  int32_t CurrentStage() const;  // from 1
  int32_t CurrentRace() const;   // from 1
  const std::vector<Ref<CareerStageTile>>& StageTiles() const { return stageTiles_; }
  const std::vector<Ref<CareerRaceTile>>& RaceTiles() const { return raceTiles_; }
  CareerScreenSkeleton* Skeleton() const { return screenSkeleton.get(); }

  // The record of stage `index`: the stage before the current one only while the last race's
  // copy of it is kept, the current one, or one still ahead; null otherwise.
  Ptr<wire::CareerStageInfo> GetStageInfo(int32_t index) const;

  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnClose() override;
  void SampleStart() override;
  void AnimateShow(Callback<> done) override;
  void AnimateHide(Callback<> done) override;

 private:
  Ptr<CareerScreenSkeleton::AnimationControls> LoadContent();
  Ptr<CareerScreenSkeleton::AnimationControls> StartAtRaceList();
  Ptr<CareerScreenSkeleton::AnimationControls> FillRaceList(int32_t stageIndex);
  void UpdateControls(CareerScreenSkeleton::AnimationControls& controls, CareerRaceTile& tile,
                      int32_t raceIndex, int32_t currentIndex);
  void BuildFooter(int32_t stageIndex);
  CareerStageTileSkeleton* MakeHeader(CareerStageTile& tile);
  void OnStageTapped(CareerStageTile* tile);
  void OnShowingRacesAnimationEnded();
  void HideBossRaceTile();

  std::vector<Ref<CareerStageTile>> stageTiles_;
  std::vector<Ref<CareerRaceTile>> raceTiles_;
  bool startFromRaceList_ = false;
  bool openedAfterRace_ = false;
};

// The warning under a race list: which classes race here, or that the licence is missing.
class ClassRestrictionFooter : public Component {
  REFLECTED;

 public:
  Ref<UiText> messageStart, messageEnd;
  Ref<SceneObject> classSpritePrefab;

  void InitNoLicenseMessages(const std::vector<Ptr<wire::CarClassTier>>& tiers);
  void InitSuitableClasses(const std::vector<Ptr<wire::CarClassTier>>& tiers);

 private:
  void InitClassIcons(std::vector<Ptr<wire::CarClassTier>> tiers);
};
