/*
 * Builds the shop strip's tiles for single-upgrade offers and carries their purchase through. A
 * descriptor's Build makes an object with an element on it; the element instantiates a tile from
 * the template and listens for its PurchaseSuccess. A press runs Buy, which hands Purchase to the
 * funds check; a bought offer comes back to the element, which opens the celebration and then asks
 * its controller for a rebuild. The two tile kinds differ in PricesOf and ShowItem, each reading
 * its own part of the offer. The UpgradeOffers functions stand apart from the tiles: they filter
 * offers, report spending and buy a blueprint without a tile.
 */
#include "shop/offers/upgrade_offer_tiles.h"

#include <utility>
#include <vector>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "net/answer_lost.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_manager.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/not_enough_popup.h"
#include "shop/offers/offer_timer.h"
#include "shop/screens/purchase_celebration_item_screen.h"
#include "shop/screens/shop_scroll_layout.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "upgrades/cards/small_item_tiles.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "wire/BlueprintOffer.h"
#include "wire/CurrencyType.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/InventoryItem.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/SpecialOffer.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/record.h"

REFLECT(UpgradeOfferTile, Component, FIELD(button), FIELD(timer), FIELD(carBrandName),
        FIELD(carModelName), FIELD(nowPriceText), FIELD(oldPriceText), FIELD(oldPriceRoot),
        METHOD(Buy));
REFLECT(BlueprintOfferTile, UpgradeOfferTile, FIELD(blueprintSmall));
REFLECT(CarOfferDriftUpgradeTile, UpgradeOfferTile, FIELD(root));
REFLECT(ShopScrollElementUpgradeOffer, ShopScrollElement);
REFLECT(ShopScrollElementBlueprint, ShopScrollElementUpgradeOffer);
REFLECT(ShopScrollElementDriftUpgrade, ShopScrollElementUpgradeOffer);
REFLECT(ShopScrollProductUpgradeOffer, ShopScrollProductInfo);
REFLECT(ShopScrollProductBlueprint, ShopScrollProductUpgradeOffer);
REFLECT(ShopScrollProductDriftOfferUpgrade, ShopScrollProductUpgradeOffer);

