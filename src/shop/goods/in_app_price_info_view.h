#pragma once
// The price of a shop good on its tile or popup: a game-currency price with its mark, "free",
// or the store price in dollars while the store's own listing is not at hand.

#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class UiText;

class InAppPriceInfoView : public Component {
  REFLECTED;

 public:
  // Set from the template.
  Ref<UiText> priceText;
  // Whether a game-currency price takes its currency's colour. A price written on a coloured
  // button keeps the button's own text colour instead, which reads on it.
  bool currencyColor = true;

  void Init(const Ptr<wire::PurchaseGood>& good);
  // The text the view shows for a good; empty for none or a good without a price.
  static std::string PriceText(const wire::PurchaseGood* good);
};
