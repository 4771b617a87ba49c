/*
 * Prices and starts a test drive of the car that stands in the showroom, and hands the UI
 * navigation over to a gamepad meanwhile. OnAwake reads the car and its custom build once and
 * works out the price from them; the label, the button and the later press all use that stored
 * result. A press checks the premium funds and asks the purchase manager for the drive, whose
 * details then lead to the race being loaded with the chosen look.
 */
#include "cars/dealer/car_shop_preview_screen.h"

#include <cmath>

#include "car_scene/garage/garage_environment.h"
#include "career/career_race_loader.h"
#include "cars/car_purchase_manager.h"
#include "cars/dealer/car_shop_preview_painter.h"
#include "cars/garage/car_preview.h"
#include "core/input/gamepad_input.h"
#include "customization/car_customization_data.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/race_shop_test_drive.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/Customization.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/RaceTrack.h"
#include "wire/network_common_constants.h"

REFLECT(CarShopPreviewScreen, PlanimatedScreen, FIELD(testDrivePriceLabel), FIELD(testDriveButton),
        OPTIONAL(testDriveVideoAd), FIELD(backButton), FIELD(carPreview),
        OPTIONAL(_carShopPreviewPainter), METHOD(OnTestDrivePressed), METHOD(OnBackPressed));

namespace {

// 80 % of an amount, rounded to the nearest whole number, halves to even.
int32_t EightyPercent(int32_t amount) {
  // An amount of 12 gives 9.6 and so 10; an amount of 11 gives 8.8 and so 9.
  return static_cast<int32_t>(std::nearbyint(static_cast<float>(amount) * 0.8f));
}

}  // namespace

Ptr<wire::Price> CarShopPreviewScreen::TestDrivePriceFor(const Settings& settings,
                                                         const Cars::Car& car,
                                                         const Ptr<wire::CarCustomBuild>& build) {
  const Ptr<Profile>& profile = settings.Profile();
  // An empty price means a free drive. It is also the answer while no profile is loaded, before
  // any price is looked up.
  if (!profile || !profile->TestDriveUsed()) return New<wire::Price>();
  Ptr<wire::Price> price =
      build ? settings.GetCarEntityPrice(build->PriceId()) : car.GetPurchasePrice();
  const bool premiumOnly = build ? build->PremiumOnly() : car.PremiumOnly();
  const int32_t amount = price ? price->Amount() : 0;
  const int32_t premium = price ? price->PremiumAmount() : 0;
  // Either balance is enough on its own. For a price of 10000 and 50 premium, 8000 funds or 40
  // premium funds make the drive free, while 7999 and 39 lead to the fee. A premium-only car skips
  // the first test, so there only the 40 premium funds count.
  if (!premiumOnly && profile->Funds() >= EightyPercent(amount)) return New<wire::Price>();
  if (profile->PremiumFunds() >= EightyPercent(premium)) return New<wire::Price>();
  // Settings without a fee under this id make the drive free too.
  Ptr<wire::Price> fee = settings.GetPrice(wire::network_commonConstants::CAR_TEST_DRIVE_PRICE_ID);
  return fee ? fee : New<wire::Price>();
}

void CarShopPreviewScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  if (auto* env =
          environmentManager ? environmentManager->GetAbstractGarageEnvironment() : nullptr) {
    stockCar_ = env->CurrentStockCar();
    customBuiltCar_ = env->CurrentCustomBuiltCar();
  }
  if (stockCar_) testDrivePrice_ = TestDrivePriceFor(*settings, *stockCar_, customBuiltCar_);
  // A fee the server sent below zero is no fee: the drive is not for sale.
  const bool forSale = PriceChecks::IsPossible(testDrivePrice_.get());
  // A drive that is not for sale counts as paid here, so its label stays visible beside a button
  // that can't be pressed.
  const bool paid =
      !forSale ||
      (testDrivePrice_ && (testDrivePrice_->Amount() > 0 || testDrivePrice_->PremiumAmount() > 0));
  if (UiText* t = testDrivePriceLabel.get()) {
    t->GameObject()->SetActive(paid);
    if (paid) PriceLabels::ShowSingleCurrency(*t, testDrivePrice_.get());
  }
  if (SceneObject* o = testDriveButton.get())
    if (auto* b = o->GetComponent<UiButton>()) b->SetInteractable(forSale);
  if (SceneObject* o = testDriveVideoAd.get()) o->SetActive(false);
  // The car stands in the showroom already: its view starts at once.
  if (CarPreview* preview = carPreview.get()) preview->Init();
}

void CarShopPreviewScreen::OnBackPressed() {
  CloseScreen();
}

void CarShopPreviewScreen::EnableNavigation(bool enabled) {
  if (CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr)
    input->SetEnableKeyboardAndGamepadNavigation(enabled);
}

void CarShopPreviewScreen::GamepadNavigationShown() {
  PlanimatedScreen::GamepadNavigationShown();
  if (GamepadInput::IsPresent()) EnableNavigation(false);
}

// The pad is looked for again here, so one unplugged since the screen was shown skips this step;
// OnClose then turns navigation back on regardless.
void CarShopPreviewScreen::GamepadNavigationHidden() {
  PlanimatedScreen::GamepadNavigationHidden();
  if (GamepadInput::IsPresent()) EnableNavigation(true);
}

void CarShopPreviewScreen::OnClose() {
  // Whatever was plugged in meanwhile, the dealer gets its navigation back.
  EnableNavigation(true);
}

void CarShopPreviewScreen::OnTestDrivePressed() {
  if (!stockCar_ || !PriceChecks::IsPossible(testDrivePrice_.get())) return;
  const Ptr<Profile>& profile = settings->Profile();
  const int32_t premium = testDrivePrice_ ? testDrivePrice_->PremiumAmount() : 0;
  // Checked before the press is latched, so that the player can press again after the popup. A fee
  // of 10 premium with 4 in the profile reports 6 missing.
  if (profile && profile->PremiumFunds() < premium) {
    OpenNotEnoughPopup(true, premium - profile->PremiumFunds());
    return;
  }
  if (testDrivePressed_) return;
  // Set before the call, so that a second press can't start another drive while this one is
  // pending. Only the last callback clears it; when the details arrive it stays set, as the race
  // is loaded next.
  testDrivePressed_ = true;
  carPurchaseManager->StartTestDrive(
      stockCar_, customBuiltCar_, testDrivePrice_ ? testDrivePrice_ : New<wire::Price>(),
      {{this, [this](Ptr<wire::CarDetails> details) { OnTestDriveDetails(details); }}},
      {{this, [this] { testDrivePressed_ = false; }}});
}

void CarShopPreviewScreen::OnTestDriveDetails(const Ptr<wire::CarDetails>& details) {
  Ptr<wire::Customization> look = stockCar_->Thrift()->DefaultCustomization();
  // The car's default customization wins over the palette: the picked paint is used only when
  // there is no default. With neither, the look stays null and is passed on as such.
  if (CarShopPreviewPainter* painter = _carShopPreviewPainter.get();
      !look && painter && painter->CustomizationData() &&
      painter->CustomizationData()->StockPaintVariant) {
    // The factory paint picked in the preview.
    look = New<wire::Customization>();
    look->SetStockPaintVariant(*painter->CustomizationData()->StockPaintVariant);
  }
  CarPurchaseManager::LoadTestDriveRace(*uiManager, *settings, stockCar_, customBuiltCar_, details,
                                        look);
}
