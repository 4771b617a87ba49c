/*
 * On start the popup settles its list of products, makes a tile for each, and writes two texts:
 * the licence needed before buying, and how many car classes and tiers are still locked. The
 * opener can set `inAppProducts` before the start, and the same list then feeds both the tiles and
 * the licence text. A purchase reported by a tile is passed on through the popup's own event.
 */
#include "shop/premium/special_tile_popup_screen.h"

#include <algorithm>

#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/product_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/products/product_tile_license_unlock.h"
#include "shop/products/product_tile_loader.h"
#include "ui/text/localization.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/UniqueGoodType.h"

REFLECT(SpecialTilePopupScreen, PlanimatedScreen, FIELD(productsRoot), FIELD(lockedText),
        FIELD(requiredLicenseText), METHOD(Close));

// Eight R classes, six S classes and two tiers make the 16. The size is fixed in the header, so it
// has to change with the list: too few entries would still compile, and the leftover default
// values would be counted as content.
const std::array<wire::UnlockableContent, 16> SpecialTilePopupScreen::CarClassUnlocks = {
    wire::UnlockableContent::CAR_CLASS_R_COMPACT_SPORTS,
    wire::UnlockableContent::CAR_CLASS_R_STREET_RACER,
    wire::UnlockableContent::CAR_CLASS_R_CLASSIC_MUSCLE,
    wire::UnlockableContent::CAR_CLASS_R_MODERN_SPORTS,
    wire::UnlockableContent::CAR_CLASS_R_LUXURY_SPORTS,
    wire::UnlockableContent::CAR_CLASS_R_MODERN_MUSCLE,
    wire::UnlockableContent::CAR_CLASS_R_SUPERCAR,
    wire::UnlockableContent::CAR_CLASS_R_EXOTIC,
    wire::UnlockableContent::CAR_CLASS_S_COMPACT_SPORTS,
    wire::UnlockableContent::CAR_CLASS_S_STREET_RACER,
    wire::UnlockableContent::CAR_CLASS_S_CLASSIC_MUSCLE,
    wire::UnlockableContent::CAR_CLASS_S_MODERN_SPORTS,
    wire::UnlockableContent::CAR_CLASS_S_LUXURY_SPORTS,
    wire::UnlockableContent::CAR_CLASS_S_MODERN_MUSCLE,
    wire::UnlockableContent::TIER_STREET,
    wire::UnlockableContent::TIER_RACE};

void SpecialTilePopupScreen::OnStart() {
  PlanimatedScreen::OnStart();
  // Only an empty list is filled from the catalogue, so products set by the opener are shown
  // without additions.
  if (inAppProducts.empty() && productManager)
    for (const Ptr<InAppProductInfo>& product : productManager->InappProducts())
      if (product && product->UniqueGoodType() == wire::UniqueGoodType::ACCESS_ALL_LICENSES)
        inAppProducts.push_back(product);
  // Without a root or a loader there are no tiles, but the texts below are still written.
  if (SceneObject* root = productsRoot.get(); root && tileLoader)
    for (const Ptr<InAppProductInfo>& product : inAppProducts)
      if (ProductTileLicenseUnlock* tile = tileLoader->LoadLicenseUnlock(root)) {
        tile->Init(product);
        // Here the tile only shows the product: its button would open this popup again.
        if (UiButton* b = tile->button.get()) b->SetInteractable(false);
        tile->PurchaseSuccess += {this, [this] { PurchaseSuccess.Fire(); }};
      }
  // The licence a product needs is written as its number, the first licence being 0, as the
  // ticker of a refused purchase writes it.
  const wire::PurchaseProduct* required = nullptr;
  // The first product that asks for a licence decides the text, and later ones are not looked at.
  for (const Ptr<InAppProductInfo>& product : inAppProducts)
    if (product && product->Product && product->Product->HasRequiredLicense()) {
      required = product->Product.get();
      break;
    }
  requiredLicenseText->GameObject()->SetActive(required != nullptr);
  if (required)
    requiredLicenseText->SetText(Format(Localize("labelUnlockAllItemBodyHint"),
                                        static_cast<int32_t>(required->RequiredLicense())));
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (profile) {
    const Locks& locks = profile->Locks();
    // With 14 of the 16 entries unlocked the count is 2 and goes into the text; at 0 a separate
    // text without a number is used. Without a profile the text stays as it was.
    const auto locked =
        std::count_if(CarClassUnlocks.begin(), CarClassUnlocks.end(),
                      [&](wire::UnlockableContent content) { return !locks.IsUnlocked(content); });
    lockedText->SetText(
        locked == 0 ? Localize("labelSpecialTileAllOpen")
                    : Format(Localize("labelSpecialTileLocked"), static_cast<int32_t>(locked)));
  }
}
