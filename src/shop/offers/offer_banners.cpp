/*
 * Picks the offers for the lobby's banners, draws them and opens the matching screen on a tap. For
 * the list kinds, InitInternal collects the offers, ShouldShowBanner moves to the next one and
 * stores it in current_, and SetupVisuals hands that offer to the view. The click handlers then
 * find the shown offer through current_ or index_, so both must stay in step with the turn. The
 * discount banner keeps no list and asks the product manager each time, while the goods banner
 * holds one good and fills its view once.
 */
#include "shop/offers/offer_banners.h"

#include <utility>
#include <vector>

#include "cars/car_asset_manager.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_select_screen.h"
#include "core/extensions/game_domain_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_tile.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/product_manager.h"
#include "shop/goods/bundle_offer_screen.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/offers/offer_blueprint_screen.h"
#include "shop/offers/offer_car_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "shop/views/purchase_good_view.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "wire/BlueprintOffer.h"
#include "wire/CarOffer.h"
#include "wire/CarOfferEntry.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/OfferType.h"
#include "wire/PurchaseGood.h"
#include "wire/SpecialOffer.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(BPOfferBanner, SpecialOfferBanner, FIELD(backgroundColors), FIELD(background),
        FIELD(starsRoot), FIELD(blueprintIcon), FIELD(carBrand), FIELD(carModel),
        FIELD(discountRoot), FIELD(discountText));
REFLECT(SuspensionUpgradeBanner, SpecialOfferBanner, FIELD(colorBackground), FIELD(colorGrid),
        FIELD(background), FIELD(grid), FIELD(brandLogo), FIELD(upgradeImage), FIELD(carModel));
// infoButton is the one optional field here; the view is used without a check, so the template has
// to supply it.
REFLECT(PurchaseGoodBanner, SpecialOfferBanner, FIELD(view), OPTIONAL(infoButton),
        FIELD(displayPrice));

namespace {

// These two helpers skip unset references, so a template may leave out a label or an object passed
// to them.
void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

void Show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

// The profile's running offers of the type that pass `keep`, newest first.
template <class Keep>
std::vector<Ptr<wire::SpecialOffer>> NewestFirst(wire::OfferType type, Keep keep) {
  // Returns an empty list when there is no product manager, which the controllers treat like
  // having no offers. Creation times 5, 9, 7 come out as 9, 7, 5.
  auto products = DependencyInjector::Resolve<ProductManager>();
  std::vector<Ptr<wire::SpecialOffer>> offers;
  if (!products) return offers;
  // The null check comes before `keep`, so the predicates may dereference their argument freely.
  for (const Ptr<wire::SpecialOffer>& offer : products->GetActiveSpecialOffers(type))
    if (offer && keep(*offer)) offers.push_back(offer);
  // Newest first; offers made at the same time keep the profile's order.
  for (size_t i = 1; i < offers.size(); ++i)
    for (size_t j = i; j > 0 && offers[j]->CreationTime() > offers[j - 1]->CreationTime(); --j)
      std::swap(offers[j], offers[j - 1]);
  return offers;
}

}  // namespace

// ---- offers one per turn ----

bool OfferListBannerController::ShouldShowBanner() {
  // Every call advances the turn, so ask once per turn and not as a plain query. With two offers
  // the answers run true, true, false, then true again with the first offer. An empty list answers
  // false each time.
  if (index_ < offers_.size()) {
    current_ = offers_[index_++];
    return true;
  }
  // Cleared together with the index, so that in the empty turn neither SetupVisuals nor a tap can
  // act on the last offer.
  current_ = nullptr;
  index_ = 0;
  return false;
}

// ---- cars on discount ----

SpecialOfferBanner* CarDiscountBannerController::InstantiateBanner(SceneObject* parent) {
  return InstantiateBannerOf("CarDiscountBanner", parent);
}

bool CarDiscountBannerController::ShouldShowBanner() {
  auto products = DependencyInjector::Resolve<ProductManager>();
  // False while its banner is already on screen, since there is just one banner of this kind and
  // no next offer to turn to.
  return !IsCurrentlyShowing() && products &&
         !products->GetActiveSpecialOffers(wire::OfferType::CAR).empty();
}

