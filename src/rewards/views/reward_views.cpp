/*
 * Draws prizes on reward cards and creates those cards from templates. SetAward finds the item's
 * type and calls the setter for it; the icon level reduces many kinds to SetInventoryItemsReward
 * or ShowCurrency, which the big and the mini card each lay out in their own way. What has no
 * picture or is not known falls back to SetGenericPrize, with one log line per cause.
 * RewardsManager splits a prize into items, instantiates an element for each and passes the item
 * to SetAward. The setters use services that SetAward injects, so cards are filled through it.
 */
#include "rewards/views/reward_views.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "cars/bindings/car_class_bindings.h"
#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/inventory_item_tile.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/CarBooster.h"
#include "wire/CarClassTier.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/PurchaseProduct.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"
#include "wire/codec.h"
#include "wire/schema.h"

REFLECT(AbstractRewardController, Component);
REFLECT(IconRewardController, AbstractRewardController);
REFLECT(BigRewardController, IconRewardController, FIELD(planimator), FIELD(rewardCarGo),
        FIELD(rewardBpWildConsumGo), FIELD(rewardGoldCreditChestGo), FIELD(carInfo),
        FIELD(carImage), FIELD(carClassImage), FIELD(carRating), FIELD(carModel), FIELD(carBrand),
        FIELD(stuffImage), FIELD(stuffName), FIELD(stuffCount), FIELD(prizeImage), FIELD(prizeDesc),
        FIELD(prizeCount));
REFLECT(MiniRewardController, IconRewardController, FIELD(image), FIELD(moneyOrBrand),
        FIELD(countOrModel), FIELD(cprText), FIELD(countBand), FIELD(hideCarModel));
REFLECT(RewardsManager, Object);
SERVICE(RewardsManager);

namespace {

namespace W = PrizeViewWrappers;

// AnimateAwardState plays the animation of this name, so the strings have to match those in the
// card's planimator. The last return covers a value outside the enum.
const char* RewardStateName(BigRewardController::RewardState state) {
  switch (state) {
    case BigRewardController::RewardState::IDLE:
      return "IDLE";
    case BigRewardController::RewardState::PRESENTATION:
      return "PRESENTATION";
    case BigRewardController::RewardState::CLAIM:
      return "CLAIM";
  }
  return "IDLE";
}

std::string BrandName(int32_t brandId) {
  return Localize("brand_" + std::to_string(brandId));
}

std::string ClassIcon(wire::CarClass carClass, wire::Tier tier) {
  wire::CarClassTier pair;
  pair.SetCarClass(carClass);
  pair.SetTier(tier);
  return CarClassIcons::GetPictureName(pair);
}

}  // namespace

// --- AbstractRewardController ---

