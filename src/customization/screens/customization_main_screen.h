// The customization scene's hub over the current car, and the two screens that stay beside it.
//
//  - `VMCustomizationMain`: five mode buttons (rims, decals, stock paint, custom paint, body
//    parts) over the slowly turning car. It starts the session on the car shown, swaps in the
//    player's current car when another one stands on the podium (keeping the old car's work as
//    its draft), locks the modes the car does not allow, and leads Back to the garage or the
//    lobby, asking first whether to keep unpaid changes.
//  - `CustomizationMainScreen`: the cart overlay, the running total of the session's actions
//    and the button that opens the cart; it stays up over the mode screens.
//  - `CustomizationCarViewScreen`: the car alone, with the free camera around it.
//
// `VMCustomizationBase` is the base of every mode screen: it starts the session on the scene's
// car (waiting for the car to be shown when there is none yet) and calls `Initialize`. A mode
// screen's Back saves the draft, closes, and reopens the hub with its own button highlighted
// (`BackToMain`). Main thread only.
//
// The styling screens are canvas screens whose code sets their widgets directly: what the
// view models' binding contexts would hold (the selection, the panels shown, the lists) are
// members of the screens. The cart overlay lives beside the screen stack
// (`isMixedScreensWithToolkit`), so that the mode screens open and close under it, and the top
// bar's custom button opens the cart with the count of changes. The scene `Customization` opens
// the hub and the overlay; the lobby's styling tile loads that scene, the garage's customize
// button too, after setting `BackToGarage`. Each mode screen frames its part with the
// `CustomizationCameraPlacer` children of its template. `UITestCarPaint` plays them.
#pragma once

#include <optional>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "ui/screens/screen_controller.h"

class CarGarageCustomization;
class CustomizationEnvironment;
class CustomizationManager;
class DecalLibrary;
class EnvironmentManager;
class InputLock;
class TickersManager;
class UiButton;
class UiText;

enum class CustomizationButton {
  Rims = 0,
  Decals = 1,
  StockPaint = 2,
  CustomPaint = 3,
  CustomParts = 4
};

// One mode button of the hub: its button, the lock drawn over it while the mode is closed and
// the text the player gets when pressing it then.
struct CustomizationModeButton {
  Ref<SceneObject> root;
  std::string lockMessage;
  bool enabled = true;
};

// The styling's screens go back to its hub only while the styling scene stays: a back pressed
// as the player leaves the scene must not open the hub over the next one.
bool StylingSceneStays();

class VMCustomizationBase : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<::CustomizationManager> CustomizationManager{this};
  Inject<::EnvironmentManager> environmentManager{this};

  // Set once the scene's car is shown; null before.
  CarGarageCustomization* CurrentCar() const;
  CustomizationEnvironment* Environment() const;

  virtual void Initialize();
  // Stops the idle turning of the car; a mode screen places the camera itself.
  virtual void ResetCarView();
  // The car alone, full screen; this screen's camera placement comes back when it closes.
  virtual void PreviewCar();
  // Saves the draft, closes and reopens the hub with `button` highlighted.
  void BackToMain(CustomizationButton button);

 protected:
  void OnStart() override;

 private:
  Ref<CarGarageCustomization> currentCar_;
  Ref<CustomizationEnvironment> environment_;
};

class VMCustomizationMain : public PlanimatedScreen {
  REFLECTED;

 public:
  // True while the scene was entered from the garage: Back (and a purchase) lead there.
  static bool BackToGarage;

  Inject<::DecalLibrary> decalLibrary{this};
  Inject<::TickersManager> tickerManager{this};
  Inject<::EnvironmentManager> environmentManager{this};
  Inject<::CustomizationManager> customizationManager{this};

  // Set from the template.
  Ref<SceneObject> rimsButton, decalsButton, stockPaintButton, customPaintButton, customPartsButton;

  // A locked mode does not open: its lock message, when it has one, shows as a ticker.
  void GoToStockPaint();
  void GoToCustomPaint();
  void GoToDecals();
  void GoToRims();
  void GoToCustomParts();
  void PreviewCar();
  void OpenCustomizationCart();
  void Back();
  void SetSelectedButton(CustomizationButton button) { selectedButtonForGamepad_ = button; }
  // The car turns on its podium again.
  void ResetCarView();
  void OnBackPressed() override;

  bool HasTopPanelCustomButton() const override;
  int TopPanelCustomButtonNotificationCount() const override;

  std::optional<CustomizationButton> SelectedButton() const { return selectedButtonForGamepad_; }

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnEnable() override;

 private:
  void OnCarLoaded(bool carChanged);
  bool CurrentCarCanBeCustomized(bool saved);
  void ShowCurrentPlayerCarWithLoading();
  void ShowCurrentPlayerCar();
  void LoadLobbyWithTuningWarning();
  void SetMode(CustomizationButton button, bool enabled, const std::string& lockMessage = {});
  bool ModeOpens(CustomizationButton button);
  SceneObject* ButtonObject(CustomizationButton button) const;
  [[nodiscard]] Routine HighlightSelected();

  Ref<CustomizationEnvironment> environment_;
  CustomizationModeButton modes_[5];
  std::optional<CustomizationButton> selectedButtonForGamepad_;
};

class CustomizationMainScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<::CustomizationManager> customizationManager{this};

  // Set from the template.
  Ref<SceneObject> cartRoot;
  Ref<UiText> totalPriceLabel;

  void OpenCart();
  void DisplayTotalPrice();
  int32_t GetTotalPrice() const;
  // Whether a screen is one of the styling screens over which the cart button shows; the cart
  // itself has its own total and buy button.
  static bool IsStylingScreen(const ScreenController* screen);

 protected:
  void OnStart() override;
  void OnClose() override;

 private:
  void OnStackChanged(ScreenController* screen);
};

class CarPreview;

class CustomizationCarViewScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Ref<::CarPreview> carPreview;
  void OnBackPressed() override;

 protected:
  void OnStart() override;
};
