/*
 * Runs the screen that paints a car's parts, tints its windows and colours its underglow. One mode
 * at a time decides what the shared colour picker edits: a Select method sets the mode, shows the
 * fitting panel and loads the current colour, and the picker's user changes are then sent to the
 * customization manager as a paint, tint or underglow. The selected part and finish are kept as
 * enum names, which also find the buttons and camera placers. Changes end by refreshing the reset
 * button, whose meaning depends on the mode too.
 */
#include "customization/screens/custom_paint_screen.h"

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "core/extensions/base_types_extensions.h"
#include "core/log.h"
#include "customization/car_customization_applier_editable.h"
#include "customization/customization_manager.h"
#include "customization/session/color_picker.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_selectable.h"
#include "player/catalogue/cars.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_extensions.h"
#include "wire/Car.h"
#include "wire/CustomizationColor.h"
#include "wire/Customizations.h"
#include "wire/Underglow.h"

// Methods listed here can be reached by name: CarTapArea, for one, looks up "PreviewCar" through
// the type information.
REFLECT(VMCustomPaint, VMCustomizationBase, FIELD(colorPicker), FIELD(resetButton),
        FIELD(deleteUnderglowButton), FIELD(materialPanel), FIELD(underglowPanel),
        FIELD(cameraPlacers), FIELD(details), METHOD(SelectAll), METHOD(SelectDoors),
        METHOD(SelectHood), METHOD(SelectFrontBump), METHOD(SelectRearBump), METHOD(SelectSpoiler),
        METHOD(SelectTrunk), METHOD(SelectMirrors), METHOD(SelectRoof), METHOD(SelectTint),
        METHOD(SelectUnderglow), METHOD(SelectMaterial), METHOD(ResetColor),
        METHOD(DeleteUnderglow), METHOD(PreviewCar));
template const TypeInfo& ScreenType<VMCustomPaint>();

using wire::CarPart;
using wire::PaintFinishType;

namespace {

// The parts offered, in the order of the part list.
constexpr CarPart kParts[] = {CarPart::ALL,          CarPart::DOORS,       CarPart::HOOD,
                              CarPart::FRONT_BUMPER, CarPart::REAR_BUMPER, CarPart::SPOILER,
                              CarPart::TRUNK,        CarPart::MIRRORS,     CarPart::TOP};

// The order is free, since each finish finds its button by name, but a finish left out here gets
// no click handler in OnAwake.
constexpr PaintFinishType kFinishes[] = {PaintFinishType::GLOSS,        PaintFinishType::MATTE,
                                         PaintFinishType::METALLIC,     PaintFinishType::PEARL,
                                         PaintFinishType::CARBON_GLOSS, PaintFinishType::NORMAL};

// The part list's buttons by selection, and the finish buttons by finish.
const std::pair<const char*, const char*> kDetailButtons[] = {
    {"ALL", "Button-01-All"},
    {"DOORS", "Button-02-Doors"},
    {"HOOD", "Button-03-Hood"},
    {"FRONT_BUMPER", "Button-04-FrontBumper"},
    {"REAR_BUMPER", "Button-05-RearBumper"},
    {"SPOILER", "Button-06-Spoiler"},
    {"TRUNK", "Button-07-Trunk"},
    {"MIRRORS", "Button-08-Mirrors"},
    {"TOP", "Button-09-Roof"},
    {"TINT", "Button-10-Tint"},
    {"UNDERGLOW", "Button-00-Underglow"}};
// The keys must be spelled as wire::EnumName gives them, because both the lookups and the stored
// selection use those names.
const std::pair<const char*, const char*> kFinishButtons[] = {
    {"NORMAL", "01-Button-Material-Normal"}, {"METALLIC", "02-Button-Material-Metallic"},
    {"GLOSS", "03-Button-Material-Gloss"},   {"CARBON_GLOSS", "04-Button-Material-Carbon"},
    {"PEARL", "05-Button-Material-Pearl"},   {"MATTE", "06-Button-Material-Matte"}};

// Gives an empty string for a selection that has no button in the table.
template <size_t N>
std::string ButtonOf(std::string_view selection,
                     const std::pair<const char*, const char*> (&table)[N]) {
  for (const auto& [name, button] : table)
    if (selection == name) return button;
  return {};
}

// The index is shared by kParts and detailAvailable_: HOOD gives 2 in both. A part that is not
// offered, such as MAIN, gives -1. The 9 here and in Initialize is the length of kParts and must
// change with it.
int PartIndex(CarPart part) {
  for (int i = 0; i < 9; ++i)
    if (kParts[i] == part) return i;
  return -1;
}

void SetButtonEnabled(SceneObject* object, bool enabled) {
  if (!object) return;
  if (auto* button = object->GetComponent<UiButton>()) button->SetInteractable(enabled);
}

}  // namespace

