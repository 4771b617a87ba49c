#pragma once

// Finders of the controls that exist only at run time, one per tutorial type: stage by stage,
// on which screen to look, what to wait for and which element to answer. A finder serves one
// lookup at a time; a new lookup replaces the pending one, and an answer clears it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"
#include "tutorial/tutorial_elements_getter.h"

class ApplicationEventDispatcher;
class CareerScreen;
class CarSelectScreen;
class DragHud;
class DragPlayerController;
class EventTile;
class LobbyScreen;
class SearchOpponentScreen;
class SceneObject;
class TutorialsManager;
enum class LobbyPageType : int32_t;

class DynamicElements : public Object {
 public:
  explicit DynamicElements(Ptr<ApplicationEventDispatcher> dispatcher);
  ~DynamicElements() override;

  // Runs the stage's action, or answers nothing at once for a stage without one.
  void GetElements(SceneObject* screen, int32_t stage, TutorialElementsCallback callback);

 protected:
  virtual void InitStageActions() = 0;
  // Forgets the pending lookup, its subscriptions and routines.
  virtual void Reset();

  template <class T>
  T* GetScreen() const;
  // Answers with one element (nothing when it is null), or with a list, then resets.
  void CallbackGotElements(TutorialElement* element);
  void CallbackGotElements(const TutorialElements& elements);
  void AnswerNothing();

  // Waits: the lobby's page, a career race list's animation, a number of seconds.
  void WithLobbyPage(LobbyPageType page, bool onlyThatPage, std::function<void(LobbyScreen&)> then);
  void WithCareerRaceList(std::function<void(CareerScreen&)> then);
  void AfterSeconds(float seconds, std::function<void()> then);
  // The event tile of a kind on the lobby: "EventTile-<EVENT TYPE>" on the page, or on the
  // page that holds it, which the lobby then shows. Without `waitForReload` a tile that is
  // reloading its events is framed at once.
  void LobbyEventTile(LobbyPageType page, const std::string& eventType, bool waitForReload = true);
  // The current race's tile of the career screen.
  void CareerCurrentRaceTile(bool frameRaceState);
  // A lobby tile that opens a screen, on a page the player must reach first.
  void LobbyScreenTile(LobbyPageType page, bool onlyThatPage, const std::string& screen);
  // The garage page's upgrades tile, once the player is on that page.
  void GarageUpgradesTile(bool onlyThatPage);
  // Tries `attempt` now and then every `interval` seconds (every frame for 0) until it answers
  // true or the lookup is reset.
  void Poll(float interval, std::function<bool()> attempt);
  // Answers with the tile at once, or once its events have been reloaded.
  void AnswerWithEventTile(LobbyScreen& lobby, LobbyPageType page, SceneObject* tile,
                           bool waitForReload = true);

  std::map<int32_t, std::function<void()>> stageActions_;
  Ptr<ApplicationEventDispatcher> dispatcher_;
  TutorialElementsCallback callback_;
  Ref<SceneObject> currentScreen_;

 private:
  void OnLobbyPageChanged();
  void OnRacesShown();
  void OnEventTileReloaded();
  [[nodiscard]] Routine Delay(uint64_t ticket, float seconds);
  [[nodiscard]] Routine PollRoutine(uint64_t ticket, float interval, std::function<bool()> attempt);

  uint64_t ticket_ = 0;
  Ref<LobbyScreen> lobby_;
  Ref<CareerScreen> careerScreen_;
  Ref<EventTile> reloadingTile_;
  std::function<void(LobbyScreen&)> pageThen_;
  std::function<void(CareerScreen&)> racesThen_;
  std::function<void()> delayThen_;
  int32_t wantedPageValue_ = -1;
  bool onlyWantedPage_ = false;
};

class DynamicFirstCareerRaceElements : public DynamicElements {
 public:
  static constexpr int32_t FirstCareerStageIndex = 0;
  using DynamicElements::DynamicElements;

 protected:
  void InitStageActions() override;
};

class DynamicFirstSwitchingCarElements : public DynamicElements {
 public:
  static constexpr int32_t SecondCareerStageIndex = 1;
  static constexpr int32_t CarClassLevelForCar = 1;  // C
  using DynamicElements::DynamicElements;

