// The picture of an offer's car on the offer screens, tiles and banners: the artists' offer
// picture of that car where one is stored (CareerOffer/<name>, or DriftOffer/driftoffer_<name>
// for a drift offer), else the car's own thumbnail. The career folder's stand-in picture is a
// blank silhouette, so a car without its own offer art is shown as the garage draws it.
//
//   OfferCarPicture::Show(carImage.get(), car, OfferCarPicture::Kind::drift, spriteManager.get(),
//                         carAssetManager.get());
//
// Null pictures and cars show nothing; without the sprite service only the thumbnail is tried,
// and without the car assets nothing is shown but the art. Main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "player/catalogue/cars.h"

class CarAssetManager;
class SpriteManager;
class UiPicture;

namespace OfferCarPicture {

enum class Kind : uint8_t { career, drift };

// Shows the offer picture of `car` on `picture`; true when the picture shown is the car's
// offer art rather than its thumbnail.
bool Show(UiPicture* picture, const Ptr<Cars::Car>& car, Kind kind, SpriteManager* sprites,
          CarAssetManager* carAssets);

}  // namespace OfferCarPicture
