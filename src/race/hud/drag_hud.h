#pragma once

// The drag race HUD: tachometer with the optimal-rpm window and grade lamps, speed, gear,
// start lights and countdown, race and reaction time, the cars' progress, messages, and the
// accelerator, gear, launch and nitro buttons. It only shows values and forwards presses:
// the player controller sets every value and listens to the button events; the race drives
// the countdown and the lights.
//
// Every value it shows is also kept here, so that the HUD can be read back headless.

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "race/race_constants.h"
#include "race/results/statistics_utils.h"
#include "wire/Distance.h"
#include "wire/Surface.h"

#include <optional>
#include <string>
#include <vector>

#include "social/emojis/emoji_settings.h"
#include "wire/EmojiPackType.h"

class InRaceEmojis;
class SceneObject;
class UiText;
class UiPlate;
class UiArc;
class UiLine;

// The pointing hands of the HUD tutorial over the accelerator, gear and nitro buttons. A hand
// fades in or out over 0.5 s; the HUD moves the fades on each frame.
class DragHudHandsTutorial {
 public:
  enum class Hand { Accel = 0, Gear = 1, Nitro = 2 };
  static constexpr float kFadeSeconds = 0.5f;

  Ref<SceneObject> tutorPointerAccel, tutorPointerGear, tutorPointerNitro;

  SceneObject* Pointer(Hand hand) const;
  void Disable();
  void ShowHand(Hand hand);
  void HideHand(Hand hand);
  void Update(float dt);
  // The hand's alpha as drawn, 0 when hidden.
  float Alpha(Hand hand) const { return alpha_[static_cast<int>(hand)]; }

 private:
  void Apply(Hand hand);
  float alpha_[3] = {0, 0, 0};
  float target_[3] = {0, 0, 0};
};

class DragHud : public Component {
  REFLECTED;

 public:
  // The view, set from the template; each may be missing.
  Ref<UiText> timeText, reactionText, distanceText, messageText, countdownText, speedText,
      speedUnitText, rpmText;
  // The grade lamps: the tachometer's and the small one on the shift control.
  Ref<UiPlate> playerBar, opponentBar, gradeLamp, gradeLampMini;
  Ref<SceneObject> digits, opponentPath, tractionLamp, rainLamp, semaphore, semaphoreLights,
      tachometer, gears, launchButton, nitroButton, gasButton, shiftButton, cheatButton;
  Ref<UiArc> rpmBand, rpmWindow, redZone;
  Ref<UiLine> needle;
  // The pulsing rings of the tutorial animations around the accelerator and gear buttons.
  Ref<SceneObject> tutorMarkAccel, tutorMarkGear;
  // The tutorial hands over the accelerator, gear and nitro buttons.
  Ref<SceneObject> tutorPointerAccel, tutorPointerGear, tutorPointerNitro;
  DragHudHandsTutorial handsTutorial;
  // The race time's panel, shown from the start until the player's finish.
  Ref<SceneObject> timeRoot;
  // What only the race itself shows, faded in over `inRaceElementsShowTime` from the alpha
  // the template gives them as the cars leave. In data `inRaceElements`: paths below the HUD.
  std::vector<std::string> inRaceElementPaths;
  float inRaceElementsShowTime = 0.5f;
  // The HUD over a flat keying colour, for filming it apart from the scene (development).
  Ref<SceneObject> chromaHud;

  // Presses from the on-screen controls, the keyboard and the pad.
  void PressAccelerator();
  void ReleaseAccelerator();
  void PressGear();
  void PressNitro();
  void PressLaunch();
  void PressCheat();
  // The accelerator is down, by any of the player's controls: a key, the pad's trigger or the
  // on-screen pedal under the mouse or a finger. Each of them is only on or off.
  bool AcceleratorHeld() const { return keyHeld_ || padHeld_ || pointerHeld_; }

  // Button presses, forwarded from the touch, mouse, keyboard and gamepad bindings.
  Event<> OnAcceleratorDown, OnAcceleratorUp, OnGear, OnNitro, OnLaunch, OnCheat;
  Event<> OnGreenSemaphoreLight;
  // The player picked an emoji: its pack (none for the free set), kind and frames.
  Event<std::optional<wire::EmojiPackType>, SmileType, const std::vector<std::string>&> OnSmile;
  void ShowSmile(std::optional<wire::EmojiPackType> pack, SmileType type,
                 const std::vector<std::string>& frames);
  // Keeps the emoji strip of a real-time race and enables it; its picks raise OnSmile.
  void SetInGameEmojis(InRaceEmojis* emojis);
  void DisableEmojis();
  InRaceEmojis* InGameEmojis() const;

