/*
 * Fills a price label from a good: a game-currency price comes first, then the text from
 * PriceText, which is the free label, a dollar amount or nothing.
 */
#include "shop/goods/in_app_price_info_view.h"

#include <cstdio>

#include "engine/ui/ui_text.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/GoodPrice.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"

REFLECT(InAppPriceInfoView, Component, FIELD(priceText), FIELD(currencyColor));

namespace {

// Store prices come in thousandths of a dollar.
std::string Dollars(int32_t thousandths) {
  // Integer division cuts the last digit instead of rounding: 4990 gives "$4.99" and 12345 gives
  // "$12.34".
  char text[32];
  std::snprintf(text, sizeof text, "$%d.%02d", thousandths / 1000, (thousandths % 1000) / 10);
  return text;
}

bool HasGamePrice(const wire::Price* price) {
  return price && (price->Amount() > 0 || price->PremiumAmount() > 0);
}

}  // namespace

std::string InAppPriceInfoView::PriceText(const wire::PurchaseGood* good) {
  const wire::GoodPrice* price = good ? good->Price().get() : nullptr;
  if (!price) return {};
  if (price->Free()) return Localize("lblFreeReward");
  // A dollar price counts only together with a store id.
  if (price->HasPriceInDollars() && !price->Sku().empty()) return Dollars(price->PriceInDollars());
  return {};
}

void InAppPriceInfoView::Init(const Ptr<wire::PurchaseGood>& good) {
  UiText* label = priceText.get();
  if (!label) return;
  const wire::GoodPrice* price = good ? good->Price().get() : nullptr;
  if (price && !price->Free() && HasGamePrice(price->Price().get())) {
    // Showing the currency may recolour the label, so its own colour is saved first and put back
    // when currencyColor is off.
    const UiColor own = label->color;
    UIExtensions::ShowSingleCurrency(*label, price->Price().get(), std::nullopt, true);
    if (!currencyColor) label->SetColor(own);
    return;
  }
  label->SetText(PriceText(good.get()));
}
