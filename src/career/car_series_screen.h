// Car series: short race ladders the server offers in sets. The screen lists the series of the
// current set under section markers (special kinds, in progress, restricted, completed);
// tapping one parks a copy of its tile as the race list's header, with what finishing the
// series pays, and opens its races with a footer of the classes it admits. After a car-series
// race it opens at that series' race list and animates the result, as the career does: the
// skeleton is the career's. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "career/career_screen.h"
#include "engine/ui/ui_color.h"

class EventRestrictions;
class RunningLine;
class Timer;
class UIPlaySound;
class UiPlate;
class UiPicture;
class CarSeriesManager;
class RewardsManager;

enum class CarSeriesMarkerType : int32_t {
  SpecialSeries_1 = 1,
  SpecialSeries_2 = 2,
  SpecialSeries_3 = 3,
  SpecialSeries_4 = 4,
  SpecialSeries_5 = 5,
  CareerSeries = 6,
  NewCars = 7,
  TimeLimitedCarSeries = 8,
  InProgress = 9,
  Restricted = 10,
  Completed = 11,
};
REFLECT_ENUM(CarSeriesMarkerType, SpecialSeries_1, SpecialSeries_2, SpecialSeries_3,
             SpecialSeries_4, SpecialSeries_5, CareerSeries, NewCars, TimeLimitedCarSeries,
             InProgress, Restricted, Completed);

// A section title in the stage list.
class CarSeriesSpecialMarker : public Component {
  REFLECTED;

 public:
  // The kinds of section; the enumeration stands outside the class for its reflection.
  using MarkerType = CarSeriesMarkerType;

  Inject<CarSeriesManager> carSeriesManager{this};
  Ref<UiText> text;
  void Init(MarkerType type);
};

// One series of the current set.
class CarSeriesStageTile : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<CarSeriesManager> carSeriesManager{this};

  // The series' pictures: "SeriesTiles/" and the name of its icon's and its background's
  // resource; the template's own picture stays where there is no such picture.
  static constexpr const char* SeriesTilesFolder = "SeriesTiles/";
  Ref<UiPicture> foreground, background;

  Ref<UiButton> button;
  Ref<UiText> title, progressTxt, countTxt;
  // Shown while the player has not yet opened this series and it is not locked.
  Ref<SceneObject> notificationMarker;
  Ref<SceneObject> completedHolder, classesRoot, classTemplate;
  Inject<RewardsManager> rewardsManager{this};
  // Where the race-list header shows the series award; the text when it has nothing to show.
  Ref<SceneObject> rewardRoot;
  Ref<UiText> rewardText;
  // Optional: the countdown of a series open for a limited time, and a running strip of the
  // admitted brands' logos made from one logo template.
  Ref<Timer> timer;
  Ref<RunningLine> runningLineBrands;
  Ref<SceneObject> brandPrefab;

  Event<CarSeriesStageTile*> OnClicked;

  void Init(int32_t stageIndex);
  int32_t StageIndex() const { return stageIndex_; }
  bool Completed() const { return completed_; }
  bool Locked() const { return locked_; }
  const Ptr<wire::CarSeries>& Series() const { return series_; }
  CareerStageTileSkeleton* TileSkeleton() const;
  // A copy under `parent`, named after this tile with "-RaceHeader", that shows the award.
  CarSeriesStageTile* CloneAsRaceHeader(SceneObject* parent);

  // The shown progress: races won of races, as a whole percent within 0 and 100.
  static int32_t ProgressPercent(int32_t currentRace, int32_t raceCount);
  static std::string SeriesName(const Ptr<wire::CarSeries>& series, int32_t stageIndex);

  void OnTap();

 private:
  bool Seen() const;
  void RefreshNewMarker();
  void InitPicture();
  void InitBrandsLine(const EventRestrictions* restriction);
  // Replaces this tile's brand strip by a copy of `other`'s, running on from where it is.
  void TakeBrandsLine(const CarSeriesStageTile& other);
  // The player left the race list that `header` heads: this tile takes over its look.
  void OnBackFromRaces(CarSeriesStageTile* header);
  Ref<SceneObject> runningLineParentCache_;
  Ptr<wire::CarSeries> series_;
  int32_t stageIndex_ = 0;
  bool completed_ = false, locked_ = false;
};

