/*
 * Switches the holiday briefing between its distance and a countdown by comparing the model's
 * cooldown with the server clock. InitBriefing fills in the distance and makes the first check,
 * and Update repeats the check while the screen is shown. UpdateRaceAvailableStatus decides, and
 * IsRaceEnabled applies the decision to the label, the two objects and the race button.
 */
#include "events/holiday/event_briefing_holiday_controller.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization_extensions.h"
#include "upgrades/crew/crew_manager.h"

REFLECT(EventBriefingHolidayController, EventBriefingBase, FIELD(distanceSprite), FIELD(timerLabel),
        FIELD(distanceGO), FIELD(timerGO));
template const TypeInfo& ScreenType<EventBriefingHolidayController>();

void EventBriefingHolidayController::InitBriefing() {
  if (EventModel && distanceSprite)
    distanceSprite->SetText(LocalizationExtensions::Localize(EventModel->Distance));
  UpdateRaceAvailableStatus();
}

void EventBriefingHolidayController::Update() {
  if (Shown() && EventModel) UpdateRaceAvailableStatus();
}

void EventBriefingHolidayController::UpdateRaceAvailableStatus() {
  if (!EventModel || !settings) return;
  const std::optional<int64_t>& cooldown = EventModel->RaceCooldownExpire;
  // The comparison is strict: with a cooldown of 100 the race is still closed at 100, when zero
  // seconds are left, and opens at 101.
  IsRaceEnabled(!cooldown || *cooldown < settings->CurrentServerTimestamp());
}

void EventBriefingHolidayController::IsRaceEnabled(bool enabled) {
  const std::optional<int64_t> cooldown =
      EventModel ? EventModel->RaceCooldownExpire : std::nullopt;
  // Opening the race skips this branch, so it is not held back by the once-a-second limit.
  if (!enabled && cooldown && settings) {
    const int64_t now = settings->CurrentServerTimestamp();
    // The label changes once a second; the rest of the call waits for that second too.
    if (now == LastTimerUpdate) return;
    LastTimerUpdate = now;
    if (timerLabel)
      timerLabel->SetText(DateUtils::FormatTime(static_cast<int32_t>(*cooldown - now),
                                                DateUtils::TimeFormat::DHMS, false));
  }
  distanceGO->SetActive(enabled);
  timerGO->SetActive(!enabled);
  SetRaceButtonEnabled(enabled);
}
