#pragma once

// The base of every drift race scene: it owns the race's pieces and sets them up in a fixed
// order (bonus points, respawn points, the fixed-tick timer, the tracker, the player's car and
// its controller, graphics, HUD and cameras, the environment), runs the race from the intro
// through a three-second countdown and the driving to its end, drives the fixed race tick,
// routes the car's touches to the tracker, respawns a crashed car, pauses, and builds the race
// details that a reporting mode sends. Each mode gives its start point, race length and server
// requests.
//
//   DriftTestRace on "RaceDockDay": 60 s, nothing sent.
//
// A component on the race scene's root, added by the screen manager's race loading, or set in a
// scene with the track it names (`DriftTestDrive`). Main thread.
//
// What the server replays must not depend on the frames: the tick reads the body's pose of the
// physics step (the car's body is not interpolated), a resting body is woken in the step, and
// the car is put on its start point again when the countdown ends, however many steps the
// intro and countdown took.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/injector.h"
#include "drift/race/drift_car_controller.h"
#include "drift/race/drift_input_collector.h"
#include "race/race.h"
#include "wire/RaceTrack.h"

class CarDriftRace;
class DriftBonusPointController;
struct HudSinglePlayerData;
class Collider;
struct Collision;
class DriftHud;
class DriftPauseScreen;
class FullPlayerStatistics;
class DriftManager;
class DriftRaceEnvironment;
class DriftRaceResultScreenController;
class DriftRaceTimer;
class DriftRaceTracker;
class PlayerCar;
class RaceRewardsScreenController;
class Settings;
class SuspensionManager;
namespace wire {
class DriftRaceBonusPoint;
class DriftRaceCarPoint;
class DriftRaceConfig;
class DriftRaceDetails;
class PlayerCarModifications;
class RaceResult;
class SuspensionTuning;
}  // namespace wire

class DriftRace : public Race {
  REFLECTED;

 public:
  enum class DriftRaceState {
    Interrupted = -1,
    Default = 0,
    Initializing = 1,
    Initialized = 2,
    Countdown = 3,
    Starting = 4,
    Driving = 5,
    Ending = 6,
    Clearing = 7,
  };

  Inject<DriftManager> driftManager{this};
  Inject<Settings> settings{this};

  DriftRaceState RaceState() const { return state_; }
  DriftRaceTimer* RaceTimer() const { return timer_.get(); }
  CarDriftRace* RaceCar() const { return raceCar_.get(); }
  DriftRaceTracker* RaceTracker() const { return tracker_.get(); }
  DriftCarController* RaceCarController() const { return controller_.get(); }
  DriftInputCollector* InputCollector() const { return input_.get(); }
  DriftHud* Hud() const;
  FullPlayerStatistics* PlayerStatistics() const;
  // The rewards screen that waits hidden for the result screen to hand over; none in the modes
  // whose result leads straight on.
  RaceRewardsScreenController* RewardsScreen() const;
  // The result screen once the race has opened it; none before the end.
  DriftRaceResultScreenController* ResultScreen() const;
  const Ptr<PlayerCar>& Car() const { return car_; }
  DriftRaceEnvironment* Env() const;
  bool FreezeTimeOnPause() const { return freezeTimeOnPause_; }
  bool IsRaceInitializing() const { return state_ == DriftRaceState::Initializing; }
  bool IsRaceInitialized() const { return state_ == DriftRaceState::Initialized; }
  bool IsRaceCountdown() const { return state_ == DriftRaceState::Countdown; }
  bool IsRaceDriving() const { return state_ == DriftRaceState::Driving; }
  bool IsRaceEnding() const { return state_ == DriftRaceState::Ending; }
  // The countdown's length; the tests of whole races shorten it.
  float countdownSeconds = 3;

  void SceneInitialized() override;
  void CreateTrack() override;
  void FixedUpdate() override;
  bool ShouldSkipApplicationPause() const override;
  void ShowRaceInterruptedPopup() final;
  void ProcessAfterRace() override;
  void ClearRaceScene(Callback<> continuation) override;

