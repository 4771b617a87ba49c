#pragma once

// The replay HUD over a watched drift race: both racers' live score panels read from their
// tick records, the time left, and the replay's buttons (back, next camera, pause, speed).
// Made by `DriftHud::InitReplay` from "HUD/Element-ReplayHud"; the replay race subscribes to
// `OnBack` and `OnNextCam`.
//
//   HudReplay* replay = hud->InitReplay(timer, &playerTicks, &opponentTicks, "Rival", 60);
//   replay->OnBack += {this, &DriftReplayRace::OnButtonBack};
//
// The replay HUD owns the engine's time scale while it is enabled (pause is time scale 0, the
// speeds 1/4 to 4) and sets it back to 1 when it is disabled or destroyed. Keys: Escape,
// Backspace or the pad's B go back, C switches the camera, Space pauses, Tab picks the next
// speed. Main thread.

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"

class DriftRaceTimer;
class IDriftTickModel;
class Settings;
class UiPicture;
class AutoAnimation;
class AutoCount;
class UiText;

// One racer's live score from its newest tick record: the current drift counting up, the
// banked total, and the state the panel plays ("ShowDrift", "ShowInAir", "Success", "Fail").
// Shows its objects (a "leading" mark) each time its side goes ahead in total score, and puts
// them away again when the other side draws level or passes. Ties do not lead.
class HudRealtimeLeadingAnimation : public Component {
  REFLECTED;

 public:
  // Paths under this object; in data `leadingScoreAnimation`.
  std::vector<std::string> leadingScoreAnimationPaths;

  // Both models must outlive the component.
  void Init(const IDriftTickModel* own, const IDriftTickModel* other);
  void LateUpdate() override;

 private:
  void ShowAll(bool on);
  const IDriftTickModel* own_ = nullptr;
  const IDriftTickModel* other_ = nullptr;
  bool leadingScoreAnimationPlayed_ = false;
};

class RealtimeScore : public Component {
  REFLECTED;

 public:
  Ref<UiText> playerName, totalScore, currentScore;
  Ref<UiText> stateText;  // may be unset: the trick line that says the state
  Ref<HudRealtimeLeadingAnimation> leadingAnimation;  // may be unset
  Ref<AutoAnimation> totalScoreUp;                    // may be unset: the total's rise
  Ref<AutoCount> currentCount;  // may be unset: the drift's count up to each new figure

  // `other` (may be none) is the other side's records, against which this side leads.
  void Init(const IDriftTickModel* shown, const std::string& name,
            const IDriftTickModel* other = nullptr);
  void LateUpdate() override;

  const std::string& State() const { return state_; }
  int TotalShown() const { return lastTotalScore_; }

 private:
  void Play(const char* state);
  void ShowCurrent(int from, int to);

  const IDriftTickModel* playerData_ = nullptr;
  std::string state_ = "Success";
  int lastScore_ = 0, lastTotalScore_ = 0;
};

class HudReplay : public Component {
  REFLECTED;

 public:
  struct Speed {
    float scale;
    const char* text;
  };
  static constexpr Speed kSpeeds[] = {
      {0.25f, "x\u00BC"}, {0.5f, "x\u00BD"}, {1, "x1"}, {2, "x2"}, {4, "x4"}};
  static constexpr int kNormalSpeed = 2;

  Inject<Settings> settings{this};
  Ref<SceneObject> btnBack, nextCam, pause, speedControl;
  Ref<UiPicture> pauseIcon;
  Ref<UiText> nowSpeed, timeMinutes, timeSeconds;
  Ref<RealtimeScore> playerScore, opponentScore;
  Event<> OnNextCam, OnBack;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Init(DriftRaceTimer* timer, const IDriftTickModel* player, const IDriftTickModel* opponent,
            const std::string& opponentName, int raceSeconds);
  void SetPause(bool paused);
  bool Paused() const { return paused_; }
  const std::string& TimeShown() const { return time_; }

  // The buttons.
  void Back();
  void NextCam();
  void TogglePause();
  void NextSpeed();

 private:
  void ShowTime(int milliseconds);

  Ref<DriftRaceTimer> timer_;
  int speedIndex_ = kNormalSpeed;
  bool paused_ = false;
  std::string time_;
};
