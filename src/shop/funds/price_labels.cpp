/*
 * Puts either a price's amount or the localized refusal text on a label, with
 * PriceChecks::IsPossible choosing between them.
 */
#include "shop/funds/price_labels.h"

#include "engine/ui/ui_text.h"
#include "shop/funds/price_checks.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/CurrencyType.h"

namespace PriceLabels {

std::string NotForSale() {
  return Localize("labelShopNotForSale");
}

bool ShowSingleCurrency(UiText& label, const wire::Price* price,
                        std::optional<wire::CurrencyType> forceCurrency, bool richText) {
  // Tested before any drawing, so a refused price never reaches UIExtensions.
  if (!PriceChecks::IsPossible(price)) {
    label.SetText(NotForSale());
    return false;
  }
  UIExtensions::ShowSingleCurrency(label, price, forceCurrency, richText);
  return true;
}

}  // namespace PriceLabels
