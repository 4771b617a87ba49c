#pragma once
// The two screens a team tournament race ends on, in place of the ordinary race result.
//
// VMTeamRaceResult, while the player's day runs: win or loss, the event's icon and name, the
// day and the next one (locked while wins are still needed; on day 3 the finish), the day's
// ten races as pins, the event's state and the team points this race earned. Its Next button
// races the next rival at once (after a repair when the engine is blown); Home and back leave.
// VMTeamDayRaceResult, once the day is completed: the day's wins, losses and collected team
// points and whether the team went through to the next day; continuing leaves. Leaving either
// runs the close action the race gave (back to the lobby).
//
//   auto* result = ui->Open<VMTeamRaceResult>();      // or VMTeamDayRaceResult
//   result->Init(won, {this, &GameEventRace::LoadLobby});
//   result->gameEvent = event; result->playerStatistics = stats; ...  // before it starts
//
// Main thread only.

#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class FullPlayerStatistics;
class FullStatistics;
class GameEvent;
class GameEventManager;
class TeamEventIconApplier;
class TickersManager;
class UiButton;
class UiText;

class VMAbstractTeamResultScreen : public ToolkitScreenController {
  REFLECTED;

 public:
  Ptr<::GameEvent> gameEvent;
  Ref<FullStatistics> opponentStatistics;  // kept for the opener; not shown
  Ref<FullPlayerStatistics> playerStatistics;
  bool isWin = false;

  void Init(bool win, Callback<> onClose);
  // Closes the screen, then runs the close action.
  virtual void Next();

 protected:
  Callback<> onCloseAction_;
};

// The day result's data, as its view shows it.
class VMTeamDayRaceResultContext : public Object {
  REFLECTED;

 public:
  std::string HeaderText;
  Ptr<List<Ptr<wire::CarClassTier>>> RequireClasses;  // null for a car model event
  int32_t RequireCarId = 0;                           // 0 for a class event
  std::string TeamEventName;
  int32_t WinsCount = 0;
  int32_t LosesCount = 0;
  int32_t TotalTeamPoints = 0;
  std::string MainText;  // a text key: labelTeamEvent_DAY_<n>_Win or _Lose
};

class VMTeamDayRaceResult : public VMAbstractTeamResultScreen {
  REFLECTED;

 public:
  Inject<::GameEventManager> gameEventManager{this};
  Ref<TeamEventIconApplier> teamEventIconApplier;
  Ref<UiText> headerLabel, winsLabel, losesLabel, teamPointsLabel, mainLabel;
  Ref<SceneObject> passedRoot, failedRoot;

  const Ptr<VMTeamDayRaceResultContext>& ContextTeamDayResults() const { return context_; }
  // Days 1 and 2: no wins still needed; day 3: none needed and no loss.
  bool IsTeamEventPassedToNextStage() const;
  // Back goes on as Continue does: closing the screen alone would leave the player on the race
  // scene with nothing to press.
  void OnBackPressed() override;

 protected:
  void OnStart() override;

 private:
  Ptr<VMTeamDayRaceResultContext> context_;
};

// One race of the day: open with its numeral, or won or lost.
class TeamEventRacePinApplier : public Component {
  REFLECTED;

 public:
  static constexpr const char* kNames[10] = {"I",  "II",  "III",  "IV", "V",
                                             "VI", "VII", "VIII", "IX", "X"};

  Ref<SceneObject> selectedRect, markRoundRect, markRectangleRect, winRect, loseRect, openRect;
  Ref<UiText> openNameLabel;

  void Apply(int32_t raceNum, bool selected, const Ptr<wire::ShortOpponentGame>& race);
  void SetMarks(bool round);
};

class VMTeamRaceResult : public VMAbstractTeamResultScreen {
  REFLECTED;

 public:
  static constexpr int kPins = 10;

  Inject<::TickersManager> tickersManager{this};
  Inject<::GameEventManager> gameEventManager{this};
  Ref<SceneObject> winLabelRect, loseLabelRect;
  Ref<TeamEventIconApplier> teamEventIconApplier;
  Ref<UiText> teamEventStageALabel, teamEventStageBLabel;
  Ref<SceneObject> stageBLockedRect, stageBUnlockedRect;
  Ref<SceneObject> racePinsRoot;  // its TeamEventRacePinApplier children, in order
  Ref<UiText> teamEventStatusLabel, earnedTeamPointsLabel;
  Ref<UiButton> buttonNext;

  // Races the next rival of the day.
  void Next() override;
  void Home();
  void OnBackPressed() override;

  const std::vector<Ref<TeamEventRacePinApplier>>& Pins() const { return pins_; }
  bool StageBLocked() const { return stageBLocked_; }

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void EventPrepared();
  void ProcessRace();
  void OnAlertClosed();
  void AlertThenHome(const std::string& key);

  std::vector<Ref<TeamEventRacePinApplier>> pins_;
  bool stageBLocked_ = false;
  bool homeAfterAlert_ = false;
};
