/*
 * Splits tutorial reporting between a front interface, which is told the tutorial type with each
 * call, and one object per type that knows which of its stages count. A per-type class derives
 * from TutorialTypeAnalytics, whose HandleStage looks the stage up in a shared kind of table and
 * runs the action found there. Stage numbers have meaning only within their own type: 1 is a tile
 * press for one class and an upgrade tile for another.
 */
#pragma once

// The onboarding steps of tutorials: a step when some types start (and continue), and one or
// two for particular stages the player completes. The funnel sends each step once per profile.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/runtime/object.h"
#include "wire/TutorialType.h"

class ITutorialAnalytics : public Object {
 public:
  virtual void SendStartEvent(wire::TutorialType type) = 0;
  // `stage` is the stage whose element was just pressed.
  virtual void SendProgressEvent(wire::TutorialType type, int32_t stage) = 0;
};

// One type's steps.
class ITutorialTypeAnalytics {
 public:
  // TutorialAnalytics owns the per-type objects through pointers to this base, so deleting them
  // needs a virtual destructor.
  virtual ~ITutorialTypeAnalytics() = default;
  virtual void SendStartEvent() = 0;
  virtual void HandleStage(int32_t stage) = 0;
};

// Per-type classes keep a table of stage → action.
class TutorialTypeAnalytics : public ITutorialTypeAnalytics {
 public:
  void HandleStage(int32_t stage) override {
    // Looks up with find because operator[] would insert an empty function for an unlisted stage,
    // and calling that throws std::bad_function_call.
    if (auto it = analyticActions.find(stage); it != analyticActions.end()) it->second();
  }

 protected:
  // Holds at most one action per stage; a derived class fills it, and until then HandleStage does
  // nothing.
  std::map<int32_t, std::function<void()>> analyticActions;
};

class RTBAnalytics : public TutorialTypeAnalytics {
 public:
  static constexpr int32_t StageForPressedByTile = 1;
  static constexpr int32_t StageForTryPressedByEvent = 2;
  static constexpr int32_t StageForBetButton = 3;
  static constexpr int32_t StageForStartButton = 4;
  RTBAnalytics();
  void SendStartEvent() override;
};

class RacePassAnalytics : public TutorialTypeAnalytics {
 public:
  static constexpr int32_t StageForTileClicked = 1;
  static constexpr int32_t StageForRewardClaimed = 2;
  static constexpr int32_t StageForTasksSectionPressed = 3;
  RacePassAnalytics();
  void SendStartEvent() override;
};

class RacerAnalytics : public TutorialTypeAnalytics {
 public:
  static constexpr int32_t StageForSelected = 2;
  static constexpr int32_t StageForChangingCar = 3;
  static constexpr int32_t StageForCarChanged = 4;
  static constexpr int32_t StageForFirstDialog = 5;
  static constexpr int32_t StageForSelectingRaceMode = 6;
  static constexpr int32_t StageForSecondDialog = 7;
  static constexpr int32_t StageForRaceStarted = 8;
  static constexpr int32_t StageForThirdDialog = 9;
  RacerAnalytics();
  void SendStartEvent() override;
};

class SwitchingCarAnalytics : public TutorialTypeAnalytics {
 public:
  static constexpr int32_t StageForCarInfoPressed = 2;
  static constexpr int32_t StageForCarChanged = 4;
  SwitchingCarAnalytics();
  // Starting this type reports nothing, but the override must exist because the base method is
  // pure virtual.
  void SendStartEvent() override {}
};

class UpgradeAnalytics : public TutorialTypeAnalytics {
 public:
  static constexpr int32_t StageForUpgradeTileClicked = 1;
  UpgradeAnalytics();
  void SendStartEvent() override;
};

class TutorialAnalytics : public ITutorialAnalytics {
 public:
  TutorialAnalytics();
  ~TutorialAnalytics() override;
  void SendStartEvent(wire::TutorialType type) override;
  void SendProgressEvent(wire::TutorialType type, int32_t stage) override;

 private:
  std::map<wire::TutorialType, std::unique_ptr<ITutorialTypeAnalytics>> tutorialTypeAnalytics_;
};