void AbstractRewardController::SetAward(const Ptr<Object>& item, int32_t count) {
  // The setters read the sprite manager and the other services, so the injection has to come
  // before the dispatch.
  DependencyInjector::InjectObject(*this);
  Object* o = item.get();
  // A null item fills in nothing and is not logged; it does not become a generic prize.
  if (!o) return;
  // The first type that matches ends the dispatch. A new kind of prize needs both a setter and a
  // line here, since without the line it ends as a generic prize. Only the blueprint setter is
  // given the count; the others take their amounts from the item.
  if (auto* x = dynamic_cast<wire::PrizeCar*>(o)) return SetCar(*x);
  if (auto* x = dynamic_cast<W::PrizeRandomCar*>(o)) return SetRandomCar(*x);
  if (auto* x = dynamic_cast<wire::PrizeConsumable*>(o)) return SetConsumable(*x);
  if (auto* x = dynamic_cast<wire::WildCard*>(o)) return SetWildCard(*x);
  if (auto* x = dynamic_cast<wire::PrizeCoupon*>(o)) return SetCoupon(*x);
  if (auto* x = dynamic_cast<wire::UpgradeBlueprint*>(o)) return SetUpgradeBlueprint(*x, count);
  if (auto* x = dynamic_cast<wire::UpgradeBlueprintImprover*>(o)) return SetBlueprintImprover(*x);
  if (auto* x = dynamic_cast<wire::PrizeCarBooster*>(o)) return SetCarBooster(*x);
  if (auto* x = dynamic_cast<wire::PrizePrizeBox*>(o)) return SetPrizeBox(*x);
  if (auto* x = dynamic_cast<W::PrizeFunds*>(o)) return SetFunds(*x);
  if (auto* x = dynamic_cast<W::PrizePremiumFunds*>(o)) return SetPremiumFunds(*x);
  if (auto* x = dynamic_cast<W::PrizeVipPoints*>(o)) return SetVipPoints(*x);
  if (auto* x = dynamic_cast<W::PrizeVipStatusHours*>(o)) return SetVipStatusHours(*x);
  if (auto* x = dynamic_cast<W::PrizeCarClassTier*>(o)) return SetCarClassTier(*x);
  if (auto* x = dynamic_cast<W::SeasonPoint*>(o)) return SetSeasonPoint(*x);
  if (dynamic_cast<W::PrizeReal*>(o)) return SetRealPrize();
  if (auto* x = dynamic_cast<wire::SuspensionTuningUpgrade*>(o)) return SetSuspensionUpgrade(*x);
  if (auto* x = dynamic_cast<W::PrizeUpgrade*>(o)) return SetPrizeUpgrade(*x);
  if (auto* x = dynamic_cast<W::PrizeEventTicket*>(o)) return SetPrizeEventTicket(*x);
  // Decals have no view of their own; anything else here is a kind this client does not know.
  if (dynamic_cast<W::PrizeDecals*>(o)) return;
  // An item of an unknown kind can still show how many there are: one that is an AmountWrapper
  // with 5 reads x5, and any other counts as 1.
  LogUnknownOnce(std::string("prize item ").append(o->Type().Name()));
  auto* amount = dynamic_cast<W::AmountWrapper*>(o);
  SetGenericPrize(amount ? amount->Amount : 1);
}

// The set is shared by all the views and lasts as long as the program, so fifty cards with the
// same unknown item write one line. The text is the key, which means two unknown cars with
// different ids are logged separately.
void AbstractRewardController::LogUnknownOnce(const std::string& what) {
  static std::set<std::string> logged;
  if (logged.insert(what).second) Log::Warning("no view for " + what + "; shown as a prize");
}

// Gives a localization key, not text for display, and an empty key for a value outside the four
// cases.
std::string AbstractRewardController::GetCarBoosterLabel(const wire::PrizeCarBooster& booster) {
  switch (booster.CarBooster()) {
    case wire::CarBooster::POWER_BOOST:
      return "labelBoosterName1";
    case wire::CarBooster::GRIP_BOOST:
      return "labelBoosterName2";
    case wire::CarBooster::NITRO_BOOST:
      return "labelBoosterName3";
    case wire::CarBooster::PERFECT_RT_BOOST:
      return "labelBoosterName4";
  }
  return "";
}

// A label that the template leaves unset is skipped, as in the helpers below. This holds only for
// fields that go through these helpers: those used directly, such as planimator, stuffImage or
// carClassImage, have to be set.
void AbstractRewardController::Write(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get()) t->SetText(text);
}

void AbstractRewardController::Show(const Ref<UiText>& label, bool shown) {
  if (UiText* t = label.get()) t->GameObject()->SetActive(shown);
}

void AbstractRewardController::Show(const Ref<UiPicture>& picture, bool shown) {
  if (UiPicture* p = picture.get()) p->GameObject()->SetActive(shown);
}

void AbstractRewardController::Show(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.get()) o->SetActive(shown);
}

// A missing sprite leaves the picture that is already there; it does not blank it.
void AbstractRewardController::Draw(const Ref<UiPicture>& picture, const Ptr<UiSprite>& sprite) {
  if (UiPicture* p = picture.get(); p && sprite) p->SetPicture(sprite->PictureName());
}

