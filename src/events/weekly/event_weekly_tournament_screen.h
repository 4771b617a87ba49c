#pragma once
// The weekly short-term tournament's briefing, opened from its lobby tile. With a car that may
// race it, the standing: the next rival's car and time (or the player's own best to beat), the
// player's best time with its gap to that rival, and his place. With one that may not, what the
// event asks of the car (brand, model, class and rating), each line coloured by whether the
// current car passes it, with the way to a fitting owned car or to the dealer. Above both, the
// distance, the rain mark for a wet track and the countdown to the event's turn, which reloads
// the events and closes the screen. Once the week is over neither: the player's final place and
// the time until the next week, with the standings still one press away.
//
//   uiManager->Open<EventWeeklyTournamentScreen>();   // its template names the event type
//
// A visit to the car select from here reloads the events and draws the briefing again on the
// way back. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "career/briefings/event_briefing_base.h"
#include "engine/ui/ui_color.h"

class CarAssetManager;
class DistanceIconsSettings;
class EventTimer;
class GameShortTermEventModel;
class UiPicture;
class WeeklyEventBriefingFinishedSubview;

// One requirement line: a header coloured by whether the car passes, and its value.
class RequirementCarParameter : public Component {
  REFLECTED;

 public:
  UiColor _validColor{0x00FF00FF}, _invalidColor{0xFF0000FF};
  Ref<UiText> _header;
  // The sign beside the caption, so that a passed or failed line reads without its colour: a
  // tick or a cross, in the caption's colour; optional.
  Ref<UiPicture> _mark;
  std::string _validMark = "check-circle", _invalidMark = "close-circle";
  Ref<UiText> _value;             // brand, model or rating text; optional for the class line
  Ref<SceneObject> _classParent;  // where the class badges go; optional
  std::string _classIconTemplate = "ui/kit/class_badge";

  void InitBrand(const std::string& text, bool valid) { SetValue(text, valid); }
  void InitModel(const std::string& text, bool valid) { SetValue(text, valid); }
  void InitCPR(const std::string& text, bool valid) { SetValue(text, valid); }
  void ClearClasses();
  void CreateClass(const wire::CarClassTier& classTier);
  void UpdateValidState(bool valid);

 private:
  void SetValue(const std::string& text, bool valid);
  std::vector<Ref<SceneObject>> _restrictedClasses;
};

// The standing, when the current car may race.
class AvailableWeeklyTournament : public Component {
  REFLECTED;

 public:
  static constexpr const char* LabelWEBeatYourBest = "labelWEBeatYourBest";
  static constexpr const char* LabelWENextRiv = "labelWENextRiv";
  static constexpr const char* LabelNoRecords = "labelNoRecords";
  // The gap to the rival: red when the player is slower, green when faster.
  static constexpr const char* RedColor = "#FF0000";
  static constexpr const char* GreenColor = "#00FF00";

  Inject<Settings> _settings{this};
  Inject<CarAssetManager> _carAssetManager{this};
  Ref<SceneObject> _availablePanel;
  Ref<UiPicture> _opponentCarTexture;
  Ref<UiText> _opponentTimeTitleLabel, _opponentTimeLabel, _yourBestTimeLabel, _yourRankLabel;

  void Init(const Ptr<GameShortTermEventModel>& model);
  void Enable();

  // "38.512 s <#FF0000>+0.412 s</color>": the best time and its gap to the rival (none when
  // the rival has no time or the gap is nil); `noTime` when there is no best time.
  static std::string GetBestTime(float best, float rival, const std::string& noTime,
                                 const std::string& slower, const std::string& faster,
                                 const std::string& close);
  // How much slower than the rival the best time is (below 0 when faster); 0 when the rival
  // has no time.
  static float GetDiffTime(float best, float rival) { return rival > 0 ? best - rival : 0; }

 private:
  Ptr<GameShortTermEventModel> _eventModel;
};

// What the event asks of the car, when the current car may not race it.
class UnavailableWeeklyTournament : public Component {
  REFLECTED;

 public:
  Ref<RequirementCarParameter> _brandParameter, _modelParameter, _classParameter, _cprParameter;
  Ref<SceneObject> _unavailablePanel;
  Ref<UiButton> _carDealerButton, _changeCarButton;
  Event<> GarageOpening;

  void Init(const Ptr<GameShortTermEventModel>& model);
  void Disable();
  void OpenCarDealer();
  void OpenGarage() { GarageOpening.Fire(); }

 private:
  void SetUpButtons();
  Ptr<GameShortTermEventModel> _eventModel;
};

class EventWeeklyTournamentScreen : public EventBriefingBaseV2 {
  REFLECTED;

 public:
  std::string _distanceIconsSettings = "GameplaySettings/DistanceIconsSettings";
  Ref<UnavailableWeeklyTournament> _unavailableState;
  Ref<AvailableWeeklyTournament> _availableState;
  Ref<WeeklyEventBriefingFinishedSubview> _finishedState;  // the ended week's place and wait
  Ref<SceneObject> _finishedTitle;                         // "Finished", in the countdown's place
  Ref<EventTimer> _eventTimer;
  Ref<UiPicture> _distanceIcon;
  Ref<UiText> _distanceText;  // optional
  Ref<SceneObject> _rainIcon;
  Ref<UiButton> _leaderboardButton, _closeButton;

  EventWeeklyTournamentScreen();
  const TypeInfo& ModelType() const override;
  void InitBriefing() override;
  void StartRace();
  void OpenLeaderboard();
  void OpenGarage();
  void OnTimerEnded();

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnHide() override;
  void OnClose() override;

 private:
  void InitEventTimer();
  void LinkKeysPastHiddenRace();
  void UnlinkBackButton();
  Ref<SceneObject> _backLinkedTo;
  bool _garageOpened = false;
  std::optional<int64_t> _briefedCarId;  // the current car the briefing was last drawn for
  Ptr<DistanceIconsSettings> icons_;
};
