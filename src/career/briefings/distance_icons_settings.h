// The icon of each race distance, as the event screens show the distance of a race and the
// rating ladder its toggle row; a settings asset ("GameplaySettings/DistanceIconsSettings").
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/Distance.h"

class DistanceIconsSettings : public Object {
  REFLECTED;

 public:
  struct Range {
    wire::Distance Distance{};
    std::string Icon;  // a picture name
    static bool ParseData(const DataNode& node, Range& out, ParseContext& ctx);
  };
  std::vector<Range> ranges;  // in data `Ranges`, in the order the toggle row shows them

  const std::vector<Range>& Ranges() const { return ranges; }
  // The first entry of that distance, or null.
  const Range* GetDistance(wire::Distance distance) const;
  // The icon of that distance; empty when the table has none.
  std::string IconOf(wire::Distance distance) const;
  static Ptr<DistanceIconsSettings> Load();
};
