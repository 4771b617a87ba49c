/*
 * Drives the custom paint screen of the Customization scene through its real widgets and checks
 * what CustomizationManager then reports about the car's underglow. Each scenario opens the
 * underglow tab, and the ones that need an installed glow put it on the car before the scene
 * loads. The edits stay in the cart until BuyAndComeBack pays and enters the scene again, after
 * which GetUnderglowOnStart is read instead of GetCurrentUnderglow. The manager is resolved in
 * Init, so Init has to run before any scenario.
 */
#include "automation/scenarios/ui_test_car_paint_underglow.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/garage/car_garage.h"
#include "core/extensions/base_types_extensions.h"
#include "core/injector.h"
#include "customization/customization_manager.h"
#include "customization/session/color_picker.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "wire/Customization.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/Underglow.h"

// These types are only named as template arguments here, so declarations are enough.
class LobbyScreen;
class VMCustomPaint;
class VMCustomizationCart;
class VMCustomizationMain;

REFLECT(UITestCarPaintUnderglow, UITest);
UI_TEST_FIXTURE(UITestCarPaintUnderglow)
UI_SET_UP(UITestCarPaintUnderglow, Init)
UI_TESTS(UITestCarPaintUnderglow, BuyUnderglow, DeleteUnderglow,
         DeleteAndResetButtonsUnderglowInstalled, DeleteAndResetButtonsUnderglowNotInstalled)

namespace {
constexpr const char* kUnderglowButton = "Button-00-Underglow";
constexpr const char* kDeleteButton = "01-Button-DisableUnderglow";
constexpr const char* kResetButton = "Button-Reset";
}  // namespace

// Without a profile the funds are left alone and the scenario still starts.
Routine UITestCarPaintUnderglow::Init() {
  customizationManager = DependencyInjector::Resolve<CustomizationManager>();
  // Offline styling costs cash; the player can pay for what the tests buy.
  if (const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile()) {
    profile->Thrift()->SetFunds(100000);
    profile->Thrift()->SetPremiumFunds(1000);
  }
  co_return;
}

// Puts a new Customization on the car, so any other styling it carried is replaced too. The colour
// is packed with the same ColorToInt call that GlowsRed compares against.
void UITestCarPaintUnderglow::SeedRedUnderglow() {
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  Ptr<PlayerCar> car = profile ? profile->PlayerCars->CurrentCar() : nullptr;
  Check(car != nullptr, "the player has a car");
  if (!car) return;
  auto underglow = New<wire::Underglow>();
  underglow->SetColor(BaseTypesExtensions::ColorToInt({1, 0, 0, 1}));
  auto customization = New<wire::Customization>();
  customization->SetUnderglow(underglow);
  car->Thrift()->SetCustomization(customization);
}

namespace {

// Compares the packed integers exactly, with no tolerance, and a null underglow counts as not red.
bool GlowsRed(const Ptr<wire::Underglow>& underglow) {
  return underglow && underglow->Color() == BaseTypesExtensions::ColorToInt({1, 0, 0, 1});
}

}  // namespace

// Without a picker on the active screens this does nothing, so the failure shows up in the
// caller's next check or wait.
void UITestCarPaintUnderglow::SetColorPickerSliders(float value) {
  ColorPicker* picker = FindOnActiveScreens<ColorPicker>();
  if (!picker || !picker->brightnessSlider) return;
  ColorPickerSlider& sliders = *picker->brightnessSlider;
  for (UiSlider* slider : {sliders.sliderHue.get(), sliders.sliderSaturation.get()}) {
    if (!slider) continue;
    slider->SetValue(value);
    // The event is fired by hand so that listeners for a user's change hear of it, and it carries
    // the value the slider holds after SetValue.
    slider->changed_by_user.Fire(slider->value);
  }
}

// A missing button or one without a UiButton counts as disabled.
bool UITestCarPaintUnderglow::DeleteEnabled() const {
  SceneObject* object = FindUIElement(kDeleteButton);
  UiButton* button = object ? object->GetComponent<UiButton>() : nullptr;
  return button && button->interactable;
}