  // Tutorial animations: "Tutorial Acceleration" over the accelerator (the gear button hidden)
  // and "Tutorial Gear Up" over the gear button; false stops the one playing.
  static constexpr const char* kTutorialAcceleration = "Tutorial Acceleration";
  static constexpr const char* kTutorialGearUp = "Tutorial Gear Up";
  void SetAccelTutor(bool on);
  void SetGearUpTutor(bool on);
  const std::string& TutorialAnimation() const { return tutorialAnimation_; }
  // The tutorial hands, shown only where a mouse or touch screen is present.
  bool AccelTutorPointerEnabled() const { return accelTutorPointer_; }
  bool GearTutorPointerEnabled() const { return gearTutorPointer_; }
  bool NitroTutorPointerEnabled() const { return nitroTutorPointer_; }
  void SetAccelTutorPointerEnabled(bool on);
  void SetGearTutorPointerEnabled(bool on);
  void SetNitroTutorPointerEnabled(bool on);

  void Awake() override;
  // While the HUD is up the screen takes several touches at once (a thumb on the pedal, one on
  // the gear button); leaving it turns that off again.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  // The start was jumped: the lights show the foul and the reaction time turns dark red.
  bool Disqualified() const { return disqualified_; }

  void Show();
  void Hide();
  bool Shown() const;
  // Shows or hides the keying backdrop; development builds toggle it with F7.
  void ToggleChromaHud();
  // The in-race elements found from their paths, in template order.
  std::vector<SceneObject*> InRaceElements() const;

  // Tachometer scale from the rev limiter: ⌊limit / 1000 + 0.4⌋ thousands (0..12), one more
  // for a car that is not electric.
  void SetRevLimiter(float revLimiter, float stockRevLimiter, float idleRpm, bool electric);
  static float GetStockRevLimiter(float stock, float idleRpm, bool electric);
  // The rpm caption's text key: an electric car shows power instead of engine speed.
  std::string GetRpmHeaderLocalization() const;
  static constexpr const char* ElectricCarRpmLocalizationKey = "UpgradeParam_POWER";
  static constexpr const char* CommonCarRpmLocalizationKey = "lblrpm";
  void SetOptimalRpm(float rpm, float size);
  void SetRpm(float rpm);
  Grade RpmGrade() const;
  void SetSpeed(float speed);
  int Gear() const { return gear_; }
  void SetGear(int gear);
  void SetGearsCount(int count) { gearsCount_ = count; }
  void StartRace(int launchAndShiftPointCount);
  void SetNitroTime(float seconds);
  void SetTractionControl(bool on) { tractionControl_ = on; }
  void SetSurface(wire::Surface surface) { surface_ = surface; }
  void SetDistance(wire::Distance distance) { distance_ = distance; }
  void SetRaceTime(float seconds);
  void SetReactionTime(float seconds);
  void SetPlayerPathPosition(float v) { playerPath_ = v; }
  void SetOpponentPathPosition(float v) { opponentPath_ = v; }
  void SetPlayerPathEnabled(bool on) { playerPathEnabled_ = on; }
  void SetOpponentPathEnabled(bool on) { opponentPathEnabled_ = on; }
  void SetCheatEnabled(bool on) { cheatEnabled_ = on; }
  void SetLaunchEnabled(bool on) { launchEnabled_ = on; }
  bool SemaphoreEnabled() const { return semaphoreShown_; }
  // Shown at once; put away, lights that are up fade out first and count as shown meanwhile.
  void SetSemaphoreEnabled(bool on);
  void ActivateSemaphore();
  void ActivateSemaphoreLight(float fraction);
  void PlayCoundownNumber(int n);
  void PlayCoundownGo();
  void StopCoundown();
  void Disqualify();
  void EngineBlown();
  void EngineStalled();
  void PlayerFinished();
  // Real-time races: the wait for the opponent stays up until it is switched off; a
  // disconnect ends it and says so, unless the opponent is known to have crashed.
  void SetWaitingForOpponent(bool waiting);
  bool WaitingForOpponent() const { return waitingForOpponent_; }
  void OpponentDisconnected();
  bool OpponentCrashed() const { return opponentCrashed_; }
  void SetOpponentCrashed(bool crashed) { opponentCrashed_ = crashed; }
  void SetAcceleratorEnable(bool on) { acceleratorUsable_ = on; }

