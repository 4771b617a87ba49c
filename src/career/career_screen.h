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
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "career/career_tiles.h"
#include "engine/runtime/routine.h"
#include "ui/screens/screen_controller.h"

class PurchaseGoodPopupPlacement;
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
  // The lists follow the control the keys stand on; a control the screen gave the keys where
  // it has placed the list itself is not followed, so that the list's own chain moves it.
  void KeepListsFor(SceneObject* focus) { lastFocus_ = focus; }
  // Lays the list's content out now: its width follows its items. A list whose ends reach the
  // middle reaches past its first and last items far enough for either to stand in its middle.
  void Align(UiScrollRect* list, bool endsReachMiddle);
  static SceneObject* ContentRoot(UiScrollRect* list);
  void ClearList(UiScrollRect* list);

  void Awake() override;
  void Start() override;
  void Update() override;
  // A screen covered, closed or unloaded in the middle of a chain lets the chain's locks go;
  // uncovered, it runs the opening step that the cover stopped again.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // An input lock for one of the chains, released at the chain's end or with the skeleton.
  Ptr<InputLock> LockForChain();
  // Releases a chain's lock unless the screen has let it go already.
  static void ReleaseChainLock(const Ptr<InputLock>& lock);
  void ReleaseChainLocks();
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
  void RingStageAfterTheFinishedOne();
  void SetListsInteractive(bool on);
  float MoveTime() const;
  void StartHeaderMove(bool out, Callback<> done);
  // Where the header stands over the tapped tile, relative to the place it parks at.
  std::optional<glm::vec2> TappedTileOffset() const;

  [[nodiscard]] Routine ShowRoutine(Func<Ptr<AnimationControls>()> loader, Callback<> done);
  [[nodiscard]] Routine FoldRoutine(Callback<> fill, bool withHeader);
  [[nodiscard]] Routine OpenRaceListRoutine(Ptr<AnimationControls> controls, Callback<> finished);
  [[nodiscard]] Routine HideRaceListRoutine(Callback<> stageEnd);
  [[nodiscard]] Routine Delay(float seconds, Callback<> action);

  // The step of opening a series that runs now (folding the series cards away, showing the
  // race list). A cover deactivates the screen, which stops the step's routine: it runs again
  // from its start once the screen is shown, so that the series opens whole.
  void StartOpeningStep(Callback<> step);
  void EndOpeningStep();
  [[nodiscard]] Routine RestartOpeningStep();
  Callback<> openingStep_;
  bool openingStopped_ = false;

  Callback<> backButtonOverride_;
  Ref<CareerStageTileSkeleton> originalTile_;
  Ref<CareerStageTileSkeleton> raceListHeader_;
  bool contentLoaded_ = false;
  bool isRacesListOpened_ = false;
  int32_t raceListChanges_ = 0;  // counts every opening and every hiding of a race list
  // Each list's own side padding, left and right, as its layout gives it; none until the list
  // is first laid out.
  std::optional<glm::vec2> stageListEnds_, raceListEnds_;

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
  Ptr<PurchaseGoodPopupPlacement> popupPlacement_;  // the career's goods popups (CAREER_RACES)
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

