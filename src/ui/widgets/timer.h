// A countdown on a text label: counts down to a moment of the server clock (Unix seconds),
// rewrites the label once per server second, shows an ended text (or zero) when the moment
// has passed, then calls the caller's end callback and raises OnTimerEnded. A timestamp
// below 1 shows a disabled text instead.
//
//   timer->Init("labelEndsIn", offer->EndTime(), {this, &OfferScreen::OnOfferEnded},
//               "labelOfferEnded", "labelNoOffer", DateUtils::TimeFormat::HMS);
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/text/date_utils.h"

class Settings;
class UiText;

class Timer : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  DateUtils::TimeFormat timeFormat = DateUtils::TimeFormat::DHMS;
  bool showTimerIcon = false;    // "<sprite name="timer">" before the time
  bool separateByComon = false;  // "01:02:03" instead of numbers with unit labels
  bool hasEndedText = true;      // false: an ended timer shows a zero duration
  Ref<UiText> text;              // the label on the same object when not set

  Event<> OnTimerEnded;

  void Awake() override;
  void Update() override;

  void Init(std::string prefix, int32_t endTimestamp, Callback<> timerEnd, std::string timerEnded,
            std::string timerDisabled,
            std::optional<DateUtils::TimeFormat> formatTime = std::nullopt);
  void Init(int32_t endTimestamp, Callback<> timerEnd, std::string timerEnded,
            std::string timerDisabled,
            std::optional<DateUtils::TimeFormat> formatTime = std::nullopt);
  void StopAndClear();
  void Pause() { enableTick = false; }
  void UnPause() { enableTick = true; }
  // The time left now as the label shows it, without prefix and icon.
  std::string GetLeftTime() const;
  void Show();
  void Hide();

  bool Ticking() const { return enableTick; }
  int32_t EndTime() const { return endTime; }
  const std::string& TimerEndedText() const { return timerEndedText; }

 private:
  int64_t TimeLeftInSeconds() const;
  std::string GetLeftTime(int64_t seconds) const;
  void UpdateTimerText(int64_t seconds);
  void ShowEnded();
  void FindText();

  Callback<> onTimerEnd;
  bool enableTick = false;
  int32_t endTime = 0;
  int32_t lastUpdate = 0;
  std::string timerEndedText;
  std::string timerPrefix;
};
