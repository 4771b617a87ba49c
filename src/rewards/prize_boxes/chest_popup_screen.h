// One prize box offered for premium funds: its name, picture and price, with what it holds on
// four cards (cash, kits, cards and the roulette). Buying checks the funds (asking first above
// 100 premium), sends the purchase and opens the bought box at once; the popup closes when the
// opening has ended.
//
//   if (auto* popup = uiManager->Open<ChestPopupScreen>())
//     popup->OnStarted += {this, [popup, box] { popup->Init(box, wire::PurchaseSource::Shop); }};
//
// The purchase holds an input lock until the box opener is up; a refused purchase lets it go
// and leaves the popup open. Main thread only.
#pragma once

#include <string>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "wire/PrizeBoxType.h"
#include "wire/PurchaseSource.h"
#include "wire/wire_fwd.h"

class DataScienceAnalytics;
class PriceManager;
class PrizeBoxManager;
class SpriteManager;
class UiButton;
class UiPicture;
class UiText;

class ChestPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<SpriteManager> spriteManager{this};
  Inject<PrizeBoxManager> prizeBoxManager{this};
  Inject<PriceManager> priceManager{this};
  Inject<DataScienceAnalytics> analytics{this};

  // Set from the template.
  Ref<UiText> headerText;
  Ref<UiText> chestPrice;
  Ref<UiText> screen1_1Text, screen1_2Text, screen2_1Text, screen2_2Text;
  Ref<UiText> screen3_1Text, screen3_2Text, screen4_1Text, screen4_2Text;
  Ref<UiPicture> prizeBoxImage;
  Ref<SceneObject> basicPackUpgradesGO, proPackUpgradesGO, elitePackUpgradesGO;
  Ref<UiButton> buyButton;
  Ref<UiButton> closeButton;

  // "Basic", "Pro" or "Elite": the type's name with only its first letter in capitals.
  static std::string GetPrizeBoxName(wire::PrizeBoxType type);
  // "labelCrateName" and that name, localized.
  static std::string GetPrizeBoxNameLocalized(wire::PrizeBoxType type);
  // A page text: the key with the box name in place of "{0}", localized.
  static std::string PageText(const char* key, wire::PrizeBoxType type);

  void Init(const Ptr<wire::PurchasePrizeBox>& prizeBox, wire::PurchaseSource source);
  // Bound to the buy button.
  void BuyPrizeBox();
  void Close() { CloseScreen(); }

  const Ptr<wire::PurchasePrizeBox>& PrizeBox() const { return prizeBox_; }

 protected:
  void OnClose() override;

 private:
  void Purchase();
  void ReleaseLock();
  // Runs `bought` once the alert that the server sold the box, whose answer was lost, has gone.
  [[nodiscard]] Routine OpenOnceTold(Callback<> bought);

  Ptr<wire::PurchasePrizeBox> prizeBox_;
  wire::PurchaseSource source_ = wire::PurchaseSource::Unknown;
  HeldInputLock inputLock_;
};

// A screen with one button that opens the profile's first unopened box and closes itself once
// the opening has ended; then OnPrizeClosed runs. The device's back key does nothing here.
class ChestOpenScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<PrizeBoxManager> prizeBoxManager{this};

  // Set by whoever opens the screen; may be empty.
  Callback<> OnPrizeClosed;

  // Bound to the button.
  void OpenPrizeBox();
  void OnHardwareBackPressed() override {}
};
