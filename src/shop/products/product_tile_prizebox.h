// A prize box for sale: its picture, name and price in game currency, or "free" with the time
// left while the player's gift of that box type waits. A press opens the box's purchase popup,
// or claims the ready gift (after a rewarded video when one of its kind is loaded).
//
//   ProductTilePrizebox* tile = loader->LoadPrizebox(box, parent);
//   tile->OnFreeClaimOver += {this, [this](auto) { RefreshTiles(); }};
//
// A component on the tile template's root; lives as long as its object. Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/VideoOfferType.h"
#include "wire/wire_fwd.h"

class GiftsManager;
class Settings;
class SpriteManager;
class UIManager;
class Timer;
class UiButton;
class UiPicture;
class UiText;
class VideoOffersManager;

class ProductTilePrizebox : public Component {
  REFLECTED;

 public:
  Inject<Settings> settings{this};
  Inject<GiftsManager> giftsManager{this};
  Inject<VideoOffersManager> videoOffersManager{this};
  Inject<SpriteManager> spriteManager{this};
  Inject<UIManager> uiManager{this};

  // Set from the template.
  Ref<UiButton> button;
  Ref<UiPicture> background;
  Ref<UiText> priceText;
  Ref<UiText> title;
  Ref<SceneObject> freeBoxAvailable;
  Ref<SceneObject> freeBoxTimerRoot;
  Ref<Timer> freeBoxTimeLeft;
  Ref<SceneObject> videoAdIconGo;

  // The free gift of the box was claimed (or found not ready after all).
  Event<Ptr<wire::PurchasePrizeBox>> OnFreeClaimOver;

  void Init(const Ptr<wire::PurchasePrizeBox>& box);
  void UpdateView();
  void UpdateFreeTimer();
  void OnClick();

  const Ptr<wire::PurchasePrizeBox>& PrizeBox() const { return box_; }
  wire::VideoOfferType VideoOfferType() const { return videoOfferType_; }
  // "labelCrateName" and the box type's name in title case, localized.
  static std::string GetPrizeBoxNameLocalized(wire::PrizeBoxType type);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsFree() const;
  void ClaimFreeBox();

  Ptr<wire::PurchasePrizeBox> box_;
  wire::VideoOfferType videoOfferType_ = wire::VideoOfferType::CHEST_SILVER;
  bool clickBound_ = false;
};
