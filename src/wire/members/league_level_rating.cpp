/*
 * Builds the starting league rating, the rank icon names and the rating text shown as
 * current/next.
 */
#include "wire/LeagueLevelRating.h"

#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"

namespace wire {

namespace {

template <class E>
std::string LowerName(E value) {
  std::string name(EnumName(value));
  // A value without a name falls back to its number, so the icon name never ends up with an empty
  // part.
  if (name.empty()) return std::to_string(static_cast<int32_t>(value));
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

}  // namespace

Ptr<LeagueLevelRating> LeagueLevelRating::Initial() {
  auto r = New<LeagueLevelRating>();
  r->SetPlayerLeague(wire::PlayerLeague::BRONZE);
  r->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::ONE);
  return r;
}

std::string LeagueLevelRating::GetUserRankIconName(wire::PlayerLeague league,
                                                   wire::PlayerLeagueLevel level) {
  std::string name = "League_" + LowerName(league);
  // This league has a single icon for all its levels, so the level is left out; others get both
  // parts, as in League_bronze_one.
  if (league == wire::PlayerLeague::BLACK) return name;
  return name + "_" + LowerName(level);
}

std::string LeagueLevelRating::RankString() const {
  std::string text = std::to_string(Rating());
  if (NextLevelRating() != 0) text += "/" + std::to_string(NextLevelRating());
  return text;
}

}  // namespace wire
