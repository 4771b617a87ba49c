// The event leaderboards' designed looks: the row colours of even and odd places, the range
// toggles' colours, the marker colours of particular places, the last places of the car
// introduction's award ranges, and the award pictures. A settings asset
// ("GameplaySettings/LeaderboardSettings").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "engine/ui/ui_color.h"

class LeaderboardSettings : public Object {
  REFLECTED;

 public:
  struct LeaderboardPlace {
    int32_t _place = 0;
    UiColor _color{0xFFFFFFFF};
    static bool ParseData(const DataNode& node, LeaderboardPlace& out, ParseContext& ctx);
  };

  UiColor _evenLineColor{0x1B2150FF}, _oddLineColor{0x161B44FF};
  UiColor _evenToggleColor{0x262D66FF}, _oddToggleColor{0x1D2352FF};
  std::vector<LeaderboardPlace> _places;
  std::vector<int32_t> _maxPlaces;  // ascending, distinct
  std::string _wildBlueIcon, _wildYellowIcon, _wildBlackIcon;
  std::string _blueprintBlueIcon, _blueprintYellowIcon, _blueprintBlackIcon;
  std::string _couponIcon;

  UiColor GetLineColor(int32_t place) const {
    return place % 2 == 0 ? _evenLineColor : _oddLineColor;
  }
  // The first listed place's colour; transparent for a place not listed.
  UiColor GetPlaceColor(int32_t place) const;
  UiColor GetRewardToggleColor(int32_t index) const {
    return GetEvenOddColor(index, _evenToggleColor, _oddToggleColor);
  }
  static UiColor GetEvenOddColor(int32_t index, UiColor even, UiColor odd) {
    return index % 2 == 0 ? even : odd;
  }

  const std::vector<int32_t>& MaxPlaces() const { return _maxPlaces; }
  const std::string& WildBlueIcon() const { return _wildBlueIcon; }
  const std::string& WildYellowIcon() const { return _wildYellowIcon; }
  const std::string& WildBlackIcon() const { return _wildBlackIcon; }
  const std::string& BlueprintBlueIcon() const { return _blueprintBlueIcon; }
  const std::string& BlueprintYellowIcon() const { return _blueprintYellowIcon; }
  const std::string& BlueprintBlackIcon() const { return _blueprintBlackIcon; }
  const std::string& CouponIcon() const { return _couponIcon; }

  // The asset; a default-coloured one when it is missing, so that a row never lacks colours.
  static Ptr<LeaderboardSettings> Load();
};
