#pragma once
// The car introduction's older briefing: the new car's big picture and the event's name, then one
// of three states. Finished: "you finished" and the player's place, with the standings. Wrong
// car: how many race the event and which car it needs, with the way to an owned car of that
// model or to the dealer. Racing: the stage, the races left and the place. A countdown to the
// event's next change runs below; when it comes, the events reload and the screen closes. Its
// race button closes it and opens the car introduction's season screen.
//
//   uiManager->Open<EventCarIntroSeasonScreenV2>();
//
// Main thread only.

#include <cstdint>

#include "career/briefings/event_briefing_base.h"

class GameCarIntroEventModel;
class TickersManager;

class EventCarIntroSeasonScreenV2 : public EventBriefingWithCarRestrictionsBaseNew {
  REFLECTED;

 public:
  Inject<TickersManager> tickersManager{this};

  // Set from the template.
  Ref<UiPicture> carPicture, classIcon;
  Ref<UiText> titleText, infoText, stageText, raceText, allowedCarText, leaderboardPlaceText,
      timerText;
  Ref<SceneObject> leaderboardButton;
  Ref<SceneObject> allowedCarPanel;  // optional: shown with the allowed car's text

  int32_t rank = 0;
  int32_t participiantsCount = 0;

  wire::EventType EventType() const override { return wire::EventType::CAR_INTRODUCTION; }
  void InitBriefing() override;
  void CheckCurrentCarByRestrictions() override;
  void SetShopFilter() override;
  // Closes the briefing and opens the event's standings once it has closed.
  void ShowLeaderboard();
  void Update() override;

  // "--/--" without a place, else the place.
  static std::string PlaceText(int32_t rank);

 protected:
  void OnShow() override;

 private:
  GameCarIntroEventModel* Model() const;
  void SetEventCompletedState();
  void SetWrongCarState();
  void SetEventEnabledState();
  void SetLeaderboardPosition();
  void UpdateTimer();
  void OnTimeHasCome();

  bool timeHasCome_ = false;
};
