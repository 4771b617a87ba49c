#pragma once

// The drift race's heads-up display: speed, gear and engine speed with the lamp that says the
// car is fast enough to score, the race time left, the current drift's score and multiplier
// with the trick messages, the banked total, the pause and camera buttons, and the controls of
// the device in use (keys or pad buttons) named on screen. Drawn from "HUD/DriftHud" on the UI
// canvas; without a canvas (headless) it keeps what it would show.
//
//   hud->InitSinglePlayer({car, tracker, timer}, 60);
//   hud->EnablePause({this, &DriftRace::OnPause});
//   co_await hud->Countdown();
//
// Main thread only.

#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "wire/DriftHudControl.h"

class CarDriftRace;
class DriftInputCollector;
class IDriftTickModel;
class DriftRaceTimer;
class HudControlsBuilder;
class HudPlayerScore;
class HudReplay;
class HudTutorial;
class DriftRaceTracker;
class SceneObject;
class UiPlate;
class UiRect;
class UiText;

// The player's car, tracker and timer, as the HUD and camera read them.
struct HudSinglePlayerData {
  Ref<CarDriftRace> Car;
  Ptr<DriftRaceTracker> RaceTracker;
  Ref<DriftRaceTimer> RaceTimer;
  bool IsValid() const;
};

class DriftHud : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> hudRoot, tahometerRoot, timePanelRoot, playerTotalScoreRoot, countdown, pauseBtn,
      cameraBtn;
  Ref<UiText> speedText, speedUnits, gearText, timeMinutes, timeSeconds, countdownText,
      controlsHint;
  Ref<UiRect> gearFill;
  Ref<UiPlate> driftIndicator;
  // The speed's outline, shown while the figure reads dim so that its digits stay legible.
  Ref<UiText> speedOutline;
  // The player's score panel; a bare one is made when the template has none (headless).
  Ref<HudPlayerScore> playerScore;
  // The real-time race's opponent panel and its messages.
  Ref<SceneObject> opponentRealtimeRoot, waitingForOpponent, opponentDisconnected;
  Ref<UiText> opponentName, opponentScore;
  // The touch controls; unset in HUDs without them.
  Ref<HudControlsBuilder> controlsBuilder;

  void Awake() override;
  void LateUpdate() override;
  // The tutorial's overlay is the HUD's sibling on the canvas, which outlives the race: it goes
  // with the HUD.
  void OnDestroy() override;

  void InitSinglePlayer(const HudSinglePlayerData& data, int raceSeconds);
  // A race against a live opponent: the single-player HUD with the opponent's name and score
  // beside the player's, each read from its racer's newest tick record.
  void InitRealtime(const HudSinglePlayerData& data, const IDriftTickModel* player,
                    const IDriftTickModel* opponent, const std::string& name, int raceSeconds);
  void ShowWaitingMessage();
  // Shown once the HUD has appeared.
  void OpponentDisconnected();
  int OpponentScoreShown() const { return opponentShown_; }
  // The single-player HUD with the tutorial's overlay ("HUD/Element-DriftTutorialHud") over
  // it, beside the HUD on the canvas; null without a canvas.
  HudTutorial* InitTutorial(const HudSinglePlayerData& data, int raceSeconds);
  // A watched race: the main panels hidden for good, and the replay HUD
  // ("HUD/Element-ReplayHud") over them with both racers' live scores; null without a canvas.
  HudReplay* InitReplay(DriftRaceTimer* timer, const IDriftTickModel* player,
                        const IDriftTickModel* opponent, const std::string& name, int raceSeconds);
  HudReplay* Replay() const;
  HudTutorial* Tutorial() const;
  // What the tutorial shows of the HUD: the tachometer, the current drift's panel, the total
  // and the controls by the four flags. The camera button and the race time stay hidden, and
  // the pause button shows only in development builds.
  void ActivatePartsForTutor(bool tachometer, bool score, bool total, bool controls);
  // The tutorial overlay points at the controls of `kinds` and at the keys' hint that stands
  // for them on the desktop (a press there calls `onPointerDown`; without it the press reaches
  // the control), the current drift's score or the total, with the HUD showing just those;
  // without an overlay they do nothing. `highlight` lights the controls up as well.
  void HighlightTutorControls(const std::vector<wire::DriftHudControl>& kinds, bool highlight,
                              Callback<> onPointerDown = {});
  void HighlightTutorPlayerScore();
  void HighlightTutorTotalScore();
  // "{0}/1500": the total read against a target, shown at once and after every banking.
  void InjectPlayerScoreFormat(std::string format);
  // What the tutorial points at.
  UiRect* ScoreRect() const;
  UiRect* TotalScoreRect() const;
  UiRect* ControlsRect() const;
  void Show();
  // Shown at once, without fading in.
  void ShowImmediate();
  void Hide(bool immediately);
  void EnablePause(Callback<> onPause);
  [[nodiscard]] Routine Countdown(float seconds);

  // The buttons (and their keys: Escape or P, C).
  void PressPause();
  void PressCamera();

  // What the HUD shows, readable headless.
  const std::string& SpeedShown() const { return speed_; }
  const std::string& GearShown() const { return gear_; }
  const std::string& TimeShown() const { return time_; }
  bool DriftIndicatorLit() const { return indicatorLit_; }
  bool Shown() const { return shown_; }

  // The controls whose device the hint follows.
  void SetInputCollector(DriftInputCollector* input);
  DriftInputCollector* InputCollector() const;
  // "Keyboard" or "Gamepad": which device's controls the hint names.
  void SetDevice(const std::string& device);
  const std::string& Device() const { return device_; }

 private:
  void UpdateCar();
  void ShowDisconnectedMessage();
  void SetText(const Ref<UiText>& label, const std::string& text);
  void SetActive(const Ref<SceneObject>& o, bool active);
  Ref<SceneObject> controlsRoot() const;
  // The hint names the camera and pause keys only while their buttons are there to press.
  void RefreshControlsHint();

  HudSinglePlayerData data_;
  Ref<HudTutorial> tutorial_;
  Ref<HudReplay> replay_;
  bool replayMode_ = false;
  Ref<DriftInputCollector> input_;
  Callback<> onPause_;
  bool shown_ = false;
  float alpha_ = 0, targetAlpha_ = 0;
  std::string speed_, gear_, time_ = "1:00.0", device_, hintKey_;
  bool indicatorLit_ = false;
  const IDriftTickModel* playerTicks_ = nullptr;
  const IDriftTickModel* opponentTicks_ = nullptr;
  int opponentShown_ = -1;
  bool disconnectPending_ = false;
};

// A HUD button: clicks and touches reach the HUD. action: pause, camera.
class DriftHudButton : public Component {
  REFLECTED;

 public:
  std::string action;
  void Click();
};