std::string AbstractRewardController::Times(int32_t count) {
  return "x" + std::to_string(count);
}

std::string AbstractRewardController::Cash(int32_t amount) {
  return std::string(UiFormat::CASH_ICON_SDF) + Format(UiFormat::PRICE_FORMAT, amount);
}

std::string AbstractRewardController::Gold(int32_t amount) {
  return std::string(UiFormat::GOLD_ICON_SDF) + Format(UiFormat::PRICE_FORMAT, amount);
}

// Null when the settings or the car list are missing or the lookup gives nothing. Both SetCar
// methods take null as a car that this client does not know and show a generic prize.
Ptr<Cars::Car> AbstractRewardController::CatalogueCar(int32_t carId) const {
  Settings* s = settings.get();
  Ptr<Cars> cars = s ? s->Cars() : nullptr;
  return cars ? cars->Item(carId) : nullptr;
}

// --- BigRewardController ---

void BigRewardController::Awake() {
  DependencyInjector::InjectObject(*this);
}

// On an inactive card nothing plays, the state stays as it was and onFinish is not called, so a
// caller must not wait for it without knowing that the card is active.
void BigRewardController::AnimateAwardState(RewardState state, Callback<> onFinish) {
  SceneObject* o = GameObject();
  if (!o || !o->ActiveInHierarchy()) return;
  state_ = state;
  planimator->Play(RewardStateName(state), std::move(onFinish));
}

void BigRewardController::UpdateDescription(const std::string& text) {
  Write(prizeDesc, text);
  ShowDescriptionBand();
}

// Reads the label's present text and switches the label's parent object, so it has to be called
// after the description is written.
void BigRewardController::ShowDescriptionBand() {
  // A currency card without a description (cash, gold) shows no empty strip under its count.
  UiText* desc = prizeDesc.get();
  if (SceneObject* band = desc && desc->GameObject() ? desc->GameObject()->Parent() : nullptr)
    band->SetActive(!desc->Text().empty());
}

// Callers pass the name as a localization key, which is resolved here; the description is not used
// on this card. A count of 3 reads x3, while a count of 1 hides the label. A missing picture goes
// to the generic prize before anything else is drawn.
void BigRewardController::SetInventoryItemsReward(const Ptr<UiSprite>& picture,
                                                  const std::string& nameKey, int32_t count,
                                                  const std::string& /*description*/) {
  if (!picture) {
    LogUnknownOnce("picture of " + nameKey);
    return SetGenericPrize(count);
  }
  Show(rewardBpWildConsumGo, true);
  Draw(stuffImage, picture);
  Show(stuffCount, count > 1);
  if (count > 1) Write(stuffCount, Times(count));
  Write(stuffName, Localize(nameKey));
}

// The amount arrives formatted, with its icon in the string. A null picture is no obstacle here,
// unlike in SetInventoryItemsReward: Draw keeps the picture that is there and the amount is still
// written.
void BigRewardController::ShowCurrency(const Ptr<UiSprite>& picture, const std::string& amount) {
  Show(rewardGoldCreditChestGo, true);
  prizeDesc->rich = true;
  Write(prizeCount, amount);
  Draw(prizeImage, picture);
  ShowDescriptionBand();
}

void BigRewardController::SetCar(const wire::PrizeCar& prize) {
  Show(rewardCarGo, true);
  Ptr<Cars::Car> car = CatalogueCar(prize.CarId());
  CarAssetManager::ShowThumbnail(
      carImage.get(), DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(car));
  Show(carInfo, true);
  Show(carClassImage, true);
  // A rank of 0 counts as unrated and hides the label, so the card never shows a rating of 0.
  bool rated = prize.PotentialRank() >= 1;
  Show(carRating, rated);
  if (rated)
    Write(carRating, std::string(UiFormat::CPR_ICON) + std::to_string(prize.PotentialRank()));
  // The car group was switched on above and SetGenericPrize switches on another one, so the car
  // group has to go off or both would show.
  if (!car) {
    // A car this client does not know: a plain prize, never its id.
    Show(rewardCarGo, false);
    LogUnknownOnce("car " + std::to_string(prize.CarId()));
    return SetGenericPrize(1);
  }
  Write(carModel, car->ModelName());
  Write(carBrand, BrandName(car->BrandId()));
  carClassImage->SetPicture(ClassIcon(car->Class(), car->Tier()));
}

