/*
 * Decides whether a purchase may go on and works out what a car costs. CheckFunds sends a price
 * down one path: refusal, the not-enough popup, confirmation, or the callback at once; the popup
 * can lead back into CheckFunds one time. The RefuseImpossible family ends in a single
 * log-and-report step. On the car side, TryGetDiscount picks one offer and the public price
 * getters build on that choice, with MLDiscountPrice as the fallback in GetCurrentPrice and
 * GetDiscountPrice. No result is cached, so two calls can differ when an offer starts or ends
 * between them.
 */
#include "shop/funds/price_manager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cars/car_condition_manager.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/product_manager.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarOffer.h"
#include "wire/CarOfferEntry.h"
#include "wire/GoodPrice.h"
#include "wire/MLCarDiscounts.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/PriceCurrency.h"
#include "wire/ResponseError.h"
#include "wire/SpecialOffer.h"
#include "wire/codec.h"

REFLECT(PriceManager, Object);
SERVICE(PriceManager)

PriceManager::PriceManager() = default;
PriceManager::~PriceManager() = default;

// The order of the tests matters: the null test guards the later dereferences, and an impossible
// price must be turned away before it is compared with the funds. Both callbacks are taken by
// value and moved into whichever path is chosen.
void PriceManager::CheckFunds(const Ptr<wire::Price>& price, Callback<> onEnough,
                              Callback<> onNotEnough, bool allowVideoAd, bool repeatCheckFunds,
                              STV::ConfirmPurchaseScreenConfig config) {
  if (!price) {
    onEnough.Fire();
    return;
  }
  if (!PriceChecks::IsPossible(price.get())) {
    RefuseImpossiblePrice(*price);
    return;
  }
  const auto& profile = settings->Profile();
  if (!PriceChecks::IsEnough(price.get(), profile.get())) {
    OpenNotEnoughScreen(price, allowVideoAd, std::move(onEnough), std::move(onNotEnough),
                        repeatCheckFunds);
    return;
  }
  // The limit itself still passes: 100 premium fires onEnough at once, 101 opens the confirmation.
  // Only the premium amount counts, so a price in funds alone is never confirmed here, however
  // high.
  if (price->PremiumAmount() > MaxPremiumAmountForFastPurchase) {
    // Overwrites any actions the caller put in the config; its message and cancel-button settings
    // are kept.
    config.confirmAction = std::move(onEnough);
    config.declineAction = std::move(onNotEnough);
    auto* screen = uiManager ? uiManager->Open<STV::ConfirmPurchaseScreen>() : nullptr;
    if (screen) screen->Init(std::move(config));
    return;
  }
  onEnough.Fire();
}

void PriceManager::RefuseImpossiblePrice(const wire::Price& price) {
  RefuseImpossible("Refused a price from the server that cannot be sold for: " +
                   price.ToLogString());
}

void PriceManager::RefuseImpossibleGood(const wire::GoodPrice* price) {
  // Tells a good with no price record from one with a bad price, so that the log shows which of
  // the two arrived.
  if (price && price->Price())
    RefuseImpossiblePrice(*price->Price());
  else
    RefuseImpossible("Refused a good that the server sent without a price");
}

void PriceManager::RefuseImpossibleAmount(std::string_view what, int64_t amount) {
  RefuseImpossible(Format("Refused {0} that the server priced at {1}", std::string(what),
                          std::to_string(amount)));
}

void PriceManager::RefuseImpossible(const std::string& logLine) {
  // A price below zero would pay the player for buying something, and one of nothing would give
  // away what the rules sell: the server's data is at fault. Nothing is charged and nothing is
  // sent; the player hears of a server fault, and the screen stays as it was.
  Log::Warning(logLine);
  // The exception is wrapped without being thrown, so the error handler gets it as it would a
  // failed request while control stays in this function.
  DependencyInjector::Resolve<ErrorHandler>()->Handle(
      std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_SERVER_FAILURE)),
      nullptr);
}

