#pragma once

// A closer look at the dealer's car: the showroom's car with the dealer's panels out of the
// way, and a quarter-mile test drive of it, free for a player who never test-drove a car or
// who could nearly pay for it (80 % of its price), else at the test-drive price.
//
// With a pad plugged in, its sticks turn the showroom's camera: the screen switches the UI's
// key and pad navigation off while it shows, so that the sticks move only the camera, and the
// buttons answer their pad buttons directly (A starts the engine, Y revs, X test-drives, B
// goes back). Navigation comes back when the screen hides or closes.

#include "core/injector.h"
#include "player/catalogue/cars.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class CarPreview;
class CarPurchaseManager;
class CarShopPreviewPainter;
class EnvironmentManager;
class UiText;

class CarShopPreviewScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<::CarPurchaseManager> carPurchaseManager{this};
  Inject<::EnvironmentManager> environmentManager{this};

  // Set from the template; each may be left out.
  Ref<UiText> testDrivePriceLabel;
  Ref<SceneObject> testDriveButton, testDriveVideoAd, backButton;
  // The car view: the engine start and pedal of the car in the showroom.
  Ref<CarPreview> carPreview;
  // The palette of the car's factory paints; the paint picked there goes on a test drive.
  Ref<CarShopPreviewPainter> _carShopPreviewPainter;

  void OnTestDrivePressed();
  void OnBackPressed() override;
  const Ptr<wire::Price>& TestDrivePrice() const { return testDrivePrice_; }

  // The price of a test drive of the car (a custom build when given) for the profile: empty
  // when it is free.
  static Ptr<wire::Price> TestDrivePriceFor(const Settings& settings, const Cars::Car& car,
                                            const Ptr<wire::CarCustomBuild>& build);

 protected:
  void OnAwake() override;
  void OnClose() override;
  void GamepadNavigationShown() override;
  void GamepadNavigationHidden() override;

 private:
  void OnTestDriveDetails(const Ptr<wire::CarDetails>& details);
  void EnableNavigation(bool enabled);

  Ptr<Cars::Car> stockCar_;
  Ptr<wire::CarCustomBuild> customBuiltCar_;
  Ptr<wire::Price> testDrivePrice_;
  bool testDrivePressed_ = false;
};