void VMCustomPaint::OnAwake() {
  VMCustomizationBase::OnAwake();
  // The finish buttons name their finish, which a template's click cannot pass.
  if (SceneObject* panel = materialPanel.get()) {
    // PEARL, for example, leads to "Buttons/05-Button-Material-Pearl". The name is captured by
    // value, as the loop's string is gone by the time of the click.
    for (PaintFinishType finish : kFinishes) {
      std::string name(wire::EnumName(finish));
      if (SceneObject* button = panel->Find("Buttons/" + ButtonOf(name, kFinishButtons)))
        UIExtensions::ListenClick(*button, {this, [this, name] { SelectMaterial(name); }});
    }
  }
  if (ColorPicker* picker = colorPicker.get()) {
    // The two handlers differ in weight: this one sends the colour to the customization manager,
    // while the OnChange one only refreshes the reset button.
    picker->OnChangedByUser += {this, &VMCustomPaint::OnPickerChangedByUser};
    picker->OnChange += {this, &VMCustomPaint::OnPickerChanged};
    // By keys Right from the part list goes on to the colour: the car view's button stands
    // nearer, up at the top, and the picker was reached only through it.
    ColorPickerSlider* sliders = picker->brightnessSlider.get();
    UiSlider* hue = sliders ? sliders->sliderHue.get() : nullptr;
    if (SceneObject* list = details.get(); list && hue)
      for (const Ptr<SceneObject>& button : list->Children())
        if (auto* selectable = button->GetComponent<UiSelectable>())
          selectable->nav_right = hue->GameObject();
  }
}

// Availability is worked out before anything is selected, because the opening selection depends on
// it. The selection comes last and sets the mode, panels, marks and camera.
void VMCustomPaint::Initialize() {
  VMCustomizationBase::Initialize();
  CustomizationManager->BeginCustomPaint();
  CarGarageCustomization* car = CurrentCar();
  CarGeometry* geometry = car ? car->Geometry.get() : nullptr;
  // ALL is offered even without a car or geometry; each other part needs geometry that has it as a
  // paintable part.
  for (int i = 0; i < 9; ++i)
    detailAvailable_[i] =
        kParts[i] == CarPart::ALL || (geometry && geometry->IsPaintablePart(kParts[i]));
  tintsAvailable_ = geometry && geometry->HasWindows();
  underglowAvailable_ = false;
  // Underglow is offered only if the whole chain holds: a session car, its stock car, that car's
  // customization catalogue and a price found for the catalogue's underglow. A break anywhere
  // leaves it false.
  if (Ptr<PlayerCar> playerCar = CustomizationManager->SessionCar()) {
    Ptr<Cars::Car> stock = playerCar->StockCar();
    const Ptr<wire::Customizations>& catalogue =
        stock ? stock->Thrift()->Customizations() : nullptr;
    underglowAvailable_ =
        catalogue && settings->GetCarEntityPrice(catalogue->UnderglowAssetPriceId());
  }
  if (SceneObject* list = details.get()) {
    for (int i = 0; i < 9; ++i)
      if (SceneObject* b = list->Find(ButtonOf(wire::EnumName(kParts[i]), kDetailButtons)))
        b->SetActive(detailAvailable_[i]);
    if (SceneObject* b = list->Find(ButtonOf(kTint, kDetailButtons))) b->SetActive(tintsAvailable_);
    if (SceneObject* b = list->Find(ButtonOf(kUnderglow, kDetailButtons)))
      b->SetActive(underglowAvailable_);
  }
  // A starting colour only; the selection made next loads its own.
  colorPicker->SetColor(MainPaintColor());
  if (underglowAvailable_)
    SelectUnderglow();
  else
    SelectDetail(CarPart::ALL);
}