 protected:
  void InitStageActions() override;
  void Reset() override;

 private:
  void OnCarsListInited();
  // The car select screen whose list the third stage waits for.
  Ref<CarSelectScreen> carSelect_;
};

class DynamicFirstUpgradeElements : public DynamicElements {
 public:
  using DynamicElements::DynamicElements;

 protected:
  void InitStageActions() override;
};

class DynamicUpgradeNitroElements : public DynamicElements {
 public:
  using DynamicElements::DynamicElements;

 protected:
  void InitStageActions() override;
};

class DynamicCarSeriesElements : public DynamicElements {
 public:
  using DynamicElements::DynamicElements;

 protected:
  void InitStageActions() override;
};

// The first race pass prize's tutorial: on the race pass screen, the free prize of the first
// tier with a prize to claim, or nothing when none waits.
class DynamicFirstRacePassPrizeElements : public DynamicElements {
 public:
  static constexpr int32_t StageForGettingPrize = 3;
  using DynamicElements::DynamicElements;

 protected:
  void InitStageActions() override;
};

// The crew racer's tutorial: on the racer's screen, the first car tile whose car's class level
// is none of the levels the current career stage admits, so that the racer takes a car the
// player does not need for the career.
class DynamicRacerElements : public DynamicElements {
 public:
  using DynamicElements::DynamicElements;

 protected:
  void InitStageActions() override;
};

// The real-time bet's tutorial: the seasons page's real-time bet tile, which the page may make
// a little after it is shown.
class DynamicRealtimeBetElements : public DynamicElements {
 public:
  static constexpr float RTBTileRetryInterval = 0.1f;  // seconds between looks for the tile
  using DynamicElements::DynamicElements;

 protected:
  void InitStageActions() override;
  void Reset() override;

 private:
  // Waits for the search screen's next turn of the player, then frames the raise-with-cash
  // button (or, when `callAndRace`, the call-and-race button).
  void AtPlayerTurn(bool callAndRace);
  void OnPlayerTurn();
  void StopWaitingForTurn();

  Ref<SearchOpponentScreen> searchScreen_;
  bool framesCallAndRace_ = false;
};

// The underground tournament's tutorial, begun only by a forced start: the way to the
// underground tile and its race. The finder keeps the tutorials manager to move its stages.
class DynamicUndergroundElements : public DynamicElements {
 public:
  static constexpr int32_t StageForRaceTile = 0;
  static constexpr int32_t StageForSelectingOnlineTile = 1;
  static constexpr int32_t StageForSelectingUndergroundTile = 2;
  static constexpr int32_t StageForRunOrContinueTournament = 7;
  static constexpr int32_t StageForSelectingOpponentCar = 9;
  static constexpr int32_t StageForStartRace = 12;
  static constexpr int32_t StageForShowLaunchButton = 13;
  static constexpr int32_t StageForPressLaunchButton = 14;
  static constexpr int32_t StageForNextOpponent = 15;
  static constexpr int32_t UndergroundLobbyPageType = 3;  // the career page
  static constexpr int32_t UndergroundEventType = 32;     // UNDERGROUND_CHALLENGE
  static constexpr double LaunchTimeScale = 0.01;         // from the green light to the launch

  DynamicUndergroundElements(Ptr<ApplicationEventDispatcher> dispatcher,
                             TutorialsManager* tutorialsManager);

 protected:
  void InitStageActions() override;

 private:
  // The underground's first race: the semaphore with the accelerator off, the launch button,
  // then slow motion from the green light until the player launches.
  void StartRaceStage();
  void LaunchButtonStage();
  void PressLaunchStage();
  void OnGreenLight();
  void OnLaunch();

  Ref<TutorialsManager> tutorialsManager_;
  Ref<DragHud> dragHud_;
  Ref<DragPlayerController> playerController_;
  Ref<TutorialElement> launchButton_;
  bool waitGreenLight_ = false;
  bool completeOnce_ = false;
};

// The stage helpers that work on a career stage tile and that tile's number.
SceneObject* CareerStageTileObject(CareerScreen& screen, size_t index);
