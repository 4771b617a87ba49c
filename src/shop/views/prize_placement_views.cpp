/*
 * Draws one prize in the style its view needs, each view turning a prize type into a sprite, a
 * count text and sometimes a name. PrizePlacementView is the entry point: it prefers the good's
 * own picture, then a big icon, and otherwise spawns a car view, an item tile or a reward view
 * under one of its roots. While the base SetAward runs, item_ carries the prize, so a spawned view
 * can be given the same object and pick its own drawing for it. Init has to come before SetAward,
 * because it hides what an earlier prize showed and stores the good whose picture is tried first.
 */
#include "shop/views/prize_placement_views.h"

#include <stdexcept>

#include "career/class_badges.h"
#include "cars/bindings/car_class_bindings.h"
#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "shop/goods/shop_scroll_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "upgrades/cards/small_item_tiles.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/CarClassTier.h"
#include "wire/InventoryItem.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/PurchaseGood.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"
#include "wire/codec.h"
#include "wire/schema.h"

REFLECT(PrizeUniversalView, IconRewardController, FIELD(iconImage), FIELD(countRoot),
        FIELD(countText), FIELD(nameText), FIELD(displayDescription), OPTIONAL(descriptionRoot),
        OPTIONAL(descriptionText));
REFLECT(PrizeCarInfoView, Component, FIELD(carImage), OPTIONAL(carImageMirror),
        FIELD(carClassImage), FIELD(carRating), FIELD(carModel), FIELD(carBrand),
        OPTIONAL(classBadge));
REFLECT(AdditionalPackView, IconRewardController, FIELD(image), OPTIONAL(toneGraphic),
        OPTIONAL(countText));
REFLECT(PrizePlacementView, AbstractRewardController, FIELD(root), FIELD(image), FIELD(carInfoRoot),
        FIELD(carInfoTemplate), FIELD(universalViewTemplate), FIELD(bigRewardTemplate),
        FIELD(spawnBlueprintAsSmall));

namespace W = PrizeViewWrappers;

namespace {

// A new object of the template under the parent, or null (logged) when it is missing.
SceneObject* Instantiate(const std::string& path, SceneObject* parent) {
  if (!parent) return nullptr;
  Ptr<Template> t = Resources::LoadTemplate(path);
  if (!t) {
    Log::Error("there is no template " + path);
    return nullptr;
  }
  // The local Ptr ends with this function, so the raw pointer handed back relies on the parent
  // keeping the new object alive. Callers borrow it and must not store it beyond the parent's
  // life.
  Ptr<SceneObject> made = t->Instantiate(parent);
  return made.get();
}

}  // namespace

// ---- universal view ----

void PrizeUniversalView::Init(const Ptr<UiSprite>& icon, const std::string& labelKey,
                              int32_t count) {
  if (icon) Draw(iconImage, icon);
  // The root decides whether the count is seen; the text is written either way. A count of 3 shows
  // "x3", while 0 writes "x0" into a hidden root, which ShowCountOnly later shows with its own
  // text.
  Show(countRoot, count > 0);
  Write(countText, Format("x{0:0}", count));
  Show(nameText, !labelKey.empty());
  Write(nameText, labelKey.empty() ? std::string() : Localize(labelKey));
  // Each Init hides the description again, so a reused view does not keep the text of its last
  // prize. SetDescription therefore has to be called after Init, as SetConsumable and
  // SetInventoryItemsReward do.
  Show(descriptionRoot, false);
}

void PrizeUniversalView::SetDescription(const std::string& text) {
  if (!displayDescription) return;
  Show(descriptionRoot, true);
  Write(descriptionText, text);
}

void PrizeUniversalView::ShowCountOnly(const Ptr<UiSprite>& icon, const std::string& count) {
  // Init with an empty key and a count of 0 hides both the name and the count, so the count root
  // is switched on again afterwards and "x0" is replaced by the given text. Callers that want a
  // name as well must show and write it after this call.
  Init(icon, "", 0);
  Show(countRoot, true);
  Write(countText, count);
}

void PrizeUniversalView::ShowCurrency(const Ptr<UiSprite>& icon, const std::string& amount) {
  ShowCountOnly(icon, amount);
}

