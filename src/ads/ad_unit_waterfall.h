// Ordered lists of ad-unit ids (waterfalls), groups of them loaded side by side, and the pure
// choices over them: building groups from the settings or remote values, keeping the revenue
// and priority caches to the configured units, picking the best ready unit, re-ordering a
// group by revenue, and reading the per-unit no-fill cooldowns. Readiness is always asked
// through the caller's predicate.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_settings.h"

class AdUnitWaterfall {
 public:
  AdUnitWaterfall() = default;
  explicit AdUnitWaterfall(const std::vector<std::string>& adUnits) { SetAdUnits(adUnits); }

  // Keeps the ids that are not blank, in order; the current unit becomes the first.
  void SetAdUnits(const std::vector<std::string>& adUnits);
  // The current id; none in an empty group.
  std::optional<std::string> Current() const;
  // To the next unit; false when the group wrapped to its first one (or is empty).
  bool MoveNext();
  void MoveToFirst() { currentIndex_ = 0; }
  // The first occurrence of the id is the group's last unit (an id not held: the group is empty).
  bool IsLast(const std::string& adUnit) const;
  bool Contains(const std::string& adUnit) const;
  // The current unit becomes the first ready one, or the first when none is.
  void MoveToFirstReady(const std::function<bool(const std::string&)>& isReady);

  int32_t Count() const { return static_cast<int32_t>(adUnits_.size()); }
  const std::string& operator[](int32_t i) const { return adUnits_.at(static_cast<size_t>(i)); }
  const std::vector<std::string>& AdUnits() const { return adUnits_; }
  int32_t CurrentIndex() const { return currentIndex_; }

 private:
  std::vector<std::string> adUnits_;
  int32_t currentIndex_ = 0;
};

class ParallelAdUnitWaterfall {
 public:
  // One group per inner list, leaving out those without an id.
  void Set(const std::vector<std::vector<std::string>>& groups);
  void SetFromSingle(const std::vector<std::string>& adUnits) { Set({adUnits}); }

  const std::vector<AdUnitWaterfall>& Waterfalls() const { return waterfalls_; }
  bool IsEmpty() const { return waterfalls_.empty(); }
  bool IsParallel() const { return waterfalls_.size() > 1; }
  // Every id of every group, group by group.
  std::vector<std::string> AllAdUnits() const;
  // The current unit of every group that has one.
  std::vector<std::string> CurrentAdUnits() const;
  // The first group holding the id, or null.
  AdUnitWaterfall* TryGetWaterfallForAdUnit(const std::string& adUnitId);
  // MoveNext of the group holding the id; false when none does.
  bool MoveNext(const std::string& adUnitId);
  void MoveToFirst();
  AdUnitWaterfall* Group(size_t index) {
    return index < waterfalls_.size() ? &waterfalls_[index] : nullptr;
  }

 private:
  std::vector<AdUnitWaterfall> waterfalls_;
};

// Last reported revenue per ad unit (never below 0), and rank per ad unit (0 is first).
using AdUnitRevenueCache = std::map<std::string, double>;
using AdUnitPriorityMap = std::map<std::string, int32_t>;
using AdUnitReadyPredicate = std::function<bool(const std::string&)>;

namespace AdUnitWaterfalls {

inline constexpr double RevenueEqualityTolerance = 1e-6;

// The settings' parallel groups when any holds an id, else its sequential list.
void ConfigureWaterfall(ParallelAdUnitWaterfall* target,
                        const std::vector<ParallelAdUnitGroup>* groups,
                        const std::vector<std::string>* fallback, AdUnitRevenueCache* revenue,
                        AdUnitPriorityMap* priority);
// Groups from a remote value; false without a target or groups.
bool TrySetWaterfallFromRemoteConfig(ParallelAdUnitWaterfall* target,
                                     const std::vector<std::vector<std::string>>* groups,
                                     AdUnitRevenueCache* revenue, AdUnitPriorityMap* priority);
// Forgets the revenue and rank of units no longer configured.
void TrimCaches(const ParallelAdUnitWaterfall* waterfall, AdUnitRevenueCache* revenue,
                AdUnitPriorityMap* priority);
// Ranks in list order; the first occurrence of an id wins and blanks are skipped.
void ApplyPriorityOrder(AdUnitPriorityMap* priority, const std::vector<std::string>* order);
// The ready current unit with the best revenue, then rank; else the first ready id at all.
std::optional<std::string> GetBestReadyAdUnit(const ParallelAdUnitWaterfall* waterfall,
                                              const AdUnitReadyPredicate& isReady,
                                              const AdUnitRevenueCache* revenue,
                                              const AdUnitPriorityMap* priority);
// Sorts a group by revenue (highest first, unknown last), then rank, stably; then the current
// unit becomes the first ready one.
void SortWaterfallByRevenue(AdUnitWaterfall* waterfall, const AdUnitReadyPredicate& isReady,
                            const AdUnitRevenueCache* revenue, const AdUnitPriorityMap* priority);

}  // namespace AdUnitWaterfalls

namespace AdUnitCooldownParser {
// "<ad unit>_<digits>s" entries to seconds per unit; the first entry of a unit wins and other
// entries are skipped.
std::map<std::string, double> Parse(const std::vector<std::string>& cooldowns);
}  // namespace AdUnitCooldownParser