  // What is shown, for the view and for tests.
  float ShownRpm() const { return rpm_; }
  float OptimalRpm() const { return optimalRpm_; }
  float TachometerMaxRpm() const { return tachometerMaxRpm_; }
  const std::string& RaceTimeText() const { return raceTimeText_; }
  const std::string& ReactionTimeText() const { return reactionTimeText_; }
  // The countdown state shown last: "Countdown-3" .. "Countdown-GO", or empty.
  const std::string& CountdownState() const { return countdown_; }
  // The last grade or state message played.
  const std::string& LastMessage() const { return message_; }
  float SemaphoreFraction() const { return semaphoreFraction_; }
  bool RaceStarted() const { return raceStarted_; }
  bool HasNitro() const { return hasNitro_; }
  // The nitro effect's pace: one run of it lasts the car's nitro shot (1 / its seconds).
  float NitroSpeed() const { return nitroTime_ > 0 ? 1.0f / nitroTime_ : 0.0f; }
  // The share of the nitro shot left, shown draining on the nitro button; 0 at rest.
  float NitroLeft() const { return nitroLeft_; }
  bool AcceleratorUsable() const { return acceleratorUsable_; }
  bool LaunchUsable() const { return launchUsable_; }
  bool TractionControl() const { return tractionControl_; }

 private:
  void PlayGradeMessage(const char* early, const char* good, const char* perfect,
                        const char* overrev);
  void ShowMessage(std::string key);
  void ReadKeysAndPad();
  // The player's option to race without the on-screen controls: they stay where they are and
  // take touches, but draw nothing.
  void HideControlGraphics();
  void RefreshView();
  void RefreshTachometer();
  void RefreshButtons();
  void RefreshKeyHints();
  void RefreshTutorial();
  void SetPointer(bool& flag, bool on, DragHudHandsTutorial::Hand hand);
  [[nodiscard]] Routine FadeInRaceElements();
  [[nodiscard]] Routine FadeOutSemaphore(int run);
  void SetSemaphoreAlpha(float alpha);
  void BuildDigits();
  float RpmAngle(float rpm) const;

  bool keyHeld_ = false, padHeld_ = false, pointerHeld_ = false;
  bool padShown_ = false, keyHintsSet_ = false;
  float messageAge_ = 0;
  float goAge_ = 0;
  static constexpr float kGoSeconds = 1.0f;
  // Unset until the first refresh, so the message plate of the template starts hidden.
  std::optional<std::string> shownMessage_;
  int digitsFor_ = -1;
  int shownGear_ = -1, shownSpeed_ = -1, shownRpm_ = -1;
  float shownPlayer_ = -1, shownOpponent_ = -1;

  int gear_ = 1;
  int gearsCount_ = 0;
  int currentSpeed_ = 0;
  int speedFigure_ = 0;
  bool optimalMarkShown_ = true;
  float rpm_ = 0, optimalRpm_ = 0, optimalRpmSize_ = 1, tachometerMaxRpm_ = 8000;
  float redZoneX_ = 0;
  bool hasNitro_ = false, raceStarted_ = false, electric_ = false;
  float nitroTime_ = 0, nitroLeft_ = 0;
  bool gearUpUsable_ = false, nitroUsable_ = false, acceleratorUsable_ = true;
  bool launchUsable_ = false, launchEnabled_ = false, cheatEnabled_ = RaceRules::kDevelopmentBuild;
  bool semaphoreShown_ = false, tractionControl_ = false;
  // Counts the lights' shows and hides, so that a fade-out overtaken by either stops.
  int semaphoreRun_ = 0;
  bool semaphoreHiding_ = false;
  bool playerPathEnabled_ = true, opponentPathEnabled_ = true;
  bool accelTutorPointer_ = false, gearTutorPointer_ = false, nitroTutorPointer_ = false;
  bool gearButtonHidden_ = false;
  bool waitingForOpponent_ = false, opponentCrashed_ = false, stickyMessage_ = false;
  bool disqualified_ = false;
  std::string tutorialAnimation_;
  Ref<InRaceEmojis> inGameEmojis_;
  float tutorialAge_ = 0;
  float playerPath_ = 0, opponentPath_ = 0, semaphoreFraction_ = 0;
  wire::Surface surface_ = wire::Surface::ASPHALT;
  wire::Distance distance_ = wire::Distance::DISTANCE_1_4;
  std::string raceTimeText_, reactionTimeText_, countdown_, message_;
  std::string rpmHeader_, rpmHeaderKey_;
  int rpmHeaderLanguage_ = -1;
};

// One on-screen race control: a press or release on it reaches the HUD above it.
class DragHudButton : public Component {
  REFLECTED;

 public:
  std::string action;  // gas, shift, nitro, launch or cheat

  void Down();
  void Up();
};