// PrizePlacementView never leads here for these three: its SetCar and SetRandomCar spawn a
// PrizeCarInfoView, and its SetRealPrize draws nothing. Code that hands prizes to this view
// directly has to sort them out first.
void PrizeUniversalView::SetCar(const wire::PrizeCar&) {
  throw std::logic_error("Drawing PrizeCar not supported by UniversalView.");
}

void PrizeUniversalView::SetRandomCar(const W::PrizeRandomCar&) {
  throw std::logic_error("Drawing PrizeRandomCar not supported by UniversalView.");
}

void PrizeUniversalView::SetRealPrize() {
  throw std::logic_error("Drawing SetRealPrize not supported by UniversalView.");
}

void PrizeUniversalView::SetConsumable(const wire::PrizeConsumable& c) {
  SpriteManager* sprites = spriteManager.get();
  // A grouped prize takes the shared group icon and title, while a single one builds its text key
  // from the enum name: a value named X reads "Consumable_X". The description below comes from the
  // consumable's own value in both cases.
  if (c.IsGrouped()) {
    Init(sprites ? sprites->GetConsumableGroupBig() : nullptr, "labelConsumablesItemsGroupTitle",
         c.Amount());
  } else {
    Init(sprites ? sprites->GetConsumableIcon(c.Consumable()) : nullptr,
         "Consumable_" + std::string(wire::EnumName(c.Consumable())), c.Amount());
  }
  SetDescription(LocalizationExtensions::GetDescription(c.Consumable()));
}

void PrizeUniversalView::SetCoupon(const wire::PrizeCoupon& coupon) {
  Init(spriteManager ? spriteManager->GetCouponSprite() : nullptr, "labelCoupon", coupon.Amount());
}

void PrizeUniversalView::SetPrizeBox(const wire::PrizePrizeBox& box) {
  // The empty key makes Init hide the name, because Init would pass any key through Localize. The
  // label from the box manager is already localized, so it is written straight to the text after
  // the name is shown again.
  Init(spriteManager ? spriteManager->GetChestIcon(box.Type()) : nullptr, "", box.Amount());
  // The box's name is already text.
  Show(nameText, true);
  Write(nameText, prizeBoxManager ? prizeBoxManager->GetPrizeBoxLabelLocalized(box.Type()) : "");
}

void PrizeUniversalView::SetVipPoints(const W::PrizeVipPoints& points) {
  ShowCountOnly(uiAssetManager ? uiAssetManager->LoadSpriteFromAtlas("VIP_big", "Main") : nullptr,
                Format("{0:n0}", points.Amount));
}

// The localized text serves as the format pattern itself, so every translation of labelTimerHours
// needs its placeholder for the hours to appear. The name comes after ShowCountOnly, which would
// otherwise hide it.
void PrizeUniversalView::SetVipStatusHours(const W::PrizeVipStatusHours& hours) {
  ShowCountOnly(uiAssetManager ? uiAssetManager->LoadSpriteFromAtlas("VIP_big", "Main") : nullptr,
                Format(Localize("labelTimerHours"), hours.Amount));
  Show(nameText, true);
  Write(nameText, Localize("labelVipStatusPrize"));
}

void PrizeUniversalView::SetCarClassTier(const W::PrizeCarClassTier& tier) {
  // The count line carries a fixed label here instead of a number. A null sprite leaves the icon
  // alone, and the class picture is then set by name; without a tier the icon keeps whatever it
  // showed before.
  ShowCountOnly(nullptr, Localize("labelClassLicense"));
  if (UiPicture* icon = iconImage.get(); icon && tier.CarClassTier)
    icon->SetPicture(CarClassIcons::GetPictureName(*tier.CarClassTier));
}

void PrizeUniversalView::SetInventoryItemsReward(const Ptr<UiSprite>& icon,
                                                 const std::string& nameKey, int32_t count,
                                                 const std::string& description) {
  Init(icon, nameKey, count);
  if (!description.empty()) SetDescription(description);
}

void PrizeUniversalView::SetGenericPrize(int32_t amount) {
  // With no sprite to draw, Init leaves the icon untouched, so the generic picture is set by name
  // afterwards. An amount of 0 or less shows the picture without a count.
  Init(nullptr, "", amount);
  if (UiPicture* icon = iconImage.get()) icon->SetPicture(GenericPrizePicture);
}

