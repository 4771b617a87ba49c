/*
 * Hands out the tile's reward root, null while none is set.
 */
#include "shop/products/product_tile_reward.h"

#include "engine/ui/ui_rect.h"

REFLECT(ProductTileReward, Component, FIELD(rewardRoot));

UiRect* ProductTileReward::RewardRoot() const {
  return rewardRoot.get();
}
