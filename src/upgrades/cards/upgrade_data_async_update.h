// Works out what the small blueprint tiles of a long list change on the car a few at a time:
// a tile is pushed once it shows everything else, and each Update runs the performance model
// for at most the given number of tiles, newest first. Blueprints of equal value are worked out
// once; the results are kept as long as this object, and a tile that comes back into view is
// filled from them without counting. Main thread only.
//
//   UpgradeDataAsyncUpdate pending;
//   tile->Init_NoAffection(item);
//   pending.Push(tile);
//   pending.Update(1);            // every frame; 10 right after a new layout
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "upgrades/cards/small_item_tiles.h"
#include "wire/wire_fwd.h"

class UpgradeDataAsyncUpdate {
 public:
  void Push(BlueprintSmall* tile);
  // Runs at most max(maximum, 0) computations.
  void Update(int maximum);

  size_t Pending() const { return stack_.size(); }
  size_t Cached() const { return cache_.size(); }

 private:
  struct ByValue {
    size_t operator()(const Ptr<wire::UpgradeBlueprint>& bp) const;
    bool operator()(const Ptr<wire::UpgradeBlueprint>& a,
                    const Ptr<wire::UpgradeBlueprint>& b) const;
  };
  std::unordered_map<Ptr<wire::UpgradeBlueprint>, BlueprintSmall::UpgradeData, ByValue, ByValue>
      cache_;
  std::vector<Ref<BlueprintSmall>> stack_;  // the top is the back
};
