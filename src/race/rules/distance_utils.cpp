/*
 * Converts between standard distances and metres using two constant tables. Find indexes the first
 * by enumeration value, and RoundDown walks the second from the longest length to the shortest.
 * The two orders differ, so a new distance needs its place in each.
 */
#include "race/rules/distance_utils.h"

#include <cctype>

namespace DistanceUtils {

namespace {

struct Length {
  wire::Distance distance;
  float metres;
  const char* name;
};

// By enumeration value.
constexpr Length kLengths[] = {
    {wire::Distance::DISTANCE_1, 1609.344f, "DISTANCE_1"},
    {wire::Distance::DISTANCE_1_2, 804.672f, "DISTANCE_1_2"},
    {wire::Distance::DISTANCE_1_4, 402.336f, "DISTANCE_1_4"},
    {wire::Distance::DISTANCE_1_8, 201.168f, "DISTANCE_1_8"},
    {wire::Distance::DISTANCE_0, 0.0f, "DISTANCE_0"},
    {wire::Distance::DISTANCE_85FT, 25.908f, "DISTANCE_85FT"},
    {wire::Distance::DISTANCE_165FT, 50.292f, "DISTANCE_165FT"},
    {wire::Distance::DISTANCE_330FT, 100.584f, "DISTANCE_330FT"},
    {wire::Distance::DISTANCE_60FT, 18.288f, "DISTANCE_60FT"},
    {wire::Distance::DISTANCE_1000FT, 304.80002f, "DISTANCE_1000FT"},
};

// Longest first: the order in which a length is rounded down.
constexpr wire::Distance kDescending[] = {
    wire::Distance::DISTANCE_1,      wire::Distance::DISTANCE_1_2,  wire::Distance::DISTANCE_1_4,
    wire::Distance::DISTANCE_1000FT, wire::Distance::DISTANCE_1_8,  wire::Distance::DISTANCE_330FT,
    wire::Distance::DISTANCE_165FT,  wire::Distance::DISTANCE_85FT,
};

// The value is used directly as an index, so the rows of kLengths must stay in enumeration order.
// A value outside the table gives null, which callers turn into 0 metres or an empty name.
const Length* Find(wire::Distance distance) {
  int v = static_cast<int>(distance);
  if (v < 0 || v >= static_cast<int>(std::size(kLengths))) return nullptr;
  return &kLengths[v];
}

}  // namespace

float ToValue(wire::Distance distance) {
  const Length* l = Find(distance);
  return l ? l->metres : 0.0f;
}

std::string GetSpriteName(wire::Distance distance) {
  const Length* l = Find(distance);
  if (!l) return {};
  std::string name = l->name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

bool ValidDistance(float metres) {
  // The bounds lie just outside the table's 18.288 m and 1609.344 m, so both of those lengths are
  // accepted. A NaN fails both comparisons.
  return metres > 18.2f && metres < 1610.0f;
}

wire::Distance RoundDown(float metres) {
  for (wire::Distance d : kDescending) {
    // The comparison is strict: 402.336 m is not above the quarter mile and falls to
    // DISTANCE_1000FT, while 402.4 m gives DISTANCE_1_4.
    if (metres > ToValue(d)) return d;
  }
  // Also the answer for lengths shorter than 60 ft, zero and negative ones included.
  return wire::Distance::DISTANCE_60FT;
}

wire::Distance RoundUp(float metres) {
  // The extra 0.1 m lifts an exact standard length over the strict comparison: 402.336 becomes
  // 402.436 and maps to DISTANCE_1_4.
  return RoundDown(metres + 0.1f);
}

Ptr<List<wire::Distance>> GetSubDistancesByDistance(wire::Distance distance) {
  auto list = New<List<wire::Distance>>();
  list->Add(wire::Distance::DISTANCE_60FT);
  switch (distance) {
    case wire::Distance::DISTANCE_1:
      list->Add(wire::Distance::DISTANCE_1_4);
      list->Add(wire::Distance::DISTANCE_1_2);
      break;
    case wire::Distance::DISTANCE_1_2:
      list->Add(wire::Distance::DISTANCE_1_8);
      list->Add(wire::Distance::DISTANCE_1_4);
      break;
    case wire::Distance::DISTANCE_1_4:
      list->Add(wire::Distance::DISTANCE_330FT);
      list->Add(wire::Distance::DISTANCE_1_8);
      break;
    // Covers every distance below the quarter mile as well as 1000 ft. Each call builds a new
    // list, in ascending order of length.
    default:
      list->Add(wire::Distance::DISTANCE_165FT);
      list->Add(wire::Distance::DISTANCE_330FT);
      break;
  }
  return list;
}

}  // namespace DistanceUtils
