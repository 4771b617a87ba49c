// The marks and colours every price and score is written with, so that one character
// always means one icon. Canvas labels use the named sprites (the _SDF forms).
#pragma once

#include <string>

#include "engine/ui/ui_color.h"

namespace UiFormat {

inline constexpr const char* CASH_ICON = "~";
inline constexpr const char* CASH_ICON_SDF = "<sprite name=\"cash\">";
inline constexpr const char* GOLD_ICON = "\u2116";
inline constexpr const char* GOLD_ICON_SDF = "<sprite name=\"gold\">";
inline constexpr const char* CPR_ICON = "^";
inline constexpr const char* CPR_ICON_SDF = "<sprite name=\"gear\">";
inline constexpr const char* CPR_ICON_COLORED = "<color=#F65C01FF>^</color>";
inline constexpr const char* TIMER_ICON = "\u00B3";
inline constexpr const char* TIMER_ICON_SDF = "<sprite name=\"timer\">";
inline constexpr const char* GOLD_COLOR_SDF_TEMPLATE = "<color=#{0}>{1}</color>";
inline constexpr const char* JOKER_ICON_SDF = "<sprite name=\"joker\">";
inline constexpr const char* CAR_CLASS_S_ICON_SDF = "<sprite name=\"car_class_s\">";
inline constexpr const char* CAR_CLASS_S1_ICON_SDF = "<sprite name=\"car_class_s1\">";
inline constexpr const char* PRICE_FORMAT = "{0:n0}";
inline constexpr const char* ARROW_UP = "{";
inline constexpr const char* ARROW_DOWN = "}";
inline constexpr const char* SEASON_POINT_ICON = "\u00AA";
inline constexpr const char* DRIFT_POINT_ICON = "\u00AC";

inline constexpr UiColor CPR_COLOR{0xFF9400FF};
inline constexpr UiColor GOLD_COLOR{0xFABF01FF};
inline constexpr UiColor CASH_COLOR{0xFFFFFFFF};
inline constexpr UiColor BP_ABSOLUTE_COLOR{0xFFFFFFFF};
inline constexpr UiColor BP_RELATIVE_COLOR{0x00FFBFFF};

// A race time the server sends in thousandths of a second: "12.345".
std::string FormatRaceTime(int serverTime);

}  // namespace UiFormat
