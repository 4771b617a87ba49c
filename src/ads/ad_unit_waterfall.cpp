/*
 * Filters, orders and picks ad-unit ids, keeping no state beyond the lists and maps it is handed.
 * AdUnitWaterfall is one list with a cursor; ParallelAdUnitWaterfall holds several and routes a
 * call to the group containing the id. The configuring functions set the groups first and trim the
 * caches second, because trimming reads the ids just set. Picking and sorting then read those
 * caches, where a missing entry or a null cache means unknown revenue and the last rank.
 */
#include "ads/ad_unit_waterfall.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <regex>
#include <set>

namespace {

bool IsBlankId(const std::string& text) {
  // An empty text counts as blank, since all_of is true on an empty range. The unsigned char
  // parameter matters: isspace is undefined for the negative values a plain char can hold.
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string TrimId(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// The rank of a unit without one, so that it comes after every unit the priority list names.
constexpr int32_t kLastRank = std::numeric_limits<int32_t>::max();

int32_t RankOf(const AdUnitPriorityMap* priority, const std::string& id) {
  if (!priority) return kLastRank;
  auto it = priority->find(id);
  return it == priority->end() ? kLastRank : it->second;
}

std::optional<double> RevenueOf(const AdUnitRevenueCache* revenue, const std::string& id) {
  if (!revenue) return std::nullopt;
  auto it = revenue->find(id);
  if (it == revenue->end()) return std::nullopt;
  return it->second;
}

}  // namespace

// ---- One group ----

void AdUnitWaterfall::SetAdUnits(const std::vector<std::string>& adUnits) {
  adUnits_.clear();
  currentIndex_ = 0;
  for (const auto& id : adUnits)
    if (!IsBlankId(id)) adUnits_.push_back(id);
}

std::optional<std::string> AdUnitWaterfall::Current() const {
  // SetAdUnits and the moves keep the index inside the list, so this catches the empty group,
  // where index 0 equals Count().
  if (currentIndex_ < 0 || currentIndex_ >= Count()) return std::nullopt;
  return adUnits_[static_cast<size_t>(currentIndex_)];
}

bool AdUnitWaterfall::MoveNext() {
  // With three units and the index at 2, the step gives 3, which wraps to 0 and returns false. In
  // an empty group 1 is already past the end, so the index also returns to 0.
  ++currentIndex_;
  if (currentIndex_ >= Count()) {
    currentIndex_ = 0;
    return false;
  }
  return true;
}

bool AdUnitWaterfall::IsLast(const std::string& adUnit) const {
  auto it = std::find(adUnits_.begin(), adUnits_.end(), adUnit);
  int32_t position = it == adUnits_.end() ? -1 : static_cast<int32_t>(it - adUnits_.begin());
  return position + 1 == Count();
}

bool AdUnitWaterfall::Contains(const std::string& adUnit) const {
  return std::find(adUnits_.begin(), adUnits_.end(), adUnit) != adUnits_.end();
}

void AdUnitWaterfall::MoveToFirstReady(const std::function<bool(const std::string&)>& isReady) {
  // Resetting first gives the result for the case where nothing is ready. A null predicate is
  // treated the same way.
  currentIndex_ = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    if (isReady && isReady(adUnits_[static_cast<size_t>(i)])) {
      currentIndex_ = i;
      return;
    }
  }
}

// ---- Groups of one format ----

void ParallelAdUnitWaterfall::Set(const std::vector<std::vector<std::string>>& groups) {
  waterfalls_.clear();
  for (const auto& group : groups) {
    AdUnitWaterfall waterfall(group);
    // Counted after the waterfall has dropped its blank ids, so each stored group has a current
    // unit and IsParallel counts no empty ones.
    if (waterfall.Count() > 0) waterfalls_.push_back(std::move(waterfall));
  }
}

std::vector<std::string> ParallelAdUnitWaterfall::AllAdUnits() const {
  std::vector<std::string> all;
  for (const auto& group : waterfalls_)
    all.insert(all.end(), group.AdUnits().begin(), group.AdUnits().end());
  return all;
}

std::vector<std::string> ParallelAdUnitWaterfall::CurrentAdUnits() const {
  std::vector<std::string> current;
  for (const auto& group : waterfalls_)
    if (auto id = group.Current(); id && !IsBlankId(*id)) current.push_back(*id);
  return current;
}

AdUnitWaterfall* ParallelAdUnitWaterfall::TryGetWaterfallForAdUnit(const std::string& adUnitId) {
  // The pointer leads into waterfalls_ and is valid only until the next Set, which rebuilds the
  // vector.
  for (auto& group : waterfalls_)
    if (group.Contains(adUnitId)) return &group;
  return nullptr;
}

bool ParallelAdUnitWaterfall::MoveNext(const std::string& adUnitId) {
  auto* group = TryGetWaterfallForAdUnit(adUnitId);
  return group && group->MoveNext();
}

void ParallelAdUnitWaterfall::MoveToFirst() {
  for (auto& group : waterfalls_) group.MoveToFirst();
}

// ---- Choices ----

namespace AdUnitWaterfalls {

void ConfigureWaterfall(ParallelAdUnitWaterfall* target,
                        const std::vector<ParallelAdUnitGroup>* groups,
                        const std::vector<std::string>* fallback, AdUnitRevenueCache* revenue,
                        AdUnitPriorityMap* priority) {
  if (!target) return;
  if (groups && !groups->empty()) {
    std::vector<std::vector<std::string>> lists;
    for (const auto& group : *groups) {
      auto valid = group.ValidAdUnits();
      if (!valid.empty()) lists.push_back(std::move(valid));
    }
    // Groups that are present but hold no valid id do not return here; they fall through to the
    // sequential list.
    if (!lists.empty()) {
      target->Set(lists);
      TrimCaches(target, revenue, priority);
      return;
    }
  }
  // Without a fallback list the target ends up empty, and the trim that follows then empties both
  // caches.
  target->SetFromSingle(fallback ? *fallback : std::vector<std::string>{});
  TrimCaches(target, revenue, priority);
}

bool TrySetWaterfallFromRemoteConfig(ParallelAdUnitWaterfall* target,
                                     const std::vector<std::vector<std::string>>* groups,
                                     AdUnitRevenueCache* revenue, AdUnitPriorityMap* priority) {
  if (!target || !groups || groups->empty()) return false;
  target->Set(*groups);
  TrimCaches(target, revenue, priority);
  return true;
}

void TrimCaches(const ParallelAdUnitWaterfall* waterfall, AdUnitRevenueCache* revenue,
                AdUnitPriorityMap* priority) {
  if (!waterfall) return;
  auto all = waterfall->AllAdUnits();
  std::set<std::string> configured(all.begin(), all.end());
  if (revenue) std::erase_if(*revenue, [&](const auto& e) { return !configured.count(e.first); });
  if (priority) std::erase_if(*priority, [&](const auto& e) { return !configured.count(e.first); });
}

void ApplyPriorityOrder(AdUnitPriorityMap* priority, const std::vector<std::string>* order) {
  if (!priority) return;
  priority->clear();
  if (!order) return;
  int32_t rank = 0;
  for (const auto& entry : *order) {
    if (IsBlankId(entry)) continue;
    // The rank rises only when an id is inserted, so ranks have no gaps: "a", " ", "b", "a", "c"
    // gives a 0, b 1 and c 2.
    if (priority->emplace(TrimId(entry), rank).second) ++rank;
  }
}

std::optional<std::string> GetBestReadyAdUnit(const ParallelAdUnitWaterfall* waterfall,
                                              const AdUnitReadyPredicate& isReady,
                                              const AdUnitRevenueCache* revenue,
                                              const AdUnitPriorityMap* priority) {
  if (!waterfall) return std::nullopt;
  std::optional<std::string> best;
  std::optional<double> bestRevenue;
  int32_t bestRank = kLastRank;
  for (const auto& id : waterfall->CurrentAdUnits()) {
    // The predicate is called unchecked, so it must not be empty, unlike in MoveToFirstReady.
    if (!isReady(id)) continue;
    auto unitRevenue = RevenueOf(revenue, id);
    int32_t rank = RankOf(priority, id);
    bool replace = false;
    if (!best) {
      replace = true;
    } else if (unitRevenue) {
      // Higher revenue wins outright, and a known revenue beats an unknown one. Rank decides only
      // within the tolerance: with 0.02 at rank 3 held, 0.02 at rank 1 replaces it, while 0.01 at
      // rank 0 does not.
      if (!bestRevenue || *bestRevenue < *unitRevenue) {
        replace = true;
      } else if (std::abs(*bestRevenue - *unitRevenue) <= RevenueEqualityTolerance &&
                 rank < bestRank) {
        replace = true;
      }
    } else if (!bestRevenue && rank < bestRank) {
      // Two units of unknown revenue compare by rank alone; an unknown one never displaces a known
      // one.
      replace = true;
    }
    if (replace) {
      best = id;
      bestRevenue = unitRevenue;
      bestRank = rank;
    }
  }
  // Only current units compete on revenue. The search below covers the units the cursors are not
  // on, in configured order.
  if (best) return best;
  for (const auto& id : waterfall->AllAdUnits())
    if (isReady(id)) return id;
  return std::nullopt;
}

void SortWaterfallByRevenue(AdUnitWaterfall* waterfall, const AdUnitReadyPredicate& isReady,
                            const AdUnitRevenueCache* revenue, const AdUnitPriorityMap* priority) {
  if (!waterfall) return;
  // Ties keep the given order: the position is the last key.
  const std::vector<std::string>& units = waterfall->AdUnits();
  std::vector<size_t> order(units.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    // Reported revenue is never below 0, so -1 places unknown units after those that earned 0.
    double ra = RevenueOf(revenue, units[a]).value_or(-1.0);
    double rb = RevenueOf(revenue, units[b]).value_or(-1.0);
    // Compared exactly, without the tolerance used when picking: "nearly equal" is not transitive,
    // and std::sort needs a consistent ordering.
    if (ra != rb) return ra > rb;
    int32_t ka = RankOf(priority, units[a]), kb = RankOf(priority, units[b]);
    if (ka != kb) return ka < kb;
    return a < b;
  });
  // The new order is built in a separate vector because units refers to the waterfall's own list,
  // which SetAdUnits clears before reading its argument.
  std::vector<std::string> ids;
  ids.reserve(order.size());
  for (size_t i : order) ids.push_back(units[i]);
  waterfall->SetAdUnits(ids);
  waterfall->MoveToFirstReady(isReady);
}

}  // namespace AdUnitWaterfalls

namespace AdUnitCooldownParser {

std::map<std::string, double> Parse(const std::vector<std::string>& cooldowns) {
  static const std::regex kEntry("^.+_[0-9]+s$");
  std::map<std::string, double> result;
  for (const auto& raw : cooldowns) {
    std::string entry = TrimId(raw);
    if (!std::regex_match(entry, kEntry)) continue;
    // The last underscore splits the entry, so ids may contain underscores themselves:
    // "unit_a_30s" gives the id "unit_a" and the duration text "30s".
    size_t split = entry.rfind('_');
    std::string id = entry.substr(0, split);
    try {
      double seconds = ParseDurationSeconds(entry.substr(split + 1));
      result.emplace(id, seconds);
    } catch (const std::exception&) {
      // Digits too many for a duration: not a cooldown this game can keep.
    }
  }
  return result;
}

}  // namespace AdUnitCooldownParser