// ---- car info ----

void PrizeCarInfoView::Init(const wire::PrizeCar& prize) {
  // Injection runs first because settings and carAssets are both read just below. If settings is
  // still null afterwards, the car cannot be found and the view falls back to the random car, the
  // same path as an unknown car id.
  DependencyInjector::InjectObject(*this);
  Ptr<Cars> cars = settings ? settings->Cars() : nullptr;
  Ptr<Cars::Car> car = cars ? cars->Item(prize.CarId()) : nullptr;
  if (!car) {
    Log::Warning("prize car " + std::to_string(prize.CarId()) + " is not in the catalogue");
    return InitAsRandomCar();
  }
  // InitAsRandomCar hides these parts, so a view that drew a random car before needs them switched
  // on again. The class picture and the rating may still be hidden further down, which is why this
  // comes before those choices.
  for (UiPicture* p : {carClassImage.get()})
    if (p) p->GameObject()->SetActive(true);
  for (UiText* t : {carRating.get(), carModel.get(), carBrand.get()})
    if (t) t->GameObject()->SetActive(true);
  Ptr<Texture2D> thumbnail = carAssets ? carAssets->GetCarThumbnail(car) : nullptr;
  CarAssetManager::ShowThumbnail(carImage.get(), thumbnail);
  if (UiPicture* mirror = carImageMirror.get()) {
    mirror->GameObject()->SetActive(true);
    CarAssetManager::ShowThumbnail(mirror, thumbnail);
  }
  // Badge and class picture exclude each other: when the template has a badge, it is filled and
  // the picture is hidden, and only without one is the picture set from the car's class tier.
  if (SceneObject* badge = classBadge.get()) {
    // The badge names the class as everywhere else in the game; the picture stays hidden.
    ClassBadges::Show(*badge, car->Class(), car->Tier());
    badge->SetActive(true);
    if (UiPicture* p = carClassImage.get()) p->GameObject()->SetActive(false);
  } else if (UiPicture* p = carClassImage.get()) {
    p->SetPicture(CarClassIcons::GetPictureName(*car->CarClassTier()));
  }
  // Ranks start at 1 for display. A rank of 0 or below hides the rating object, though its text is
  // still written, so a later prize with a rank replaces both the text and the visibility.
  const bool rated = prize.PotentialRank() >= 1;
  if (UiText* t = carRating.get()) {
    t->GameObject()->SetActive(rated);
    t->SetText(std::string(UiFormat::CPR_ICON) + Format("{0:0}", prize.PotentialRank()));
  }
  if (UiText* t = carModel.get()) t->SetText(car->ModelName());
  if (UiText* t = carBrand.get()) t->SetText(Localize("brand_" + std::to_string(car->BrandId())));
}

void PrizeCarInfoView::InitAsRandomCar() {
  // This can run as a first call or as the fallback from Init, so it injects for itself. It also
  // hides every class, rank and name part explicitly, since the view may have drawn a known car
  // before.
  DependencyInjector::InjectObject(*this);
  Ptr<Texture2D> cloak = carAssets ? carAssets->GetRandomCloakedCarThumbnail() : nullptr;
  CarAssetManager::ShowThumbnail(carImage.get(), cloak);
  if (UiPicture* mirror = carImageMirror.get()) {
    mirror->GameObject()->SetActive(true);
    CarAssetManager::ShowThumbnail(mirror, cloak);
  }
  if (UiPicture* p = carClassImage.get()) p->GameObject()->SetActive(false);
  if (SceneObject* badge = classBadge.get()) badge->SetActive(false);
  for (UiText* t : {carRating.get(), carModel.get(), carBrand.get()})
    if (t) t->GameObject()->SetActive(false);
}

// ---- additional pack ----

void AdditionalPackView::Init(const Ptr<wire::PurchaseGood>& good) {
  purchaseGood_ = good;
  Write(countText, "");
}

void AdditionalPackView::SetColor(UiColor color) {
  if (UiPlate* tone = toneGraphic.get()) tone->SetColor(color);
}