// Parts outside the list count as unavailable.
bool VMCustomPaint::IsDetailAvailable(CarPart part) const {
  const int i = PartIndex(part);
  return i >= 0 && detailAvailable_[i];
}

// White stands in while there is no current car or no applier.
glm::vec4 VMCustomPaint::MainPaintColor() const {
  CarGarageCustomization* car = CurrentCar();
  CarCustomizationApplierEditable* applier =
      car ? car->CustomizationApplierEditable.get() : nullptr;
  return applier ? applier->GetMainPaintColor() : glm::vec4(1);
}

// Tint shows neither panel, so both flags may be false.
void VMCustomPaint::ShowPanels(bool material, bool underglow) {
  materialPanel->SetActive(material);
  underglowPanel->SetActive(underglow);
}

// `mode_` must be set before this is called, because the choice of camera placer below reads it.
void VMCustomPaint::SetSelectedDetail(const std::string& name) {
  // Set again even when unchanged: the camera frames the selection anew.
  currentSelectedDetail_ = name;
  if (SceneObject* placers = cameraPlacers.get()) {
    // All placers go off before one goes on, so choosing the same selection again still switches
    // its placer off and on.
    for (const Ptr<SceneObject>& child : placers->Children()) child->SetActive(false);
    SceneObject* placer = placers->Find(name);
    // A part without a placer of its own is framed by the one for the whole car. Tint and
    // underglow have no such fallback and leave every placer off if theirs is missing.
    if (!placer && mode_ == Mode::Part) placer = placers->Find("ALL");
    if (placer) placer->SetActive(true);
  }
  MarkSelection();
}

void VMCustomPaint::SetSelectedMaterial(const std::string& name) {
  currentSelectedMaterial_ = name;
  MarkSelection();
}

void VMCustomPaint::MarkSelection() {
  // The keys start where the screen shows its selection (the underglow it opens on, the part
  // last picked), not on the part list's first button.
  if (SceneObject* list = details.get())
    if (SceneObject* b = list->Find(ButtonOf(currentSelectedDetail_, kDetailButtons)))
      SelectedItem = b;
  // Every child is visited, so the old mark is cleared in the same pass that sets the new one.
  // Children without a "Mark" are passed over.
  auto mark = [](SceneObject* parent, const std::string& selected) {
    if (!parent) return;
    for (const Ptr<SceneObject>& child : parent->Children())
      if (SceneObject* m = child->Find("Mark")) m->SetActive(child->Name() == selected);
  };
  mark(details.get(), ButtonOf(currentSelectedDetail_, kDetailButtons));
  if (SceneObject* panel = materialPanel.get())
    mark(panel->Find("Buttons"), ButtonOf(currentSelectedMaterial_, kFinishButtons));
}

// Loads a part's present finish and colour into the panel and picker. The mode is set first
// because SetSelectedDetail and CheckResetButton both read it.
void VMCustomPaint::SelectDetail(CarPart part) {
  mode_ = Mode::Part;
  CustomizationManager->BeginCustomPaint();
  ShowPanels(true, false);
  SetSelectedDetail(std::string(wire::EnumName(part)));
  Ptr<CarCustomizationData::CarPartInfo> info = CustomizationManager->GetCurrentPaint(part);
  // A part with no paint of its own shows the paint of the whole car. If HOOD has none and ALL is
  // red and MATTE, the picker turns red and the matte button is marked.
  if (part != CarPart::ALL && !info) info = CustomizationManager->GetCurrentPaint(CarPart::ALL);
  std::optional<PaintFinishType> finish = info ? info->FinishType() : std::nullopt;
  SetSelectedMaterial(std::string(wire::EnumName(finish.value_or(PaintFinishType::NORMAL))));
  if (ColorPicker* picker = colorPicker.get()) {
    // Needed after a visit to the underglow, which switches this slider off.
    picker->EnableBrigtnessSlider();
    // Colour and finish are optional separately: a paint record without a colour still gives its
    // finish, and the picker takes the main paint colour.
    std::optional<glm::vec4> color = info ? info->Color() : std::nullopt;
    picker->SetColor(color.value_or(MainPaintColor()));
  }
  CheckResetButton();
}

