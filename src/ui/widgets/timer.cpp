/*
 * Turns the gap between a stored end moment and the server clock into label text. Init settles the
 * ended text up front, then either starts ticking or, for a moment already past, shows that text
 * at once. Update does the per-second work and ends the countdown. They share endTime, lastUpdate
 * and enableTick, so Init has to set these before a tick means anything.
 */
#include "ui/widgets/timer.h"

#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "ui/text/localization_extensions.h"

REFLECT(Timer, Component, FIELD(timeFormat), FIELD(showTimerIcon), FIELD(separateByComon),
        FIELD(hasEndedText), OPTIONAL(text));

namespace {
constexpr const char* kTimerIcon = "<sprite name=\"timer\">";
}

void Timer::Awake() {
  FindText();
}

void Timer::FindText() {
  if (!text) text = GameObject()->GetComponent<UiText>();
}

void Timer::Init(std::string prefix, int32_t endTimestamp, Callback<> timerEnd,
                 std::string timerEnded, std::string timerDisabled,
                 std::optional<DateUtils::TimeFormat> formatTime) {
  // Stored first, because the other Init puts it before both the disabled and the ended text.
  timerPrefix = std::move(prefix);
  Init(endTimestamp, std::move(timerEnd), std::move(timerEnded), std::move(timerDisabled),
       formatTime);
}

void Timer::Init(int32_t endTimestamp, Callback<> timerEnd, std::string timerEnded,
                 std::string timerDisabled, std::optional<DateUtils::TimeFormat> formatTime) {
  if (formatTime) timeFormat = *formatTime;
  FindText();
  if (endTimestamp < 1) {
    if (text) text->SetText(timerPrefix + LocalizationExtensions::Localize(timerDisabled, 0));
    return;
  }
  // The label keeps its size while the digits change.
  if (UiLayout* layout = GameObject()->GetComponent<UiLayout>();
      layout && layout->fit != LayoutFit::none)
    layout->SetEnabled(false);
  onTimerEnd = std::move(timerEnd);
  endTime = endTimestamp;
  if (hasEndedText) {
    std::string key = timerEnded;
    if (key.empty()) {
      // Only a format passed to this call can pick the seconds label; the timeFormat field is not
      // asked, so leaving the argument out gives labelTimerMin.
      const bool seconds = formatTime && (*formatTime == DateUtils::TimeFormat::DHMS ||
                                          *formatTime == DateUtils::TimeFormat::HMS);
      key = seconds ? "labelTimerSec" : "labelTimerMin";
    }
    timerEndedText = LocalizationExtensions::Localize(key, 0);
    if (!timerPrefix.empty()) timerEndedText = timerPrefix + timerEndedText;
  }
  // No second of a minute equals -1, so the first Update redraws whatever the clock reads.
  lastUpdate = -1;
  const int64_t left = TimeLeftInSeconds();
  // Zero seconds left still ticks: with endTime 100 the label shows zero at 100 and ends at 101.
  enableTick = left >= 0;
  if (left < 0) ShowEnded();
}

void Timer::Update() {
  if (!enableTick) return;
  const int32_t second = static_cast<int32_t>((settings->CurrentServerTime() / 1000) % 60);
  if (second == lastUpdate) return;
  lastUpdate = second;
  const int64_t left = TimeLeftInSeconds();
  if (left >= 0) {
    UpdateTimerText(left);
    return;
  }
  ShowEnded();
  // Cleared before the callbacks, so a handler can call Init and the new countdown is not switched
  // off here.
  enableTick = false;
  onTimerEnd.Fire();
  OnTimerEnded.Fire();
}

void Timer::ShowEnded() {
  if (hasEndedText) {
    if (text) text->SetText(timerEndedText);
  } else {
    UpdateTimerText(0);
  }
}

void Timer::StopAndClear() {
  enableTick = false;
  endTime = 0;
  onTimerEnd.Clear();
  timerEndedText.clear();
  if (text) text->SetText("");
}

int64_t Timer::TimeLeftInSeconds() const {
  // Widened before subtracting, so the difference can't overflow 32 bits.
  return static_cast<int64_t>(endTime) - settings->CurrentServerTimestamp();
}

std::string Timer::GetLeftTime() const {
  return GetLeftTime(TimeLeftInSeconds());
}

std::string Timer::GetLeftTime(int64_t seconds) const {
  return DateUtils::FormatTime(static_cast<int32_t>(seconds), timeFormat, separateByComon);
}

void Timer::UpdateTimerText(int64_t seconds) {
  if (!text) return;
  std::string s = GetLeftTime(seconds);
  text->SetText(showTimerIcon ? kTimerIcon + s : s);
}

void Timer::Show() {
  GameObject()->SetActive(true);
}
void Timer::Hide() {
  GameObject()->SetActive(false);
}