void AdditionalPackView::Picture(const Ptr<UiSprite>& sprite, const std::string& count) {
  // Unlike PrizeUniversalView, which keeps its old icon when the sprite is null, this puts the
  // generic prize picture in its place. A missing manager or an unknown car therefore still gives
  // a visible pack, and the count text is overwritten on each call.
  if (sprite) {
    Draw(image, sprite);
  } else if (UiPicture* p = image.get()) {
    p->SetPicture(GenericPrizePicture);
  }
  Write(countText, count);
}

void AdditionalPackView::SetFunds(const W::PrizeFunds& funds) {
  Picture(spriteManager ? spriteManager->GetFundIcon() : nullptr, Format("{0:n0}", funds.Amount));
}

void AdditionalPackView::SetPremiumFunds(const W::PrizePremiumFunds& funds) {
  Picture(spriteManager ? spriteManager->GetPremiumFundIcon() : nullptr,
          Format("{0:n0}", funds.Amount));
}

void AdditionalPackView::ShowCurrency(const Ptr<UiSprite>& icon, const std::string& amount) {
  Picture(icon, amount);
}

void AdditionalPackView::SetCar(const wire::PrizeCar& prize) {
  Ptr<Cars::Car> car = CatalogueCar(prize.CarId());
  Ptr<UiSprite> logo;
  // The brand logo is looked up by the localized brand text, not by the brand id, so the sprite
  // lookup depends on what the "brand_" key resolves to. Without a catalogue car the logo stays
  // null and Picture draws the generic prize.
  if (car && spriteManager)
    logo = spriteManager->GetBrandSprite(Localize("brand_" + std::to_string(car->BrandId())));
  Picture(logo, "");
}

void AdditionalPackView::SetRandomCar(const W::PrizeRandomCar&) {
  Picture(spriteManager ? spriteManager->GetRandomCarSmallIcon() : nullptr, "");
}

void AdditionalPackView::SetConsumable(const wire::PrizeConsumable& c) {
  SpriteManager* sprites = spriteManager.get();
  Ptr<UiSprite> sprite;
  if (sprites)
    sprite = c.IsGrouped() ? sprites->GetConsumableGroupBig()
                           : sprites->GetConsumableIcon(c.Consumable());
  Picture(sprite, Times(c.Amount()));
}

void AdditionalPackView::SetCoupon(const wire::PrizeCoupon& coupon) {
  Picture(spriteManager ? spriteManager->GetCouponSprite() : nullptr, Times(coupon.Amount()));
}

void AdditionalPackView::SetPrizeBox(const wire::PrizePrizeBox& box) {
  Picture(spriteManager ? spriteManager->GetChestSmallIcon(box.Type(), true) : nullptr,
          Times(box.Amount()));
}

void AdditionalPackView::SetVipPoints(const W::PrizeVipPoints& points) {
  Picture(uiAssetManager ? uiAssetManager->LoadSpriteFromAtlas("Vip_small", "Main") : nullptr,
          Format("{0:n0}", points.Amount));
}

void AdditionalPackView::SetVipStatusHours(const W::PrizeVipStatusHours& hours) {
  Picture(uiAssetManager ? uiAssetManager->LoadSpriteFromAtlas("Vip_small", "Main") : nullptr,
          Format(Localize("labelTimerHours"), hours.Amount));
}

void AdditionalPackView::SetCarClassTier(const W::PrizeCarClassTier& tier) {
  // Picture first sets the generic picture and clears the count; the class picture then replaces
  // it when the prize has a tier. In the reverse order the generic picture would cover the class.
  Picture(nullptr, "");
  if (UiPicture* p = image.get(); p && tier.CarClassTier)
    p->SetPicture(CarClassIcons::GetPictureName(*tier.CarClassTier));
}

// The pack has room for a picture and a count only, so the name and description are dropped here.
// PrizeUniversalView takes the same call and draws them.
void AdditionalPackView::SetInventoryItemsReward(const Ptr<UiSprite>& icon,
                                                 const std::string& /*nameKey*/, int32_t count,
                                                 const std::string& /*description*/) {
  Picture(icon, Times(count));
}

void AdditionalPackView::SetRealPrize() {
  Picture(spriteManager ? spriteManager->GetRealPrize() : nullptr, "");
}

// ---- placement ----

void PrizePlacementView::Init(const Ptr<wire::PurchaseGood>& good) {
  // The three containers start hidden and the Set methods show only the one they use: image for
  // big icons, carInfoRoot for cars, root for tiles and spawned views. Without this a reused
  // placement could show two styles at once.
  purchaseGood_ = good;
  Show(root, false);
  Show(image, false);
  Show(carInfoRoot, false);
}

