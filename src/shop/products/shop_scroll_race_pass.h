// The race pass on the shop's strip, after the subscriptions while a season runs: the tier
// reached and the XP bar to the next, the season's time left, and a button that opens the race
// pass.
//
//   list.push_back(New<ShopScrollProductRacePass>(tileSize));
//
// Main thread only.
#pragma once

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "shop/goods/shop_scroll_element.h"

class TimerByServer;
class UIManager;
class UiButton;

namespace RacePass {
class RacePassHelper;
class RacePassXP;
}  // namespace RacePass

class RacePassProductTile : public Component {
  REFLECTED;

 public:
  Inject<RacePass::RacePassHelper> racePassHelper{this};
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<RacePass::RacePassXP> _racePassXP;
  Ref<TimerByServer> _timer;
  Ref<UiButton> _button;

  // The tier, the XP and the time left of the running season.
  void Init();
  // Opens the race pass while its season runs.
  void Open();

  void Awake() override;
};

class ShopScrollElementRacePass : public ShopScrollElement {
  REFLECTED;

 public:
  std::string ElementName() const override { return "race_pass"; }
  void Init();
  void Refresh() override;
  RacePassProductTile* Tile() const { return tile_.get(); }

 private:
  Ref<RacePassProductTile> tile_;
};

class ShopScrollProductRacePass : public ShopScrollProductInfo {
  REFLECTED;

 public:
  ShopScrollProductRacePass() = default;
  explicit ShopScrollProductRacePass(glm::vec2 tileSize) : TileSize(tileSize) {}

  glm::vec2 TileSize{560, 560};

  ShopScrollElement* Build(SceneObject* parent) override;
};
