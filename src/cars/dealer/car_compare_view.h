#pragma once

// The dealer's race-time comparison: a star chart with one diagonal axis per distance (eighth
// mile upper right, mile upper left, half mile lower left, quarter mile lower right), each axis
// running from the slowest time of the listed cars (25) to the fastest upgraded one (95). The
// selected car is one closed shape; with compare on, the next selected car is a second shape
// over it. A second toggle draws both with fully upgraded times.
//
//   compareView->OnListUpdate(filteredCars->InStockCars);
//   compareView->OnCarSelected(entry);

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "cars/dealer/cars_filter.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class SceneObject;
class UiLine;
class UiText;
class UiToggle;

// Reference times of one car, milliseconds.
struct MileTime {
  int32_t TimeMile = 0, Time1_2Mile = 0, Time1_4Mile = 0, Time1_8Mile = 0;
};

class CarsStatsDiagram : public Component {
  REFLECTED;

 public:
  static constexpr int Mile1_8Index = 0, MileIndex = 1, Mile1_2Index = 2, Mile1_4Index = 3,
                       Mile1_8Index2 = 4;

  // Set from the template: the paths below this object of one closed line per graph; its
  // points are in chart units (-100..100 both ways, y up), drawn across the line's rectangle.
  std::vector<std::string> lineList;
  float AnimationSpeed = 2;

  float slowestTimeMile = 0, slowestTime1_2Mile = 0, slowestTime1_4Mile = 0, slowestTime1_8Mile = 0;
  float fastestTimeMile = 0, fastestTime1_2Mile = 0, fastestTime1_4Mile = 0, fastestTime1_8Mile = 0;
  bool isMaxRaceTimeCalculated = false;
  bool UseUpgradedTimes = false;

  // Moves a graph's shape to the car's times; a graph index outside the lines throws
  // std::out_of_range ("unsupported car stats index N"). Null times clear and hide the line.
  void SetRaceTimes(int graphIndex, const Ptr<wire::RaceTimes>& raceTimes);
  // The axis ends, from milliseconds.
  void SetRaceTimes(const MileTime& slowest, const MileTime& fastest);
  void SetGraphEnable(int graphIndex, bool enable);
  // The value of a time in seconds on an axis: 25 at the slowest end, 95 at the fastest.
  static float Coordinate(float seconds, float slowest, float fastest);
  // The chart points a line holds now.
  const std::vector<glm::vec2>& Points(int graphIndex) const;

  void Update() override;

 private:
  struct Line {
    std::vector<glm::vec2> points, targets;
  };
  UiLine* At(int graphIndex) const;
  void Redraw(int graphIndex);
  std::vector<Line> lines_;
  mutable std::vector<Ref<UiLine>> found_;
  float stepTimer_ = 0;
};

class CarCompareView : public Component {
  REFLECTED;

 public:
  // Set from the template; the toggles and legends may be left out.
  Ref<CarsStatsDiagram> carsStatsDiagram;
  Ref<UiText> currentCarModel, comparingCarModel;
  Ref<SceneObject> currentCarLegend, comparingCarLegend;
  Ref<UiToggle> compareCars, use1000gearUpgrade;
  int currentCarGraphIndex = 0, comparingCarGraphIndex = 1;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnListUpdate(const std::vector<Ptr<FilteredCar>>& cars);
  void OnCarSelected(const Ptr<Cars::CustomBuildOrStock>& entry);
  const Ptr<Cars::CustomBuildOrStock>& CurrentCar() const { return currentCar_; }

 private:
  void OnCompareToggled(bool on);
  void OnUpgradedToggled(bool on);
  void SetCurrentCar(const Ptr<Cars::CustomBuildOrStock>& entry);
  void SetComparingCar(const Ptr<Cars::CustomBuildOrStock>& entry);
  void Redraw();
  void UpdateLegends();
  Ptr<Cars::CustomBuildOrStock> currentCar_, comparingCar_;
};