  // The modes.
  virtual Ptr<wire::DriftRaceCarPoint> GetRaceStartPoint() = 0;
  virtual int GetRaceTimeInSeconds() = 0;
  // The scene's name less "Race", as a track; none when the scene names no drift track.
  virtual std::optional<wire::RaceTrack> GetRaceTrack() const;
  virtual Ptr<wire::DriftRaceConfig> GetRaceConfig();
  virtual std::string GetRaceToken() { return {}; }
  virtual void InterruptRace();
  virtual void InitRace();
  virtual void OnRaceInitialized();
  virtual void OnIntroPlayed();
  virtual std::vector<Ptr<wire::DriftRaceBonusPoint>> CreateBonusPoints() { return {}; }
  virtual std::vector<Ptr<wire::DriftRaceCarPoint>> CreateCarRespawnPoints();
  virtual Ptr<CarDriftRace> CreateRaceCar();
  // A car of the race built by the car factory for `playerCar`, on its drift physics when it
  // has them, on the race's surface; none without a factory.
  Ptr<CarDriftRace> CreateCar(const Ptr<PlayerCar>& playerCar, bool opponent,
                              const Ptr<wire::SuspensionTuning>& tuning);
  // The suspension tuning the car is built with; none keeps the car's own.
  virtual Ptr<wire::SuspensionTuning> RaceSuspensionTuning() { return nullptr; }
  virtual std::unique_ptr<DriftCarController> CreateRaceCarController();
  virtual void RespawnRaceCar();
  virtual void StartRace();
  virtual void EndRace();
  virtual void OnRaceBonusPointCollected() {}
  // The server's answer to a reported run (either may be none): the best time of the
  // modifications' records, then the result's win, awards and verified points (0 when it gives
  // none) in the statistics, and the result screen for `eventType`. Allowed while ending.
  virtual void OnRaceEndSuccess(wire::EventType eventType,
                                const Ptr<wire::PlayerCarModifications>& modifications,
                                const Ptr<wire::RaceResult>& result);
  // The result screen with the player's statistics alone and the rewards screen.
  virtual void OpenResultScreen(wire::EventType eventType);
  // Loads the racers' portraits for the result screen, each set on it when it arrives: the
  // player's here, the opponent's too in a two-car race.
  virtual void InitResultScreenAvatars(DriftRaceResultScreenController* screen);
  // The store's "drift_run_completed" statistics event, with the statistics' score.
  void SendDriftCompletedGameStatsEvent();
  // Makes the hidden rewards screen (disposing of an older one).
  virtual void InitRewardsScreen();
  // The bonus points not yet collected.
  const std::vector<Ref<DriftBonusPointController>>& BonusPoints() const { return bonusPoints_; }

  // Allowed while ending: the run's track, checksum, total score and points.
  Ptr<wire::DriftRaceDetails> CreateRaceDetails();
  // The HUD's pause button.
  void OnPause();
  void OnPauseClosed();
  // What the pause screen's restart does; nothing hides the button.
  virtual std::function<void()> RestartAction() { return {}; }
  // Whether the camera gets the race's tracker and timer with the car; without them it shows
  // a rear shot while the car reverses.
  virtual bool CameraTakesSinglePlayerData() const { return true; }
  virtual bool AllowTuningOnPause() const { return false; }
  // The pause screen's other buttons, as the mode offers them.
  virtual bool AllowLobbyOnPause() const { return true; }
  virtual bool AllowControlEditorOnPause() const { return true; }
  virtual bool ShowHelpOnPause() const { return false; }
  // Fills the opened pause screen with the race's timer and the buttons above.
  virtual void InitPauseScreen(DriftPauseScreen* screen);
  bool IsPaused() const { return paused_; }

 protected:
  void SetFreezeTimeOnPause(bool v) { freezeTimeOnPause_ = v; }
  void LateFixedRaceTick();
  virtual void PreFixedRaceTick();
  virtual void FixedRaceTick();
  void PostFixedRaceTick();
  void StopRaceCar();
  // Opens the result screen that waits hidden since the race was set up, or a new one.
  DriftRaceResultScreenController* ShowResultScreen();
  DriftRaceState state_ = DriftRaceState::Default;

