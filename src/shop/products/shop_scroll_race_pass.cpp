/*
 * Puts the race pass tile on the shop strip. Build makes a scene object with a scroll element, and
 * that element's Init loads the tile and has it fill itself from RacePassHelper. The element keeps
 * the tile in tile_, so a later Refresh runs the same fill again without loading anything.
 */
#include "shop/products/shop_scroll_race_pass.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/products/product_tile_loader.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/timer_by_server.h"
#include "wire/RacePassConfig.h"

REFLECT(RacePassProductTile, Component, FIELD(_racePassXP), FIELD(_timer), FIELD(_button),
        METHOD(Open));
REFLECT(ShopScrollElementRacePass, ShopScrollElement);
REFLECT(ShopScrollProductRacePass, ShopScrollProductInfo);

void RacePassProductTile::Awake() {
  DependencyInjector::InjectObject(*this);
}

void RacePassProductTile::Init() {
  DependencyInjector::InjectObject(*this);
  RacePass::RacePassHelper* helper = racePassHelper.get();
  // Without the helper the tile keeps whatever it showed before; without a config only the timer
  // is left alone.
  if (!helper) return;
  _racePassXP->Init(helper->GetRacePassProgress());
  const Ptr<wire::RacePassConfig> config = helper->RacePassConfig();
  if (config) _timer->StartTimer(config->EndTime());
}

void RacePassProductTile::Open() {
  RacePass::RacePassHelper* helper = racePassHelper.get();
  // Asked again at the press, because the season can end while the tile is still on the strip.
  if (!helper || !helper->IsRacePassAvailable() || !helper->IsRacePassActive() || !uiManager)
    return;
  if (auto* pass = uiManager->Open<RacePass::RacePassScreen>()) pass->Init();
}

void ShopScrollElementRacePass::Init() {
  auto loader = DependencyInjector::Resolve<ProductTileLoader>();
  RacePassProductTile* tile = loader ? loader->LoadRacePassProductTile(GameObject()) : nullptr;
  // With no tile loaded tile_ stays empty and Refresh does nothing, though Build still returns the
  // element.
  if (!tile) return;
  tile_ = tile;
  if (UiRect* rect = tile->GameObject()->GetComponent<UiRect>())
    ShopScrollUtility::StretchRectTransform(*rect);
  tile->Init();
}

void ShopScrollElementRacePass::Refresh() {
  if (RacePassProductTile* tile = tile_.get()) tile->Init();
}

ShopScrollElement* ShopScrollProductRacePass::Build(SceneObject* parent) {
  auto object = New<SceneObject>("ShopScrollElementRacePass");
  object->SetParent(parent);
  auto element = object->AddComponent<ShopScrollElementRacePass>();
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  element->Init();
  return element.get();
}