// One race of a series.
class CarSeriesRaceTile : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<CarSeriesManager> carSeriesManager{this};

  // The colour of the due race's indicator by what a press does.
  struct RaceColorSettings {
    UiColor RaceCurrentCar{0xD4FF2AFF};  // the current car may race
    UiColor ChangeCar{0xFFC83DFF};       // another owned car may
    UiColor NoSuitableCar{0xFF4D5EFF};   // none may: the dealer
    static bool ParseData(const DataNode& node, RaceColorSettings& out, ParseContext& ctx);
  };

  static constexpr int MAX_NUMBER_OF_REWARDS = 4;
  Inject<RewardsManager> rewardsManager{this};

  Ref<UiButton> button;
  Ref<UiText> raceTitle, opponentNameTxt, raceStateName;
  Ref<SceneObject> rewardsParent;  // the race award's small reward views
  Ref<SceneObject> lockIcon, activeBackground;
  Ref<UiPicture> carImg;
  // The series' background picture behind the race; left as it is when there is none.
  Ref<UiPicture> background;
  Ref<UiPlate> stateIndicatorImg;
  Ref<UIPlaySound> audioClip;  // optional: played when the race loads at once
  RaceColorSettings stateColorSettings;

  void Init(const Ptr<wire::CarSeries>& series, int32_t stageIndex, int32_t raceIndex);
  CareerRaceTileSkeleton* TileSkeleton() const;
  bool IsDue() const { return due_; }
  void OnEnable() override;

  void OnTap();

 private:
  void RefreshState();
  void InitBackground();
  Ptr<wire::CarSeries> series_;
  Ptr<EventRestrictions> restrictions_;
  int32_t stageIndex_ = 0, raceIndex_ = 0;
  bool due_ = false;
};

// The footer: the classes a series admits, and a running strip of its admitted brands and
// models.
class CarSeriesFooter : public Component {
  REFLECTED;

 public:
  Inject<CarSeriesManager> carSeriesManager{this};
  Ref<ClassRestrictionFooter> classRestrictionFooter;
  Ref<RunningLine> carsLine;  // the strip of admitted brands and models
  // Entries copied into the strip: a brand's or atelier's logo (a picture), the brand's name
  // and a model's name (texts), the mark between two models and the gap after a brand.
  Ref<SceneObject> brandPrefab, brandNamePrefab, modelPrefab, separatorPrefab,
      spaceBetweenBrandsPrefab;
  UiColor ownedModelColor{0xFFB717FF};  // a model the player owns
  // The strip names at most this many models.
  static constexpr int32_t MAX_CAR_MODELS = 30;
  void Init(int32_t stageIndex);

 private:
  void ShowCarsLine(const EventRestrictions& restriction);
};

// The career's skeleton with the car series' differences: the won race plays "RaceComplete",
// only the underground tutorial may follow a race list, and a copy of the separator follows
// every fifth race tile.
class CarSeriesScreenSkeleton : public CareerScreenSkeleton {
  REFLECTED;

 protected:
  void StartTutorial() override;
  const char* RaceWonState() const override { return "RaceComplete"; }
};

class CarSeriesStageList;
class CarSeriesRaceList;

class CarSeriesScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<CarSeriesManager> carSeriesManager{this};
  Ref<CarSeriesScreenSkeleton> screenSkeleton;
  // Added to the skeleton's lists when the content loads.
  Ref<CarSeriesStageList> StageList;
  Ref<CarSeriesRaceList> RaceList;

  // The next show opens at the race list of the series last raced; the action becomes the
  // back action of the stage list (a null action clears it).
  void InitAfterRace(Callback<> overrideBackButton);
  // Opens the race list of the series with that id, as a tap on its tile does.
  void OpenCarSeriesStage(const Ptr<wire::CarSeries>& series);

  const std::vector<Ref<CarSeriesStageTile>>& StageTiles() const;
  const std::vector<Ref<CarSeriesRaceTile>>& RaceTiles() const;

  void OnBackPressed() override;

 protected:
  void OnAwake() override;
  void OnClose() override;
  void SampleStart() override;
  void AnimateShow(Callback<> done) override;
  void AnimateHide(Callback<> done) override;

 private:
  Ptr<CareerScreenSkeleton::AnimationControls> LoadContent();
  template <class T>
  T* ListOn(const Ref<UiScrollRect>& list);

  bool startFromRaceList_ = false;
};