 private:
  [[nodiscard]] Routine IntroThenCountdown();
  [[nodiscard]] Routine CountdownAndStartRace();
  void CreateDriftHud();
  void InitBonusPoints();
  void ClearBonusPoints();
  void ClearRewardsScreen();
  // The result screen is made hidden with the race, and its avatars are asked for.
  void InitResultScreen();
  void ClearResultScreen();
  void InitRaceCar();
  void ClearRaceCar();
  void InitCarRespawnPoints();
  void ClearCarRespawnPoints();
  void InitRaceTimer();
  void ClearRaceTimer();
  void InitRaceTracker();
  void ClearRaceTracker();
  void InitHudAndCameras();
  // The environment's camera follows the race car and takes the data whole when the mode gives
  // it (see CameraTakesSinglePlayerData).
  void InitCameras(const HudSinglePlayerData& data);
  void InitPlayerStatistics();
  void ClearPlayerStatistics();
  void ClearEnvironment();
  void SubscribeCar(bool on);
  // The car body's touches go to the tracker; entering a bonus point's trigger collects it.
  void OnRaceCarCollisionEnter(const Collision& c);
  void OnRaceCarCollisionStay(const Collision& c);
  void OnRaceCarCollisionExit(const Collision& c);
  void OnRaceCarTriggerEnter(Collider& other);
  void OnRaceCarTriggerStay(Collider& other);
  void OnRaceCarTriggerExit(Collider& other);

  Ref<DriftRaceTimer> timer_;
  Ptr<DriftRaceTracker> tracker_;
  Ref<CarDriftRace> raceCar_;
  Ptr<PlayerCar> car_;
  std::unique_ptr<DriftCarController> controller_;
  Ref<DriftInputCollector> input_;
  Ref<DriftHud> driftHud_;
  Ref<FullPlayerStatistics> statistics_;
  Ref<RaceRewardsScreenController> rewardsScreen_;
  Ref<DriftRaceResultScreenController> resultScreen_;
  std::vector<Ptr<wire::DriftRaceCarPoint>> respawnPoints_;
  Ref<SceneObject> bonusPointsRoot_;
  // The points still on the track.
  std::vector<Ref<DriftBonusPointController>> bonusPoints_;
  bool freezeTimeOnPause_ = false;
  bool paused_ = false;
  float timeScaleBeforePause_ = 1;
  bool subscribed_ = false;
};

// A free 60-second run on a track; nothing goes to the server, and restarting loads it again.
class DriftTestRace : public DriftRace {
  REFLECTED;

 public:
  DriftTestRace() { SetFreezeTimeOnPause(true); }
  Ptr<wire::DriftRaceCarPoint> GetRaceStartPoint() override;
  int GetRaceTimeInSeconds() override { return raceSeconds; }
  // A scene that is not named for its track (the drift test drive) names it here.
  std::optional<wire::RaceTrack> GetRaceTrack() const override;
  std::function<void()> RestartAction() override;
  bool AllowTuningOnPause() const override { return true; }
  // Nothing goes to the server: the result screen opens as soon as the time is up, and
  // continuing leaves at once, with no rewards to show.
  void EndRace() override;
  void InitRewardsScreen() override {}
  int raceSeconds = 60;
  std::string track;
};

// A 120-second run with the suspension tuning being edited, started from the suspension tuning;
// nothing goes to the server. Its result offers a restart with the tuning as it then is, and a
// way back to the tuning, where the race also leaves to.
class DriftTuningRace : public DriftRace {
  REFLECTED;

 public:
  Inject<SuspensionManager> suspensionManager{this};

  DriftTuningRace();
  ~DriftTuningRace() override;
  Ptr<wire::DriftRaceCarPoint> GetRaceStartPoint() override;
  int GetRaceTimeInSeconds() override { return 120; }
  Ptr<wire::SuspensionTuning> RaceSuspensionTuning() override;
  std::function<void()> RestartAction() override;
  bool AllowTuningOnPause() const override { return true; }
  bool AllowLobbyOnPause() const override { return false; }
  bool ShowHelpOnPause() const override { return true; }
  // The application going to the background never interrupts a tuning race.
  bool ShouldSkipApplicationPause() const override { return true; }
  void EndRace() override;
  // The result leads straight back to the tuning.
  void InitRewardsScreen() override {}
  void ProcessAfterRace() override;
  // Loads the tuning race again on the same track.
  void RestartRace();
};
