// Dates, Unix time and durations as the screens show them: every countdown of the game goes
// through here. Label forms use the texts "labelTimerDays", "labelTimerHours",
// "labelTimerMin" and "labelTimerSec" (each holds "{0}" and its unit); colon forms are plain
// numbers ("1:1:1"). Pass the server's time from Settings (CurrentServerTime...). Main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/settings/player_pref_variables.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

namespace DateUtils {

using Date = PlayerPrefVariables::Date;      // UTC
using Duration = std::chrono::microseconds;  // may be negative

inline constexpr int32_t SEC_TO_MILLISEC = 1000;

enum class TimeFormat : int32_t {
  DHMS = 1,
  DHM = 2,
  HMS = 3,
  HM = 4,
  TwoNumbersOnly = 5,
  TwoNumbersNoSecondsIfMinuts = 6,
};

Date UnixEpoch();
Date FromUnixTimestamp(int32_t seconds);
Date FromUnixTimestampMilliseconds(int64_t milliseconds);
// Whole seconds (milliseconds) since the epoch, truncated toward zero.
int32_t ToUnixTimestamp(Date date);
int32_t ToUnixTimestamp(const std::optional<Date>& date);  // 0 for no date
int64_t ToUnixTimestampMilliseconds(Date date);

// `sepateByCommon` true: colon-separated numbers; false: localized unit labels.
std::string FormatTime(int32_t seconds, TimeFormat timeFormat, bool sepateByCommon);
std::string FormatTime(Duration duration, TimeFormat timeFormat, bool sepateByCommon);

// "HH:mm" when the timestamp falls on today (local or UTC), else "dd.MM.yyyy".
std::string FormatSmartFullDate(int32_t timestamp, bool utc);

// Never negative.
int32_t GetSecondsLeft(int32_t timestamp, int32_t currentServerTime);
std::string GetTimeLeft(int32_t timestamp, int32_t currentServerTime, TimeFormat timeFormat);

// The time left until `time` in label form. Once it has come, `alternateResultIfTimeHasCome`
// (when not empty) replaces the text and `onTimeHasCome` fires on every call (not for the
// empty date). A colour code of six hex digits wraps the text in "[RRGGBB]...[-]".
std::string LocalizedTimeLeft(Date time, Date currentServerTime, TimeFormat format,
                              const std::string& colorCode = {},
                              const std::string& alternateResultIfTimeHasCome = {},
                              const Callback<>& onTimeHasCome = {});
std::string LocalizedTimeLeft(Date time, Date currentServerTime, const std::string& colorCode = {},
                              const std::string& alternateResultIfTimeHasCome = {},
                              const Callback<>& onTimeHasCome = {});

}  // namespace DateUtils

REFLECT_ENUM(DateUtils::TimeFormat, DHMS, DHM, HMS, HM, TwoNumbersOnly,
             TwoNumbersNoSecondsIfMinuts);