// There is no particular car to describe, so the info block and the class icon go off and the
// cloaked picture stands alone.
void BigRewardController::SetRandomCar(const W::PrizeRandomCar&) {
  Show(rewardCarGo, true);
  if (Ptr<Texture2D> cloak =
          DependencyInjector::Resolve<CarAssetManager>()->GetRandomCloakedCarThumbnail())
    CarAssetManager::ShowThumbnail(carImage.get(), cloak);
  Show(carInfo, false);
  Show(carClassImage, false);
}

// A grouped prize, or one that names no consumable, takes the group's picture and title, since
// there is no single value to look up.
void BigRewardController::SetConsumable(const wire::PrizeConsumable& c) {
  SpriteManager* sprites = spriteManager.get();
  if (!sprites) return;
  if (c.IsGrouped() || !c.HasConsumable()) {
    SetInventoryItemsReward(sprites->GetConsumableGroupBig(), "labelConsumablesItemsGroupTitle",
                            c.Amount(), "");
    return;
  }
  // The key is the enum value's schema name behind a prefix: a value named X is looked up as
  // Consumable_X. Renaming a value in the schema therefore also changes the key that the texts
  // must have.
  std::string name(wire::Describe(c.Consumable()).NameOf(static_cast<int32_t>(c.Consumable())));
  SetInventoryItemsReward(sprites->GetConsumableIcon(c.Consumable()), "Consumable_" + name,
                          c.Amount(), "");
}

void BigRewardController::SetCoupon(const wire::PrizeCoupon& coupon) {
  if (SpriteManager* sprites = spriteManager.get())
    SetInventoryItemsReward(sprites->GetCouponSprite(), "labelCoupon", coupon.Amount(), "");
}

// False means that no tile was made, either because the blueprint is for no particular car, with
// an id of 0 counting as none, or because the spawn failed. The callers then draw the ordinary
// blueprint icon.
bool BigRewardController::SpawnCarBlueprintTile(const wire::UpgradeBlueprint& blueprint) {
  if (!blueprint.HasCarId() || blueprint.CarId() == 0) return false;
  // A blueprint for one car shows as that car's blueprint tile, as the storage shows it.
  auto item = New<wire::InventoryItem>();
  // The item gets a clone, as the blueprint is a const reference to data that belongs to the
  // prize.
  item->SetUpgradeBlueprint(wire::Clone(blueprint));
  item->SetAmount(1);
  return InventoryItemTile::SpawnSmall(item, GameObject()) != nullptr;
}

void BigRewardController::SetUpgradeBlueprint(const wire::UpgradeBlueprint& blueprint,
                                              int32_t count) {
  // The tile takes the place of the card's own groups, so none of them is switched on after it.
  if (SpawnCarBlueprintTile(blueprint)) return;
  IconRewardController::SetUpgradeBlueprint(blueprint, count);
}

// Two boxes read x2, while a single one hides the count. The band is updated last because it
// depends on the label written just before.
void BigRewardController::SetPrizeBox(const wire::PrizePrizeBox& box) {
  Show(rewardGoldCreditChestGo, true);
  if (SpriteManager* sprites = spriteManager.get())
    Draw(prizeImage, sprites->GetChestIcon(box.Type()));
  Show(prizeCount, box.Amount() > 1);
  if (box.Amount() > 1) Write(prizeCount, Times(box.Amount()));
  if (PrizeBoxManager* boxes = prizeBoxManager.get())
    Write(prizeDesc, boxes->GetPrizeBoxLabelLocalized(box.Type()));
  ShowDescriptionBand();
}