void PriceManager::OpenNotEnoughScreen(const Ptr<wire::Price>& price, bool allowVideoAd,
                                       Callback<> onEnough, Callback<> onNotEnough,
                                       bool repeatCheckFunds) {
  // Stays empty unless a repeat was asked for; onEnough is then not used, since the popup is given
  // only repeat and onNotEnough.
  Callback<> repeat;
  if (repeatCheckFunds) {
    // Copies the price and both callbacks, because the popup answers after this call has returned.
    // The false passed for repeatCheckFunds ends the chain: a second shortage opens a popup that
    // has no further check.
    repeat = {{Keep{this}, [this, price, onEnough, onNotEnough, allowVideoAd] {
                 CheckFunds(price, onEnough, onNotEnough, allowVideoAd, false, {});
               }}};
  }
  const auto& profile = settings->Profile();
  // The popup names the currency that is short and by how much. Gold goes first when both are
  // short, since cash can be bought with gold; a price short only of parts opens the popup of its
  // own currency with nothing missing, which offers the shop and no video.
  int32_t shortPremium = price->PremiumAmount() - (profile ? profile->PremiumFunds() : 0);
  // A missing profile counts as a balance of zero. Example: a price of 1000 funds and 50 premium
  // against 200 funds and 30 premium gives shortFunds 800 and shortPremium 20, so the popup is for
  // premium with 20 missing.
  int32_t shortFunds = price->Amount() - (profile ? profile->Funds() : 0);
  bool premium = shortPremium > 0 || (shortFunds <= 0 && price->PremiumAmount() >= 1);
  // Clamped because a balance above the price gives a negative shortage: 500 funds asked and 800
  // held is -300, reported as 0.
  int32_t missing = std::max(premium ? shortPremium : shortFunds, 0);
  Log::InfoFormat("Not enough {0}: {1} missing", premium ? "premium funds" : "funds", missing);
  // The popup's cancel is the check's not-enough answer; its shop answer checks once more.
  OpenNotEnoughPopup(premium, missing, std::move(repeat), std::move(onNotEnough), allowVideoAd);
}

std::string PriceManager::GetConfirmPurchaseMessage(const Ptr<wire::Price>& price,
                                                    const PurchaseList& purchasedStuffs) const {
  int32_t cost = 0;
  // A null price leaves the cost at 0. Just one currency is shown: 120 premium with 5000 funds
  // reads 120.
  if (price) cost = price->PremiumAmount() > 0 ? price->PremiumAmount() : price->Amount();
  // Room for eight hex digits and the terminating zero.
  char color[9];
  std::snprintf(color, sizeof color, "%08X", static_cast<unsigned>(UiFormat::GOLD_COLOR.rgba));
  auto wrap = [&color](const std::string& text) {
    return Format(UiFormat::GOLD_COLOR_SDF_TEMPLATE, std::string(color), text);
  };
  // Names and counts are coloured piece by piece, leaving the separators plain: two of "Crate" and
  // one of "Key" read "x2 Crate, x1 Key".
  std::string list;
  for (size_t i = 0; i < purchasedStuffs.size(); ++i) {
    const auto& [name, count] = purchasedStuffs[i];
    list += wrap(Format("x{0}", count)) + " " + wrap(name);
    if (i + 1 < purchasedStuffs.size()) list += ", ";
  }
  std::string text =
      Format(Localize("lblBuyCratesForGold"), list, std::string(), wrap(std::to_string(cost)));
  // The empty second argument above can leave two spaces side by side in the sentence. This pass
  // writes one space for each such pair and skips its second character.
  std::string single;
  single.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
      single += ' ';
      ++i;
      continue;
    }
    single += text[i];
  }
  return single;
}

bool PriceManager::SameCustomBuildIds(const std::string& l, const std::string& r) {
  if (l.empty() && r.empty()) return true;
  return l == r;
}

// Collects at most one matching entry from each offer, then picks among the offers by creation
// time. Without a product manager there is no discount, and the callers fall back to the
// undiscounted price.
std::optional<PriceManager::Discount> PriceManager::TryGetDiscount(
    const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& customBuild, bool onlyActive) {
  if (!car || !productManager) return std::nullopt;
  // A stock car is looked up with an empty build id, so it matches only entries whose own build id
  // is empty; a custom build never takes the stock car's offer.
  std::string buildId = customBuild ? customBuild->Id() : std::string();
  int64_t now = ProductManager::Now();
  std::vector<Discount> found;
  for (const auto& offer : productManager->GetActiveSpecialOffers(wire::OfferType::CAR)) {
    if (onlyActive && !ProductManager::IsActive(*offer, now)) continue;
    const auto& carOffer = offer->CarOffer();
    if (!carOffer || !carOffer->Entries()) continue;
    for (const auto& entry : *carOffer->Entries()) {
      if (entry && entry->CarId() == car->Id() &&
          SameCustomBuildIds(entry->CarCustomBuildId(), buildId)) {
        found.push_back({offer, entry});
        break;
      }
    }
  }
  if (found.empty()) return std::nullopt;
  // The oldest running offer wins; among equal times the earlier one in the list.
  const Discount* oldest = &found.front();
  for (const auto& d : found)
    if (d.sp->CreationTime() < oldest->sp->CreationTime()) oldest = &d;
  return *oldest;
}