void CarDiscountBannerController::OnBannerClicked() {
  // The dealer opens on the cars of every car offer of the profile, whether it runs now or not.
  if (auto filter = DependencyInjector::Resolve<CarsFilter>()) {
    // Reset comes before the new ids are set, so that it cannot discard them.
    filter->Reset();
    std::vector<int32_t> carIds;
    // The leading `::` picks the class: inside the controllers, plain Settings names a member, as
    // SuspensionUpgradeBannerController::InitInternal uses it.
    const Ptr<::Profile>& profile = DependencyInjector::Resolve<::Settings>()->Profile();
    // Any missing link (profile, offer, car offer, entries) skips just that part. A car listed in
    // two offers is added twice, and with no profile an empty list goes to the filter.
    if (const auto offers = profile ? profile->SpecialOffers() : nullptr)
      for (const Ptr<wire::SpecialOffer>& offer : *offers)
        if (offer && offer->Type() == wire::OfferType::CAR && offer->CarOffer() &&
            offer->CarOffer()->Entries())
          for (const Ptr<wire::CarOfferEntry>& entry : *offer->CarOffer()->Entries())
            if (entry) carIds.push_back(entry->CarId());
    filter->SetModelIdsFilter(carIds);
  }
  // Outside the filter block on purpose of control flow: the dealer opens even when no filter
  // could be resolved, then without the ids.
  if (UiManager) CarSelectScreen::OpenDealer(*UiManager);
}

// ---- blueprint offers ----

void BPOfferBanner::SetVisuals(const wire::SpecialOffer& offer) {
  const wire::BlueprintOffer* bp = offer.BlueprintOffer().get();
  const wire::UpgradeBlueprint* blueprint = bp ? bp->UpgradeBlueprint().get() : nullptr;
  // Without a blueprint the banner keeps what it showed before; past this point bp is known to be
  // non-null too.
  if (!blueprint) return;
  const int32_t plus = blueprint->PlusPoints();
  // Plus points count from 1 and the colours from 0, so 2 plus points take backgroundColors[1].
  // Values outside the table keep the present colour.
  if (UiPlate* plate = background.get();
      plate && plus >= 1 && plus <= static_cast<int32_t>(backgroundColors.size()))
    plate->SetColor(backgroundColors[static_cast<size_t>(plus - 1)]);
  Show(starsRoot, true);
  int32_t i = 0;
  // Lights the first `plus` children: with 2 plus points and three stars, the tests 0 < 2 and 1 <
  // 2 light two and 2 < 2 turns the third off. Stars are also switched off here, so a reused
  // banner does not keep those of the previous offer.
  for (const auto& star : starsRoot->Children()) star->SetActive(i++ < plus);
  if (UiPicture* icon = blueprintIcon.get())
    if (Ptr<UiSprite> sprite = DependencyInjector::Resolve<UIAssetManager>()->LoadSprite(
            "Upgrades/" + UpgradeBlueprintExtensions::GetIcon(*blueprint)))
      sprite->ApplyTo(icon);
  const auto& cars = DependencyInjector::Resolve<Settings>()->Cars();
  // A car the catalogue does not know leaves both labels as they were.
  if (Ptr<Cars::Car> car = cars ? cars->Item(blueprint->CarId()) : nullptr) {
    SetText(carBrand, Localize("brand_" + std::to_string(car->BrandId())));
    SetText(carModel, car->ModelName());
  }
  // The discount block is set both ways, so it disappears again when an offer without a discount
  // follows one that had it.
  Show(discountRoot, bp->DiscountInPercent() > 0);
  if (bp->DiscountInPercent() > 0)
    SetText(discountText,
            Format("{0} {1:0}%", Localize(BPOfferBannerController::OfferSaveLocalizationKey),
                   bp->DiscountInPercent()));
}

void BPOfferBannerController::InitInternal() {
  // The predicate ensures that SetVisuals gets an offer with a blueprint part. index_ is left
  // alone: if it lies past the end of the new list, the next ShouldShowBanner gives the empty turn
  // and starts over.
  offers_ = NewestFirst(wire::OfferType::BLUEPRINT,
                        [](const wire::SpecialOffer& o) { return o.BlueprintOffer() != nullptr; });
}

void BPOfferBannerController::SetupVisuals() {
  if (BPOfferBanner* banner = GetOfferBanner<BPOfferBanner>(); banner && current_)
    banner->SetVisuals(*current_);
}

// On the first turn index_ is already 1 and a tap opens offers_[0]. In the empty turn index_ is 0
// and a tap does nothing.
void BPOfferBannerController::OnBannerClicked() {
  // The offer on screen: the one before the index, which has moved on past it.
  if (index_ == 0 || index_ > offers_.size() || !UiManager) return;
  if (auto* screen = UiManager->Open<OfferBlueprintScreen>()) screen->Init(offers_[index_ - 1]);
}

SpecialOfferBanner* BPOfferBannerController::InstantiateBanner(SceneObject* parent) {
  return InstantiateBannerOf("BPOfferBanner", parent);
}

// ---- suspension-upgrade offers ----