// The number of points stands where other items have their name. The count is emptied so that no
// earlier or template text stays beside it.
void BigRewardController::SetVipPoints(const W::PrizeVipPoints& points) {
  Show(rewardBpWildConsumGo, true);
  if (UIAssetManager* assets = uiAssetManager.get())
    Draw(stuffImage, assets->LoadSpriteFromAtlas("VIP_big", "Main"));
  Write(stuffCount, "");
  Write(stuffName, std::to_string(points.Amount));
}

void BigRewardController::SetVipStatusHours(const W::PrizeVipStatusHours& hours) {
  Show(rewardBpWildConsumGo, true);
  if (UIAssetManager* assets = uiAssetManager.get())
    Draw(stuffImage, assets->LoadSpriteFromAtlas("VIP_big", "Main"));
  Write(stuffName, Localize(std::string_view("labelVipStatusPrize")));
  Write(stuffCount, Localize("labelTimerHours", hours.Amount));
}

// Without a class tier the picture is left alone and only the licence text is written.
void BigRewardController::SetCarClassTier(const W::PrizeCarClassTier& tier) {
  Show(rewardGoldCreditChestGo, true);
  if (tier.CarClassTier) {
    prizeImage->SetPicture(CarClassIcons::GetPictureName(*tier.CarClassTier));
  }
  Write(prizeCount, Localize("labelClassLicense"));
}

void BigRewardController::SetPrizeUpgrade(const W::PrizeUpgrade& upgrade) {
  if (upgrade.Blueprint && SpawnCarBlueprintTile(*upgrade.Blueprint)) return;
  IconRewardController::SetPrizeUpgrade(upgrade);
}

// The base call hides the count for a single ticket, so it is switched on again afterwards and one
// ticket reads x1. In the opposite order the base call would hide it again.
void BigRewardController::SetPrizeEventTicket(const W::PrizeEventTicket& ticket) {
  IconRewardController::SetPrizeEventTicket(ticket);
  Show(stuffCount, true);
  Write(stuffCount, Times(ticket.Amount));
}

// The last resort of the other setters, so it must not call back into them or depend on a sprite
// lookup: the picture is set by a fixed name. Amounts below 1 are raised, so an amount of 0 reads
// x1.
void BigRewardController::SetGenericPrize(int32_t amount) {
  Show(rewardBpWildConsumGo, true);
  stuffImage->SetPicture(GenericPrizePicture);
  Show(stuffCount, true);
  Write(stuffCount, Times(std::max(amount, 1)));
  Write(stuffName, Localize("labelGenericPrize"));
}

// --- IconRewardController ---

void IconRewardController::SetFunds(const W::PrizeFunds& funds) {
  // Without a sprite manager the picture is null, and the amount is shown all the same.
  ShowCurrency(spriteManager ? spriteManager->GetFundIcon() : nullptr, Cash(funds.Amount));
}

void IconRewardController::SetPremiumFunds(const W::PrizePremiumFunds& funds) {
  ShowCurrency(spriteManager ? spriteManager->GetPremiumFundIcon() : nullptr, Gold(funds.Amount));
}

void IconRewardController::SetSeasonPoint(const W::SeasonPoint& points) {
  ShowCurrency(spriteManager ? spriteManager->GetSeasonPointIcon() : nullptr,
               std::string(UiFormat::SEASON_POINT_ICON) + std::to_string(points.Amount));
}

// The name goes on as a key and the description as finished text, so an override must localize the
// first and not the second. Without a sprite manager the picture is null, which both cards turn
// into a generic prize; the other item setters here work the same way.
void IconRewardController::SetWildCard(const wire::WildCard& card) {
  SetInventoryItemsReward(spriteManager ? spriteManager->GetWildCardSprite(card.Type()) : nullptr,
                          "labelWildCard", card.Amount(), Localize("labelWonWildcardTxt"));
}

