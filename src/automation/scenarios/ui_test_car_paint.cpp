/*
 * Drives the car styling screens as a player would and checks paint, finish, decals, rims, tint
 * and body parts in up to four places: the car shown, the styling session, the cart and the
 * profile's record after buying. Setup gives the player funds and opens the styling scene, so each
 * scenario starts on the styling hub. Small steps such as opening the cart, buying or going to the
 * garage each expect a certain screen and end on another, and the scenarios chain them in that
 * order. Buying or leaving loads the lobby, so the car must be looked up again afterwards. Changes
 * left pending are either discarded in the cart or kept as a draft.
 */
#include "automation/scenarios/ui_test_car_paint.h"

#include <cmath>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "cars/garage/garage_screen.h"
#include "core/extensions/base_types_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "customization/car_customization_applier.h"
#include "customization/car_paint_material_library.h"
#include "customization/customizable_part.h"
#include "customization/customization_manager.h"
#include "customization/decal_library.h"
#include "customization/screens/custom_paint_screen.h"
#include "customization/screens/custom_parts_screen.h"
#include "customization/screens/customization_cart_screen.h"
#include "customization/screens/customization_main_screen.h"
#include "customization/screens/customization_stock_paints_screen.h"
#include "customization/screens/decals_editor_screen.h"
#include "customization/screens/draft_saved_alert_screen.h"
#include "customization/screens/rims_screens.h"
#include "customization/session/color_picker.h"
#include "customization/session/customization_action.h"
#include "customization/session/stock_paint_palette.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "lobby/lobby_screen.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/CarPartInfo.h"
#include "wire/Customization.h"
#include "wire/Customizations.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"

REFLECT(UITestCarPaint, UITest);
UI_TEST_FIXTURE(UITestCarPaint)
UI_SET_UP(UITestCarPaint, Init)
UI_TEST(UITestCarPaint, CustomPaintAll)
UI_TEST(UITestCarPaint, CustomPaintPartKeepsTheRestOfTheCar)
UI_TEST(UITestCarPaint, PaintMaterialCarbon)
UI_TEST(UITestCarPaint, StockPaint)
UI_TEST(UITestCarPaint, RightDecalInstallAndRemove)
UI_TEST(UITestCarPaint, LeftDecalInstallAndRemove)
UI_TEST(UITestCarPaint, TopDecalInstallAndRemove)
UI_TEST(UITestCarPaint, RightDecalMirroredToLeft)
UI_TEST(UITestCarPaint, Rims)
UI_TEST(UITestCarPaint, Tint)
UI_TEST(UITestCarPaint, DraftIsKeptAndComesBack)
UI_TEST(UITestCarPaint, CartDiscard)
UI_TEST(UITestCarPaint, CartStaysUnderTheShop)
UI_TEST(UITestCarPaint, CartComesBackAfterTheNotEnoughPopup)
UI_TEST(UITestCarPaint, CartDeleteAction)
UI_TEST(UITestCarPaint, ResetAllPaintReturnsToBoughtPaint)
UI_TEST(UITestCarPaint, BodyKitVariantIsShownAndBought)
UI_TEST(UITestCarPaint, ColorPickerShowsStockCarPaintColor)
UI_TEST(UITestCarPaint, CarChangesColorWhenSliderMoved)
UI_TEST(UITestCarPaint, CarColorResetWhenCancelButtonPressed)
UI_TEST(UITestCarPaint, DoorsColorResetToPreviusWhenCancelPressed)
UI_TEST(UITestCarPaint, HoodColorResetToPreviusWhenCancelPressed)
UI_TEST(UITestCarPaint, FrontColorResetToPreviusWhenCancelPressed)
UI_TEST(UITestCarPaint, RearColorResetToPreviusWhenCancelPressed)
UI_TEST(UITestCarPaint, SpoilerColorResetToPreviusWhenCancelPressed)
UI_TEST(UITestCarPaint, TrunkColorResetToPreviusWhenCancelPressed)
UI_TEST(UITestCarPaint, MirrorsColorResetToPreviusWhenCancelPressed)
UI_TEST(UITestCarPaint, RoofColorResetToPreviusWhenCancelPressed)
UI_TEST(UITestCarPaint, DraftRoofColor)
UI_TEST(UITestCarPaint, DefaultMaterialNormalChangeToMetalic)
UI_TEST(UITestCarPaint, DefaultMaterialNormalChangeToGloss)
UI_TEST(UITestCarPaint, DefaultMaterialNormalChangeToCarbon)
UI_TEST(UITestCarPaint, DefaultMaterialNormalChangeToPearl)
UI_TEST(UITestCarPaint, DefaultMaterialNormalChangeToMatter)
UI_TEST(UITestCarPaint, DraftDefaultMaterialNormalChangeToMatter)
UI_TEST(UITestCarPaint, DraftStockPaint)
UI_TEST(UITestCarPaint, AllSidesDecalsInstallRemove)
UI_TEST(UITestCarPaint, DraftDecals)
UI_TEST(UITestCarPaint, DraftRims)
UI_TEST(UITestCarPaint, DraftTint)
UI_TEST(UITestCarPaint, CarReturnedToPreviousStockPaintAfterCancelStockPaintInCart)
UI_TEST(UITestCarPaint, CarReturnedToPreviousCustomPaintAfterCancelStockPaintInCart)

using wire::CarPart;
using wire::DecalView;

namespace {

// Both colours have an alpha of 1, and Same compares alpha too, so a colour that is black but
// transparent does not pass for kBlack.
constexpr glm::vec4 kBlack{0, 0, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};

// Compares exactly, with no tolerance: 0.999 is not 1. Two NaN channels count as equal, because
// NaN differs from itself in C++ and a colour holding one could otherwise never match its own
// copy.
bool Same(const glm::vec4& a, const glm::vec4& b) {
  for (int i = 0; i < 4; ++i)
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  return true;
}

// Gives the channels as decimals, so red reads "(1.000, 0.000, 0.000)". Alpha is left out: two
// colours that differ in alpha alone look alike in a message although Same tells them apart.
std::string Hex(const glm::vec4& c) {
  return Format("({0:0.000}, {1:0.000}, {2:0.000})", c.r, c.g, c.b);
}

}  // namespace

// Looks the car up afresh on each call, as a scene change brings another car object. Null while
// there is no environment; callers have to test the result.
CarGarage* UITestCarPaint::CurrentCarGarage() const {
  AbstractGarageEnvironment* env = environmentManager->GetAbstractGarageEnvironment();
  return env ? env->CurrentCar() : nullptr;
}

// Reads the paint from the car itself, not from the session. Without a car, or before its applier
// is there, the answer is all zeros; with its alpha of 0 it can't be mistaken for kBlack.
glm::vec4 UITestCarPaint::CarColor() const {
  CarGarage* car = CurrentCarGarage();
  if (!car || !car->CustomizationApplier) return glm::vec4(0);
  return car->CustomizationApplier->GetMainPaintColor();
}