void SuspensionUpgradeBanner::SetVisuals(const wire::SpecialOffer& offer) {
  const wire::DriftUpgradeOffer* drift = offer.DriftUpgradeOffer().get();
  const wire::SuspensionTuningUpgrade* upgrade = drift ? drift->SuspensionUpgrade().get() : nullptr;
  if (!upgrade) return;
  // Levels index the colour tables directly, from 0, unlike the plus points of a blueprint. Each
  // table is checked against its own size, so one may be shorter than the other.
  const int32_t level = static_cast<int32_t>(upgrade->Level());
  if (level >= 0 && level < static_cast<int32_t>(colorBackground.size()))
    background->SetColor(colorBackground[static_cast<size_t>(level)]);
  if (level >= 0 && level < static_cast<int32_t>(colorGrid.size()))
    grid->SetColor(colorGrid[static_cast<size_t>(level)]);
  if (UiPicture* image = upgradeImage.get())
    if (Ptr<UiSprite> sprite =
            DependencyInjector::Resolve<SpriteManager>()->GetSuspensionUgradeImage(*upgrade))
      sprite->ApplyTo(image);
  // The offer names a car by its id among the player's cars, not by its catalogue id, so the model
  // is reached through the player's car and its stock car.
  const auto& profile = DependencyInjector::Resolve<::Settings>()->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars
                           ? profile->PlayerCars->GetCarById(drift->PlayerCarId())
                           : nullptr;
  Ptr<Cars::Car> stock = car ? car->StockCar() : nullptr;
  // When the player has no such car, the colours and upgrade image set above stay, but the model
  // text and logo are not updated.
  if (!stock) return;
  SetText(carModel, stock->ModelName());
  // The logo is looked up by the localised brand name, not by the brand's id.
  if (UiPicture* logo = brandLogo.get())
    if (Ptr<UiSprite> sprite =
            DependencyInjector::Resolve<CarAssetManager>()->GetBrandLogoFromAtlas(
                Localize("brand_" + std::to_string(stock->BrandId()))))
      sprite->ApplyTo(logo);
}

void SuspensionUpgradeBannerController::InitInternal() {
  const auto& profile = Settings ? Settings->Profile() : nullptr;
  Ptr<PlayerCar> current =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // With no current car the id is -1, which stands for "no car" in the comparison below. The
  // lambda copies the id, so after a change of car the list stays on the old one until
  // InitInternal runs again.
  const int64_t carId = current ? current->Id() : -1;
  offers_ = NewestFirst(wire::OfferType::DRIFT_UPGRADE, [carId](const wire::SpecialOffer& o) {
    return o.DriftUpgradeOffer() && o.DriftUpgradeOffer()->PlayerCarId() == carId;
  });
}

void SuspensionUpgradeBannerController::SetupVisuals() {
  if (auto* banner = GetOfferBanner<SuspensionUpgradeBanner>(); banner && current_)
    banner->SetVisuals(*current_);
}

void SuspensionUpgradeBannerController::OnBannerClicked() {
  // current_ is null in the empty turn, so a tap then opens nothing.
  if (!current_ || !UiManager) return;
  if (auto* screen = UiManager->Open<OfferCarScreen>())
    screen->InitCarSuspensionUpgradeOffer({}, current_);
}

SpecialOfferBanner* SuspensionUpgradeBannerController::InstantiateBanner(SceneObject* parent) {
  return InstantiateBannerOf("SuspensionUpgradeBanner", parent);
}

// ---- lobby goods ----

void PurchaseGoodBanner::Init(const Ptr<wire::PurchaseGood>& good) {
  view->Init(good, displayPrice, true, "Lobby Main", false, true);
}

PurchaseGoodBannerController::PurchaseGoodBannerController(Ptr<wire::PurchaseGood> good,
                                                           bool linkToShop)
    : good_(std::move(good)), linkToShop_(linkToShop) {}

void PurchaseGoodBannerController::InitInternal() {
  // The view is filled once. filled_ is set only after a banner was there to fill, so a call that
  // comes too early leaves the work to a later one.
  if (filled_) return;
  if (PurchaseGoodBanner* banner = Banner()) {
    banner->Init(good_);
    filled_ = true;
  }
}

void PurchaseGoodBannerController::OnBannerClicked() {
  if (!UiManager || !good_) return;
  auto shopManager = DependencyInjector::Resolve<ShopScrollManager>();
  // The shop is opened only when linking was asked for and the shop lists this good; otherwise the
  // good gets its own bundle screen.
  if (linkToShop_ && shopManager && shopManager->IsDefinedAtShop(good_->Id())) {
    if (auto* shop = UiManager->Open<ShopScrollMainScreen>())
      shop->RequestOpenGood(good_->Id(), true, "Lobby Main");
    // Returns even if the shop screen failed to open, so one tap never tries both screens.
    return;
  }
  if (auto* offer = UiManager->Open<BundleOfferScreen>())
    offer->Init(good_, "Lobby Main", {}, true);
}

SpecialOfferBanner* PurchaseGoodBannerController::InstantiateBanner(SceneObject* parent) {
  return InstantiateBannerOf("PurchaseGoodBanner", parent);
}
