#pragma once

// The older result screen of a two-car drag race, used by the team, rumble and drift event
// types: both racers' panels, the time table, the shift bar and the way on to the rewards.

#include "ui/screens/screen_controller.h"
#include "wire/EventType.h"

#include <optional>
#include <vector>

class DragRace;
class FullPlayerStatistics;
class FullStatistics;
class RaceResultMain;
class RaceResultShiftStats;
class RaceResultTimeStats;
class RaceRewardsScreenController;
class ScreenController;
class Texture2D;

class RaceResultScreenController : public ScreenController {
  REFLECTED;

 public:
  Ref<RaceResultMain> resultMain;
  Ref<RaceResultTimeStats> timeStats;
  Ref<RaceResultShiftStats> shiftStats;
  Ref<SceneObject> continueBtn, restartBtn, tuningBtn, freeSpaceContinueBtn;
  Ref<SceneObject> playerProfileBtn, opponentProfileBtn;

  void Init(DragRace* race, FullPlayerStatistics* playerStats, FullStatistics* opponentStats,
            wire::EventType eventType, RaceRewardsScreenController* rewardsScreen, bool carBoosters,
            bool finished, bool checkRecord, ScreenController* newResultScreen);
  // The best time against the old record; `difference` is old record minus best, seconds.
  static bool CheckNewRecord(const FullPlayerStatistics& stats, bool carBoosters,
                             float& difference);
  void OnContinue();
  void EnableRestartBtn(Callback<> action);
  void EnableTuningBtn();
  // Each given portrait goes to its racer's panel; a missing one leaves the panel as it is.
  void SetAvatars(const Ptr<Texture2D>& player, const Ptr<Texture2D>& opponent);
  // A racer's short profile, or the ticker that says it is hidden.
  void OnPlayerProfileBtn();
  void OnOpponentProfileBtn();
  // Runs the actions that EnableRestartBtn was given.
  void OnRestartBtn();
  void OnAwake() override;
  void OnBackPressed() override;

  bool Finished() const { return finished_; }
  wire::EventType EventType() const { return eventType_; }

 private:
  // Closes the screen and runs `next`.
  void Continue(Callback<> next);
  void OpenRewardsScreen();
  bool EngineStalled() const;
  bool Winner() const;

  Ref<DragRace> race_;
  Ref<FullPlayerStatistics> playerStats_;
  Ref<FullStatistics> opponentStats_;
  Ref<RaceRewardsScreenController> rewardsScreen_;
  Ref<ScreenController> newResultScreen_;
  wire::EventType eventType_ = wire::EventType::TRAINING;
  bool finished_ = false;
  bool continued_ = false;
  std::vector<Callback<>> restartActions_;
};