void PrizePlacementView::SetAward(const Ptr<Object>& item, int32_t count) {
  DependencyInjector::InjectObject(*this);
  // The good's own picture wins over any prize style, and the return then skips the prize
  // altogether. A good without an image name, or one whose sprite cannot be loaded, goes on to be
  // drawn by the type of its prize.
  if (purchaseGood_ && !purchaseGood_->Image().empty() && uiAssetManager)
    if (Ptr<UiSprite> sprite = uiAssetManager->LoadSprite(purchaseGood_->Image(), true))
      return BigImage(sprite);
  // item_ is set only around the base call, during which SpawnUniversal and SpawnBig read it.
  // Calling either outside that window would hand a null item to the spawned view.
  item_ = item;
  AbstractRewardController::SetAward(item, count);
  item_ = nullptr;
}

void PrizePlacementView::BigImage(const Ptr<UiSprite>& sprite) {
  // A null sprite leaves the image hidden as Init left it, so no empty frame appears. Amounts are
  // not drawn by the big icons; within a goods view PurchaseGoodPrizeMainInfoView writes them.
  if (!sprite) return;
  Show(image, true);
  Draw(image, sprite);
}

void PrizePlacementView::SetFunds(const W::PrizeFunds&) {
  BigImage(spriteManager ? spriteManager->GetFundIconBig() : nullptr);
}

void PrizePlacementView::SetPremiumFunds(const W::PrizePremiumFunds&) {
  BigImage(spriteManager ? spriteManager->GetPremiumFundIconBig() : nullptr);
}

void PrizePlacementView::SetPrizeBox(const wire::PrizePrizeBox& box) {
  BigImage(spriteManager ? spriteManager->GetChestIconBig(box.Type()) : nullptr);
}

// Null comes back when the root or the template is missing or when the template has no
// PrizeCarInfoView, and both callers then draw nothing. The container is shown before that is
// known.
PrizeCarInfoView* PrizePlacementView::SpawnCarInfo() {
  Show(carInfoRoot, true);
  SceneObject* made = Instantiate(carInfoTemplate, carInfoRoot.get());
  return made ? made->GetComponent<PrizeCarInfoView>() : nullptr;
}

void PrizePlacementView::SetCar(const wire::PrizeCar& car) {
  if (PrizeCarInfoView* info = SpawnCarInfo()) info->Init(car);
}

void PrizePlacementView::SetRandomCar(const W::PrizeRandomCar&) {
  if (PrizeCarInfoView* info = SpawnCarInfo()) info->InitAsRandomCar();
}

// The component is fetched by its base type, so the template may carry any reward view. That view
// sorts the item again by itself: a coupon reaches SetCoupon here, then SetCoupon of the spawned
// PrizeUniversalView, which takes the amount from the prize, not from the 1 passed along.
void PrizePlacementView::SpawnUniversal() {
  Show(root, true);
  SceneObject* made = Instantiate(universalViewTemplate, root.get());
  if (auto* view = made ? made->GetComponent<AbstractRewardController>() : nullptr)
    view->SetAward(item_, 1);
}

void PrizePlacementView::SpawnBig() {
  Show(root, true);
  SceneObject* made = Instantiate(bigRewardTemplate, root.get());
  auto* view = made ? made->GetComponent<AbstractRewardController>() : nullptr;
  if (!view) return;
  // The idle state is set before the award is given, and only when the template's view is a
  // BigRewardController. Any other reward view skips this step and still gets the item.
  if (auto* big = dynamic_cast<BigRewardController*>(view))
    big->AnimateAwardState(BigRewardController::RewardState::IDLE, {});
  view->SetAward(item_, 1);
}

// Follows settings, profile, current car and stock car, and gives 0 as soon as one link is
// missing. The callers store that 0 in the item record as its car id.
int32_t PrizePlacementView::CurrentStockCarId() const {
  Settings* s = settings.get();
  ::Profile* profile = s ? s->Profile().get() : nullptr;
  Ptr<::PlayerCar> car =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  return stock ? stock->Id() : 0;
}

