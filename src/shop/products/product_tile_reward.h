// A premium-store tile that holds reward views: other screens put their rewards under its root.
#pragma once

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"

class UiRect;

class ProductTileReward : public Component {
  REFLECTED;

 public:
  Ref<UiRect> rewardRoot;  // set from the template

  UiRect* RewardRoot() const;
};