// The count is the one given to SetAward, as no amount is read from the blueprint.
void IconRewardController::SetUpgradeBlueprint(const wire::UpgradeBlueprint& blueprint,
                                               int32_t count) {
  SetInventoryItemsReward(
      spriteManager ? spriteManager->GetBlueprintUpgradeIcon(blueprint) : nullptr,
      "labelBlueprintsItemsGroupTitle", count, "");
}

void IconRewardController::SetBlueprintImprover(const wire::UpgradeBlueprintImprover& improver) {
  // One flag picks both the name and the description, so the two stay in step.
  const bool upgrade = InventoryItemHelper::IsUpgradeCard(improver.Type());
  // A group of improvers counts them all; a single card counts one.
  SetInventoryItemsReward(
      spriteManager ? spriteManager->GetImpoverSprite(improver.Type()) : nullptr,
      upgrade ? "labelNewMechanicUpgraderName" : "labelNewMechanicModifierName",
      improver.IsGroup() ? improver.Amount() : 1,
      Localize(upgrade ? "labelWonUpgradeCardTxt" : "labelWonRedrawCardTxt"));
}

void IconRewardController::SetCarBooster(const wire::PrizeCarBooster& booster) {
  SetInventoryItemsReward(
      spriteManager ? spriteManager->GetBoosterIcon(booster.CarBooster()) : nullptr,
      GetCarBoosterLabel(booster), booster.Amount(),
      LocalizationExtensions::GetDescription(booster.CarBooster()));
}

// Counts as one item whatever the upgrade holds; the level only chooses the picture.
void IconRewardController::SetSuspensionUpgrade(const wire::SuspensionTuningUpgrade& upgrade) {
  SetInventoryItemsReward(
      spriteManager ? spriteManager->GetBlueprintUpgradeIcon(static_cast<int>(upgrade.Level()))
                    : nullptr,
      "labelBlueprintsItemsGroupTitle", 1, "");
}

void IconRewardController::SetPrizeUpgrade(const W::PrizeUpgrade& upgrade) {
  SetInventoryItemsReward(
      spriteManager ? spriteManager->GetBlueprintUpgradeIcon(upgrade.PlusPoints) : nullptr,
      "labelBlueprintsItemsGroupTitle", upgrade.Amount, "");
}

void IconRewardController::SetPrizeEventTicket(const W::PrizeEventTicket& ticket) {
  SetInventoryItemsReward(spriteManager ? spriteManager->GetTicketIcon(ticket.IsDrift) : nullptr,
                          "labelUnChallTryCounter", ticket.Amount, "");
}

// --- MiniRewardController ---

void MiniRewardController::SetAward(const Ptr<Object>& item, int32_t count) {
  // The setters write only the labels they need, so a card filled a second time would otherwise
  // keep old text, such as the brand of the last car beside a count.
  Write(moneyOrBrand, "");
  Write(countOrModel, "");
  Write(cprText, "");
  Show(cprText, false);
  AbstractRewardController::SetAward(item, count);
  // The band depends on what the setter left in the label, so this has to follow the dispatch.
  // Three coupons leave x3 and the band stays; cash writes only the other label and the band goes.
  const UiText* said = countOrModel.get();
  Show(countBand, said && !said->Text().empty());
}

// This card has no room for names or descriptions and reads neither. A count of 1 leaves the label
// empty, so SetAward hides the band, unless alwaysDisplayAmount_ is set and the card reads x1.
void MiniRewardController::SetInventoryItemsReward(const Ptr<UiSprite>& picture,
                                                   const std::string& /*nameKey*/, int32_t count,
                                                   const std::string& /*description*/) {
  if (!picture) {
    LogUnknownOnce("small picture of an item");
    return SetGenericPrize(count);
  }
  Draw(image, picture);
  Show(countOrModel, true);
  if (count > 1 || alwaysDisplayAmount_) Write(countOrModel, Times(count));
}

void MiniRewardController::SetGenericPrize(int32_t amount) {
  // ShowCurrency may have switched the picture off on this same card, so it is switched on again
  // before it is set.
  Show(image, true);
  image->SetPicture(GenericPrizePicture);
  Show(countOrModel, true);
  Write(countOrModel, Times(std::max(amount, 1)));
}

