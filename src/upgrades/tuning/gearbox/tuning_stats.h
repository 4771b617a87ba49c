// The test-drive and stats pages of the gearbox tuning screen. Test drive shows the car's best
// time on each drag distance for the chosen surface and starts a test race on the distance
// picked; stats lists the recent runs of one distance and surface with their times, the best
// of each column in bold, and gives a run's gearbox back to the editor. The surface and the
// distance live in the tuning service, so both pages and the next race share them.
// Made when the page opens, destroyed when it closes. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/Distance.h"
#include "wire/wire_fwd.h"

class Settings;
class TuningManager;
class UiButton;
class UiFormatManager;
class UiText;
class UiToggle;

class TuningTestdrive : public Component {
  REFLECTED;

 public:
  Inject<TuningManager> tuningManager{this};
  Inject<::Settings> settings{this};
  Inject<UiFormatManager> formatManager{this};

  Ref<UiText> bestResult18, bestResult14, bestResult12, bestResult1;
  Ref<UiToggle> rainToggle;
  // The distance buttons, left to right: 1/8, 1/4, 1/2 mile and 1 mile.
  Ref<UiButton> eighthMileButton, quarterMileButton, halfMileButton, mileButton;

  void OnEighthMile();
  void OnQuarterMile();
  void OnHalfMile();
  void OnMile();
  void UpdateRecords();
  void Start() override;

 private:
  void SelectDistance(wire::Distance distance);
  void OnRain(bool on);
};

class TuningStatEntry : public Component {
  REFLECTED;

 public:
  Inject<TuningManager> tuningManager{this};

  Ref<UiText> index, carAccel60, carAccel100, topSpeed, quarterDist, halfDist, totalTime,
      actionText;
  Ref<UiToggle> toggle;
  Ref<UiButton> loadBtn;
  Ptr<wire::TuningTestRaceData> RaceData;
  Event<> LoadEntry;

  void Init(const Ptr<wire::TuningTestRaceData>& run, int n, wire::Distance raceDistance);
  void OnLoad();

  // The column bests of the whole table: reset before a fill, shown in bold after it.
  static void ResetFormatLeaderboard();
  static void ApplyCurrentLeaderbord(bool bold);

 private:
};

class TuningStats : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<TuningManager> tuningManager{this};

  std::vector<std::string> distanceToggles;  // paths below this object: 1/8, 1/4, 1/2, 1 mile
  std::vector<Ref<UiToggle>> distances;      // found from the paths when it starts
  Ref<UiText> quarterDistance, halfDistance;
  Ref<SceneObject> entryPrefab;  // hidden; rows are copies beside it
  Ref<UiToggle> rainToggle;
  Ref<SceneObject> noRuns;  // may be null; shown while the table has no row

  Event<Ptr<wire::GearboxTuning>> LoadRaceData;

  const std::vector<Ref<TuningStatEntry>>& Rows() const { return spawned_; }
  void DistanceSelected(bool on, wire::Distance distance);
  void Start() override;

  // The half and quarter columns of a race distance.
  static std::pair<wire::Distance, wire::Distance> SplitsOf(wire::Distance raceDistance);

 private:
  void UpdateHeader(wire::Distance distance);
  void FillTable();

  std::vector<Ref<TuningStatEntry>> spawned_;
  wire::Distance currentDistance_ = wire::Distance::DISTANCE_1000FT;
};
