/*
 * Answers prize questions for two kinds of standings through shared templates and one sorting
 * helper, so both follow the same rules. The sorted list is a separate one that shares its prize
 * records with the source list.
 */
#include <algorithm>

#include "wire/LeagueLeaderboardStats.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/ShortTermLeaderboardStats.h"

namespace wire {

namespace {

template <class Stats>
bool IsInTopOf(const Stats& stats) {
  if (!stats.HasPlacePrizes() || !stats.PlacePrizes()) return false;
  for (const Ptr<PlacePrize>& prize : *stats.PlacePrizes()) {
    // With prizes for places 1, 3 and 10, rank 7 is in the top because 10 >= 7, and rank 11 is
    // not.
    if (prize && prize->Place() >= stats.Rank()) return true;
  }
  return false;
}

template <class Stats>
bool WonSomethingOf(const Stats& stats) {
  return stats.HasSpecialPrize() && stats.SpecialPrize() && stats.SpecialPrize()->WonSomething();
}

void SortOnce(Ptr<List<Ptr<PlacePrize>>>& cache, const Ptr<List<Ptr<PlacePrize>>>& source) {
  if (!cache) cache = New<List<Ptr<PlacePrize>>>();
  List<Ptr<PlacePrize>>& sorted = *cache;
  // Only a filled cache counts as done: after a call that found no prizes, the next call tries the
  // source again.
  if (!sorted.empty() || !source) return;
  for (const Ptr<PlacePrize>& prize : *source) sorted.Add(prize);
  std::sort(sorted.begin(), sorted.end(), [](const Ptr<PlacePrize>& a, const Ptr<PlacePrize>& b) {
    // Null entries sort as place 0, ahead of positive places.
    return (a ? a->Place() : 0) < (b ? b->Place() : 0);
  });
}

}  // namespace

bool ShortTermLeaderboardStats::IsInTop() const {
  return IsInTopOf(*this);
}
bool ShortTermLeaderboardStats::WonSomething() const {
  return WonSomethingOf(*this);
}
const Ptr<List<Ptr<PlacePrize>>>& ShortTermLeaderboardStats::SortedPlacePrizes() {
  SortOnce(sortedPlacePrizes_, PlacePrizes());
  return sortedPlacePrizes_;
}

bool LeagueLeaderboardStats::IsInTop() const {
  return IsInTopOf(*this);
}
bool LeagueLeaderboardStats::WonSomething() const {
  return WonSomethingOf(*this);
}
const Ptr<List<Ptr<PlacePrize>>>& LeagueLeaderboardStats::SortedPlacePrizes() {
  SortOnce(sortedPlacePrizes_, PlacePrizes());
  return sortedPlacePrizes_;
}

}  // namespace wire