// -------------------------------------------------------------------------------------------------
// How it fits together: Career, car series and the rating ladder (`src/career/`; `assets/Career/`).
//
// - `CareerScreen` (`Screen-Career.yaml`) shows the profile's `wire::Career` as a stage list;
//   tapping a stage parks a copy of its tile (the "-RaceHeader") and opens that stage's race list,
//   the boss tile last, with the class or licence warning under it. `CareerScreenSkeleton` owns the
//   lists (scroll rects snapped by hand), the fold, open and hide chains and the back key; each
//   chain takes an input lock and lets it go at its end. A back press that comes while only the
//   chains hold the input is kept and handed to the screen when they let go, so Escape as the race
//   list appears after a race is not lost. `CarSeriesScreen` runs the same chains on
//   `CarSeriesScreenSkeleton` (the won race plays "RaceComplete", only the underground tutorial may
//   follow, a separator after every fifth race) with two components it adds when its content loads
//   (`car_series_lists.h`): `CarSeriesStageList` orders the current set under section markers and
//   opens a series, `CarSeriesRaceList` holds one series' races. A finished series' end opens its
//   reward (`PrizeBoxManager::ShowCarSeriesReward`).
// - Series pictures are "sprites/SeriesTiles/<ClientResource>" (the template's own when the picture
//   is missing); the due race's indicator takes a colour from the tile's `stateColorSettings` by
//   what a press does (race, change car, dealer).
// - After a career race `RaceCareer` loads the lobby scene with the career screen as its starting
//   screen and calls `OpenRaceListAfterRace`: the list opens at the stage just raced from the
//   session's previous-stage values, and the won race ticks while the next lights up, or the
//   finished stage folds back. Back goes race list, stage list, lobby.
// - Tiles have companions with their animation states (`CareerStageTileSkeleton`: Normal, Locked,
//   Completed, StageReward; `CareerRaceTileSkeleton`: Normal, Highlighted, RaceComplete); the
//   states are clips over child canvas groups (`assets/Career/anim/`). A stage tile sampled
//   "Locked" rests in the theme's locked look (`UiStyled` rest state), as a locked lobby tile does.
//   Race tiles show what a race pays as `MiniRewardController` cards
//   (`RewardsManager::SpawnRewards`, laid out at full size in a scaled row; a series race tile cuts
//   a long row at its edge), a series' race-list header its award as one `BigRewardController` card
//   under "Reward/Card".
// - The due race checks the stage's classes through `EventRestrictions` (the profile's suitable
//   cars come from `EventRestrictionChecks`), then `CareerManager.ProcessBeforeRace` (the character
//   messages of `CareerMessageScreen`, keyed "stage-race-trigger" in `texts/English/career.txt`)
//   and `CareerRaceLoader`, which finds the race mode by class name and says on the ticker when a
//   mode or screen is not in the game yet.
// - `EventRatingLadderScreen` keeps the chosen distance per profile and races the ladder's opponent
//   of that distance; both racers are `OpponentView` cards and the ladder's award a
//   `NewRewardsView`. Its `DistanceRanges` row makes one `RangeToggle` per entry of a
//   `DistanceIconsSettings` table (`GameplaySettings/RatingLadderDistanceIcons`), named
//   "01-Radio-1-8", "02-Radio-1-4" ... by place and distance; a toggle's first child is its
//   selection mark. Screens focus their main control for keys and pads alike.
// - The two race-set briefings (`briefings/race_set_briefings.h`, over `RaceSetBriefing`, templates
//   on `Career/race_set_briefing`): `EventDriversBattleScreen` and `EventDuziRaceSeriesScreen` show
//   the race number, the distance with its icon from `GameplaySettings/DistanceIconsSettings`, the
//   opponent card, the bet and the selected opponent's awards, or only the restriction panel. A
//   raced-out drivers battle plays "unavailable" on its card, counts down to the next battle (then
//   reloads the events and closes) and offers the renewal through the crew promoter while that is
//   unlocked. Opponent cards carry `Awards`, what the coming race pays, from the prepare answer's
//   race cache.
// - Scenarios (`src/automation/scenarios/`): `UITestCareer`, `UITestCarSeries` (the career's
//   scenario names on the car series, with `LOBBY_TILE`; both press the top bar's back button),
//   `UITestRatingLadder` (the chosen distance survives a ladder race and a return from the lobby),
//   `UITestRaceSets` (both race-set briefings open from their lobby tiles) and
//   `UITestTapAndHoldLoadingScreen` (holding "OverlayTapHoldButton" of the tips overlay for five
//   seconds still ends in the race).
// - Offline mode builds the career (nine stages of ten races), the ladder and two car-series sets
//   (ten series of class levels 0 to 9, the last open to every class; each race pays funds and one
//   blueprint, no more than its tile shows), and answers game events (`OfflineGameEventManager`)
//   and rumbles (`OfflineRumbleEventManager`) at once.
//
// - Event screens share small canvas widgets (`src/career/briefings/`): the reward strips
//   `RewardsView`, `NewRewardsView` (icons from the settings asset
//   `GameplaySettings/RewardsViewSettings`) and `RaceAwardsView` over a `RaceAwardsModel`, the
//   stage strips `EventStages` and `StageProgressView`, and `EventTimer`, redrawn once a server
//   second with a one-shot `Ended`. `OpponentView` writes a `GameEventOpponentModel` into whichever
//   elements a card has; `OpponentModelFiller` builds those cards from the profile, a catalogue car
//   or the rating ladder. `AfterRaceTipsScreen` (`Screen-AfterRaceTips.yaml`) shows one debrief tip
//   and runs the chosen button's action once it has closed.
// - Briefings come in three flavours over one flow. `EventBriefingBase` hides its content while the
//   event is prepared (`ActivateLoadingState`/`DeactivateLoadingState`); `EventBriefingBaseNew` and
//   `EventBriefingWithCarRestrictionsBaseNew` keep it shown; `EventBriefingBaseV2` (the race sets)
//   takes its `eventType` from the template, has no content block, refuses a model of another class
//   than its `ModelType`, closes when there is no model of its type, and its race button asks
//   `TryStartRace` (the entry checks without the car-introduction branch) before `ProcessRace`.
// - `CareerOpponentView` is the career's small opponent card: the car thumbnail, the name in
//   capitals with its blanks doubled, the bet, the difficulty's text and colour, and the boss icon
//   of the current stage (the child "Texture-Stage-<stage from 1>" of `bossIconsContainer`).
// - The skeleton's stage-end pauses are one block, `stageEndAnimation` (`StageEndParams`), set in
//   `Screen-Career.yaml` and `Screen-CarSeries.yaml`. A series whose restriction names no class
//   shows one "Any class" badge (`ClassBadges::ShowAny`).
// - Briefings derive from `EventBriefingBase` (a `PlanimatedScreen`): it takes the current car's
//   `GameEvent` and the first model of its type, prepares the event unless a fresh answer is
//   cached, sets the race button by the model, runs the race-entry checks in their fixed order
//   (engine, restriction error, real-time bet, funds, finished team day, raceable, opponent car, an
//   opponent model this client lacks) and loads `GameEventRace` or `ReactionRace` on the event's
//   track, once. `EventBriefingWithCarRestrictionsBase` adds the change-car and dealer buttons;
//   `EventBriefingTrainingController` is `View-EventBriefingTraining.yaml`;
//   `EventBriefingLeaderboardBase` holds what the short-term and league briefings share (blocks by
//   the model's state, the countdown that reloads the events and closes the briefing when it ends);
//   `EventBriefingTeamTournamentController` shows the team day's state and counts to the next day.
