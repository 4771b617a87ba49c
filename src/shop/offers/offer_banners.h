// The shop's banners on the lobby's offer tile (the tile turns through them, see
// SpecialOfferTile): cars on discount, blueprint offers, suspension-upgrade offers for the
// current car, and the goods the shop places on the lobby. Each kind is a controller (what to
// show, what a tap does) and its view, a template under "LobbyBanners/". Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/ui_color.h"
#include "lobby/special_offer_banner.h"
#include "wire/wire_fwd.h"

class PurchaseGoodView;
class ProductManager;
class UiButton;
class UiPicture;
class UiPlate;
class UiText;

// Cars on discount: a static banner while the profile has a running car offer.
class CarDiscountBannerController : public SpecialOfferBannerController {
 public:
  SpecialOfferBanner* InstantiateBanner(SceneObject* parent) override;
  bool ShouldShowBanner() override;
  void OnBannerClicked() override;
};

// A banner kind that turns through a list of running offers, one per turn; past the last it
// shows none for one turn and then starts from the first again.
class OfferListBannerController : public SpecialOfferBannerController {
 public:
  bool ShouldShowBanner() override;
  const Ptr<wire::SpecialOffer>& CurrentOffer() const { return current_; }

 protected:
  std::vector<Ptr<wire::SpecialOffer>> offers_;
  size_t index_ = 0;
  Ptr<wire::SpecialOffer> current_;
};

class BPOfferBanner : public SpecialOfferBanner {
  REFLECTED;

 public:
  // Set from the template: one background colour per plus-point level, from 1.
  std::vector<UiColor> backgroundColors;
  Ref<UiPlate> background;
  Ref<SceneObject> starsRoot;  // its children are the stars, in order
  Ref<UiPicture> blueprintIcon;
  Ref<UiText> carBrand;
  Ref<UiText> carModel;
  Ref<SceneObject> discountRoot;
  Ref<UiText> discountText;

  void SetVisuals(const wire::SpecialOffer& offer);
};

// Running blueprint offers, newest first, one per turn.
class BPOfferBannerController : public OfferListBannerController {
 public:
  static constexpr const char* OfferSaveLocalizationKey = "labelOfferSave";

  void InitInternal() override;
  void SetupVisuals() override;
  void OnBannerClicked() override;
  SpecialOfferBanner* InstantiateBanner(SceneObject* parent) override;
};

class SuspensionUpgradeBanner : public SpecialOfferBanner {
  REFLECTED;

 public:
  // Set from the template: colour pairs by the upgrade's level, from 0.
  std::vector<UiColor> colorBackground;
  std::vector<UiColor> colorGrid;
  Ref<UiPlate> background;
  Ref<UiPlate> grid;
  Ref<UiPicture> brandLogo;
  Ref<UiPicture> upgradeImage;
  Ref<UiText> carModel;

  void SetVisuals(const wire::SpecialOffer& offer);
};

// Running suspension-upgrade offers for the current car, newest first, one per turn.
class SuspensionUpgradeBannerController : public OfferListBannerController {
 public:
  void InitInternal() override;
  void SetupVisuals() override;
  void OnBannerClicked() override;
  SpecialOfferBanner* InstantiateBanner(SceneObject* parent) override;
};

class PurchaseGoodBanner : public SpecialOfferBanner {
  REFLECTED;

 public:
  // Set from the template.
  Ref<PurchaseGoodView> view;
  Ref<UiButton> infoButton;  // may be unset; a press is a tap on the banner
  bool displayPrice = true;  // the good's price buttons, from which it is bought here

  // The good's view as the lobby shows it: restrictions shown, reported as seen from the
  // lobby's main page, celebrated when bought.
  void Init(const Ptr<wire::PurchaseGood>& good);
};

// A good the shop places on the lobby; a tap opens the shop at it.
class PurchaseGoodBannerController : public SpecialOfferBannerController {
 public:
  PurchaseGoodBannerController(Ptr<wire::PurchaseGood> good, bool linkToShop);

  void InitInternal() override;
  void OnBannerClicked() override;
  SpecialOfferBanner* InstantiateBanner(SceneObject* parent) override;
  bool ShouldShowBanner() override { return !IsCurrentlyShowing(); }
  PurchaseGoodBanner* Banner() const { return GetOfferBanner<PurchaseGoodBanner>(); }
  const Ptr<wire::PurchaseGood>& Good() const { return good_; }

 private:
  Ptr<wire::PurchaseGood> good_;
  bool linkToShop_ = false;
  bool filled_ = false;
};