// The sprite is not used: the amount string already begins with the currency's icon, and the
// picture would repeat it.
void MiniRewardController::ShowCurrency(const Ptr<UiSprite>& /*icon*/, const std::string& amount) {
  Show(image, false);
  Write(moneyOrBrand, amount);
}

// The picture is the icon of the car's class and tier, not the car itself. With hideCarModel set
// the model label stays empty, and SetAward then hides the count band.
void MiniRewardController::SetCar(const wire::PrizeCar& prize) {
  Ptr<Cars::Car> car = CatalogueCar(prize.CarId());
  if (!car) {
    LogUnknownOnce("car " + std::to_string(prize.CarId()));
    return SetGenericPrize(1);
  }
  {
    image->SetPicture(ClassIcon(car->Class(), car->Tier()));
    if (!hideCarModel) Write(countOrModel, car->ShortModelName());
    std::string brand = BrandName(car->BrandId());
    // A plain char may be negative, for which toupper is undefined, so each byte is made unsigned
    // first.
    for (char& c : brand) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Write(moneyOrBrand, brand);
  }
  // SetAward has already hidden and emptied the rating label. A missing rank and a rank of 0 both
  // leave it that way.
  bool rated = prize.HasPotentialRank() && prize.PotentialRank() > 0;
  Show(cprText, rated);
  if (rated)
    Write(cprText, std::string(UiFormat::CPR_ICON) + std::to_string(prize.PotentialRank()));
}

// Only the picture is drawn. The labels stay empty from SetAward, so the count band is hidden.
void MiniRewardController::SetRandomCar(const W::PrizeRandomCar&) {
  if (SpriteManager* sprites = spriteManager.get()) Draw(image, sprites->GetRandomCarSmallIcon());
}

// The name key is empty because this card's SetInventoryItemsReward does not read it; the same
// goes for coupons.
void MiniRewardController::SetConsumable(const wire::PrizeConsumable& c) {
  if (SpriteManager* sprites = spriteManager.get())
    SetInventoryItemsReward(c.IsGrouped() ? sprites->GetConsumableGroupSmall()
                                          : sprites->GetConsumableIcon(c.Consumable()),
                            "", c.Amount(), "");
}

void MiniRewardController::SetCoupon(const wire::PrizeCoupon& coupon) {
  if (SpriteManager* sprites = spriteManager.get())
    SetInventoryItemsReward(sprites->GetCouponSmallSprite(), "", coupon.Amount(), "");
}

void MiniRewardController::SetPrizeBox(const wire::PrizePrizeBox& box) {
  if (SpriteManager* sprites = spriteManager.get())
    Draw(image, sprites->GetChestSmallIcon(box.Type(), false));
  // Written for a single box too, which reads x1 and keeps its band, unlike a single item.
  Write(countOrModel, Times(box.Amount()));
}

void MiniRewardController::SetVipPoints(const W::PrizeVipPoints& points) {
  if (UIAssetManager* assets = uiAssetManager.get())
    Draw(image, assets->LoadSpriteFromAtlas("Vip_small", "Main"));
  // The crown is drawn in the VIP gold itself; tinted with it again it would read as the
  // rank's orange.
  image->SetColor(UiColor{0xFFFFFFFF});
  Write(countOrModel, std::to_string(points.Amount));
}

void MiniRewardController::SetVipStatusHours(const W::PrizeVipStatusHours& hours) {
  if (UIAssetManager* assets = uiAssetManager.get())
    Draw(image, assets->LoadSpriteFromAtlas("Vip_small", "Main"));
  Write(countOrModel, "+ " + Localize("labelTimerHours", hours.Amount));
}

void MiniRewardController::SetRealPrize() {
  if (SpriteManager* sprites = spriteManager.get()) Draw(image, sprites->GetRealPrize());
}

// --- RewardsManager ---

