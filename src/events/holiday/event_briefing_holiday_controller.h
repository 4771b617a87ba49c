#pragma once
// The holiday race event's briefing: the race's distance and the race button; after a race the
// event rests for a while, and until then the distance gives way to a countdown and the race
// button is disabled. The countdown is refreshed once a second while the screen is shown.
//
//   uiManager->Open<EventBriefingHolidayController>();   // from the holiday's tile
//
// Main thread only.

#include <cstdint>

#include "career/briefings/event_briefing_base.h"

class EventBriefingHolidayController : public EventBriefingBase {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> distanceSprite;  // the distance's name
  Ref<UiText> timerLabel;
  Ref<SceneObject> distanceGO, timerGO;

  wire::EventType EventType() const override { return wire::EventType::HOLIDAY; }
  void InitBriefing() override;
  // Racing is open once the model has no cooldown, or its cooldown has passed.
  void UpdateRaceAvailableStatus();
  void IsRaceEnabled(bool enabled);
  void Update() override;
};
