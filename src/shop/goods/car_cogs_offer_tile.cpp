/*
 * Draws a cogs offer from a good and leads the player from its button to the purchase. Init takes
 * the improver out of the good, and its class then drives the icons, the restrictions and the
 * route that Buy chooses. Buy tries the current car, then the owned cars, then the dealer. Car
 * select calls Buy again, so the checks run afresh against whatever car is current by then.
 */
#include "shop/goods/car_cogs_offer_tile.h"

#include "cars/car_class_level_extensions.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_select_screen.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/restrictions/event_restrictions.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "wire/CarClassTier.h"
#include "wire/CarsCogsImprovers.h"
#include "wire/ClientResource.h"
#include "wire/GoodPrize.h"
#include "wire/Prize.h"
#include "wire/PurchaseGood.h"
#include "wire/SeasonStageInfo.h"

REFLECT(CarCogsOfferTile, Component, FIELD(currentRaceBackground), FIELD(raceCarClassIcon),
        FIELD(streetCarClassIcon), FIELD(cogsCountLabel), OPTIONAL(priceRoot), OPTIONAL(priceInfo),
        FIELD(purchaseOfferButtons), METHOD(Buy));

void CarCogsOfferTile::Init(const Ptr<wire::PurchaseGood>& good,
                            const Ptr<wire::SeasonStageInfo>& stage, bool displayPrice) {
  if (!settings) DependencyInjector::InjectObject(*this);
  good_ = good;
  // Cleared first, so that a good without cogs doesn't keep the improver of the one before it.
  carsCogsImprovers_ = nullptr;
  // Only the first prize and its first improver are used. If a link is missing the improver stays
  // null: the class icons are left alone, the label shows "0" and Buy does nothing.
  const auto& prizes = good ? good->Prizes() : nullptr;
  const Ptr<wire::GoodPrize>& first = prizes && !prizes->empty() ? (*prizes)[0] : nullptr;
  const auto& cogs = first && first->Prize() ? first->Prize()->CarsCogsImprovers() : nullptr;
  if (cogs && !cogs->empty()) carsCogsImprovers_ = (*cogs)[0];

  // No stage, or a stage without a background id, falls back to SEASON_BACK_1.
  const wire::ClientResource back = stage && stage->HasBackgroundResourceId()
                                        ? stage->BackgroundResourceId()
                                        : wire::ClientResource::SEASON_BACK_1;
  const std::string backName = "Seasons/" + std::string(wire::EnumName(back));
  // The backgrounds are designer pictures; without one the tile keeps its own plate.
  if (UiPicture* picture = currentRaceBackground.get();
      picture && uiAssetManager && Resources::Exists("ui/sprites/" + backName + ".svg"))
    if (Ptr<UiSprite> sprite = uiAssetManager->LoadTexture2D(backName)) sprite->ApplyTo(picture);

  if (carsCogsImprovers_ && uiAssetManager) {
    const wire::CarClass cls = carsCogsImprovers_->Cls();
    // Both icons use the improver's one class and differ only in tier. A missing picture or sprite
    // skips that icon without affecting the other.
    const std::pair<wire::Tier, UiPicture*> icons[] = {
        {wire::Tier::RACE, raceCarClassIcon.get()}, {wire::Tier::STREET, streetCarClassIcon.get()}};
    for (const auto& [tier, picture] : icons) {
      if (!picture) continue;
      if (Ptr<UiSprite> sprite = uiAssetManager->LoadSpriteFromAtlas(
              CarClassLevelExtensions::GetIconName(tier, cls), "Main"))
        sprite->ApplyTo(picture);
    }
  }
  DisplayCogsCount(carsCogsImprovers_ ? std::to_string(carsCogsImprovers_->Cogs()) : "0");
  if (SceneObject* price = priceRoot.get()) price->SetActive(displayPrice);
  if (InAppPriceInfoView* price = priceInfo.get(); price && displayPrice) price->Init(good);
}

void CarCogsOfferTile::DisplayCogsCount(const std::string& text) {
  cogsCountLabel->SetText(text);
}

// Compares the class alone, not the tier, whereas HasSuitableCar accepts just the street and race
// tiers. Without a profile, a current car or its stock car the answer is false.
bool CarCogsOfferTile::IsCurrentCarFitForClassRestriction(wire::CarClass carClass) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const Ptr<PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  const Ptr<Cars::Car> stock = current ? current->StockCar() : nullptr;
  return stock && stock->Class() == carClass;
}

Ptr<EventRestrictions> CarCogsOfferTile::GetCarRestrictions(wire::CarClass carClass) {
  auto classes = New<Set<Ptr<wire::CarClassTier>>>();
  // Each tier needs its own CarClassTier object, because the set holds pointers and a reused
  // object would be changed by the second pass.
  for (wire::Tier tier : {wire::Tier::RACE, wire::Tier::STREET}) {
    auto classTier = New<wire::CarClassTier>();
    classTier->SetCarClass(carClass);
    classTier->SetTier(tier);
    classes->Add(classTier);
  }
  auto restrictions = New<EventRestrictions>();
  // Without settings the restrictions are returned just as constructed, with no class in them.
  if (settings) restrictions->FillCareerRestrictions(classes, *settings);
  return restrictions;
}

// Without a profile or its cars the answer is false, which makes Buy take the dealer route.
bool CarCogsOfferTile::HasSuitableCar(wire::CarClass carClass) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->PlayerCars) return false;
  return profile->PlayerCars->GetCarByClassTier(
             {{carClass, wire::Tier::STREET}, {carClass, wire::Tier::RACE}}, -1) != nullptr;
}

void CarCogsOfferTile::Buy() {
  if (!good_ || !carsCogsImprovers_) return;
  const wire::CarClass cls = carsCogsImprovers_->Cls();
  if (IsCurrentCarFitForClassRestriction(cls)) {
    // Purchased fires from the purchase's success callback, so a call to Buy alone doesn't mean
    // that the good was bought.
    InAppPurchasingMediator::PurchaseCommonGood(good_, {{this, [this] { Purchased.Fire(); }}}, {});
    return;
  }
  // Built once here because both remaining routes filter by it, car select as well as the dealer.
  Ptr<EventRestrictions> restrictions = GetCarRestrictions(cls);
  if (!uiManager) return;
  if (HasSuitableCar(cls)) {
    // A car of the class first; choosing it comes back here and buys.
    if (auto* select = uiManager->Open<CarSelectScreen>())
      select->InitCustomFilter(restrictions, {{this, &CarCogsOfferTile::Buy}});
    return;
  }
  // The filter is set before the scene loads. Fresh conditions replace the earlier ones first,
  // then the class restriction is added. If the filter can't be resolved, the shop still opens.
  if (auto filter = DependencyInjector::Resolve<CarsFilter>()) {
    filter->ChangeFilterConditions(New<CarDealerFilerConditions>());
    filter->SetEventRestriction(*restrictions);
  }
  uiManager->LoadScene(SceneName::Shop);
}
