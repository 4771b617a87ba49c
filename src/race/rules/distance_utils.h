#pragma once

// The standard drag distances: their lengths in metres, the standard distance a length has
// passed, and the three split points timed in a race of each distance.

#include "engine/runtime/containers.h"
#include "wire/Distance.h"

#include <string>

namespace DistanceUtils {

// Metres of a distance; 0 for a value outside the enumeration.
float ToValue(wire::Distance distance);
inline float Meters(wire::Distance distance) {
  return ToValue(distance);
}
// The distance's value name in lower case, which names its picture.
std::string GetSpriteName(wire::Distance distance);
// Longer than 60 ft (with a little slack) and shorter than a mile.
bool ValidDistance(float metres);
// The standard distance a length has passed; a length equal to a standard length maps to the
// next shorter one.
wire::Distance RoundDown(float metres);
// The standard distance of a race length.
wire::Distance RoundUp(float metres);
Ptr<List<wire::Distance>> GetSubDistancesByDistance(wire::Distance distance);

}  // namespace DistanceUtils
