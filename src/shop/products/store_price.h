// The price block of a product that only the phone's store sells: its store price in dollars
// and the note that says where it is sold. The desktop has no store, so every tile that shows
// such a product shows it this one way.
#pragma once

#include <string>

class InAppProductInfo;
class SceneObject;
class UiText;

namespace StorePrice {

// The catalogue's dollar price of the product ("$4.99"); "$0.00" for null or a product without
// its catalogue record.
std::string Text(const InAppProductInfo* product);
// Writes that price on `label` in the plain text colour (a currency price there before leaves
// its colour) and shows `storeOnlyNote`. Either may be null.
void Show(UiText* label, SceneObject* storeOnlyNote, const InAppProductInfo* product);

}  // namespace StorePrice