Routine UITestCarPaintUnderglow::OpenUnderglowTab() {
  co_await LoadScene(SceneName::Customization);
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
  co_await Press(kUnderglowButton);
  // The underglow's colour has no brightness and no finish.
  co_await WaitFor(New<ObjectDisappeared>("ColorPicker(Clone)/Brightness"));
  co_await WaitFor(New<ObjectDisappeared>("Materials"));
  co_await WaitFor(New<ObjectAppeared>("UnderglowPanel"));
}

Routine UITestCarPaintUnderglow::BuyAndComeBack() {
  co_await PressBack();
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await Press(TopPanelButtonCustom);
  co_await WaitScreenAppeared<VMCustomizationCart>();
  // Which of the two buttons the cart shows is only known here, so the active one is chosen at run
  // time.
  SceneObject* buy = FindUIElement("Button-Buy");
  co_await Press(buy && buy->ActiveInHierarchy() ? "Button-Buy" : "Button-BuyFree");
  co_await WaitFor(New<SceneLoaded>("Lobby"));
  co_await WaitScreenAppeared<LobbyScreen>();
  // The way back ends on the custom paint screen, without selecting the underglow tab again.
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Customization");
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
}

Routine UITestCarPaintUnderglow::BuyUnderglow() {
  co_await OpenUnderglowTab();
  // Hue is a circle, so 1 lands on the same red as 0, and saturation 1 keeps it pure: (1, 0, 0).
  SetColorPickerSliders(1);
  co_await NextFrame{};
  // Full hue and saturation on the picker are red.
  Check(GlowsRed(customizationManager->GetCurrentUnderglow()), "the car glows red");
  Check(customizationManager->ActionsCount() == 1, "the underglow waits in the cart");
  co_await BuyAndComeBack();
  Check(GlowsRed(customizationManager->GetUnderglowOnStart()), "the bought red underglow stays");
}

Routine UITestCarPaintUnderglow::DeleteUnderglow() {
  SeedRedUnderglow();
  co_await OpenUnderglowTab();
  Check(DeleteEnabled(), "an installed underglow can be removed");
  co_await Press(kDeleteButton);
  Check(customizationManager->GetCurrentUnderglow() == nullptr, "the glow is off");
  Check(customizationManager->ActionsCount() == 1, "its removal waits in the cart");
  co_await BuyAndComeBack();
  Check(customizationManager->GetUnderglowOnStart() == nullptr, "the car has no underglow now");
}

Routine UITestCarPaintUnderglow::DeleteAndResetButtonsUnderglowInstalled() {
  SeedRedUnderglow();
  co_await OpenUnderglowTab();
  co_await Press(kDeleteButton);
  // The reset below is only meaningful once the removal has taken effect, which the disabled
  // button shows.
  co_await WaitFor(
      New<Predicate>("the underglow's removal is off", [this] { return !DeleteEnabled(); }));
  co_await Press(kResetButton);
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press(AlertOk);
  // The installed underglow is back and can be removed again.
  co_await WaitFor(
      New<Predicate>("the underglow's removal is on", [this] { return DeleteEnabled(); }));
  Check(GlowsRed(customizationManager->GetCurrentUnderglow()),
        "the reset lights the installed red again");
}

Routine UITestCarPaintUnderglow::DeleteAndResetButtonsUnderglowNotInstalled() {
  co_await OpenUnderglowTab();
  SetColorPickerSliders(1);
  co_await NextFrame{};
  co_await WaitFor(
      New<Predicate>("the underglow's removal is on", [this] { return DeleteEnabled(); }));
  co_await Press(kResetButton);
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press(AlertOk);
  // Nothing is installed after the reset: there is nothing to remove.
  co_await WaitFor(
      New<Predicate>("the underglow's removal is off", [this] { return !DeleteEnabled(); }));
  // The reset left nothing to remove, so a colour is set again to give the delete button something
  // to act on.
  SetColorPickerSliders(1);
  co_await NextFrame{};
  co_await Press(kDeleteButton);
  co_await WaitFor(
      New<Predicate>("the underglow's removal is off", [this] { return !DeleteEnabled(); }));
  Check(customizationManager->GetCurrentUnderglow() == nullptr, "the glow is off again");
  // Deleting a glow that was never installed cancels the pending edit, leaving 0 actions, while
  // DeleteUnderglow expects 1 for removing an installed one.
  Check(customizationManager->ActionsCount() == 0, "and nothing waits in the cart");
}