void PrizePlacementView::SpawnTile(const Ptr<wire::InventoryItem>& item, bool suspension) {
  Show(root, true);
  if (suspension) {
    // spawnBlueprintAsSmall governs suspension upgrades too, not just blueprints: on, which is the
    // default, gives the centred small tile, and off gives the big suspension tile.
    if (!spawnBlueprintAsSmall) {
      if (auto* tile = InventoryItemTile::Spawn<SuspensionUpgradeTileBig>(root.get()))
        tile->Init(item);
      return;
    }
    // The small tile sits in the middle of the placement.
    InventoryItemTile* tile = InventoryItemTile::SpawnSmall(item, root.get());
    if (UiRect* rect = tile ? tile->GameObject()->GetComponent<UiRect>() : nullptr) {
      rect->SetAnchor(Anchor::center);
      rect->SetPos({0, 0});
    }
    return;
  }
  // Small tiles take any kind of item through one call, while the big form has a separate class
  // for blueprints and improvers. An item with neither record set draws nothing in the big form.
  if (spawnBlueprintAsSmall) {
    InventoryItemTile::SpawnSmall(item, root.get());
  } else if (item->UpgradeBlueprint()) {
    if (BlueprintBig* card = BlueprintBig::Spawn(root.get())) card->Init(*item);
  } else if (item->UpgradeBlueprintImprover()) {
    if (auto* card = InventoryItemTile::Spawn<ImproverBig>(root.get())) card->Init(item);
  }
}

// The prize belongs to the good, so the car id is changed on a clone and the good's record keeps
// its own. The clone is wrapped in an inventory item because the tiles take nothing else; the
// improver and suspension setters below follow the same steps. The count is ignored.
void PrizePlacementView::SetUpgradeBlueprint(const wire::UpgradeBlueprint& blueprint, int32_t) {
  auto copy = wire::Clone(blueprint);
  copy->SetCarId(CurrentStockCarId());
  auto item = New<wire::InventoryItem>();
  item->SetUpgradeBlueprint(copy);
  SpawnTile(item, false);
}

void PrizePlacementView::SetBlueprintImprover(const wire::UpgradeBlueprintImprover& improver) {
  auto copy = wire::Clone(improver);
  copy->SetCarId(CurrentStockCarId());
  auto item = New<wire::InventoryItem>();
  item->SetUpgradeBlueprintImprover(copy);
  SpawnTile(item, false);
}

void PrizePlacementView::SetSuspensionUpgrade(const wire::SuspensionTuningUpgrade& upgrade) {
  auto copy = wire::Clone(upgrade);
  copy->SetCarId(CurrentStockCarId());
  auto item = New<wire::InventoryItem>();
  item->SetSuspensionTuningUpgrade(copy);
  SpawnTile(item, true);
}

// The arguments of this setter and those below go unused, because the spawned view receives the
// whole prize through item_. A new prize type that has a universal form needs only another setter
// like these.
void PrizePlacementView::SetConsumable(const wire::PrizeConsumable&) {
  SpawnUniversal();
}
void PrizePlacementView::SetWildCard(const wire::WildCard&) {
  SpawnUniversal();
}
void PrizePlacementView::SetCoupon(const wire::PrizeCoupon&) {
  SpawnUniversal();
}
void PrizePlacementView::SetCarBooster(const wire::PrizeCarBooster&) {
  SpawnUniversal();
}
void PrizePlacementView::SetVipPoints(const W::PrizeVipPoints&) {
  SpawnUniversal();
}
void PrizePlacementView::SetVipStatusHours(const W::PrizeVipStatusHours&) {
  SpawnUniversal();
}
void PrizePlacementView::SetCarClassTier(const W::PrizeCarClassTier&) {
  SpawnUniversal();
}
void PrizePlacementView::SetSeasonPoint(const W::SeasonPoint&) {
  SpawnUniversal();
}
// Upgrades are the one kind sent to the big reward template; the neighbouring setters use the
// universal one.
void PrizePlacementView::SetPrizeUpgrade(const W::PrizeUpgrade&) {
  SpawnBig();
}
void PrizePlacementView::SetPrizeEventTicket(const W::PrizeEventTicket&) {
  SpawnUniversal();
}
void PrizePlacementView::SetGenericPrize(int32_t) {
  SpawnUniversal();
}