// The stored finish is left as it was; picking a part loads it afresh.
void VMCustomPaint::SelectTint() {
  mode_ = Mode::Tint;
  ShowPanels(false, false);
  SetSelectedDetail(kTint);
  if (ColorPicker* picker = colorPicker.get()) {
    picker->EnableBrigtnessSlider();
    CarGarageCustomization* car = CurrentCar();
    CarCustomizationApplierEditable* applier =
        car ? car->CustomizationApplierEditable.get() : nullptr;
    // Opaque black when there is no applier to ask.
    picker->SetColor(applier ? applier->GetTintColor() : glm::vec4(0, 0, 0, 1));
  }
  CheckResetButton();
}

void VMCustomPaint::SelectUnderglow() {
  mode_ = Mode::Underglow;
  ShowPanels(false, true);
  SetSelectedDetail(kUnderglow);
  if (ColorPicker* picker = colorPicker.get()) {
    Ptr<wire::Underglow> current = CustomizationManager->GetCurrentUnderglow();
    // White when the car has no underglow or its record carries no colour.
    picker->SetColor(current && current->HasColor()
                         ? BaseTypesExtensions::IntToColor(current->Color())
                         : glm::vec4(1));
    picker->DisableBrightenssSlider(1);
  }
  CheckResetButton();
}

// Sends the picked colour to whatever the mode says is being edited. It runs for every user
// change, so the reset button is checked afterwards each time.
void VMCustomPaint::OnPickerChangedByUser() {
  ColorPicker* picker = colorPicker.get();
  if (!picker) return;
  const glm::vec4 color = picker->Color();
  switch (mode_) {
    case Mode::Part: {
      CarPart part{};
      PaintFinishType finish{};
      // Without a valid part name there is nothing to paint, whereas an unknown finish merely
      // falls back to NORMAL.
      if (!wire::EnumFromName(currentSelectedDetail_, part)) return;
      if (!wire::EnumFromName(currentSelectedMaterial_, finish)) finish = PaintFinishType::NORMAL;
      CustomizationManager->DoCustomPaint(part, color, finish);
      break;
    }
    case Mode::Tint: {
      auto tint = New<wire::CustomizationColor>();
      tint->SetColor(BaseTypesExtensions::ColorToInt(color));
      CustomizationManager->DoTint(tint);
      break;
    }
    case Mode::Underglow: {
      // A new record for each change. Editing the current one in place could also alter the
      // starting record that CheckResetButton compares it with.
      auto underglow = New<wire::Underglow>();
      underglow->SetColor(BaseTypesExtensions::ColorToInt(color));
      CustomizationManager->DoUnderglow(underglow);
      break;
    }
  }
  CheckResetButton();
}

void VMCustomPaint::OnPickerChanged() {
  CheckResetButton();
}

// Each mode has its own test: a part needs a recorded paint action, tint needs a colour to be set,
// and underglow must differ from what the car had at the start.
void VMCustomPaint::CheckResetButton() {
  bool resettable = false;
  switch (mode_) {
    case Mode::Part: {
      CarPart part{};
      resettable = wire::EnumFromName(currentSelectedDetail_, part) &&
                   CustomizationManager->HaveCustomPaintAction(part);
      break;
    }
    case Mode::Tint:
      resettable = CustomizationManager->GetCurrentTintColor().has_value();
      break;
    case Mode::Underglow:
      resettable = CustomizationManager->GetCurrentUnderglow() !=
                   CustomizationManager->GetUnderglowOnStart();
      // Refreshed in this mode only, the one in which the underglow panel is shown.
      SetButtonEnabled(deleteUnderglowButton.get(), CustomizationManager->CanDeleteUnderglow());
      break;
  }
  if (SceneObject* o = resetButton.get()) o->SetActive(resettable);
}

