/*
 * Compares a stored end time with the server clock whenever the server second changes, writes the
 * remaining time, and raises the end event when the clock reaches it.
 */
#include "ui/widgets/timer_by_server.h"

#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/text/date_utils.h"

REFLECT(TimerByServer, Component, FIELD(timerLabel), METHOD(StartTimer), METHOD(StopTimer));

void TimerByServer::StartTimer(int32_t endTime) {
  timerEnded_ = false;
  lastTimerUpdate_ = 0;
  endTime_ = endTime;
}

void TimerByServer::Update() {
  if (timerEnded_) return;
  auto second = static_cast<int32_t>((settings->CurrentServerTime() / 1000) % 60);
  if (second == lastTimerUpdate_) return;
  lastTimerUpdate_ = second;
  auto now = static_cast<int32_t>(settings->CurrentServerTimestamp());
  if (timerLabel)
    timerLabel->SetText(DateUtils::GetTimeLeft(endTime_, now, DateUtils::TimeFormat::DHMS));
  if (now >= endTime_) {
    // Set before the event, so a handler can call StartTimer and its new countdown survives.
    timerEnded_ = true;
    TimerEnded.Fire();
  }
}