namespace {

// A label that the template leaves unset is skipped, so callers need no test of their own.
void Write(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

// One currency: gold when the price has any, else cash.
void ShowPrice(const Ref<UiText>& label, const Ptr<wire::Price>& price) {
  // With no price the label keeps whatever text it had; it is not blanked.
  UiText* l = label.get();
  if (!l || !price) return;
  // A price of 50 gold and 2000 cash is shown in gold, because any premium amount above zero
  // decides the currency.
  UIExtensions::ShowSingleCurrency(
      *l, price.get(),
      price->PremiumAmount() > 0 ? wire::CurrencyType::GOLD : wire::CurrencyType::CASH, true);
}

std::string BrandName(int32_t brandId) {
  // The id is appended to the key's prefix, so brand 12 is looked up as "brand_12".
  return Localize("brand_" + std::to_string(brandId));
}

// Gives null when there is no profile or it has no car list yet, so callers can treat both like a
// car that is not owned.
Ptr<PlayerCar> OwnedCar(const Settings& settings, int64_t playerCarId) {
  const Ptr<::Profile>& profile = settings.Profile();
  return profile && profile->PlayerCars ? profile->PlayerCars->GetCarById(playerCarId) : nullptr;
}

}  // namespace

// ---- the shared tile ----

void UpgradeOfferTile::Awake() {
  // Init and InitViewOnly inject again, so the managers are in place even if one of them is called
  // before Awake.
  DependencyInjector::InjectObject(*this);
}

void UpgradeOfferTile::Init(const Ptr<wire::SpecialOffer>& offer, Callback<> onOfferEnded) {
  DependencyInjector::InjectObject(*this);
  // Stored before the null test, so that a null offer replaces the previous one and Buy then stops
  // at its first check.
  offer_ = offer;
  if (!offer) return;
  Show(*offer);
  // The timer is used without a test: a tile set up this way needs one in its template, while
  // InitViewOnly does without.
  timer->Init(*offer, std::move(onOfferEnded));
}

// Leaves offer_ unset, so on a fresh copy Buy returns at once even if something other than the
// button calls it.
void UpgradeOfferTile::InitViewOnly(const Ptr<wire::SpecialOffer>& offer) {
  DependencyInjector::InjectObject(*this);
  if (!offer) return;
  Show(*offer);
  // The timer is never given the offer here, so hiding its root is enough: no end callback is
  // attached to the copy.
  if (OfferTimer* t = timer.get())
    if (SceneObject* r = t->TimerRoot.get()) r->SetActive(false);
  // The footer keeps the price as it was paid (and the full one struck through during a sale),
  // on a button that takes no press: its screen's OK is the one thing to press.
  if (UiButton* b = button.get()) b->SetInteractable(false);
}

void UpgradeOfferTile::Show(const wire::SpecialOffer& offer) {
  ShowItem(offer);
  const Prices prices = PricesOf(offer);
  ShowPrice(nowPriceText, prices.discount);
  ShowPrice(oldPriceText, prices.full);
  // The full price is written in either case and its root decides whether it is seen: 20 percent
  // shows it, 0 hides it.
  oldPriceRoot->SetActive(prices.discountInPercent > 0);
}

void UpgradeOfferTile::Buy() {
  // The purchasing_ flag turns away a second press while a request is still unanswered.
  if (!offer_ || !priceManager || purchasing_) return;
  const Prices prices = PricesOf(*offer_);
  // The price is null for an offer without the part this tile sells, and then there is nothing to
  // check or buy.
  if (!prices.discount) return;
  // Purchase is passed as the continuation, so no request goes out until the funds check calls it.
  priceManager->CheckFunds(prices.discount, {{this, &UpgradeOfferTile::Purchase}}, {}, false,
                           false);
}

void UpgradeOfferTile::Purchase() {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  // Buy's conditions are tested again, because the check may call back only after the player has
  // confirmed, and the tile's state can differ by then.
  if (!profile || !marketManager || !offer_ || purchasing_) return;
  // Both balances are read before the request, since the spend report wants them as they stood
  // before payment: with 500 gold and a price of 120 it carries 500, not 380.
  const int32_t fundsBefore = profile->Funds();
  const int32_t premiumBefore = profile->PremiumFunds();
  const Prices prices = PricesOf(*offer_);
  // The callback keeps its own pointer, so the report describes the offer that was bought even if
  // Init gives the tile another meanwhile.
  Ptr<wire::SpecialOffer> offer = offer_;
  // Input stays locked from here until an answer arrives. Both the success and the failure path
  // must unlock it, or the player could press nothing more.
  Ptr<InputLock> lock = uiManager ? uiManager->LockInput() : nullptr;
  purchasing_ = true;
  Callback<> bought{{this, [this, lock, offer, prices, fundsBefore, premiumBefore] {
                       purchasing_ = false;
                       if (lock) lock->Unlock();
                       UpgradeOffers::ReportSpend(*offer, prices.discount, prices.discountInPercent,
                                                  fundsBefore, premiumBefore);
                       // Fired last, with the flag and lock already released: the listening
                       // element opens a screen and requests a rebuild, which may remove this
                       // tile.
                       PurchaseSuccess.Fire();
                     }}};
  marketManager->PurchaseBlueprintOffer(
      profile, offer, bought,
      // The server link has told the player; the tile stays as it was, unless the purchase went
      // through though its answer was lost: then it ends as bought.
      {{this, [this, lock, bought](const Failure& failure) {
          // An applied purchase takes the same path as an answered one, so unlocking, reporting
          // and the event happen once; the return skips the release below.
          if (AppliedThoughLost(failure)) {
            bought.Fire();
            return;
          }
          purchasing_ = false;
          if (lock) lock->Unlock();
        }}});
}

// ---- the blueprint ----

UpgradeOfferTile::Prices BlueprintOfferTile::PricesOf(const wire::SpecialOffer& offer) const {
  const wire::BlueprintOffer* bp = offer.BlueprintOffer().get();
  // The empty result has null prices and 0 percent: ShowPrice skips them, the full price is hidden
  // and Buy refuses.
  if (!bp) return {};
  return {bp->DiscountPrice(), bp->FullPrice(), bp->DiscountInPercent()};
}

void BlueprintOfferTile::ShowItem(const wire::SpecialOffer& offer) {
  const wire::BlueprintOffer* bp = offer.BlueprintOffer().get();
  const Ptr<wire::UpgradeBlueprint>& blueprint = bp ? bp->UpgradeBlueprint() : nullptr;
  if (!blueprint) return;
  // The small view takes an inventory item, so the blueprint is wrapped in one made just for
  // display.
  auto item = New<wire::InventoryItem>();
  item->SetUpgradeBlueprint(blueprint);
  blueprintSmall->Init(item);
  const auto& cars = settings ? settings->Cars() : nullptr;
  // The car comes from the catalogue by the blueprint's car id, not from the player's cars. If it
  // is not found, both labels keep the template's text.
  if (Ptr<Cars::Car> car = cars ? cars->Item(blueprint->CarId()) : nullptr) {
    Write(carBrandName, BrandName(car->BrandId()));
    Write(carModelName, car->ModelName());
  }
}

// ---- the drift upgrade ----

UpgradeOfferTile::Prices CarOfferDriftUpgradeTile::PricesOf(const wire::SpecialOffer& offer) const {
  const wire::DriftUpgradeOffer* drift = offer.DriftUpgradeOffer().get();
  // As with the blueprint, an offer lacking this part yields null prices, which keeps it from
  // being bought here.
  if (!drift) return {};
  return {drift->DiscountPrice(), drift->FullPrice(), drift->DiscountInPercent()};
}

void CarOfferDriftUpgradeTile::ShowItem(const wire::SpecialOffer& offer) {
  const wire::DriftUpgradeOffer* drift = offer.DriftUpgradeOffer().get();
  if (!drift) return;
  // Unlike the blueprint tile, this one looks up the player's own car: the model name is that
  // car's, while the brand comes from its stock car and is blanked when there is none.
  if (Ptr<PlayerCar> car = settings ? OwnedCar(*settings, drift->PlayerCarId()) : nullptr) {
    Ptr<Cars::Car> stock = car->StockCar();
    Write(carBrandName, stock ? BrandName(stock->BrandId()) : std::string());
    Write(carModelName, car->ModelName());
  }
  SceneObject* parent = root.get();
  if (!parent || !drift->SuspensionUpgrade()) return;
  // The children are copied into a vector first, because destroying them may change the parent's
  // list during the loop. Clearing them keeps a repeated call from stacking views.
  for (const Ptr<SceneObject>& child : std::vector(parent->Children())) Destroy(child.get());
  auto item = New<wire::InventoryItem>();
  item->SetSuspensionTuningUpgrade(drift->SuspensionUpgrade());
  // The view is created under root and stretched to fill it, provided it has a rect.
  if (SuspensionUpgradeTileSmall* view = SuspensionUpgradeTileSmall::SpawnViewOnly(item, parent))
    if (UiRect* rect = view->GameObject()->GetComponent<UiRect>())
      ShopScrollUtility::StretchRectTransform(*rect);
}

// ---- the element ----

void ShopScrollElementUpgradeOffer::Init(ScreenController* controller, std::string productInfoName,
                                         std::string tileTemplate, Ptr<wire::SpecialOffer> offer) {
  controller_ = controller;
  productInfoName_ = std::move(productInfoName);
  tileTemplate_ = std::move(tileTemplate);
  offer_ = std::move(offer);
  // The name gains the product's, as in "ShopScrollElementBlueprint-offer_blueprint". A second
  // Init on the same object would append another suffix.
  if (SceneObject* object = GameObject()) object->SetName(object->Name() + "-" + productInfoName_);
  Refresh();
}

// Replaces the tile rather than updating it: the old one is dropped, and a new one is made from
// the template if there is an offer.
void ShopScrollElementUpgradeOffer::Refresh() {
  if (UpgradeOfferTile* old = tile_.get()) {
    // Unsubscribed before it is destroyed, so that a late purchase event from the old tile cannot
    // reach OnPurchased beside the new one.
    old->PurchaseSuccess.RemoveOwner(this);
    Destroy(old->GameObject());
  }
  tile_ = nullptr;
  if (!offer_) return;
  GameObject()->SetActive(true);
  Ptr<Template> tile = Resources::LoadTemplate(tileTemplate_);
  Ptr<SceneObject> object = tile ? tile->Instantiate(GameObject()) : nullptr;
  UpgradeOfferTile* view = object ? object->GetComponent<UpgradeOfferTile>() : nullptr;
  // A missing template, or one without an offer tile on it, is only logged; the element then stays
  // empty and Tile() returns null.
  if (!view) {
    Log::Warning("The offer tile " + productInfoName_ + " has no template " + tileTemplate_);
    return;
  }
  if (UiRect* rect = object->GetComponent<UiRect>()) ShopScrollUtility::StretchRectTransform(*rect);
  tile_ = view;
  // When the time runs out the tile does not remove itself: the controller is asked to rebuild the
  // strip.
  view->Init(offer_, {{this, [this] {
                         if (auto* c = dynamic_cast<IShopScrollController*>(controller_.get()))
                           c->RequestRebuild();
                       }}});
  view->PurchaseSuccess += {this, &ShopScrollElementUpgradeOffer::OnPurchased};
}

void ShopScrollElementUpgradeOffer::OnPurchased() {
  // The controller is told of the purchase first, but the rebuild waits until the end: it may
  // remove this element, whose template name and offer the celebration still reads.
  auto* controller = dynamic_cast<IShopScrollController*>(controller_.get());
  if (controller) controller->PurchaseSuccess();
  // The celebration shows a copy of the tile as it was sold, without its timer.
  auto ui = DependencyInjector::Resolve<UIManager>();
  Ptr<Template> tile = Resources::LoadTemplate(tileTemplate_);
  // The screen opens only once the template is at hand, so a failed load brings no empty
  // celebration.
  if (auto* screen = ui && tile ? ui->Open<PurchaseCelebrationItemScreen>() : nullptr) {
    // Instantiated without a parent; the screen receives the copy through its Init.
    Ptr<SceneObject> copy = tile->Instantiate(nullptr);
    if (auto* view = copy ? copy->GetComponent<UpgradeOfferTile>() : nullptr) {
      view->InitViewOnly(offer_);
      screen->Init(copy.get());
    }
  }
  if (controller) controller->RequestRebuild();
}

// ---- the descriptors ----

ShopScrollProductUpgradeOffer::ShopScrollProductUpgradeOffer(
    const char* objectName, ScreenController* controller, std::string productInfoName,
    std::string tileTemplate, Ptr<wire::SpecialOffer> offer, glm::vec2 tileSize)
    : ProductInfoName(std::move(productInfoName)),
      Offer(std::move(offer)),
      TileSize(tileSize),
      objectName_(objectName),
      controller_(controller),
      tileTemplate_(std::move(tileTemplate)) {}

ShopScrollElement* ShopScrollProductUpgradeOffer::Build(SceneObject* parent) {
  auto object = New<SceneObject>(objectName_);
  object->SetParent(parent);
  // AddElement is the one step that subclasses supply; it picks the element's class while the rest
  // of the build stays shared.
  ShopScrollElementUpgradeOffer* element = AddElement(*object);
  // The size is set before Init, because Init builds the tile and stretches it over this element.
  if (UiRect* rect = element->RectTransform()) rect->SetSize(TileSize);
  element->Init(controller_.get(), ProductInfoName, tileTemplate_, Offer);
  return element;
}

ShopScrollElementUpgradeOffer* ShopScrollProductBlueprint::AddElement(SceneObject& object) const {
  return object.AddComponent<ShopScrollElementBlueprint>().get();
}

ShopScrollElementUpgradeOffer* ShopScrollProductDriftOfferUpgrade::AddElement(
    SceneObject& object) const {
  return object.AddComponent<ShopScrollElementDriftUpgrade>().get();
}

// ---- which offers show ----

bool UpgradeOffers::IsDriftUpgradeShown(const Settings& settings, const wire::SpecialOffer& offer) {
  const wire::DriftUpgradeOffer* drift = offer.DriftUpgradeOffer().get();
  // The car may have left the player's garage since the offer was made; without it there is
  // nothing to put the upgrade on.
  if (!drift || !OwnedCar(settings, drift->PlayerCarId())) return false;
  // The tile cannot picture an upgrade of a kind this game does not know.
  const wire::SuspensionTuningUpgrade* upgrade = drift->SuspensionUpgrade().get();
  // A type with no name in the enum is one this build cannot read, so the offer is left out and
  // its id logged.
  if (!upgrade || wire::EnumName(upgrade->Type()).empty()) {
    Log::Warning("The shop leaves out the drift upgrade offer " + offer.Id() +
                 ": this game does not know its upgrade");
    return false;
  }
  return true;
}

void UpgradeOffers::ReportSpend(const wire::SpecialOffer& offer, const Ptr<wire::Price>& paid,
                                int32_t discountInPercent, int32_t fundsBefore,
                                int32_t premiumBefore) {
  auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>();
  if (!analytics) return;
  DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
  // These are the balances from before the purchase, passed in by the caller; reading the profile
  // here could give the reduced ones.
  balance["premium_funds"] = premiumBefore;
  balance["funds"] = fundsBefore;
  DataScienceAnalytics::Dictionary parameters = DataScienceAnalytics::Dictionary::object();
  parameters["offer_type"] = std::string(wire::EnumName(offer.Type()));
  parameters["offer_id"] = offer.Id();
  parameters["offer_discount_percent"] = discountInPercent;
  analytics->TrackSpendVirtualCurrency(paid, "offer", offer.CodeName(), balance, parameters);
}

bool UpgradeOffers::IsBlueprintShown(const Settings& settings, const wire::SpecialOffer& offer) {
  const wire::BlueprintOffer* bp = offer.BlueprintOffer().get();
  Ptr<PlayerCar> car = bp ? OwnedCar(settings, bp->PlayerCarId()) : nullptr;
  if (!car) return false;
  const wire::UpgradeBlueprint* blueprint = bp->UpgradeBlueprint().get();
  const bool bodyPart = blueprint && (blueprint->Category() == wire::UpgradeCategory::TIRES ||
                                      blueprint->Category() == wire::UpgradeCategory::WEIGHT);
  // A car that is not electric passes with any blueprint. An electric one passes with TIRES or
  // WEIGHT and fails with every other category, or with no blueprint at all.
  return !car->IsElectricCar() || bodyPart;
}

void UpgradeOffers::BuyBlueprint(const Ptr<Profile>& profile, MarketManager* market,
                                 TickersManager* tickers, const Ptr<wire::SpecialOffer>& offer,
                                 Object* owner, Callback<> bought) {
  // The offer must have its blueprint part: it is dereferenced here without a test.
  const Ptr<wire::Price>& price = offer->BlueprintOffer()->DiscountPrice();
  if (!PriceChecks::IsEnough(price.get(), profile.get())) {
    // The popup is given the gold shortfall: a price of 120 against 45 held asks for 75.
    const int32_t missing = (price ? price->PremiumAmount() : 0) - profile->PremiumFunds();
    OpenNotEnoughPopup(true, missing);
    return;
  }
  if (!market) return;
  const int32_t fundsBefore = profile->Funds();
  const int32_t premiumBefore = profile->PremiumFunds();
  // One callback serves both a plain success and a lost answer that was applied. It holds the
  // offer by shared pointer but tickers as a raw one, so the manager must outlive the request.
  Callback<> done{
      {owner, [offer, tickers, fundsBefore, premiumBefore, bought = std::move(bought)] {
         if (const auto& paid = offer->BlueprintOffer())
           ReportSpend(*offer, paid->DiscountPrice(), paid->DiscountInPercent(), fundsBefore,
                       premiumBefore);
         const wire::UpgradeBlueprint* blueprint =
             offer->BlueprintOffer() ? offer->BlueprintOffer()->UpgradeBlueprint().get() : nullptr;
         if (tickers && blueprint)
           tickers->ShowLocalizedMessage(Format(
               Localize("labelItemBought"), LocalizationExtensions::GetUpgradeUnitName(
                                                blueprint->Category(), blueprint->Unit(), false)));
         // Runs after the report and the ticker, so the caller may drop or refresh the offer in
         // it.
         bought.Fire();
       }}};
  market->PurchaseBlueprintOffer(profile, offer, done,
                                 {{owner, [done](Failure failure) {
                                     // The server link has told the player that a lost answer
                                     // went through: the offer is bought, not to be offered again.
                                     try {
                                       // The failure's type can be read only by rethrowing it; an
                                       // empty failure throws nothing and the handler ends without
                                       // effect.
                                       if (failure) std::rethrow_exception(failure);
                                     } catch (const AnswerLost& lost) {
                                       // Only an outcome known to be applied counts as bought; any
                                       // other failure is absorbed here and `bought` does not run.
                                       if (lost.GetOutcome() == AnswerLost::Outcome::Applied)
                                         done.Fire();
                                     } catch (...) {
                                     }
                                   }}});
}
