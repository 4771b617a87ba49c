/*
 * Lets the player step through the variants of one body part at a time and keeps the screen in
 * line with the car. Selecting a part loads its variants from the session car's stock catalogue;
 * stepping moves an index in that list and passes the variant to the customization manager. The
 * refresh that follows finds the index again from the variant the car's geometry reports, so the
 * car decides what counts as fitted and the index is only a cached position. Until a part is
 * selected, the refresh and the switching of camera placers do nothing.
 */
#include "customization/screens/custom_parts_screen.h"

#include "car_scene/garage/car_garage.h"
#include "car_scene/garage/garage_environment.h"
#include "car_scene/looks/car_geometry.h"
#include "core/log.h"
#include "customization/customizable_part.h"
#include "customization/customization_manager.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/Customizations.h"

REFLECT(VMCustomParts, VMCustomizationBase, FIELD(nextVariantButton), FIELD(previousVariantButton),
        FIELD(resetButton), FIELD(details), FIELD(cameraPlacers), FIELD(variantLabel),
        METHOD(SelectHood), METHOD(SelectFrontBump), METHOD(SelectRearBump), METHOD(SelectSpoiler),
        METHOD(SelectSkirt), METHOD(NextVariant), METHOD(PreviousVariant), METHOD(ResetParts),
        METHOD(PreviewCar));

using wire::CarPart;

namespace {

// The parts of a body kit; the side skirts are the body's own part.
constexpr CarPart kParts[] = {CarPart::HOOD, CarPart::FRONT_BUMPER, CarPart::REAR_BUMPER,
                              CarPart::SPOILER, CarPart::MAIN};
// The part the screen opens on: the first the car has, in this order.
constexpr CarPart kOpeningOrder[] = {CarPart::FRONT_BUMPER, CarPart::MAIN, CarPart::HOOD,
                                     CarPart::REAR_BUMPER, CarPart::SPOILER};

void SetInteractable(SceneObject* object, bool enabled) {
  if (!object) return;
  if (auto* button = object->GetComponent<UiButton>()) button->SetInteractable(enabled);
}

std::string PartButton(CarPart part) {
  return "Button-" + std::string(wire::EnumName(part));
}

}  // namespace

void VMCustomParts::Initialize() {
  VMCustomizationBase::Initialize();
  CarGarageCustomization* car = CurrentCar();
  CarGeometry* geometry = car ? car->Geometry.get() : nullptr;
  // Without a current car or its geometry this is false for each part, so the buttons found are
  // hidden and nothing gets selected.
  auto has = [&](CarPart part) {
    return geometry && CustomizationManager->HasCustomPart(*geometry, part);
  };
  if (SceneObject* list = details.get())
    for (CarPart part : kParts)
      if (SceneObject* button = list->Find(PartButton(part))) {
        button->SetActive(has(part));
        SetInteractable(button, true);
      }
  for (CarPart part : kOpeningOrder)
    if (has(part)) {
      // Forced, because the part may equal the one already selected; the early return would then
      // keep an old variant list and old button states.
      SelectPart(part, true);
      break;
    }
  if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->CrossSessionData)
    profile->CrossSessionData->SetCustomPartsViewShown(true);
}

// Null without a car, its geometry or a selection; callers must check.
CustomizablePart* VMCustomParts::Part() const {
  CarGarageCustomization* car = CurrentCar();
  return car && car->Geometry && hasSelection_ ? car->Geometry->GetPart(selectedCarPart_) : nullptr;
}

void VMCustomParts::SelectPart(CarPart part, bool forced) {
  if (hasSelection_ && part == selectedCarPart_ && !forced) return;
  selectedCarPart_ = part;
  hasSelection_ = true;
  // Cleared before the lookups, so a missing car, catalogue or entry leaves an empty list and not
  // the previous part's variants.
  carPartVariants_.clear();
  if (Ptr<PlayerCar> playerCar = CustomizationManager->SessionCar())
    if (Ptr<Cars::Car> stock = playerCar->StockCar())
      if (const Ptr<wire::Customizations>& catalogue = stock->Thrift()->Customizations())
        if (catalogue->CustomParts())
          if (auto variants = catalogue->CustomParts()->Get(part))
            carPartVariants_.assign(variants->begin(), variants->end());
  UpdateButtons();
}

// A fitted variant that is not in the list counts as index 0. Without a part the buttons, the
// label and the camera stay as they were.
void VMCustomParts::UpdateButtons() {
  CustomizablePart* part = Part();
  if (!part) return;
  variantIndex_ = 0;
  for (size_t i = 0; i < carPartVariants_.size(); ++i)
    if (carPartVariants_[i] == part->CurrentVariant()) {
      variantIndex_ = static_cast<int>(i);
      break;
    }
  // The size is cast before subtracting, so an empty list gives -1 and disables both step buttons.
  // With three variants and the second fitted, the index is 1, last is 2 and the label reads "2 /
  // 3".
  const int last = static_cast<int>(carPartVariants_.size()) - 1;
  SetInteractable(previousVariantButton.get(),
                  variantIndex_ >= 1 && part->ContainsVariant(carPartVariants_[variantIndex_ - 1]));
  // Being next in the catalogue is not enough; the part on the car must contain the variant too.
  SetInteractable(
      nextVariantButton.get(),
      variantIndex_ < last && part->ContainsVariant(carPartVariants_[variantIndex_ + 1]));
  SetInteractable(resetButton.get(), CustomizationManager->HasChangedCustomParts());
  if (SceneObject* list = details.get())
    for (CarPart p : kParts)
      if (SceneObject* button = list->Find(PartButton(p)))
        if (SceneObject* mark = button->Find("Mark")) mark->SetActive(p == selectedCarPart_);
  if (UiText* label = variantLabel.get())
    label->SetText(carPartVariants_.empty()
                       ? std::string()
                       : Format("{0} / {1}", variantIndex_ + 1, carPartVariants_.size()));
  ResetCarView();
}

void VMCustomParts::ResetCarView() {
  VMCustomizationBase::ResetCarView();
  SceneObject* placers = cameraPlacers.get();
  if (!placers || !hasSelection_) return;
  const std::string name(wire::EnumName(selectedCarPart_));
  // All placers go off first, so the previous part's camera cannot stay on beside the new one.
  for (const Ptr<SceneObject>& child : placers->Children()) child->SetActive(false);
  if (SceneObject* placer = placers->Find(name)) placer->SetActive(true);
}

void VMCustomParts::NextVariant() {
  if (variantIndex_ + 1 >= static_cast<int>(carPartVariants_.size())) return;
  ++variantIndex_;
  ApplyVariant();
}

void VMCustomParts::PreviousVariant() {
  if (variantIndex_ < 1) return;
  --variantIndex_;
  ApplyVariant();
}

// Both callers have checked the bounds, so the index is valid and the list is not empty here.
void VMCustomParts::ApplyVariant() {
  SetInteractable(resetButton.get(), true);
  const wire::CustomizationVariant variant = carPartVariants_[variantIndex_];
  Log::Info(std::string(wire::EnumName(selectedCarPart_)) + " " +
            std::string(wire::EnumName(variant)));
  CustomizationManager->DoCustomPart(selectedCarPart_, variant);
  UpdateButtons();
}

void VMCustomParts::ResetParts() {
  CustomizationManager->DoResetCustomParts();
  UpdateButtons();
  // Comes after UpdateButtons, which sets this button from the manager's answer; here the last
  // write must win.
  SetInteractable(resetButton.get(), false);
}

void VMCustomParts::OnBackPressed() {
  BackToMain(CustomizationButton::CustomParts);
}
