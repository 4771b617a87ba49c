// The blocks of the short-term and league leaderboard briefings, one of which shows at a time:
// the standing while the event may be raced (the next rival's car and time, the player's best
// time with its gap, his position), what the car lacks while it may not (the first failing
// requirement in detail, or every requirement with its mark), and, once the event is over, the
// final position with the time until the next event, at which the events reload and the top
// screen closes.
//
//   normal->Init(model);   restricted->Init(model->EventRestrictions);   finished->Init(model);
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class EventRestrictions;
class GameEventManager;
class GameEventModel;
class Settings;
class UIManager;
class UiButton;
class UiPicture;
class UiText;

class WeeklyEventBriefingNormalSubview : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<CarAssetManager> carAssetManager{this};
  Ref<UiPicture> opponentCarTexture;
  Ref<UiText> opponentTimeTitleLabel, opponentTimeLabel, yourBestTimeLabel, yourPositionLabel;

  // A model of neither leaderboard kind shows as one without a rival, times or place.
  void Init(const Ptr<GameEventModel>& model);
};

class WeeklyEventBriefingFinishedSubview : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::GameEventManager> gameEventManager{this};
  Inject<UIManager> uiManager{this};
  Ref<SceneObject> congratulationsTitle;  // optional
  Ref<UiText> positionLabel;
  Ref<SceneObject> timerIcon;  // optional
  Ref<UiText> timerLabel;

  void Init(const Ptr<GameEventModel>& model);
  int64_t NextEventTimestamp() const { return nextEventTimestamp_; }
  void Update() override;

  // The earliest start after `now` of the configuration's notifications of that type; 0 for none.
  static int64_t NextStart(const Settings& settings, wire::ServerNotificationType type,
                           int64_t now);

 private:
  void UpdateTimer();
  void OnTimeHasCome();
  int64_t nextEventTimestamp_ = 0;
  bool reloading_ = false;
};

class WeeklyEventBriefingRestrictionsSubview : public Component {
  REFLECTED;

 public:
  Inject<CarAssetManager> carAssetManager{this};
  Inject<::Settings> settings{this};
  Ref<UiButton> switchAllButton;
  // The detail block of each kind.
  Ref<SceneObject> brandObject, atelierObject, modelObject, classObject, cprObject, powerObject,
      weightObject;
  Ref<UiPicture> brandLogo, atelierLogo, modelPicture;
  Ref<UiText> brandLabel, atelierLabel, modelLabel, cprMinLabel, cprMaxLabel, powerLabel,
      weightLabel;
  Ref<SceneObject> classIcons;  // its first child is the icon template
  // The list of every kind, each with a passed and a failed mark.
  Ref<SceneObject> allList;
  Ref<SceneObject> brandPassed, brandFailed, atelierPassed, atelierFailed, modelPassed, modelFailed,
      classPassed, classFailed, cprPassed, cprFailed, powerPassed, powerFailed, weightPassed,
      weightFailed;
  Ref<UiText> allBrandLabel, allAtelierLabel, allModelLabel, allPowerLabel, allWeightLabel,
      allCprMinLabel, allCprMaxLabel;
  Ref<SceneObject> allClassAny, allClassIcons, allCprAny, allCprRange;

  // Null keeps the restrictions given before.
  void Init(const Ptr<EventRestrictions>& restrictions);
  void SwitchAllRestrictions();
  bool ShowAll() const { return showAll_; }

  // Shows one child per class (copies of the first child where there are too few), hides the
  // rest; the first child stays as the template.
  static void FillClassIcons(SceneObject* list,
                             const std::vector<Ptr<wire::CarClassTier>>& classes);

 private:
  void ShowDetail();
  void ShowAllRestrictions();
  Ptr<EventRestrictions> restrictions_;
  bool showAll_ = false;
};
