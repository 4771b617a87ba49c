#include "upgrades/cards/upgrade_data_async_update.h"

#include "engine/ui/ui_controls.h"
#include "wire/InventoryItem.h"
#include "wire/UpgradeBlueprint.h"

size_t UpgradeDataAsyncUpdate::ByValue::operator()(const Ptr<wire::UpgradeBlueprint>& bp) const {
  return bp ? bp->Hash() : 0;
}

bool UpgradeDataAsyncUpdate::ByValue::operator()(const Ptr<wire::UpgradeBlueprint>& a,
                                                 const Ptr<wire::UpgradeBlueprint>& b) const {
  if (!a || !b) return a == b;
  return a->Equals(*b);
}

void UpgradeDataAsyncUpdate::Push(BlueprintSmall* tile) {
  if (tile) stack_.emplace_back(tile);
}

void UpgradeDataAsyncUpdate::Update(int maximum) {
  for (int done = 0; done < maximum;) {
    // Tiles whose blueprint is known are filled from the cache and leave without counting.
    bool computed = false;
    while (!stack_.empty()) {
      BlueprintSmall* tile = stack_.back().get();
      const Ptr<wire::UpgradeBlueprint> bp =
          tile && tile->Item ? tile->Item->UpgradeBlueprint() : nullptr;
      if (!tile || !bp) {
        stack_.pop_back();
        continue;
      }
      if (auto it = cache_.find(bp); it != cache_.end()) {
        tile->ShowCprAndAffections(it->second);
        stack_.pop_back();
        continue;
      }
      // Worked out and shown now; the tile stays and is filled again from the cache when it is
      // next looked at.
      cache_.emplace(bp, tile->CalculateAndShowAffections());
      computed = true;
      break;
    }
    if (!computed) return;
    ++done;
  }
}