Ptr<wire::Price> PriceManager::GetCustomBuildOrStockPrice(
    const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& customBuild) {
  if (customBuild) {
    // A custom build is priced by its own price id and never falls back to the stock price; an
    // unknown price gives null.
    auto price = settings->GetCarEntityPrice(customBuild->PriceId());
    return price ? wire::Clone(price) : nullptr;
  }
  return car ? car->GetPurchasePrice(settings.get()) : nullptr;
}

Ptr<wire::Price> PriceManager::MLDiscountPrice(const Ptr<Cars::Car>& car,
                                               const Ptr<wire::CarCustomBuild>& customBuild) {
  // Every test must pass before the configuration entry is read. The price made below carries only
  // the two amounts from that entry.
  if (!car || !carConditionManager->IsMLCar(*car, customBuild) ||
      !carConditionManager->IsMLCarAvailable(*car))
    return nullptr;
  const auto& entry = settings->Config()->MLCars->CarsDiscounts()->Get(car->Id());
  auto price = New<wire::Price>();
  price->SetAmount(entry->PriceFunds());
  price->SetPremiumAmount(entry->PricePremiumFunds());
  return price;
}

Ptr<wire::Price> PriceManager::GetCurrentPrice(const Ptr<Cars::Car>& car,
                                               const Ptr<wire::CarCustomBuild>& customBuild,
                                               wire::PriceCurrency currency) {
  auto base = GetCustomBuildOrStockPrice(car, customBuild);
  // Cloned before the setters below run, since the stock price comes straight from the car and
  // must not change with a discount. With no base price the amounts start from a new, empty price.
  auto price = base ? wire::Clone(base) : New<wire::Price>();
  if (auto discount = TryGetDiscount(car, customBuild, true)) {
    const auto& offered = discount->carOffer->DiscountPrice();
    // An offer replaces only the amounts it sets above zero. Example: a base of 5000 funds and 40
    // premium with an offer of 25 premium becomes 5000 funds and 25 premium.
    if (offered && offered->PremiumAmount() > 0) price->SetPremiumAmount(offered->PremiumAmount());
    if (offered && offered->Amount() > 0) price->SetAmount(offered->Amount());
  } else if (auto ml = MLDiscountPrice(car, customBuild)) {
    price->SetAmount(ml->Amount());
    price->SetPremiumAmount(ml->PremiumAmount());
  }
  return price->ToCurrency(currency);
}

// The price before any reduction: the running offer's own original price when it has one, else the
// base price. A personal discount does not affect it.
Ptr<wire::Price> PriceManager::GetDefaultPrice(const Ptr<Cars::Car>& car,
                                               const Ptr<wire::CarCustomBuild>& customBuild) {
  auto discount = TryGetDiscount(car, customBuild, true);
  if (discount && discount->carOffer->HasOriginalPrice())
    return discount->carOffer->OriginalPrice();
  return GetCustomBuildOrStockPrice(car, customBuild);
}

// Hands over the offer's price as it is, without filling in the base amounts as GetCurrentPrice
// does, so an amount the offer leaves out stays out.
Ptr<wire::Price> PriceManager::GetDiscountPrice(const Ptr<Cars::Car>& car,
                                                const Ptr<wire::CarCustomBuild>& customBuild) {
  if (auto discount = TryGetDiscount(car, customBuild, true))
    return discount->carOffer->DiscountPrice();
  return MLDiscountPrice(car, customBuild);
}

bool PriceManager::IsDiscounted(const Ptr<Cars::Car>& car,
                                const Ptr<wire::CarCustomBuild>& customBuild) {
  return TryGetDiscount(car, customBuild, true).has_value();
}

Ptr<wire::CarOfferEntry> PriceManager::GetCarOffer(const Ptr<Cars::Car>& car,
                                                   const Ptr<wire::CarCustomBuild>& customBuild) {
  auto discount = TryGetDiscount(car, customBuild, true);
  return discount ? discount->carOffer : nullptr;
}

// Makes the same choice as GetCarOffer, so the two belong together as long as the running offers
// have not changed between the calls.
Ptr<wire::SpecialOffer> PriceManager::GetSpecialOffer(
    const Ptr<Cars::Car>& car, const Ptr<wire::CarCustomBuild>& customBuild) {
  auto discount = TryGetDiscount(car, customBuild, true);
  return discount ? discount->sp : nullptr;
}