Routine UITestCarPaint::Init() {
  customizationManager = DependencyInjector::Resolve<CustomizationManager>();
  environmentManager = DependencyInjector::Resolve<EnvironmentManager>();
  decalLibrary = DependencyInjector::Resolve<DecalLibrary>();
  // Offline styling costs cash; the player can pay for what the tests buy.
  if (const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile()) {
    // The funds are set before the styling scene is loaded, so its screens open with them. The
    // scenario about the not-enough popup takes them away again.
    profile->Thrift()->SetFunds(100000);
    profile->Thrift()->SetPremiumFunds(1000);
  }
  co_await LoadScene(SceneName::Customization);
  // The scene alone is not enough: the scenarios read the car's colour in their first lines, so
  // the car has to be present as well as the hub.
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

// Waits up to 300 frames and then returns either way. It does not fail on a wrong colour, so a
// caller that cares must check afterwards. At least one frame passes first, giving a change just
// made the time to reach the car.
Routine UITestCarPaint::WaitForCarColor(glm::vec4 color) {
  co_await NextFrame{};
  for (int frames = 1; frames <= 300 && !Same(CarColor(), color); ++frames) co_await NextFrame{};
}

// The same bounded wait for a single part, read from the styling session instead of the car. A
// part without a paint, or whose paint has no colour, keeps it waiting; running out of frames is
// not reported.
Routine UITestCarPaint::WaitForCarCustomizationColor(glm::vec4 color, CarPart detail) {
  co_await NextFrame{};
  for (int frames = 1; frames <= 300; ++frames) {
    auto paint = customizationManager->GetCurrentPaint(detail);
    if (paint && paint->Color() && Same(*paint->Color(), color)) co_return;
    co_await NextFrame{};
  }
}

bool UITestCarPaint::CheckColorPickerSliders(const glm::vec4& color) {
  ColorPicker* picker = FindOnActiveScreens<ColorPicker>();
  if (!picker) return false;
  const glm::vec4 c = picker->Color();
  return std::abs(c.r - color.r) <= 0.02f && std::abs(c.g - color.g) <= 0.02f &&
         std::abs(c.b - color.b) <= 0.02f;
}

// Unlike the two waits for a car colour, this one fails the test when its 400 frames are over, so
// callers need no check of their own.
Routine UITestCarPaint::WaitForColorPickerSliders(glm::vec4 color) {
  for (int frames = 0; frames < 400; ++frames) {
    if (CheckColorPickerSliders(color)) co_return;
    co_await NextFrame{};
  }
  AssertColorPickerSliders(color);
}

// The picker is looked up again for the message, which says "nothing" when no picker is open and
// so tells that case from a wrong colour.
void UITestCarPaint::AssertColorPickerSliders(const glm::vec4& color) {
  ColorPicker* picker = FindOnActiveScreens<ColorPicker>();
  Check(CheckColorPickerSliders(color),
        "the colour picker shows " + Hex(color) + ", not " +
            (picker ? Hex(picker->Color()) : std::string("nothing")));
}

// Moves the sliders as the player would: value 1 on hue with full saturation and brightness
// gives red, 0 on brightness gives black.
void UITestCarPaint::SetColorPickerSliders(float value, bool brightnessEnabled) {
  ColorPicker* picker = FindOnActiveScreens<ColorPicker>();
  // Without a picker or its sliders nothing is moved and nothing is reported; the colour check
  // that follows in the scenario is what notices.
  if (!picker || !picker->brightnessSlider) return;
  ColorPickerSlider& sliders = *picker->brightnessSlider;
  // The value as a drag leaves it, and the drag's own report.
  auto drag = [](UiSlider* slider, float v) {
    if (!slider) return;
    slider->SetValue(v);
    // The report carries the slider's own value after SetValue and not `v`, so listeners hear what
    // the slider has kept.
    slider->changed_by_user.Fire(slider->value);
  };
  // The sliders move one after the other and each reports, so the car passes through colours in
  // between; callers wait for the final one. Hue 1 is the end of the colour circle and is red
  // again, like hue 0. Without brightness the third slider stays where it is, so 0 then gives a
  // colourless shade and not necessarily black.
  if (brightnessEnabled) {
    drag(sliders.sliderHue.get(), value);
    drag(sliders.sliderSaturation.get(), value);
    drag(sliders.sliderBrightness.get(), value);
  } else {
    drag(sliders.sliderHue.get(), value);
    drag(sliders.sliderSaturation.get(), value);
  }
}

// Goes from the hub to the paint screen with the whole car selected. The details panel is moved by
// 300 first so that the button for the whole car can be reached; scenarios that need the far end
// of the list move it back by the same amount.
Routine UITestCarPaint::OpenCustomPaintAll() {
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
  MoveDetailsPanel(300);
  co_await Press("Button-01-All");
  co_await WaitScreenAppeared<VMCustomPaint>();
}

// Moves along whichever axis the panel scrolls on, so the same number serves a horizontal and a
// vertical layout. Without the panel it does nothing.
void UITestCarPaint::MoveDetailsPanel(float units) {
  SceneObject* panel = FindActiveObject("DetailsPanel");
  UiScrollRect* scroll = panel ? panel->GetComponent<UiScrollRect>() : nullptr;
  if (!scroll) return;
  scroll->MoveRelative(scroll->horizontal ? glm::vec2(units, 0) : glm::vec2(0, units));
}

// Scrolls one unit a frame in a single direction until the button can be pressed. A button lying
// the other way is not looked for: the list stops moving at its end and the check in the loop
// fails.
Routine UITestCarPaint::ShiftCustomPaintsList(std::string buttonName) {
  auto appeared = New<ObjectAppeared>(buttonName);
  co_await WaitFor(appeared);
  auto accessible = New<ButtonAccessible>(appeared->Found());
  // A button that can already be pressed is left where it is, and then no scrolling list is needed
  // around it.
  if (accessible->Satisfied()) co_return;
  UiScrollRect* scroll = appeared->Found()->GetComponentInParent<UiScrollRect>();
  Check(scroll != nullptr, buttonName + " stands in a scrolling list");
  if (!scroll) co_return;
  // Held as a Ref because the loop lets frames pass, and the screen with its list may be gone when
  // it resumes.
  Ref<UiScrollRect> list = scroll;
  while (!accessible->Satisfied()) {
    Check(list.get() != nullptr, "the list of " + buttonName + " is still there");
    // The position before the move is what tells a list that still scrolls from one that has
    // reached its end.
    const glm::vec2 before = list->NormalizedPosition();
    list->MoveRelative(list->horizontal ? glm::vec2(-1, 0) : glm::vec2(0, -1));
    co_await NextFrame{};
    // A list at its end that still hides the button would scroll for ever.
    Check(list && (list->NormalizedPosition() != before || accessible->Satisfied()),
          "the list scrolls on towards " + buttonName + ": " + accessible->ToString());
  }
}

Routine UITestCarPaint::OpenCart() {
  co_await Press(TopPanelButtonCustom);
  co_await WaitScreenAppeared<VMCustomizationCart>();
}

// Presses whichever buy button the cart shows: in spite of the method's name it pays when
// Button-Buy is visible. An element can be found while it is hidden, so its visibility in the
// hierarchy decides. Buying leaves the styling, hence the wait for the lobby.
Routine UITestCarPaint::BuyFree() {
  SceneObject* buy = FindUIElement("Button-Buy");
  co_await Press(buy && buy->ActiveInHierarchy() ? "Button-Buy" : "Button-BuyFree");
  co_await WaitFor(New<SceneLoaded>("Lobby"));
  co_await WaitScreenAppeared<LobbyScreen>();
}

// Expects the lobby to be open. It also waits for the car, because callers read its colour as the
// next step.
Routine UITestCarPaint::GoToCustomization() {
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Customization");
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
}

// One step back reaches the hub from a screen opened directly on it. From a rim list the pack
// screen lies in between and has to be left first.
Routine UITestCarPaint::BackToMain() {
  co_await PressBack();
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCarPaint::CustomPaintAll() {
  co_await OpenCustomPaintAll();
  // Black comes first so that the later red must come from the sliders, even on a car that was red
  // to begin with.
  SetColorPickerSliders(0, true);
  co_await WaitForCarColor(kBlack);
  Check(Same(CarColor(), kBlack), "the car is painted black, not " + Hex(CarColor()));
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  Check(Same(CarColor(), kRed), "the car is painted red, not " + Hex(CarColor()));
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToCustomization();
  // Buying went through the lobby, so this is a newly loaded car. Its red can come from the
  // purchase alone, as nothing has been painted since.
  co_await WaitForCarColor(kRed);
  Check(Same(CarColor(), kRed), "the bought paint is on the car");
}

Routine UITestCarPaint::CustomPaintPartKeepsTheRestOfTheCar() {
  // The main paint is noted before the part is painted. The part is then checked in the session
  // and the rest of the car on the car itself.
  const glm::vec4 before = CarColor();
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
  // The first part of the list that this car lets paint on its own.
  const std::pair<const char*, CarPart> parts[] = {{"Button-02-Doors", CarPart::DOORS},
                                                   {"Button-03-Hood", CarPart::HOOD},
                                                   {"Button-04-FrontBumper", CarPart::FRONT_BUMPER},
                                                   {"Button-05-RearBumper", CarPart::REAR_BUMPER},
                                                   {"Button-06-Spoiler", CarPart::SPOILER},
                                                   {"Button-07-Trunk", CarPart::TRUNK},
                                                   {"Button-08-Mirrors", CarPart::MIRRORS},
                                                   {"Button-09-Roof", CarPart::TOP}};
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<VMCustomPaint>();
  for (const auto& [button, part] : parts) {
    // Parts this car can't paint separately are passed over, and the loop ends after the first one
    // that could be painted.
    if (!screen || !screen->IsDetailAvailable(part)) continue;
    co_await Press(button);
    SetColorPickerSliders(1, true);
    co_await WaitForCarCustomizationColor(kRed, part);
    auto paint = customizationManager->GetCurrentPaint(part);
    Check(paint && paint->Color() && Same(*paint->Color(), kRed),
          std::string("the part of ") + button + " is red");
    Check(Same(CarColor(), before), "the rest of the car keeps its paint");
    break;
  }
  co_await BackToMain();
}

Routine UITestCarPaint::PaintMaterialCarbon() {
  co_await OpenCustomPaintAll();
  co_await Press("View-CustomPaint/Picker/Materials/Buttons/04-Button-Material-Carbon");
  co_await WaitScreenAppeared<VMCustomPaint>();
  // The finish belongs to the paint of the whole car, so it is read from the ALL entry of the
  // session.
  auto all = customizationManager->GetCurrentPaint(CarPart::ALL);
  Check(all && all->FinishType() == wire::PaintFinishType::CARBON_GLOSS,
        "the whole car has the carbon finish");
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
}

// Expects the palette to be open. It presses the swatch and leaves the expected colour in
// `lastAppliedStockPaintColor`, which callers compare with after the palette and this car are
// gone.
Routine UITestCarPaint::ApplyStockColor(int elementNumber) {
  const std::string name = stockPaintsNames[elementNumber];
  // The colour to expect is the car's own factory paint of the swatch's variant, as the car
  // was built, not what the car shows after the press.
  PaletteElement* swatch = FindUIElement<PaletteElement>(name);
  // The variant is taken from the swatch before the press, so the expectation does not depend on
  // what the press does.
  const wire::CustomizationVariant variant = swatch->Variant;
  CarGarage* car = CurrentCarGarage();
  Check(car && car->Geometry, "the customization shows the car");
  const auto& variants = car->Geometry->StockPaintVariants();
  const auto paint = variants.find(variant);
  Check(paint != variants.end() && paint->second,
        "swatch " + name + " stands for a factory paint of the car");
  // The colour is read from the factory material as built. Asking the car after the press would
  // compare the result with itself and pass for any colour.
  lastAppliedStockPaintColor = CarPaintMaterialLibrary::GetOriginalColor(*paint->second);
  co_await Press("Paints/PaintsList/" + name);
  co_await WaitForCarColor(lastAppliedStockPaintColor);
  Check(Same(CarColor(), lastAppliedStockPaintColor),
        "the car wears the factory paint of swatch " + name);
}

// Starts on the hub and ends there again, after a round through the lobby and the garage, so it
// can be called several times in a row.
Routine UITestCarPaint::BuyStockPaint(int elementNumber) {
  co_await Press("Button-01-StockPaint");
  co_await WaitFor(New<ObjectAppeared>("Paints/PaintsList"));
  co_await ApplyStockColor(elementNumber);
  co_await BackToMain();
  // A paint the car already wears puts nothing in the cart. There is then nothing to buy, and the
  // lobby is reached by going back, without the alert about a draft.
  if (customizationManager->ActionsCount() > 0) {
    co_await OpenCart();
    co_await BuyFree();
  } else {
    // The car wore this paint already: nothing to buy.
    co_await PressBack();
    co_await WaitFor(New<SceneLoaded>("Lobby"));
    co_await WaitScreenAppeared<LobbyScreen>();
  }
  // Outside the styling the garage shows the player's car in the paint bought.
  co_await GoToGarage();
  co_await WaitForCarColor(lastAppliedStockPaintColor);
  Check(Same(CarColor(), lastAppliedStockPaintColor),
        "the garage shows the car in the factory paint bought");
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await GoToCustomization();
}

Routine UITestCarPaint::StockPaint() {
  // The palette offers every factory paint the car has a material for.
  const bool palette = OfferEveryFactoryPaint();
  CarGarage* car = CurrentCarGarage();
  // Counts the paints the model has materials for. Without a car or its geometry the count is 0
  // and the loop below buys nothing.
  const size_t offered = car && car->Geometry ? car->Geometry->StockPaintVariants().size() : 0;
  if (!palette) {
    // One factory paint makes no palette.
    co_await Press("Button-01-StockPaint");
    co_await WaitScreenAppeared<CustomizationStockPaintsScreen>();
    SceneObject* swatches = FindUIElement("Paints/PaintsList");
    // The list may be absent or just hidden; either way the player sees no palette.
    Check(!swatches || !swatches->ActiveInHierarchy(), "a single factory paint shows no palette");
    co_await BackToMain();
    co_return;
  }
  // Three purchases at most: with two factory paints swatches 0 and 1 are bought, with five
  // swatches 0, 1 and 2.
  for (int i = 0; i < 3 && i < static_cast<int>(offered); ++i) {
    // The styling is entered again just when the hub's button can't be found, because
    // BuyStockPaint normally returns there.
    if (!FindUIElement("Button-01-StockPaint")) co_await GoToCustomization();
    co_await BuyStockPaint(i);
  }
}

// The editor has two layouts for a view's decals, one for a full view and one for a shorter list.
// Both number their rows from 0000, so only the path in front differs.
std::string UITestCarPaint::FirstInstalledDecal() {
  return FindActiveObject("InstalledDecals/InstalledDecalsFull")
             ? "InstalledDecals/InstalledDecalsFull/List/Element-0000"
             : "InstalledDecals/InstalledDecalsShort/List/Element-0000";
}

// Adds one decal to one view and returns with the sides shown, ready for the next call.
// `sidesButton` and `decalView` must name the same side: the first is pressed, the second is
// counted.
Routine UITestCarPaint::SelectDecal(int decalIndex, std::string sidesButton, DecalView decalView) {
  // The count is taken before anything is pressed, so the check further down works for a view that
  // already has decals. No list counts as 0.
  auto held = customizationManager->GetSideDecals(static_cast<int>(decalView), true);
  const int before = held ? held->Count() : 0;
  co_await Press(sidesButton);
  co_await Press(FindActiveObject("InstalledDecals/InstalledDecalsFull")
                     ? "InstalledDecals/InstalledDecalsFull/List/Element-0000"
                     : "Button-AddDecal");
  co_await WaitScreenAppeared<NewDecalSelectionController>();
  // Rows are numbered with four digits: index 1 presses Element-0001.
  co_await Press(Format("Decals/List/Element-{0:0000}", decalIndex));
  co_await WaitFor(New<ObjectAppeared>("EditActions"));
  co_await Seconds{1};
  // After a choice the editor shows the new decal's edit actions. Going back ends the editing and
  // brings up the sides, which the next step needs.
  co_await PressBack();
  co_await WaitFor(New<ObjectAppeared>("Sides"));
  co_await Seconds{1};
  auto layers = customizationManager->GetSideDecals(static_cast<int>(decalView), true);
  // The decal joins those the view already held, once.
  Check(layers && layers->Count() == before + 1,
        Format("view {0} holds {1} decals after one was added to its {2}",
               static_cast<int>(decalView), layers ? layers->Count() : 0, before));
  // The list shows the view's decals and one plus after them.
  int pluses = 0, rows = 0;
  if (SceneObject* list = FindActiveObject("InstalledDecals/InstalledDecalsShort/List")) {
    // Rows sit under "Content" when the list has such a child, otherwise directly under the list.
    SceneObject* content = list->Find("Content") ? list->Find("Content") : list;
    for (const Ptr<SceneObject>& row : content->Children()) {
      if (!row || !row->ActiveSelf()) continue;
      ++rows;
      if (row->Name() == "Button-AddDecal") ++pluses;
    }
  }
  // With two decals the list must show three rows, one of them the plus. If the short list isn't
  // on screen, both counts stay 0 and the check fails.
  Check(pluses == 1 && rows == (layers ? layers->Count() : 0) + 1,
        Format("the decals list shows {0} rows with {1} plus for {2} decals", rows, pluses,
               layers ? layers->Count() : 0));
}

// Deletes the first decal of the view being shown, so the editor must already stand on a side that
// has one.
Routine UITestCarPaint::RemoveDecal() {
  co_await Press(FirstInstalledDecal());
  co_await WaitFor(New<ObjectAppeared>("EditActions"));
  co_await Press("EditActions/Buttons/01-Button-Delete");
  co_await WaitFor(New<ObjectAppeared>("Sides"));
  co_await Seconds{1};
}

Routine UITestCarPaint::RemoveAllDecals() {
  co_await Press("Sides/Buttons/04-Button-DeleteAllDecals");
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press(AlertOk);
  co_await Seconds{1};
  // The car and the cart are checked separately, since a decal could vanish from the car and still
  // be left in the cart to be paid for.
  Check(!customizationManager->HasDecals(), "no decal is left on the car");
  bool addedLeft = false;
  // Delete actions may remain, as removing a decal is a change too. Any other decal action would
  // stand for a decal the car no longer has.
  for (int i = 0; i < customizationManager->ActionsCount(); ++i)
    if (auto* decal = dynamic_cast<DecalsAction*>(customizationManager->GetAction(i).get()))
      addedLeft = addedLeft || decal->ActionTypeOfDecal != DecalsActionType::Delete;
  Check(!addedLeft, "the cart holds no decal the car no longer wears");
}

Routine UITestCarPaint::DecalInstallAndRemove(std::string sidesButton, DecalView view) {
  co_await Press("Button-03-Decals");
  co_await WaitScreenAppeared<VMDecalsEditor>();
  co_await SelectDecal(0, sidesButton, view);
  co_await RemoveDecal();
  auto layers = customizationManager->GetSideDecals(static_cast<int>(view), true);
  // Asks for an empty view, so this works for a car that had no decal on that side before the
  // scenario.
  Check(!layers || layers->Count() == 0, "the deleted decal is gone");
  co_await BackToMain();
}

Routine UITestCarPaint::RightDecalInstallAndRemove() {
  co_await DecalInstallAndRemove("Sides/Buttons/03-Button-Side-Right", DecalView::RIGHT);
}

Routine UITestCarPaint::LeftDecalInstallAndRemove() {
  co_await DecalInstallAndRemove("Sides/Buttons/01-Button-Side-Left", DecalView::LEFT);
}

Routine UITestCarPaint::TopDecalInstallAndRemove() {
  co_await DecalInstallAndRemove("Sides/Buttons/02-Button-Side-Top", DecalView::TOP);
}

// Mirrors the first decal of the side being shown and returns to the sides. The copy lands on the
// opposite side, which callers look up in the session.
Routine UITestCarPaint::MirrorDecal() {
  co_await Press(FirstInstalledDecal());
  co_await WaitFor(New<ObjectAppeared>("EditActions"));
  co_await Press("EditActions/Buttons/03-Button-Mirror");
  co_await Seconds{2};
  co_await PressBack();
  co_await WaitScreenAppeared<VMDecalsEditor>();
  co_await WaitFor(New<ObjectAppeared>("Sides"));
  co_await Seconds{1};
}

// A decal on the right side, mirrored, lies on the left side too, and both are bought.
Routine UITestCarPaint::RightDecalMirroredToLeft() {
  co_await Press("Button-03-Decals");
  co_await WaitScreenAppeared<VMDecalsEditor>();
  co_await SelectDecal(0, "Sides/Buttons/03-Button-Side-Right", DecalView::RIGHT);
  co_await MirrorDecal();
  // Only the right side was given a decal, so one on the left must be the mirror image.
  auto left = customizationManager->GetSideDecals(static_cast<int>(DecalView::LEFT), true);
  Check(left && left->Count() == 1, "the mirror image lies on the left side");
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
}

std::string UITestCarPaint::GetCustomizationRimsListElementPath(int index) {
  // The index is padded to four digits, so rim 12 ends in Element-0012.
  return std::string(CustomizationRimsListObjectPath) + "/" + Format("Element-{0:0000}", index);
}

// Drags the list along its axis towards the rim, a unit a frame, until a press reaches it.
Routine UITestCarPaint::ShiftRimsList(int needShownIndex) {
  // Works in both directions, unlike ShiftCustomPaintsList: the step is chosen anew on each round
  // from where the rim lies, so it can bring back a rim that has been scrolled past.
  const std::string path = GetCustomizationRimsListElementPath(needShownIndex);
  auto appeared = New<ObjectAppeared>(path);
  co_await WaitFor(appeared);
  auto accessible = New<ButtonAccessible>(appeared->Found());
  if (accessible->Satisfied()) co_return;
  SceneObject* list = FindActiveObject(CustomizationRimsListObjectPath);
  Ref<UiScrollRect> scroll = list ? list->GetComponentInParent<UiScrollRect>() : nullptr;
  Check(scroll.get() != nullptr, "the rims list scrolls");
  if (!scroll) co_return;
  Ref<SceneObject> target = appeared->Found();
  while (!accessible->Satisfied()) {
    // List and rim are looked up on each round because a frame passes in between and either may
    // have been removed.
    UiRect* shown = scroll ? scroll->GameObject()->GetComponent<UiRect>() : nullptr;
    UiRect* rim = target ? target->GetComponent<UiRect>() : nullptr;
    Check(shown && rim, "the rim " + path + " and its list are still there");
    const bool along = scroll->horizontal;
    // The centres are compared along the scrolling axis. A rim at x = 900 in a view centred on 500
    // gives a step of -1; one at 200 gives +1.
    const glm::vec2 at = rim->WorldRect().Center(), view = shown->WorldRect().Center();
    // A rim beyond the middle of the view comes closer as the content moves back.
    const float step = (along ? at.x > view.x : at.y > view.y) ? -1.0f : 1.0f;
    const glm::vec2 before = scroll->NormalizedPosition();
    scroll->MoveRelative(along ? glm::vec2(step, 0) : glm::vec2(0, step));
    co_await NextFrame{};
    // A list that no longer moves while the rim is still out of reach has hit its end; failing
    // here keeps the loop from running on without progress.
    Check(scroll && (scroll->NormalizedPosition() != before || accessible->Satisfied()),
          "the rims list scrolls on towards " + path + ": " + accessible->ToString());
  }
}

Routine UITestCarPaint::Rims() {
  co_await Press(CustomizationMainButtonRims);
  co_await WaitScreenAppeared<RimPacksScreen>();
  co_await Press("Button-Pack2");
  co_await WaitScreenAppeared<VMRims>();
  // Each rim of the pack shows its own colour in the picker.
  SceneObject* list = FindActiveObject(CustomizationRimsListObjectPath);
  int count = 0;
  if (list)
    for (const Ptr<SceneObject>& child : list->Children()) count += child && child->ActiveSelf();
  // Rims 2 and 3 are used below, so the pack needs at least four.
  Check(count > 3, Format("the pack offers rims to choose from, not {0}", count));
  for (int i = 0; i < count; ++i) {
    co_await ShiftRimsList(i);
    co_await Press(GetCustomizationRimsListElementPath(i));
    co_await Seconds{1};
    CarGarage* shown = CurrentCarGarage();
    // The expected colour comes from the car after the rim was fitted, so each rim's own colour is
    // tested without a table of colours here.
    co_await WaitForColorPickerSliders(shown && shown->CustomizationApplier
                                           ? shown->CustomizationApplier->GetRimsColor()
                                           : glm::vec4(0));
    Log::Info("Rims [" + std::to_string(i) + "] check passed");
  }
  co_await ShiftRimsList(2);
  co_await Press(GetCustomizationRimsListElementPath(2));
  co_await Seconds{1};
  SetColorPickerSliders(1, true);
  co_await Seconds{1};
  CarGarage* car = CurrentCarGarage();
  // Taken from the car after the picker was moved. It is the colour the next rim is expected to
  // take over.
  const glm::vec4 given =
      car && car->CustomizationApplier ? car->CustomizationApplier->GetRimsColor() : glm::vec4(0);
  Check(Same(given, kRed), "the rim is painted the red set on the picker, not " + Hex(given));
  co_await Press(GetCustomizationRimsListElementPath(3));
  // A change of rim must not bring back that rim's own colour: the red given to rim 2 has to show
  // in the picker for rim 3 too.
  co_await WaitForColorPickerSliders(given);
  Check(customizationManager->GetCurrentRimsId().has_value(), "a rim is fitted");
  // The session and the car agree on the red that carried over to rim 3.
  const auto session = customizationManager->GetCurrentRimsColor();
  Check(session && Same(*session, kRed), "the styling keeps the rims red");
  // The car is looked up again, since the wait above let frames pass.
  car = CurrentCarGarage();
  Check(car && car->CustomizationApplier && Same(car->CustomizationApplier->GetRimsColor(), kRed),
        "the car's rims stay red");
  co_await PressBack();
  co_await WaitScreenAppeared<RimPacksScreen>();
  co_await BackToMain();
  co_await OpenCart();
  co_await Press(CustomizationCartButtonDiscard);
  co_await WaitScreenAppeared<VMCustomizationMain>();
  // An empty id means that no rims are chosen, which fits a car that came to this scenario on its
  // standard ones.
  Check(!customizationManager->GetCurrentRimsId().has_value(), "the discarded rims are gone");
  co_await PressBack();
  co_await WaitFor(New<SceneLoaded>("Lobby"));
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await GoToGarage();
}

Routine UITestCarPaint::Tint() {
  // Tint has its button among the paint details but a value of its own in the session, so it is
  // read with GetCurrentTintColor and not as the paint of a part.
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
  co_await Press("Button-10-Tint");
  SetColorPickerSliders(0, true);
  co_await Seconds{1};
  auto tint = customizationManager->GetCurrentTintColor();
  Check(tint && Same(*tint, kBlack), "the windows are tinted black");
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToCustomization();
  // Read again after the purchase and a new entry into the styling, so this value comes from what
  // was bought and not from the earlier session.
  tint = customizationManager->GetCurrentTintColor();
  Check(tint && Same(*tint, kBlack), "the bought black tint stays on the windows");
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
}

Routine UITestCarPaint::DraftIsKeptAndComesBack() {
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  co_await BackToMain();
  // Going back with a change pending raises the alert. Its negative button leaves the styling and
  // keeps the change as a draft.
  co_await PressBack();
  co_await WaitScreenAppeared<STV::DraftSavedAlertScreen>();
  co_await Press("Dialog/Negative");
  co_await WaitFor(New<SceneLoaded>("Lobby"));
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await GoToCustomization();
  co_await WaitForCarColor(kRed);
  Check(Same(CarColor(), kRed), "the draft's paint is back on the car");
  // One paint went in, so one action must come back; a second would mean that restoring the draft
  // had added a change of its own.
  Check(customizationManager->ActionsCount() == 1,
        Format("the draft's one paint is in the cart again, not {0} changes",
               customizationManager->ActionsCount()));
  // The draft is thrown away at the end, which also shows that a restored draft can be discarded
  // like a fresh change.
  co_await OpenCart();
  co_await Press(CustomizationCartButtonDiscard);
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCarPaint::CartDiscard() {
  const glm::vec4 colorStart = CarColor();
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  co_await BackToMain();
  co_await OpenCart();
  co_await Press(CustomizationCartButtonDiscard);
  co_await WaitScreenAppeared<VMCustomizationMain>();
  // Discarding has to put the car back to its colour from before the paint screen was opened,
  // whatever that was.
  co_await WaitForCarColor(colorStart);
  Check(Same(CarColor(), colorStart), "the discarded paint is gone from the car");
}

// The cart button stands beside the screen stack: the shop opened from the top bar's "+" over
// the styling screens once showed it on top of its own tiles.
Routine UITestCarPaint::CartStaysUnderTheShop() {
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  co_await BackToMain();
  // The cart button has to be seen first; otherwise its absence over the shop would prove nothing.
  co_await WaitFor(New<ObjectAppeared>("Screen-CustomizationMain/Cart"));
  co_await Press("MainPanel/Panel-BG/Button-PremiumShop");
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  SceneObject* cart = FindUIElement("Screen-CustomizationMain/Cart");
  // Being gone and being hidden are both accepted, since the player sees no cart in either case.
  Check(!cart || !cart->ActiveInHierarchy(), "the styling cart is hidden while the shop shows");
  co_await PressBack();
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await WaitFor(New<ObjectAppeared>("Screen-CustomizationMain/Cart"));
}

// Buying without the funds opens the not-enough popup, whose shop button opens the shop; back
// on the hub both carts (the overlay's and the top bar's) must be reachable again, with the
// draft and the funds as they were.
Routine UITestCarPaint::CartComesBackAfterTheNotEnoughPopup() {
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  co_await BackToMain();
  co_await OpenCart();
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  // The funds are taken away once the cart is open. Setup gave 100000 and 1000, enough to pay, so
  // the popup could not appear otherwise.
  profile->Thrift()->SetFunds(0);
  profile->Thrift()->SetPremiumFunds(0);
  const int actions = customizationManager->ActionsCount();
  SceneObject* buy = FindUIElement("Button-Buy");
  co_await Press(buy && buy->ActiveInHierarchy() ? "Button-Buy" : "Button-BuyFree");
  // Either popup is accepted, so the scenario does not depend on which currency the cart asks for.
  co_await WaitFor(New<Predicate>("the not-enough popup", [] {
    const UIManager& ui = *DependencyInjector::Resolve<UIManager>();
    return ui.GetScreen<NotEnoughPremiumScreen>() || ui.GetScreen<NotEnoughFundsScreen>();
  }));
  co_await Press("Panel/Shop");
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  co_await PressBack();
  // The popup may still be closing after the step back from the shop, so its end is awaited before
  // the cart is looked for.
  co_await WaitFor(New<Predicate>("the popup is gone", [] {
    const UIManager& ui = *DependencyInjector::Resolve<UIManager>();
    return !ui.GetScreen<NotEnoughPremiumScreen>() && !ui.GetScreen<NotEnoughFundsScreen>();
  }));
  co_await WaitScreenAppeared<VMCustomizationCart>();
  // The number of changes is compared with the one taken before the failed purchase; a purchase
  // that went through would have emptied the cart.
  Check(customizationManager->ActionsCount() == actions, "the draft is kept");
  Check(profile->Funds() == 0 && profile->PremiumFunds() == 0, "nothing was paid");
  co_await PressBack();
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await WaitFor(New<ObjectAppeared>("Screen-CustomizationMain/Cart"));
  // The top bar's cart (the hub's own button in the bar) is back too.
  co_await WaitFor(New<ObjectAppeared>("MainPanel/Panel-BG/Button-Custom"));
}

Routine UITestCarPaint::CartDeleteAction() {
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  // A tint is added to the paint so that the cart holds more than one kind of change when its
  // first entry is deleted.
  co_await Press("Button-10-Tint");
  SetColorPickerSliders(1, true);
  co_await Seconds{1};
  co_await BackToMain();
  co_await OpenCart();
  const int before = customizationManager->ActionsCount();
  co_await Press("View-CustomizationCart/Actions/ActionsList/Item-0000/Button-Delete");
  co_await Seconds{1};
  // Compared with the count before the press, so the check asks for exactly one change fewer and
  // not for a fixed number.
  Check(customizationManager->ActionsCount() == before - 1, "the deleted change left the cart");
  co_await Press(CustomizationCartButtonDiscard);
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCarPaint::ResetAllPaintReturnsToBoughtPaint() {
  co_await OpenCustomPaintAll();
  SetColorPickerSliders(1, true);
  co_await WaitForCarColor(kRed);
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToCustomization();
  co_await OpenCustomPaintAll();
  // Red is owned by now and black is merely pending. The reset therefore has two places it could
  // go back to, the bought red or the factory paint, and red is the right one.
  SetColorPickerSliders(0, true);
  co_await WaitForCarColor(kBlack);
  co_await Press("Picker/Button-Reset");
  co_await Press(AlertOk);
  co_await WaitForCarColor(kRed);
  Check(Same(CarColor(), kRed),
        "the reset returns to the bought red paint, not " + Hex(CarColor()));
  // The reset must withdraw the pending black. If it painted the car red as a new change, the
  // colour would be right and the player would still be asked to pay.
  Check(customizationManager->ActionsCount() == 0, "the reset leaves nothing to pay for");
  co_await BackToMain();
}

Routine UITestCarPaint::BodyKitVariantIsShownAndBought() {
  co_await Press("Button-05-CustomParts");
  co_await WaitScreenAppeared<VMCustomParts>();
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<VMCustomParts>();
  CarGarage* car = CurrentCarGarage();
  Check(screen && screen->HasSelection(), "the body kit opens on one of the car's parts");
  // The check has already reported a missing screen; the return keeps the lines below from using
  // null pointers.
  if (!screen || !car || !car->Geometry) co_return;
  const CarPart part = screen->SelectedCarPart();
  CustomizablePart* shown = car->Geometry->GetPart(part);
  Check(shown != nullptr, "the chosen part is on the car");
  if (!shown) co_return;
  // The variant in place is noted first, because the part may start on any variant and the button
  // simply moves to the next.
  const wire::CustomizationVariant before = shown->CurrentVariant();
  co_await Press("Button-Next");
  co_await Seconds{0.5};
  const wire::CustomizationVariant picked = shown->CurrentVariant();
  Check(picked != before, "the next variant is on the car at once");
  // One step to the next variant must make one action, and it must count as a changed part.
  Check(customizationManager->HasChangedCustomParts() && customizationManager->ActionsCount() == 1,
        "the variant is in the cart");
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToCustomization();
  co_await Seconds{0.5};
  // The car and its part are fetched again: the objects from before the purchase belonged to a
  // scene that has since been left. The part's kind and the picked variant are plain values and
  // carry over.
  car = CurrentCarGarage();
  shown = car && car->Geometry ? car->Geometry->GetPart(part) : nullptr;
  Check(shown && shown->CurrentVariant() == picked, "the bought variant stays on the car");
}

// ---- Navigation shared by the scenarios below

Routine UITestCarPaint::GoToGarage() {
  // Starts in the lobby, like GoToCustomization, and waits for the car so that its colour can be
  // read at once.
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-MyCars");
  co_await WaitScreenAppeared<GarageScreen>();
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
}

// Back on the hub with changes pending: the alert keeps them as a draft.
Routine UITestCarPaint::LeaveWithTheDraft() {
  // At least one change must be pending. Without one no alert opens and the wait for it can't be
  // met.
  co_await PressBack();
  co_await WaitScreenAppeared<STV::DraftSavedAlertScreen>();
  co_await Press("Dialog/Negative");
  co_await WaitFor(New<SceneLoaded>("Lobby"));
  co_await WaitScreenAppeared<LobbyScreen>();
}

// Widens the catalogue's paint list for the car in the session and tells whether there are at
// least two paints, which a palette needs. Call it before the palette is opened. A second call
// adds nothing, because paints already listed are skipped.
bool UITestCarPaint::OfferEveryFactoryPaint() {
  CarGarage* car = CurrentCarGarage();
  if (!car || !car->Geometry) return false;
  Ptr<PlayerCar> playerCar = customizationManager->SessionCar();
  // This is the stock car's record in the catalogue, shared by what reads the catalogue
  // afterwards, and not a copy for this scenario.
  const auto& catalogue = playerCar ? playerCar->StockCar()->Thrift()->Customizations() : nullptr;
  if (!catalogue) return false;
  // The catalogue keeps its own order: its first paint is the one a car whose record names none
  // wears, here and in the garage, so the paints the model has are added after those it lists.
  auto variants = New<List<wire::CustomizationVariant>>();
  if (const auto& listed = catalogue->StockPaintVariants())
    for (wire::CustomizationVariant variant : *listed) variants->Add(variant);
  // A catalogue listing A and B for a model with materials for B and C ends as A, B, C: the listed
  // ones keep their places and just C is added.
  for (const auto& [variant, material] : car->Geometry->StockPaintVariants())
    if (!variants->Contains(variant)) variants->Add(variant);
  catalogue->SetStockPaintVariants(variants);
  return variants->Count() >= 2;
}

// ---- Paint, colour and finish

Routine UITestCarPaint::ColorPickerShowsStockCarPaintColor() {
  // The colour is taken from the car before the paint screen opens, so it can't be influenced by
  // the picker it is compared with.
  const glm::vec4 colorWas = CarColor();
  co_await OpenCustomPaintAll();
  co_await WaitForColorPickerSliders(colorWas);
  co_await BackToMain();
}

// The brightness bar at its bottom turns the car black, and the bought black stays on it.
Routine UITestCarPaint::CarChangesColorWhenSliderMoved() {
  const glm::vec4 colorWas = CarColor();
  co_await OpenCustomPaintAll();
  co_await WaitForColorPickerSliders(colorWas);
  SetColorPickerSliders(0, true);
  co_await WaitForCarColor(kBlack);
  Check(Same(CarColor(), kBlack), "the car is painted black, not " + Hex(CarColor()));
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToGarage();
  // The garage builds its car from what the player owns, so black here shows that the purchase was
  // stored.
  co_await WaitForCarColor(kBlack);
  Check(Same(CarColor(), kBlack), "the garage shows the bought black, not " + Hex(CarColor()));
}

Routine UITestCarPaint::CarColorResetWhenCancelButtonPressed() {
  const glm::vec4 colorWas = CarColor();
  co_await OpenCustomPaintAll();
  co_await WaitForColorPickerSliders(colorWas);
  // Two changes are made, red and then black, so that the reset has to return to the colour from
  // before both. Undoing just the last step would leave the car red.
  SetColorPickerSliders(1, true);
  co_await NextFrame{};
  SetColorPickerSliders(0, true);
  co_await WaitForCarColor(kBlack);
  co_await WaitForColorPickerSliders(kBlack);
  Check(Same(CarColor(), kBlack), "the car is black before the reset");
  co_await Press("Picker/Button-Reset");
  co_await Press(AlertOk);
  // Picker and car are awaited separately, as the sliders going back does not by itself show that
  // the car did.
  co_await WaitForColorPickerSliders(colorWas);
  co_await WaitForCarColor(colorWas);
  Check(Same(CarColor(), colorWas), "the reset gives the car its colour back");
  co_await BackToMain();
}

// The shared course for one part: paint it, reset it, paint it again, buy it and look it up in the
// profile. The paint screen must be open on entry. The course ends in the garage, or on the hub
// when the car has no such part.
Routine UITestCarPaint::SetColor(std::string buttonName, CarPart part) {
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<VMCustomPaint>();
  Check(screen != nullptr, "the custom paint screen is open");
  if (!screen) co_return;
  if (!screen->IsDetailAvailable(part)) {
    // A part the car does not paint on its own offers no button.
    SceneObject* button = FindUIElement(buttonName);
    Check(!button || !button->ActiveInHierarchy(),
          buttonName + " is not offered on a car without that part");
    co_await BackToMain();
    co_return;
  }
  // A part without a paint of its own wears the colour of the car, so that is what the picker
  // should show and what the reset should restore.
  glm::vec4 colorWas = CarColor();
  if (auto paint = customizationManager->GetCurrentPaint(part)) {
    Check(paint->Color().has_value(), "the part's paint has a colour");
    if (paint->Color()) colorWas = *paint->Color();
  }
  // Parts further down the list can lie outside the visible area, where a press would not reach
  // them.
  co_await ShiftCustomPaintsList(buttonName);
  co_await Press(buttonName);
  co_await WaitForColorPickerSliders(colorWas);
  SetColorPickerSliders(1, true);
  co_await NextFrame{};
  SetColorPickerSliders(0, true);
  co_await WaitForColorPickerSliders(kBlack);
  co_await WaitForCarCustomizationColor(kBlack, part);
  co_await Press("Picker/Button-Reset");
  co_await Press(AlertOk);
  co_await WaitForColorPickerSliders(colorWas);
  // The reset has emptied the part's change, so black is set once more to have something to buy.
  SetColorPickerSliders(0, true);
  co_await WaitForColorPickerSliders(kBlack);
  co_await WaitForCarCustomizationColor(kBlack, part);
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToGarage();
  co_await WaitForCarCustomizationColor(kBlack, part);
  // The purchase is read from the player's car record. The session could still answer with its own
  // state even if nothing had been stored.
  Ptr<PlayerCar> playerCar =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  const auto& bought = playerCar ? playerCar->Thrift()->Customization() : nullptr;
  // Find gives a pointer to the map's entry or null, and the entry is itself a pointer, so both
  // are tested before the colour is read.
  const auto* entry = bought && bought->Parts() ? bought->Parts()->Find(part) : nullptr;
  Check(entry && *entry && (*entry)->HasColor() &&
            Same(BaseTypesExtensions::IntToColor((*entry)->Color()), kBlack),
        buttonName + ": the car keeps the bought black");
}

Routine UITestCarPaint::DoorsColorResetToPreviusWhenCancelPressed() {
  co_await OpenCustomPaintAll();
  co_await SetColor("Button-02-Doors", CarPart::DOORS);
}
Routine UITestCarPaint::HoodColorResetToPreviusWhenCancelPressed() {
  co_await OpenCustomPaintAll();
  co_await SetColor("Button-03-Hood", CarPart::HOOD);
}
Routine UITestCarPaint::FrontColorResetToPreviusWhenCancelPressed() {
  co_await OpenCustomPaintAll();
  co_await SetColor("Button-04-FrontBumper", CarPart::FRONT_BUMPER);
}
Routine UITestCarPaint::RearColorResetToPreviusWhenCancelPressed() {
  co_await OpenCustomPaintAll();
  co_await SetColor("Button-05-RearBumper", CarPart::REAR_BUMPER);
}
Routine UITestCarPaint::SpoilerColorResetToPreviusWhenCancelPressed() {
  co_await OpenCustomPaintAll();
  co_await SetColor("Button-06-Spoiler", CarPart::SPOILER);
}
Routine UITestCarPaint::TrunkColorResetToPreviusWhenCancelPressed() {
  co_await OpenCustomPaintAll();
  co_await SetColor("Button-07-Trunk", CarPart::TRUNK);
}
Routine UITestCarPaint::MirrorsColorResetToPreviusWhenCancelPressed() {
  co_await OpenCustomPaintAll();
  // Takes back the 300 that OpenCustomPaintAll moved the panel by, because the mirrors stand
  // towards the other end of the list. SetColor scrolls on from there if it has to.
  MoveDetailsPanel(-300);
  co_await SetColor("Button-08-Mirrors", CarPart::MIRRORS);
}
Routine UITestCarPaint::RoofColorResetToPreviusWhenCancelPressed() {
  co_await OpenCustomPaintAll();
  // The roof stands beyond the mirrors in the list, so the panel is moved back here as well.
  MoveDetailsPanel(-300);
  co_await SetColor("Button-09-Roof", CarPart::TOP);
}

Routine UITestCarPaint::DraftRoofColor() {
  co_await OpenCustomPaintAll();
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<VMCustomPaint>();
  // The roof, or the whole car on a car whose roof is no part of its own.
  const bool roof = screen && screen->IsDetailAvailable(CarPart::TOP);
  // Without a roof of its own the whole car stays selected from OpenCustomPaintAll, and the same
  // steps then test a draft of the full paint.
  const CarPart part = roof ? CarPart::TOP : CarPart::ALL;
  if (roof) {
    MoveDetailsPanel(-300);
    co_await ShiftCustomPaintsList("Button-09-Roof");
    co_await Press("Button-09-Roof");
  }
  SetColorPickerSliders(1, true);
  co_await WaitForCarCustomizationColor(kRed, part);
  co_await BackToMain();
  co_await LeaveWithTheDraft();
  co_await GoToCustomization();
  // The styling was left and entered again without buying, so the red can come from the draft
  // alone.
  co_await WaitForCarCustomizationColor(kRed, part);
  auto paint = customizationManager->GetCurrentPaint(part);
  Check(paint && paint->Color() && Same(*paint->Color(), kRed), "the draft brings the red back");
  co_await OpenCart();
  co_await Press(CustomizationCartButtonDiscard);
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestCarPaint::ApplyMaterial(std::string buttonName, wire::PaintFinishType finish) {
  co_await OpenCustomPaintAll();
  co_await Press("View-CustomPaint/Picker/Materials/Buttons/" + buttonName);
  co_await Seconds{1};
  // The finish is checked twice: here in the session, right after the press, and at the end in the
  // player's car record after buying.
  auto all = customizationManager->GetCurrentPaint(CarPart::ALL);
  Check(all && all->FinishType() == finish,
        std::string("the whole car has the finish ") + std::string(wire::EnumName(finish)));
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToGarage();
  Ptr<PlayerCar> playerCar =
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  const auto& bought = playerCar ? playerCar->Thrift()->Customization() : nullptr;
  const auto* entry = bought && bought->Parts() ? bought->Parts()->Find(CarPart::ALL) : nullptr;
  // HasFinishType is asked first so that a record without a finish can't pass through a default
  // value.
  Check(entry && *entry && (*entry)->HasFinishType() && (*entry)->FinishType() == finish,
        "the bought finish is the car's own");
}

Routine UITestCarPaint::DefaultMaterialNormalChangeToMetalic() {
  co_await ApplyMaterial("02-Button-Material-Metallic", wire::PaintFinishType::METALLIC);
}
Routine UITestCarPaint::DefaultMaterialNormalChangeToGloss() {
  co_await ApplyMaterial("03-Button-Material-Gloss", wire::PaintFinishType::GLOSS);
}
Routine UITestCarPaint::DefaultMaterialNormalChangeToCarbon() {
  co_await ApplyMaterial("04-Button-Material-Carbon", wire::PaintFinishType::CARBON_GLOSS);
}
Routine UITestCarPaint::DefaultMaterialNormalChangeToPearl() {
  co_await ApplyMaterial("05-Button-Material-Pearl", wire::PaintFinishType::PEARL);
}
Routine UITestCarPaint::DefaultMaterialNormalChangeToMatter() {
  co_await ApplyMaterial("06-Button-Material-Matte", wire::PaintFinishType::MATTE);
}

Routine UITestCarPaint::DraftDefaultMaterialNormalChangeToMatter() {
  co_await OpenCustomPaintAll();
  co_await Press("View-CustomPaint/Picker/Materials/Buttons/06-Button-Material-Matte");
  co_await Seconds{1};
  auto all = customizationManager->GetCurrentPaint(CarPart::ALL);
  Check(all && all->FinishType() == wire::PaintFinishType::MATTE, "the car is matte");
  co_await BackToMain();
  co_await LeaveWithTheDraft();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Customization");
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
  co_await Seconds{1};
  // The paint is fetched again, since the pointer from before leaving would still say matte even
  // if the draft had been lost.
  all = customizationManager->GetCurrentPaint(CarPart::ALL);
  Check(all && all->FinishType() == wire::PaintFinishType::MATTE, "the draft keeps the matte");
}

Routine UITestCarPaint::DraftStockPaint() {
  if (!OfferEveryFactoryPaint()) {
    co_await StockPaint();  // one factory paint: no palette, as that scenario checks
    co_return;
  }
  co_await Press("Button-01-StockPaint");
  co_await WaitFor(New<ObjectAppeared>("Paints/PaintsList"));
  // Swatch 1 and not 0: the first paint of the list is the one a car without a chosen paint
  // already wears, and pressing it would leave no change to keep.
  co_await ApplyStockColor(1);
  // Kept under a name of its own as the colour the draft has to bring back after the scene is
  // loaded anew.
  const glm::vec4 stockColor = lastAppliedStockPaintColor;
  co_await BackToMain();
  Check(customizationManager->ActionsCount() == 1,
        Format("the factory paint alone waits in the cart, not {0} changes",
               customizationManager->ActionsCount()));
  co_await LeaveWithTheDraft();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Customization");
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
  co_await WaitForCarColor(stockColor);
  Check(Same(CarColor(), stockColor), "the draft brings the factory paint back");
}

// ---- Decals, rims and tint kept as drafts

Routine UITestCarPaint::AllSidesDecalsInstallRemove() {
  co_await Press("Button-03-Decals");
  co_await WaitScreenAppeared<VMDecalsEditor>();
  // The first pack holds two decals.
  co_await SelectDecal(1, "Sides/Buttons/03-Button-Side-Right", DecalView::RIGHT);
  // A second decal on a view: the list holds both and its one plus.
  co_await SelectDecal(0, "Sides/Buttons/03-Button-Side-Right", DecalView::RIGHT);
  // By the end the right view holds two decals, the top one and the left one. SelectDecal checks
  // each addition, so what is left to test is that one press clears all the views.
  co_await SelectDecal(0, "Sides/Buttons/02-Button-Side-Top", DecalView::TOP);
  co_await SelectDecal(1, "Sides/Buttons/01-Button-Side-Left", DecalView::LEFT);
  co_await RemoveAllDecals();
  co_await BackToMain();
}

Routine UITestCarPaint::DraftDecals() {
  co_await Press("Button-03-Decals");
  co_await WaitScreenAppeared<VMDecalsEditor>();
  co_await SelectDecal(1, "Sides/Buttons/01-Button-Side-Left", DecalView::LEFT);
  co_await SelectDecal(0, "Sides/Buttons/02-Button-Side-Top", DecalView::TOP);
  co_await SelectDecal(1, "Sides/Buttons/03-Button-Side-Right", DecalView::RIGHT);
  co_await BackToMain();
  co_await LeaveWithTheDraft();
  co_await GoToCustomization();
  // Each view got one decal, so a count of 1 in each rules out both a lost decal and one restored
  // twice.
  for (DecalView view : {DecalView::LEFT, DecalView::TOP, DecalView::RIGHT}) {
    auto layers = customizationManager->GetSideDecals(static_cast<int>(view), true);
    Check(layers && layers->Count() == 1, std::string("the draft brings the decal of the ") +
                                              std::string(wire::EnumName(view)) + " view back");
  }
  co_await Press("Button-03-Decals");
  co_await WaitScreenAppeared<VMDecalsEditor>();
  co_await RemoveAllDecals();
  co_await BackToMain();
  // Nothing is pending any more: leaving asks nothing.
  co_await PressBack();
  // The lobby is awaited directly. If the emptied cart still held a change, the alert would stand
  // in the way and this wait could not be met.
  co_await WaitFor(New<SceneLoaded>("Lobby"));
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Customization");
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
  co_await Seconds{1};
  // Removing the decals has to clear the stored draft too, or they would return on this second
  // entry.
  Check(!customizationManager->HasDecals(), "no decal comes back");
}

// Leaves the rims list of the first pack open. Going back to the hub takes two steps from here,
// with the packs screen in between.
Routine UITestCarPaint::OpenRimsPack() {
  co_await Press(CustomizationMainButtonRims);
  co_await WaitScreenAppeared<RimPacksScreen>();
  co_await Press("Button-Pack1");
  co_await WaitScreenAppeared<VMRims>();
}

Routine UITestCarPaint::DraftRims() {
  co_await OpenRimsPack();
  co_await Press(GetCustomizationRimsListElementPath(2));
  co_await Seconds{1};
  SetColorPickerSliders(1, true);
  co_await Seconds{1};
  // The id is noted and must be present; if it were empty, an empty id after the return would
  // compare as equal and hide a lost draft.
  const std::optional<int32_t> rims = customizationManager->GetCurrentRimsId();
  Check(rims.has_value(), "a rim is fitted");
  // The rims list lies on top of the packs screen, so that one has to appear before BackToMain can
  // reach the hub.
  co_await PressBack();
  co_await WaitScreenAppeared<RimPacksScreen>();
  co_await BackToMain();
  co_await LeaveWithTheDraft();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Customization");
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
  co_await Seconds{1};
  Check(customizationManager->GetCurrentRimsId() == rims, "the draft brings the rims back");
  // Rims keep their id and their colour as separate values in the session, so a draft could bring
  // back one without the other.
  auto color = customizationManager->GetCurrentRimsColor();
  Check(color && CustomizationManager::CompareColors(*color, kRed), "and their red");
}

Routine UITestCarPaint::DraftTint() {
  co_await Press("Button-02-CustomPaint");
  co_await WaitScreenAppeared<VMCustomPaint>();
  co_await Press("Button-10-Tint");
  SetColorPickerSliders(1, true);
  co_await Seconds{1};
  auto tint = customizationManager->GetCurrentTintColor();
  Check(tint && Same(*tint, kRed), "the windows are tinted red");
  co_await BackToMain();
  co_await LeaveWithTheDraft();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Customization");
  co_await WaitFor(New<ComponentAppeared<CarGarage>>());
  co_await Seconds{1};
  // Held apart from the first reading, so the tint before leaving and the one after returning can
  // be compared with each other.
  auto back = customizationManager->GetCurrentTintColor();
  Check(back && tint && CustomizationManager::CompareColors(*back, *tint),
        "the draft brings the tint back");
}

// ---- A factory paint taken out of the cart

// A factory paint and a decal go to the cart, the paint is deleted from it again: the car,
// in the customization and then in the garage, wears the colour it had before.
Routine UITestCarPaint::CancelStockPaintInCart(glm::vec4 previous, std::string carMessage,
                                               std::string garageMessage) {
  co_await Press("Button-01-StockPaint");
  co_await WaitFor(New<ObjectAppeared>("Paints/PaintsList"));
  co_await ApplyStockColor(1);
  co_await BackToMain();
  co_await Press("Button-03-Decals");
  co_await WaitScreenAppeared<VMDecalsEditor>();
  // The decal keeps a change in the cart once the paint has been deleted. Without it there would
  // be nothing left to buy and the garage could not be reached by way of a purchase.
  co_await SelectDecal(1, "Sides/Buttons/03-Button-Side-Right", DecalView::RIGHT);
  co_await BackToMain();
  co_await OpenCart();
  // The factory paint went into the cart first, so it is taken to be the first row; the decal
  // added after it stays.
  co_await Press("View-CustomizationCart/Actions/ActionsList/Item-0000/Button-Delete");
  co_await WaitScreenAppeared<VMCustomizationCart>();
  co_await WaitForCarColor(previous);
  Check(Same(CarColor(), previous), carMessage);
  co_await BuyFree();
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-MyCars");
  co_await WaitScreenAppeared<GarageScreen>();
  // Checked again in the garage, because the purchase of the decal must not bring the cancelled
  // paint along with it.
  co_await WaitForCarColor(previous);
  Check(Same(CarColor(), previous), garageMessage);
}

Routine UITestCarPaint::CarReturnedToPreviousStockPaintAfterCancelStockPaintInCart() {
  if (!OfferEveryFactoryPaint()) {
    co_await StockPaint();
    co_return;
  }
  co_await BuyStockPaint(2);
  // Read from the car after the purchase and the return to the styling, so it is the colour of a
  // paint that is owned.
  const glm::vec4 colorBuyed = CarColor();
  // The purchase passed through other scenes, so the palette's paints are offered again for the
  // car now shown before it is opened once more.
  if (!OfferEveryFactoryPaint()) co_return;
  // Swatch 2 is owned by now and the helper applies swatch 1, so there is a real change to cancel.
  co_await CancelStockPaintInCart(colorBuyed, "the car shows the factory paint bought before",
                                  "the garage car wears the factory paint bought before");
}

Routine UITestCarPaint::CarReturnedToPreviousCustomPaintAfterCancelStockPaintInCart() {
  const glm::vec4 colorStart = CarColor();
  co_await OpenCustomPaintAll();
  co_await WaitForColorPickerSliders(colorStart);
  SetColorPickerSliders(0, true);
  co_await WaitForCarColor(kBlack);
  // The finish is changed on top of the black, so the car has to return to a custom paint that has
  // both a colour and a finish of its own.
  co_await Press("View-CustomPaint/Picker/Materials/Buttons/04-Button-Material-Carbon");
  co_await WaitScreenAppeared<VMCustomPaint>();
  co_await BackToMain();
  co_await OpenCart();
  co_await BuyFree();
  co_await GoToGarage();
  co_await WaitForCarColor(kBlack);
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await GoToCustomization();
  // A car with one factory paint has no palette to choose from, so the scenario ends after the
  // purchase.
  if (!OfferEveryFactoryPaint()) co_return;
  co_await CancelStockPaintInCart(kBlack, "the car returns to the bought black",
                                  "the garage car is still black");
}