std::vector<Ptr<Object>> RewardsManager::ToCareerOfferBonusReward(
    const Ptr<wire::PurchaseProduct>& product) const {
  std::vector<Ptr<Object>> rewards;
  if (!product) return rewards;
  // The cars are taken out and the VIP points may be replaced below, so this works on a clone and
  // the product keeps its own prize. A product without a prize starts from an empty one, which
  // lets its points alone still give a reward.
  Ptr<wire::Prize> prize = product->Prize() ? Clone(*product->Prize()) : New<wire::Prize>();
  prize->SetPrizeCars(nullptr);
  // The product's points replace those of the prize and are not added to them: 50 on the product
  // and 20 in the prize give 50, while 0 on the product keeps the 20.
  if (product->VipPoints() > 0) prize->SetVipPoints(product->VipPoints());
  PrizeExtention::ExtractPrizeConfig config;
  config.IncludeVip = true;
  if (PrizeExtention::DisplayItems items = PrizeExtention::ExtractPrizes(prize, &config))
    for (const Ptr<Object>& item : *items) rewards.push_back(item);
  return rewards;
}

Ptr<Object> RewardsManager::ItemOf(const Ptr<RewardPrize>& reward) const {
  return reward ? reward->PrizeItem : nullptr;
}

// Null when the template cannot be loaded or its controller is not a big card, so the result needs
// a check.
BigRewardController* RewardsManager::SpawnCompactReward(const Ptr<Object>& item,
                                                        SceneObject* parent) {
  return dynamic_cast<BigRewardController*>(SpawnRewardController(CompactElement, item, parent));
}

// One entry per extracted item, in the same order. A spawn that failed leaves a null in its place,
// which keeps the indexes in line with the items, so each entry needs a check before use.
std::vector<BigRewardController*> RewardsManager::SpawnCompactRewards(
    const Ptr<wire::Prize>& prize, SceneObject* parent,
    const PrizeExtention::ExtractPrizeConfig* config) {
  std::vector<BigRewardController*> views;
  PrizeExtention::DisplayItems items = PrizeExtention::ExtractPrizes(prize, config);
  if (!items) return views;
  for (const Ptr<Object>& item : *items) views.push_back(SpawnCompactReward(item, parent));
  return views;
}

MiniRewardController* RewardsManager::SpawnRowReward(const Ptr<Object>& item, SceneObject* parent) {
  return dynamic_cast<MiniRewardController*>(SpawnRewardController(RowElement, item, parent));
}

// As with the compact cards, a failed spawn stays in the result as a null, and a prize that yields
// no items gives an empty list.
std::vector<MiniRewardController*> RewardsManager::SpawnRowRewards(
    const Ptr<wire::Prize>& prize, SceneObject* parent,
    const PrizeExtention::ExtractPrizeConfig* config) {
  std::vector<MiniRewardController*> views;
  PrizeExtention::DisplayItems items = PrizeExtention::ExtractPrizes(prize, config);
  if (!items) return views;
  for (const Ptr<Object>& item : *items) views.push_back(SpawnRowReward(item, parent));
  return views;
}

// The element is the template's name under the rewards folder, and any controller derived from the
// abstract one will do; the callers cast it to the kind they need. The view is part of the object
// created under the parent, so the returned pointer is good only while that object lives.
AbstractRewardController* RewardsManager::SpawnRewardController(const char* element,
                                                                const Ptr<Object>& item,
                                                                SceneObject* parent) {
  if (!element) return nullptr;
  Ptr<Template> t = Resources::LoadTemplate(std::string("rewards/") + element);
  if (!t) {
    Log::Error(std::string("there is no reward element ") + element);
    return nullptr;
  }
  Ptr<SceneObject> root = t->Instantiate(parent);
  auto* view = root ? root->GetComponent<AbstractRewardController>() : nullptr;
  // The count of 1 matters only to a blueprint, the one kind that uses it; other items bring their
  // own amounts.
  if (view) view->SetAward(item, 1);
  return view;
}
