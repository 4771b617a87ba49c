#pragma once

// The drift tutorial: three stages on the dock, each a drift race driven by a script of steps
// (big popups, HUD messages pointing at the controls or the track, stretches of free driving,
// a score to reach). A stage ends with a popup and loads the next; the last marks the tutorial
// done and leads to the suspension tutorial, a drift offer or the lobby. A stage whose time
// runs out starts again.
//
//   "tutorials/DriftTutorial-Stage1": {DriftTutorialRace: {startStep: Stage1_1_BigPopupWelcome,
//                                      BonusPointDefinitions: [...]}}
//
// The stage object is instantiated in "RaceDockDay" by `UIManager::LoadDriftRaceTutorial`; the
// game's time scale is 0 whenever the script waits for the player, and 1 again when the stage
// object goes. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "drift/race/drift_race.h"
#include "drift/tutorial/drift_tutorial_steps.h"
#include "engine/physics/collider.h"
#include "wire/DriftHudControl.h"
#include "wire/DriftRaceBonusPointType.h"
#include "wire/DriftRacePointId.h"

class FirebaseAnalyticsManager;
class HudTutorial;
class SuspensionManager;
class VirtualCamera;
namespace wire {
class DriftScene;
}

// The tutorial's controller: the player's input, or a recorded run while one drives the car.
class DriftTutorialCarController : public DriftCarController {
 public:
  explicit DriftTutorialCarController(CarDriftRace& car) : DriftCarController(car) {}
  // `input` must outlive the controller.
  void SetInput(const DriftInputSource& input);
  // `ticks` must outlive the controller, or another SetInput come first.
  void SetInput(DriftTicksModel& ticks);
  void FixedTick() override;

 private:
  std::unique_ptr<DriftCarController> carController_;
};

// A place on the track that moves the script on when the player's car enters it.
class DriftTutorialStepTrigger : public Component, public CollisionReceiver {
  REFLECTED;

 public:
  int stage = 0;
  int step = 0;
  // The respawn point of the track the trigger stands on (the tracks are generated).
  wire::DriftRacePointId atPoint{};
  Event<int, int> OnEnterTutorialStep;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  int playerCarLayer_ = -1;
};

// A bonus point of a stage: one of the scene's points, given its kind and value here.
struct BonusPointDefinition {
  wire::DriftRacePointId Id{};
  wire::DriftRaceBonusPointType PointType = wire::DriftRaceBonusPointType::SCORE;
  int BonusScore = 0;
  float BonusMultiplier = 1;
  static bool ParseData(const DataNode& n, BonusPointDefinition& out, ParseContext& ctx);
};

class DriftTutorialRace : public DriftRace {
  REFLECTED;

 public:
  Inject<SuspensionManager> suspensionManager{this};
  Inject<FirebaseAnalyticsManager> firebaseAnalyticsManager{this};

  // Set in the stage's template.
  std::string sceneThrift;        // the track's scene record; the track's own when empty
  std::string playerTicksThrift;  // a recorded run for the replay stretches; none when empty
  wire::DriftRacePointId playerCarStartPointId = wire::DriftRacePointId::POINT_1;
  std::vector<BonusPointDefinition> BonusPointDefinitions;
  int raceTimeSec = 600;  // development builds only
  TutorialSequence startStep = TutorialSequence::Stage1_1_BigPopupWelcome;
  int targetScore = 0;
  Ref<SceneObject> trampoline;
  // A camera of the scene's rig, on over the drift camera only while a step shows the player
  // a bonus ring or the trampoline; the rig blends to it and back. A stage without one, or
  // without a trampoline, keeps the drift camera.
  Ref<VirtualCamera> virtualCamera;

  DriftTutorialRace();
  ~DriftTutorialRace() override;

  void SceneInitialized() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void InitRace() override;
  void OnRaceInitialized() override;
  void OnIntroPlayed() override;
  Ptr<wire::DriftRaceCarPoint> GetRaceStartPoint() override;
  int GetRaceTimeInSeconds() override;
  std::vector<Ptr<wire::DriftRaceBonusPoint>> CreateBonusPoints() override;
  std::unique_ptr<DriftCarController> CreateRaceCarController() override;
  void OnRaceBonusPointCollected() override;
  void EndRace() override;
  bool ShouldSkipApplicationPause() const override { return true; }
  std::function<void()> RestartAction() override;
  // The tutorial's pause offers the lobby and the help pages, never tuning or the editor; the
  // help only where the build names a help page, since without one it would open nothing.
  bool AllowLobbyOnPause() const override { return true; }
  bool AllowControlEditorOnPause() const override { return false; }
  bool ShowHelpOnPause() const override;
  // The stage ends on its own popup, without a result screen.
  void InitResultScreenAvatars(DriftRaceResultScreenController*) override {}
  // The camera follows the car alone: a rear shot while it reverses.
  bool CameraTakesSinglePlayerData() const override { return false; }

