// The marks and colours every price and score is written with, so that one character
// always means one icon. Canvas labels use the named sprites (the _SDF forms).
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"
#include "wire/wire_fwd.h"

class Settings;
class SpriteManager;
class UiPicture;
class UiText;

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

// Fills a consumable's icon and count for a price, and writes race times. A service.
class UiFormatManager : public Object {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<::SpriteManager> spriteManager{this};

  // Shows `icon` and `count` only when the price holds a consumable (a count of 1 or more):
  // the picture of the map's first entry and "x<count>". Either widget may be null.
  void FormatConsumables(UiPicture* icon, UiText* count, const Ptr<wire::Price>& price);
  std::string FormatRaceTime(int serverTime) const { return UiFormat::FormatRaceTime(serverTime); }
};
