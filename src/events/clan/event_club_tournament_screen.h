// The club tournament's briefing, opened from its lobby tile. While the current car may race
// it: the next rival's car and brand, what the race pays, the race number among the
// tournament's races and the distance. While it may not: the unavailable panel with the time
// to the next activation, which reloads the events and closes the screen. The standings
// button opens the clubs' standings; the refresh button hands over to the crew promoter's
// events tab with the club tournament chosen.
//
//   uiManager->Open<EventClubTournamentScreen>();   // its template names the event type
//
// Main thread only.
#pragma once

#include <string>

#include "career/briefings/event_briefing_base.h"

class DistanceIconsSettings;
class EventStages;
class EventTimer;
class NewRewardsView;
class OpponentView;
class Planimator;
class RaceAwardsModel;
class UiButton;
class UiPicture;
class UiText;
class UILocalizeExtended;

class EventClubTournamentScreen : public EventBriefingBaseV2 {
  REFLECTED;

 public:
  std::string _distanceIconsSettings = "GameplaySettings/DistanceIconsSettings";
  Ref<NewRewardsView> _rewardsView;
  Ref<EventStages> _eventStages;
  Ref<EventTimer> _eventTimer;
  Ref<OpponentView> _opponent;
  Ref<Planimator> _planimator;
  std::string _availableState = "available", _unavailableState = "unavailable";
  Ref<UiButton> _closeButton, _raceButton, _openStandingButton, _refreshButton;
  Ref<UiPicture> _distanceIcon;
  Ref<UiText> _distanceText;  // optional
  // The word beside the club points: its key is the plural, with "One" after it the singular.
  Ref<UILocalizeExtended> _pointsCaption;  // optional

  EventClubTournamentScreen();
  void InitBriefing() override;
  void StartRace();
  void OpenClanRaceStandings();
  void RefreshClanEvent();
  void OnTimerEnded();

 protected:
  void OnClose() override;

 private:
  void InitAvailableState();
  void InitPointsCaption(const RaceAwardsModel* awards);
  void InitUnavailableState();
  Ptr<DistanceIconsSettings> icons_;
  std::string pointsCaptionKey_;  // the template's plural key
};