  TutorialSequence CurrentStep() const { return currentStep_; }
  HudTutorial* Tutor() const { return hudTutorial_.get(); }
  const Ptr<wire::DriftScene>& Scene() const { return scene_; }
  int TotalScore() const;
  // The recorded run while it drives the car; none before it is read and after the player
  // takes over.
  DriftTicksModel* PlayerTicks() const { return playerTicks_.get(); }
  bool IsReplay() const { return playerTicks_ != nullptr; }
  // The replay input found the player's controls differ from the recorded tick's (thousandths).
  void OnControlsDontMatch(int acceleration, int steering);
  void AdvanceStep();
  void OnTutorTrigger(int stage, int step);
  // The pause button of the tutorial's HUD (and its pause keys): the drift pause, with the
  // input collector off until it closes; pressed again while paused, it resumes.
  void OnTutorialPause();

  // What the script waits for.
  bool InputAnyAccelerationCheck() const;
  bool InputAnySteeringCheck() const;
  bool InputAcceptCheck() const;
  static bool SteeringPasses(float steering) { return std::abs(steering) > 0.25f; }

 private:
  void ExecuteCurrentStep();
  void ShowTutorialPopup();
  void FreeRace();
  void FreezeTime();
  void ControlPlayerCar();
  // The recorded run drives the car while the player is asked to hold what it holds; the
  // overlay points at `highlighted` (the throttle, and the arrow a stretch asks for), which
  // the pointer can still press.
  void InitReplayInput(std::vector<wire::DriftHudControl> highlighted = {
                           wire::DriftHudControl::ACCELERATION_PEDAL});
  void WatchMousePedal();
  void UpdateReplayIsOver();
  void Message(Callback<> skip, bool controls, std::optional<std::string> text = std::nullopt);
  // The HUD points at these controls; with `pressAdvances` a press on them moves the script on,
  // otherwise it reaches the control.
  void HighlightControls(std::vector<wire::DriftHudControl> kinds, bool pressAdvances);
  void WaitFor(std::function<bool()> check);
  // Waits for the accept check, and keeps the UI's key navigation off until the key is let go.
  void WaitForAccept();
  bool AcceptKeyDown() const;
  void ReleaseKeyNavigation();
  void LoadStage(int stage);
  [[nodiscard]] Routine After(float seconds, std::function<void()> then);
  [[nodiscard]] Routine EndRaceAfterASecond();
  [[nodiscard]] Routine FirstStep();
  void FinishTutorial();
  // Where the virtual camera stands off what it shows: metres back towards the car and up,
  // degrees round to the side of that line, and metres below the point it looks at that it
  // aims, which puts that point above the middle of the picture.
  // Where the view stands to show something ahead of the car: `behind` metres behind the car
  // and `up` above the road, swung `side` degrees round the car, with what it shows at the
  // height `shownAt` of the picture (0 bottom, 1 top).
  struct StandOff {
    float behind, up, side, shownAt;
  };
  // The virtual camera follows `target` from a stand-off behind the car and looks at `look`
  // (the middle of its mesh where it has one): the car stays in the picture below what is
  // shown, and the rig's blends there and back never sweep over it.
  void ShowWithVirtualCamera(SceneObject* target, SceneObject* look, const StandOff& at);
  void SwitchOffVirtualCamera();
  // The step's prompt, and the dimmed screen's window (width, height, offset) round
  // `framed`, shown once the view has finished turning to it.
  [[nodiscard]] Routine PromptOnceTurned(TutorialSequence step, Ref<SceneObject> framed,
                                         glm::vec4 window);
  // Whether the live camera is still on its way to the switched-on virtual camera.
  bool ViewTurning() const;
  // The camera live once the virtual camera has gone looks at what it follows.
  void LookAtWhatTheActiveCameraFollows();

  Ptr<wire::DriftScene> scene_;
  Ref<HudTutorial> hudTutorial_;
  TutorialSequence currentStep_ = TutorialSequence::Stage1_1_BigPopupWelcome;
  std::function<bool()> additionalInputCheck_;
  bool ended_ = false;
  bool replayDriving_ = false;
  bool keyNavigationHeld_ = false;
  // A mouse holds one button at a time: in a replay stretch the accelerator it pressed stays
  // held for the comparison until it is pressed again or the stretch ends, so that the mouse
  // is free for the arrows. Fingers and keys hold what they hold.
  bool mousePedalLatched_ = false;
  bool pedalWatched_ = false;
  std::unique_ptr<DriftTicksModel> playerTicks_;
  DriftTutorialCarController* controller_ = nullptr;  // owned by the race
};
