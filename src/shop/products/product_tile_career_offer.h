// The pending career offer on the premium screen: the car it gives and the time left. A press
// opens the offer's own screen; when the offer ends the tile calls its owner back, which puts
// the not-available cover in its place. A component on the tile template's root. Main thread
// only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "shop/funds/product_manager.h"

class CarAssetManager;
class SpriteManager;
class InAppProductInfo;
class Timer;
class UIManager;
class UiButton;
class UiPicture;

class ProductTileCareerOffer : public Component {
  REFLECTED;

 public:
  Inject<ProductManager> productManager{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<SpriteManager> spriteManager{this};
  Inject<UIManager> uiManager{this};
  Inject<Settings> settings{this};

  // Set from the template.
  Ref<UiButton> button;
  Ref<UiPicture> carImage;
  Ref<Timer> timer;
  // In data `disableWhenPurchased`: paths below the tile hidden in a celebration.
  std::vector<std::string> disableWhenPurchasedPaths;

  // Without a pending offer the tile keeps its template look.
  void Init(Callback<ProductTileCareerOffer*> onOfferEnded);
  // The car of the product's first prize car, with the button off (celebrations).
  void InitViewOnly(const Ptr<InAppProductInfo>& product);
  const std::optional<ProductManager::CareerOffer>& Offer() const { return offer_; }

  void Awake() override;
  void OnEnable() override;
  // The tile's press: the offer's screen.
  void OnClicked();

 private:
  void UpdateTimer();
  void Ended();

  Callback<ProductTileCareerOffer*> onOfferEnded_;
  std::optional<ProductManager::CareerOffer> offer_;
  bool inited_ = false;
};
