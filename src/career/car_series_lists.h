// The two lists of the car-series screen, added to its skeleton's list objects when the
// content loads. The stage list orders the series of the current set under section markers
// and opens a series' race list when its tile is tapped; the race list holds one series'
// races, a separator after every fifth, and the footer of the classes and cars it admits.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "career/car_series_screen.h"

class CarSeriesRaceList : public Component {
  REFLECTED;

 public:
  Inject<CarSeriesManager> carSeriesManager{this};
  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};

  void Init(CarSeriesScreenSkeleton* skeleton, ScreenController* screen);
  // Rebuilds the list with the races of series `stageIndex`; the controls name the race that
  // is due next and, after a won race, the race just won.
  Ptr<CareerScreenSkeleton::AnimationControls> FillRaces(int32_t stageIndex);
  // The tile of the series' due race, or null.
  CarSeriesRaceTile* GetAvailableRaceTile() const;
  const std::vector<Ref<CarSeriesRaceTile>>& Races() const { return races_; }
  const Ptr<wire::CarSeries>& CurrentStage() const { return currentStage_; }

 private:
  Ref<CarSeriesScreenSkeleton> skeleton_;
  Ref<ScreenController> screen_;
  std::vector<Ref<CarSeriesRaceTile>> races_;
  Ptr<wire::CarSeries> currentStage_;
};

class CarSeriesStageList : public Component {
  REFLECTED;

 public:
  // The series of the car-series tutorial.
  static constexpr int32_t TokyoStreetsSerieId = 1;

  Inject<::Settings> settings{this};
  Inject<CarSeriesManager> carSeriesManager{this};
  Inject<UIManager> uiManager{this};

  // Orders the series and builds their markers and tiles.
  void Init(CarSeriesScreenSkeleton* skeleton, CarSeriesRaceList* raceList,
            ScreenController* screen);
  // Opens at the race list of the series last raced; null when that series is not listed.
  Ptr<CareerScreenSkeleton::AnimationControls> StartFromRaceList();
  // Opens the race list of the series with that id, as a tap on its tile does.
  void OpenCarSeriesStage(const Ptr<wire::CarSeries>& series);
  CarSeriesStageTile* GetTokyoStreetsSerie() const;
  // Glides the list until the rectangle sits at its start.
  void SnapToStage(UiRect* rect);

  const std::vector<Ref<CarSeriesStageTile>>& StageTiles() const { return stageTiles_; }

  // Display order of a set: stage indexes, and the marker before a position.
  static void OrderStages(CarSeriesManager& manager, std::vector<int32_t>& order,
                          std::map<size_t, CarSeriesSpecialMarker::MarkerType>& markers);

 private:
  void OnTileTapped(CarSeriesStageTile* tile);
  SceneObject* HeaderParent() const;

  Ref<CarSeriesScreenSkeleton> skeleton_;
  Ref<CarSeriesRaceList> raceList_;
  Ref<ScreenController> screen_;
  std::vector<Ref<CarSeriesStageTile>> stageTiles_;
  std::vector<int32_t> stageOrder_;
  std::map<size_t, CarSeriesSpecialMarker::MarkerType> stageIndexToMarker_;
};