// A paint action carries colour and finish together, so a new finish is applied with the colour
// the picker shows at that moment.
void VMCustomPaint::SelectMaterial(std::string finish) {
  PaintFinishType type{};
  CarPart part{};
  if (!wire::EnumFromName(finish, type) || !wire::EnumFromName(currentSelectedDetail_, part))
    return;
  SetSelectedMaterial(finish);
  if (ColorPicker* picker = colorPicker.get())
    CustomizationManager->DoCustomPaint(part, picker->Color(), type);
  // Despite the name, this paints nothing; it refreshes the reset button now that an action may
  // exist.
  OnPickerChanged();
}

// Nothing is reset until the player confirms. ResetDetail then reads the mode and selection as
// they are at that time.
void VMCustomPaint::ResetColor() {
  Alert* alert = uiManager->GetAlert();
  if (!alert) return;
  alert->Confirm("labelCustomizationWarning", "buttonLabelYes", {{this, [this] { ResetDetail(); }}},
                 "buttonLabelNo", {});
}

void VMCustomPaint::ResetDetail() {
  switch (mode_) {
    case Mode::Part: {
      CarPart part{};
      if (!wire::EnumFromName(currentSelectedDetail_, part)) return;
      CustomizationManager->ResetColor(part);
      // Read again after the reset, so that the picker and the marked finish show what the part
      // has now. With no record left they show the main paint colour and NORMAL.
      Ptr<CarCustomizationData::CarPartInfo> info = CustomizationManager->GetCurrentPaint(part);
      std::optional<glm::vec4> color = info ? info->Color() : std::nullopt;
      if (ColorPicker* picker = colorPicker.get())
        picker->SetColor(color.value_or(MainPaintColor()));
      std::optional<PaintFinishType> finish = info ? info->FinishType() : std::nullopt;
      SetSelectedMaterial(std::string(wire::EnumName(finish.value_or(PaintFinishType::NORMAL))));
      if (SceneObject* o = resetButton.get()) o->SetActive(false);
      break;
    }
    case Mode::Tint:
      CustomizationManager->ResetTint();
      // Selecting anew reloads the picker from the state after the reset and checks the reset
      // button, so no separate refresh is needed here. The underglow case works the same way.
      SelectTint();
      break;
    case Mode::Underglow:
      CustomizationManager->ResetUnderglow();
      SelectUnderglow();
      break;
  }
}

void VMCustomPaint::DeleteUnderglow() {
  CustomizationManager->DeleteUnderglow();
  // The same white that SelectUnderglow shows for a car without underglow.
  colorPicker->SetColor(glm::vec4(1));
  CheckResetButton();
}

void VMCustomPaint::ResetCarView() {
  VMCustomizationBase::ResetCarView();
  // Selecting the same name again makes the camera frame it anew. Before the first selection there
  // is nothing to frame.
  if (!currentSelectedDetail_.empty()) SetSelectedDetail(currentSelectedDetail_);
}

void VMCustomPaint::OnBackPressed() {
  BackToMain(CustomizationButton::CustomPaint);
}

// Closes the custom paint begun in Initialize and again by each SelectDetail.
void VMCustomPaint::OnClose() {
  VMCustomizationBase::OnClose();
  CustomizationManager->EndCustomPaint();
}

// Gives nine parts fixed colours through the same call the picker uses. With NDEBUG defined the
// body is empty.
void VMCustomPaint::PaintAllPartsForTesting() {
#ifndef NDEBUG
  // MAIN is painted here although the part list does not offer it, and ALL is left out.
  const std::pair<CarPart, glm::vec4> paints[] = {{CarPart::DOORS, {1, 0, 0, 1}},
                                                  {CarPart::FRONT_BUMPER, {0, 1, 0, 1}},
                                                  {CarPart::HOOD, {0, 0, 1, 1}},
                                                  {CarPart::MAIN, {0, 1, 1, 1}},
                                                  {CarPart::MIRRORS, {0.5f, 0.5f, 0.5f, 1}},
                                                  {CarPart::REAR_BUMPER, {1, 0, 1, 1}},
                                                  {CarPart::SPOILER, {0, 1, 1, 1}},
                                                  {CarPart::TOP, {0, 1, 0, 1}},
                                                  {CarPart::TRUNK, {0, 1, 1, 1}}};
  for (const auto& [part, color] : paints)
    CustomizationManager->DoCustomPaint(part, color, PaintFinishType::NORMAL);
#endif
}
