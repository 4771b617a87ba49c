/*
 * Converts between dates and Unix time and writes durations and dates as text for the screens. The
 * countdown functions work out the time left and pass it to FormatTime, which leaves the
 * two-number formats to a helper and builds the others from the parts that Split returns. Words
 * for the units come from localization, except where plain numbers joined by colons are asked for.
 * The one clock read here is the device clock, for deciding what counts as today; countdowns take
 * the server's time from the caller.
 */
#include "ui/text/date_utils.h"

#include <ctime>

#include "core/time/device_clock.h"
#include "engine/runtime/format.h"
#include "ui/text/localization_extensions.h"

namespace DateUtils {
namespace {

using std::chrono::duration_cast;

struct Parts {
  // The remainders within the next larger unit, so hours stay below 24; totalHours is the whole
  // duration in hours, for formats without days.
  int64_t days, hours, minutes, seconds;  // each truncated toward zero
  int64_t totalHours;
};

Parts Split(Duration d) {
  const int64_t total = duration_cast<std::chrono::seconds>(d).count();
  // For 93784 seconds this gives 1 day, 2 hours, 3 minutes, 4 seconds and 26 total hours. A
  // negative duration gives parts that are zero or negative: -90 seconds is -1 minute and -30
  // seconds.
  return {total / 86400, total / 3600 % 24, total / 60 % 60, total % 60, total / 3600};
}

std::string Label(const char* key, int64_t value) {
  return Localize(key, value);
}

std::string FormatTimeTwoNumbersOnly(Duration d, bool dontShowSecondsIfHaveMinuts) {
  const Parts p = Split(d);
  // The second unit is shown here even when it is zero, and likewise for hours with minutes. Only
  // a zero seconds part is dropped: 120 seconds shows minutes alone.
  if (p.days >= 1) return Label("labelTimerDays", p.days) + " " + Label("labelTimerHours", p.hours);
  if (p.hours >= 1) {
    return Label("labelTimerHours", p.hours) + " " + Label("labelTimerMin", p.minutes);
  }
  // A countdown in its last second (or past its end) still reads as time: "0s", never an
  // empty label; whole minutes carry no trailing blank.
  if (p.minutes <= 0) return Label("labelTimerSec", p.seconds > 0 ? p.seconds : 0);
  std::string out = Label("labelTimerMin", p.minutes);
  if (dontShowSecondsIfHaveMinuts || p.seconds < 1) return out;
  return out + " " + Label("labelTimerSec", p.seconds);
}

// The calendar day of a time, in local time or UTC.
std::tm CalendarOf(std::time_t t, bool utc) {
  std::tm out{};
  // The _r functions fill the caller's own structure, so two results can be compared without one
  // overwriting the other.
  if (utc) {
    gmtime_r(&t, &out);
  } else {
    localtime_r(&t, &out);
  }
  return out;
}

}  // namespace

Date UnixEpoch() {
  return Date{};
}

Date FromUnixTimestamp(int32_t seconds) {
  return UnixEpoch() + std::chrono::seconds(seconds);
}

Date FromUnixTimestampMilliseconds(int64_t milliseconds) {
  return UnixEpoch() + std::chrono::milliseconds(milliseconds);
}

int32_t ToUnixTimestamp(Date date) {
  // Parts of a second are cut toward zero: 1999 ms gives 1. The date must fit 32 bits, so the
  // largest result is 2147483647.
  return static_cast<int32_t>(duration_cast<std::chrono::seconds>(date - UnixEpoch()).count());
}

int32_t ToUnixTimestamp(const std::optional<Date>& date) {
  // No date gives 0, the same as the epoch itself; a reader of the number cannot tell the two
  // apart.
  return date ? ToUnixTimestamp(*date) : 0;
}

int64_t ToUnixTimestampMilliseconds(Date date) {
  return duration_cast<std::chrono::milliseconds>(date - UnixEpoch()).count();
}

std::string FormatTime(int32_t seconds, TimeFormat timeFormat, bool sepateByCommon) {
  return FormatTime(std::chrono::seconds(seconds), timeFormat, sepateByCommon);
}

std::string FormatTime(Duration duration, TimeFormat timeFormat, bool sepateByCommon) {
  // The two-number formats return before the separator flag is looked at, so they always use
  // localized units.
  if (timeFormat == TimeFormat::TwoNumbersOnly) return FormatTimeTwoNumbersOnly(duration, false);
  if (timeFormat == TimeFormat::TwoNumbersNoSecondsIfMinuts)
    return FormatTimeTwoNumbersOnly(duration, true);
  bool showDays = true;
  bool hideSeconds = false;
  switch (timeFormat) {
    case TimeFormat::DHM:
      hideSeconds = true;
      break;
    case TimeFormat::HMS:
      showDays = false;
      break;
    case TimeFormat::HM:
      showDays = false;
      hideSeconds = true;
      break;
    // A format without a case of its own shows days, and seconds while the duration is under a
    // day.
    default:
      break;
  }
  const Parts p = Split(duration);
  std::string out;
  if (showDays && p.days > 0) {
    out += sepateByCommon ? std::to_string(p.days) + ":" : Label("labelTimerDays", p.days) + " ";
  }
  // Without a days part the hours must carry the whole duration: 93784 seconds with HMS and colons
  // reads "26:3", not "2:3".
  const int64_t hours = showDays ? p.hours : p.totalHours;
  if (sepateByCommon) {
    // Numbers are not padded: 3723 seconds with HMS reads "1:2:3".
    out += std::to_string(hours) + ":" + std::to_string(p.minutes);
  } else {
    out += Label("labelTimerHours", hours) + " " + Label("labelTimerMin", p.minutes);
  }
  // A day or more never shows seconds.
  if (p.days < 1 && !hideSeconds) {
    out +=
        sepateByCommon ? ":" + std::to_string(p.seconds) : " " + Label("labelTimerSec", p.seconds);
  }
  return out;
}

std::string FormatSmartFullDate(int32_t timestamp, bool utc) {
  // Both this date and today's must be taken with the same `utc` flag, or times near midnight
  // would fall on the wrong day.
  const std::tm date = CalendarOf(static_cast<std::time_t>(timestamp), utc);
  // Today is the game's today: the engine's clock, which runs virtually in headless runs.
  const std::tm now = CalendarOf(static_cast<std::time_t>(DeviceUtcMs() / 1000), utc);
  if (date.tm_mday == now.tm_mday && date.tm_mon == now.tm_mon && date.tm_year == now.tm_year) {
    return Format("{0:D2}:{1:D2}", date.tm_hour, date.tm_min);
  }
  // std::tm counts months from 0 and years from 1900: day 5, month 0, year 124 reads "05.01.2024".
  return Format("{0:D2}.{1:D2}.{2:D4}", date.tm_mday, date.tm_mon + 1, date.tm_year + 1900);
}

int32_t GetSecondsLeft(int32_t timestamp, int32_t currentServerTime) {
  // Widened to 64 bits so that the subtraction itself cannot overflow. A moment already past gives
  // 0: 100 against 160 is -60, returned as 0.
  const int64_t left = static_cast<int64_t>(timestamp) - currentServerTime;
  return left < 0 ? 0 : static_cast<int32_t>(left);
}

std::string GetTimeLeft(int32_t timestamp, int32_t currentServerTime, TimeFormat timeFormat) {
  return FormatTime(GetSecondsLeft(timestamp, currentServerTime), timeFormat, false);
}

std::string LocalizedTimeLeft(Date time, Date currentServerTime, TimeFormat format,
                              const std::string& colorCode,
                              const std::string& alternateResultIfTimeHasCome,
                              const Callback<>& onTimeHasCome) {
  const Duration diff = time - currentServerTime;
  std::string text = FormatTime(diff, format, false);
  // Judged in milliseconds, not by the text: with 400 ms left the time has not come yet, though
  // the seconds already read as zero.
  if (duration_cast<std::chrono::milliseconds>(diff).count() <= 0) {
    if (!alternateResultIfTimeHasCome.empty()) text = alternateResultIfTimeHasCome;
    // A date at or before the epoch does not fire the callback. For later dates it fires on every
    // call once the time has come, so a caller refreshing a label must expect repeats.
    if (ToUnixTimestamp(time) > 0) onTimeHasCome.Fire();
  }
  // The colour is wrapped around the final text, so the alternate text is coloured too; "[-]" ends
  // the colour.
  if (!colorCode.empty()) text = "[" + colorCode + "]" + text + "[-]";
  return text;
}

std::string LocalizedTimeLeft(Date time, Date currentServerTime, const std::string& colorCode,
                              const std::string& alternateResultIfTimeHasCome,
                              const Callback<>& onTimeHasCome) {
  return LocalizedTimeLeft(time, currentServerTime, TimeFormat::DHM, colorCode,
                           alternateResultIfTimeHasCome, onTimeHasCome);
}

}  // namespace DateUtils
