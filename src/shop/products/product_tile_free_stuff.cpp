/*
 * Picks one of three buttons by what the gift, video and profile services report at that moment,
 * and sends each button's press to a screen opened through the UI manager. A service that is
 * absent counts as a "no" in the choice.
 */
#include "shop/products/product_tile_free_stuff.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/free_gift_screens.h"
#include "rewards/gifts/gifts_manager.h"
#include "services/video_offers_manager.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/screens/ui_manager.h"

REFLECT(ProductTileFreeStuff, Component, FIELD(gift), FIELD(more), FIELD(freeGold),
        METHOD(OpenGift), METHOD(OpenMore), METHOD(OpenFreeGold));

void ProductTileFreeStuff::Awake() {
  DependencyInjector::InjectObject(*this);
}

void ProductTileFreeStuff::OnEnable() {
  // All go off first, since the tile may be enabled again with a different choice than last time.
  for (const Ref<SceneObject>& button : {gift, more, freeGold})
    if (SceneObject* b = button.get()) b->SetActive(false);
  const auto& profile = settings ? settings->Profile() : nullptr;
  SceneObject* shown = freeGold.get();
  if (giftsManager && giftsManager->HasAvaliableGift())
    shown = gift.get();
  else if (videoOffersManager && videoOffersManager->IsSupported())
    shown = freeGold.get();
  else if (profile && profile->IsSubscribedToAllNetworks())
    shown = more.get();
  if (shown) shown->SetActive(true);
}

void ProductTileFreeStuff::OpenGift() {
  // When the UI manager already has a shop screen the press ends here, with no category requested.
  if (!uiManager || uiManager->GetScreen<ShopScrollMainScreen>()) return;
  if (auto* shop = uiManager->Open<ShopScrollMainScreen>())
    shop->RequestOpenCategory(ShopScrollMainScreen::CategoryType::prizebox);
}

void ProductTileFreeStuff::OpenMore() {
  if (uiManager) uiManager->Open<ShopScrollMainScreen>();
}

void ProductTileFreeStuff::OpenFreeGold() {
  if (uiManager) uiManager->Open<FreeGoldScreen>();
}
